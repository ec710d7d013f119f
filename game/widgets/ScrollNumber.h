#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <vl/math/Size.h>
#include <vl/scene/Node.h>

namespace vl {
class Sprite;
}

// A whole number shown as a row of digit sprites that rolls like a slot
// machine counter: every digit spins for the scroll time (the free phase),
// then the digits come to rest one by one, right to left, each on its digit
// of the target number (the stopping phase).
//
// Digit images are the frames "0.png" to "9.png" of one sprite sheet, all in
// one texture. The row shows as many digits as the target has; the start
// number is cut or zero-padded to that many. The digit sprites are children
// of this node; the lists below only point at them.
class ScrollNumber : public vl::Node {
public:
    using Callback = std::function<void()>;

    // Step rules.
    static constexpr int SCROLL_RANDOM = 0;
    static constexpr int SCROLL_UP = 1;
    static constexpr int SCROLL_DOWN = 2;
    static constexpr int SCROLL_TOWARD_TARGET = 3;  // stopping phase only
    // Alignments of the row around the node's origin.
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;

    // Null when numberFile is empty.
    [[nodiscard]] static ScrollNumber* create(int initScore, int targetScore, const std::string& numberFile);

    bool init() override;

    [[nodiscard]] virtual int getInitScore() const { return m_initScore; }
    virtual void setInitScore(int score) { m_initScore = score; }
    [[nodiscard]] virtual int getTargetScore() const { return m_targetScore; }
    virtual void setTargetScore(int score) { m_targetScore = score; }
    [[nodiscard]] virtual int getScrollType() const { return m_scrollType; }
    virtual void setScrollType(int type) { m_scrollType = type; }
    [[nodiscard]] virtual std::string getNumberFile() const { return m_numberFile; }
    [[nodiscard]] virtual int getHAlignment() const { return m_hAlignment; }
    // Re-places the digits for the new alignment.
    virtual void setHAlignment(int alignment);
    [[nodiscard]] virtual bool getAutoStopScroll() const { return m_autoStopScroll; }
    [[nodiscard]] virtual float getScrollTime() const { return m_scrollTime; }
    virtual void setScrollTime(float seconds) { m_scrollTime = seconds; }
    // Loads the sheet when needed and makes the dynamic digits of m_curDigits.
    virtual void createNumbers();
    virtual void createNumber(const std::vector<std::int8_t>& digits);

    // On: the stopping phase, every digit queued to stop, rightmost first.
    void setAutoStopScroll(bool on);
    // One-shot callbacks: when the free phase ends, when the digits have stopped.
    void setStartFinishScrollCallback(Callback callback) { m_startFinishCallback = std::move(callback); }
    void setEndFinishScrollCallback(Callback callback) { m_endFinishCallback = std::move(callback); }
    // Steps the digits every `interval` seconds (a new interval replaces the old).
    void startScroll(float interval);
    // Stops stepping and reports the end, when stepping was on.
    void stopScroll();

    // A digit that never changes, at the right end of the row.
    void appendStaticNumber(unsigned digit);
    // A digit that shows the next entry of m_curDigits, at the right end.
    void appendDynamicNumber(std::int8_t digit);
    // The digit's sprite added to the row, or null when the frame is missing.
    vl::Sprite* appendNumber(unsigned digit);
    void sortNumberPosition();
    // x of sprite `index` of `count` sprites `width` wide, for the alignment.
    [[nodiscard]] float getX(std::size_t index, std::size_t count, float width) const;
    void updateContentSize(vl::Sprite* sprite, const vl::Size& size);
    void drawNumber();
    void updateNumber(float dt);

    // --- for whoever looks at the row -----------------------------------------------------
    [[nodiscard]] const std::vector<std::int8_t>& getCurDigits() const { return m_curDigits; }
    [[nodiscard]] const std::vector<std::int8_t>& getTargetDigits() const { return m_targetDigits; }
    [[nodiscard]] const std::vector<vl::Sprite*>& getDynamicNumbers() const { return m_dynamicNumbers; }
    [[nodiscard]] const std::vector<vl::Sprite*>& getAllNumbers() const { return m_allNumbers; }
    [[nodiscard]] const std::deque<int>& getStopOrder() const { return m_stopOrder; }
    [[nodiscard]] bool isScrolling() const;

protected:
    ScrollNumber(int initScore, int targetScore, std::string numberFile);

private:
    // One step of `digit` by the step rule; false when the rule leaves it.
    bool stepDigit(std::int8_t& digit, std::int8_t target) const;
    void refillStopOrder();

    int m_initScore;
    int m_targetScore;
    int m_scrollType = SCROLL_RANDOM;
    std::string m_numberFile;
    int m_hAlignment = ALIGN_CENTER;
    bool m_autoStopScroll = false;
    float m_scrollTime = 0.f;
    Callback m_startFinishCallback;
    Callback m_endFinishCallback;
    std::vector<vl::Sprite*> m_dynamicNumbers;  // children; null for a digit without a frame
    std::vector<vl::Sprite*> m_allNumbers;      // children, left to right
    std::vector<std::int8_t> m_curDigits;
    std::vector<std::int8_t> m_targetDigits;
    std::deque<int> m_stopOrder;
    float m_elapsed = 0.f;
};

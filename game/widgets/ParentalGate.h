#pragma once

#include <functional>
#include <string>
#include <vector>

#include <vl/base/RefPtr.h>
#include <vl/math/Vec2.h>

#include "widgets/SwallowTouchLayer.h"

namespace vl {
class DrawNode;
class Label;
class Node;
class Touch;
}  // namespace vl

// An adult check in front of anything that leaves the game (the share panel):
// a sum ("7 + 8 = ?") and six answers in a row, of which the right one has to
// be held down for HOLD_SECONDS. Taps and short holds do nothing; holding a
// wrong answer to the end brings a new sum and locks the answers for
// LOCK_SECONDS, so a child pressing about gets nowhere. The close button at
// the panel's upper right and the back key cancel. Either way the gate
// removes itself; passing calls `passed`, cancelling `cancelled`.
//
// Like the share panel it is a dimmed overlay that swallows every touch, and
// it builds itself when it enters the scene. It uses the share panel's frame
// and close images ("res/end/fengjiang-kuang.png", "res/end/fengjiang-guanbi.png")
// and draws plain shapes where they are missing; what it loaded of them it
// releases when it goes.
class ParentalGate : public SwallowTouchLayer {
public:
    using Callback = std::function<void()>;

    static constexpr int ANSWER_COUNT = 6;
    static constexpr float HOLD_SECONDS = 2.f;
    static constexpr float LOCK_SECONDS = 3.f;
    static constexpr float ANSWER_RADIUS = 95.f;

    [[nodiscard]] static ParentalGate* create(Callback passed, Callback cancelled = nullptr);
    ~ParentalGate() override;
    bool init() override;
    void setTouchProperty() override;
    void update(float dt) override;

    void onEnterCallback();
    // Removes the gate without passing (close button, back key).
    void cancel();

    // --- for whoever looks at the gate ----------------------------------------------------
    [[nodiscard]] const std::string& getQuestion() const { return m_question; }
    [[nodiscard]] int getRightAnswerIndex() const { return m_rightIndex; }
    [[nodiscard]] const std::vector<int>& getAnswers() const { return m_answers; }
    // World position of answer i's centre, and of the close button.
    [[nodiscard]] vl::Vec2 getAnswerCentre(int index) const;
    [[nodiscard]] vl::Vec2 getCloseCentre() const;
    [[nodiscard]] bool isLocked() const { return m_lockLeft > 0.f; }
    [[nodiscard]] bool isDone() const { return m_done; }

protected:
    ParentalGate() = default;

private:
    void buildPanel();
    void newQuestion();
    void drawAnswers();
    // The answer under a world point, or -1.
    [[nodiscard]] int answerAt(const vl::Vec2& worldPoint) const;
    [[nodiscard]] bool isOnClose(const vl::Vec2& worldPoint) const;
    void releaseHold();
    void finish(bool passed);

    Callback m_passed;
    Callback m_cancelled;
    vl::Node* m_pPanel = nullptr;  // children
    vl::Label* m_pQuestion = nullptr;
    vl::DrawNode* m_pDiscs = nullptr;
    std::vector<vl::Label*> m_answerLabels;
    std::vector<vl::Vec2> m_answerPositions;  // in the panel's space
    vl::Vec2 m_closePosition;
    float m_closeRadius = 80.f;

    std::string m_question;
    std::vector<int> m_answers;
    int m_rightIndex = -1;
    int m_heldIndex = -1;
    int m_heldTouch = -1;
    float m_heldTime = 0.f;
    float m_lockLeft = 0.f;
    bool m_done = false;
    std::vector<std::string> m_textures;  // loaded by the gate, released with it
};

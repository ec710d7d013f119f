#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "widgets/ShareOutcome.h"
#include "widgets/SwallowTouchLayer.h"

class Actor;

namespace vl {
class Label;
class Node;
class Sprite;
}  // namespace vl

// The modal share panel: a dimmed overlay that takes every touch, a framed
// panel that pops in with its heading ("Share"), a close button at its upper
// right and a row of animated share buttons, one per channel offered (all
// four by default), each with the channel's name under it. Choosing a button
// reports its channel index (0 to 3, the button's tag) to the creator; the
// panel stays open until its close button shrinks it away. What became of a
// share is shown in the heading's place for OUTCOME_SECONDS (showOutcome,
// which ShareChannel::reportOutcome reaches), then the heading comes back;
// with no channel to offer the panel says so at once, and keeps saying it.
// The panel builds itself when it enters the scene.
//
// A button takes touches only once its entrance is over and it plays
// "standby": a press scales it to 1.06, sliding off lets it go, releasing on
// it reports it.
//
// Resources: "res/end/fengjiang-kuang.png" (panel), "res/end/fengjiang-guanbi.png"
// (close button), actor files "res/json/end/fengxiang01-C+D.json" to "04".
// Without the panel image there is nothing to show: the panel removes itself
// and lets touches through again. The panel's pictures and the buttons'
// animations are no scene's preloads: the panel releases them when it goes.
class ShareWidget : public SwallowTouchLayer {
public:
    using ShareCallback = std::function<void(int index)>;

    static constexpr float OUTCOME_SECONDS = 2.5f;
    // Texts over 1/30 of the screen's height.
    static constexpr float NAME_FONT_SIZE = 56.f;
    static constexpr float OUTCOME_FONT_SIZE = 64.f;
    static constexpr float HEADING_FONT_SIZE = 80.f;

    // `channels`: the channel indexes to offer, in the order shown.
    [[nodiscard]] static ShareWidget* create(ShareCallback callback, std::vector<int> channels = {0, 1, 2, 3});
    ~ShareWidget() override;
    bool init() override;

    void onEnterCallback();
    // False when the panel image can't be made.
    bool initBackground();
    void initCloseBtn();
    void initHeading();
    void initShareBtn();
    void initShareBtnAction();
    void initTouch();
    void removeTouch();
    void shareBtnCallback(vl::Node* node);
    // The closing sequence the close button runs.
    void close();
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // Shows what became of a share through `channel` for OUTCOME_SECONDS; a
    // newer outcome replaces the one showing.
    void showOutcome(int channel, ShareOutcome outcome);

    // --- for whoever looks at the panel ---------------------------------------------------
    [[nodiscard]] const std::vector<Actor*>& getShareButtons() const { return m_shareBtns; }
    [[nodiscard]] vl::Sprite* getBackground() const { return m_pBackground; }
    [[nodiscard]] int getEnteredCount() const { return m_enteredCount; }
    // The names under the buttons, in button order.
    [[nodiscard]] const std::vector<vl::Label*>& getNameLabels() const { return m_nameLabels; }
    // The outcome showing, or null.
    [[nodiscard]] vl::Label* getOutcomeLabel() const { return m_pOutcome; }
    // The heading, hidden while an outcome shows in its place; null before the panel enters.
    [[nodiscard]] vl::Label* getHeadingLabel() const { return m_pHeading; }

    static constexpr float PRESSED_SCALE = 1.06f;

protected:
    ShareWidget() = default;

private:
    // The first button taking touches at the world point, or null.
    [[nodiscard]] Actor* liveButtonAt(const vl::Vec2& worldPoint) const;
    [[nodiscard]] static bool isUnder(const Actor* button, const vl::Vec2& worldPoint);
    // Entrance over, "standby" playing, and the point on it.
    [[nodiscard]] static bool isLive(const Actor* button, const vl::Vec2& worldPoint);

    std::vector<Actor*> m_shareBtns;  // children of the background; index = tag = share index
    int m_enteredCount = 0;
    vl::Sprite* m_pBackground = nullptr;  // a child
    ShareCallback m_shareCallback;
    std::vector<int> m_channels;
    std::vector<vl::Label*> m_nameLabels;  // children of the background
    vl::Label* m_pOutcome = nullptr;       // a child of the background while it shows
    vl::Label* m_pHeading = nullptr;       // a child of the background
    bool m_closing = false;
    std::set<std::string> m_textures;  // loaded by the panel, released with it
    std::set<std::string> m_gafFiles;
};

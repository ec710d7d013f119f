/*
 * Builds the share panel in stages, each started by the one before. init() only hooks the scene
 * entry; the entry adds the panel picture, the close button and the heading and starts the pop-in;
 * the end of the pop-in adds the share buttons and the touch handling. The buttons play their
 * entrances one after another, and when the last is done they all switch to the standby loop,
 * which makes them touchable. A release on a pressed button passes its tag to the creator's
 * callback, and the outcome comes back separately through showOutcome().
 */
#include "widgets/ShareWidget.h"

#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/EaseBackIn.h>
#include <vl/actions/EaseBackOut.h>
#include <vl/actions/FadeIn.h>
#include <vl/actions/FadeOut.h>
#include <vl/actions/RemoveSelf.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/base/Log.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/Touch.h>
#include <vl/math/Rect.h>
#include <vl/media/Label.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/scene/Director.h>
#include <vl/ui/Button.h>

#include <algorithm>
#include <cstdio>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "core/AppConfig.h"
#include "core/GameTexts.h"
#include "widgets/ShareChannel.h"

namespace {

constexpr float kButtonGap = 80.f;
constexpr float kNameGap = 24.f;          // between a button's foot and its name
constexpr float kNameSpacing = 30.f;      // at least between two names
constexpr float kOutcomeHeight = 0.74f;   // of the panel's height, above the buttons
const vl::Color4B kInk{60, 48, 40, 255};  // the panel's dark text

GameTexts::Id outcomeText(ShareOutcome outcome) {
    switch (outcome) {
        case ShareOutcome::SAVED:
            return GameTexts::Id::SHARE_SAVED;
        case ShareOutcome::SENT:
            return GameTexts::Id::SHARE_SENT;
        case ShareOutcome::NOT_AVAILABLE:
            return GameTexts::Id::SHARE_NOT_AVAILABLE;
        case ShareOutcome::FAILED:
            return GameTexts::Id::SHARE_FAILED;
    }
    return GameTexts::Id::SHARE_FAILED;
}

}  // namespace

// The callback and the channels are in place before init() runs, so before a scene entry can use
// them. The result is autoreleased: the caller has to add it to a parent or retain it to keep it.
ShareWidget* ShareWidget::create(ShareCallback callback, std::vector<int> channels) {
    auto* panel = new ShareWidget();
    panel->m_shareCallback = std::move(callback);
    panel->m_channels = std::move(channels);
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Releases by the names collected while building. Both collections are sets, so a file used twice
// is released once, and a panel that never entered the scene has nothing to release.
ShareWidget::~ShareWidget() {
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const std::string& key : m_textures) {
        textures->removeTextureForKey(key);
        vlLog("remove texture:%s", key.c_str());
    }
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const std::string& path : m_gafFiles) {
        gafs->removeGafAssetForKey(path, false);
        vlLog("remove gaf file:%s", path.c_str());
    }
}

bool ShareWidget::init() {
    if (!SwallowTouchLayer::init()) return false;
    setOnEnterCallback([this] { onEnterCallback(); });
    return true;
}

void ShareWidget::onEnterCallback() {
    if (m_pBackground != nullptr) return;  // built on the first entry only
    setColor(vl::Color3B::BLACK);
    setOpacity(125);
    // The dimming is the overlay's own: the panel keeps its colours.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    if (!initBackground()) {
        // Nothing to choose from: don't hold the screen's touches hostage.
        vlLog("ShareWidget: no panel image, the share panel closes");
        removeTouch();
        setOpacity(0);
        runAction(vl::RemoveSelf::create());
        return;
    }
    initCloseBtn();
    initHeading();
    // The background grows from scale 0 and overshoots a little before it settles at 1. The share
    // buttons and the touch callbacks wait for that half second, so no share can be chosen while
    // the panel is still growing; the close button is already there.
    m_pBackground->runAction(
        vl::Sequence::create(vl::EaseBackOut::create(vl::ScaleTo::create(0.5f, 1.f)), vl::CallFunc::create([this] {
                                 initShareBtn();
                                 initTouch();
                             })));
}

// The picture's key is recorded only once the sprite exists. On failure m_pBackground stays null,
// which the building steps, close() and showOutcome() take as "no panel" and return early.
bool ShareWidget::initBackground() {
    const std::string picture = AppConfig::resPath("/end/fengjiang-kuang.png");
    vl::Sprite* background = vl::Sprite::create(picture);
    if (background == nullptr) return false;
    m_textures.insert(picture);
    vl::Director* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 origin = director->getVisibleOrigin();
    background->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    background->setScale(0.f);
    addChild(background);
    m_pBackground = background;
    return true;
}

void ShareWidget::initCloseBtn() {
    if (m_pBackground == nullptr) return;
    const std::string picture = AppConfig::resPath("/end/fengjiang-guanbi.png");
    vl::ui::Button* button = vl::ui::Button::create(picture);
    if (button == nullptr) return;
    m_textures.insert(picture);
    const vl::Size size = m_pBackground->getContentSize();
    button->setPosition(size.width * 0.9f, size.height * 0.9f);
    button->setName("closeButton");
    button->addClickEventListener([this](vl::Ref*) { close(); });
    m_pBackground->addChild(button);
}

void ShareWidget::initHeading() {
    if (m_pBackground == nullptr) return;
    const vl::Size size = m_pBackground->getContentSize();
    vl::Label* heading =
        vl::Label::createWithSystemFont(GameTexts::get(GameTexts::Id::SHARE_TITLE), "Arial", HEADING_FONT_SIZE);
    heading->setTextColor(kInk);
    heading->setPosition({size.width / 2.f, kOutcomeHeight * size.height});
    m_pBackground->addChild(heading, 1);
    m_pHeading = heading;
}

// Runs once: m_closing is never set back, so further clicks during the shrinking do nothing.
// Removing the panel comes last in the sequence because it may destroy this object, and nothing
// after it may use a member.
void ShareWidget::close() {
    if (m_closing || m_pBackground == nullptr) return;
    m_closing = true;
    m_pBackground->runAction(vl::Sequence::create(vl::CallFunc::create([this] { removeTouch(); }),
                                                  vl::EaseBackIn::create(vl::ScaleTo::create(0.15f, 0.f)),
                                                  vl::CallFunc::create([this] { removeFromParent(); })));
}

void ShareWidget::initShareBtn() {
    if (m_pBackground == nullptr) return;
    const vl::Size size = m_pBackground->getContentSize();
    if (m_channels.empty()) {
        // Nothing this platform can share to: say so rather than show an empty frame.
        showOutcome(-1, ShareOutcome::NOT_AVAILABLE);
        // Nothing to come back to: the notice stays.
        if (m_pOutcome != nullptr) m_pOutcome->stopAllActions();
        return;
    }
    // The names first: the row spreads out for a long one, as far as the panel allows.
    std::vector<vl::Label*> names;
    float widestName = 0.f;
    for (const int channel : m_channels) {
        vl::Label* name = vl::Label::createWithSystemFont(ShareChannel::name(channel), "Arial", NAME_FONT_SIZE);
        (void)name->getTexture();  // measured now
        widestName = std::max(widestName, name->getContentSize().width);
        names.push_back(name);
    }
    const float count = static_cast<float>(m_channels.size());
    for (std::size_t k = 0; k < m_channels.size(); ++k) {
        const int channel = m_channels[k];
        char path[64];
        // File numbers start at 1 while channel indexes start at 0: channel 0 loads fengxiang01,
        // channel 3 fengxiang04.
        std::snprintf(path, sizeof path, "/json/end/fengxiang%02d-C+D.json", channel + 1);
        Actor* button = Actor::createWithGafConfigFile(AppConfig::resPath(path));
        // A channel whose actor can't be made leaves its place in the row empty, since positions
        // follow k, and its name isn't shown either. It enters neither m_shareBtns nor
        // m_nameLabels, so those two still match index by index.
        if (button == nullptr) continue;
        if (!button->getGafFile().empty()) m_gafFiles.insert(button->getGafFile());
        const vl::Size buttonSize = button->getActorSize();
        // Centred on the panel, kButtonGap apart edge to edge, or the names' width apart.
        const float pitch =
            std::min(std::max(buttonSize.width + kButtonGap, widestName + kNameSpacing), 0.9f * size.width / count);
        // Example: four buttons 150 wide on a panel 1000 wide, widest name 180: max(230, 210) =
        // 230, capped at 0.9 * 1000 / 4 = 225, so the centres are at 162.5, 387.5, 612.5 and
        // 837.5. The cap keeps the row on the panel when names are long, even if they then stand
        // closer than kNameSpacing.
        const vl::Vec2 at{size.width / 2.f + (static_cast<float>(k) + 0.5f - count / 2.f) * pitch, 0.4f * size.height};
        button->setPosition(at);
        // The tag carries the channel to the callback. The position in m_shareBtns can differ from
        // it: with channels {1, 3} the first button has index 0 and tag 1.
        button->setTag(channel);
        button->setAnchorPoint(vl::Vec2{0.5f, 0.5f});
        m_pBackground->addChild(button);
        m_shareBtns.push_back(button);
        const float delay = static_cast<float>(k) * 0.25f;
        button->runAction(vl::Sequence::create(vl::DelayTime::create(delay), vl::CallFunc::create([this, button] {
                                                   button->setAnimationFinishedPlayDelegate(
                                                       [this] {
                                                           // The count is compared with the buttons really
                                                           // made, not with the channels, so a skipped channel
                                                           // doesn't hold up the rest.
                                                           ++m_enteredCount;
                                                           if (m_enteredCount == static_cast<int>(m_shareBtns.size()))
                                                               initShareBtnAction();
                                                       },
                                                       true);
                                                   button->playWithSequenceAliasName("enterScene", false);
                                               })));

        vl::Label* name = names[k];
        name->setTextColor(kInk);
        name->setAnchorPoint({0.5f, 1.f});
        name->setPosition({at.x, at.y - buttonSize.height / 2.f - kNameGap});
        // It comes in with its button.
        name->setOpacity(0);
        name->runAction(vl::Sequence::create(vl::DelayTime::create(delay), vl::FadeIn::create(0.25f)));
        m_pBackground->addChild(name);
        m_nameLabels.push_back(name);
    }
}

// Ignored until the background exists. The notice lasts 2.5 seconds plus a 0.3 second fade, and
// each new one starts that time afresh.
void ShareWidget::showOutcome(int channel, ShareOutcome outcome) {
    if (m_pBackground == nullptr) return;
    if (m_pOutcome != nullptr) m_pOutcome->removeFromParent();
    const vl::Size size = m_pBackground->getContentSize();
    vl::Label* label =
        vl::Label::createWithSystemFont(GameTexts::get(outcomeText(outcome)), "Arial", OUTCOME_FONT_SIZE);
    label->setTextColor(kInk);
    label->setPosition({size.width / 2.f, kOutcomeHeight * size.height});
    label->setTag(channel);
    m_pBackground->addChild(label, 1);
    m_pOutcome = label;
    if (m_pHeading != nullptr) m_pHeading->setVisible(false);
    label->runAction(vl::Sequence::create(vl::DelayTime::create(OUTCOME_SECONDS), vl::FadeOut::create(0.3f),
                                          vl::CallFunc::create([this, label] {
                                              // Only the label still showing may bring the heading
                                              // back; without this test an older one could wipe
                                              // out the pointer to its replacement.
                                              if (m_pOutcome == label) {
                                                  m_pOutcome = nullptr;
                                                  if (m_pHeading != nullptr) m_pHeading->setVisible(true);
                                              }
                                              label->removeFromParent();
                                          })));
}

void ShareWidget::initShareBtnAction() {
    for (Actor* button : m_shareBtns) button->playWithSequenceAliasName("standby", true);
}

bool ShareWidget::isUnder(const Actor* button, const vl::Vec2& worldPoint) {
    const vl::Size& size = button->getActorSize();
    return vl::Rect{0.f, 0.f, size.width, size.height}.containsPoint(button->convertToNodeSpace(worldPoint));
}

// During the entrance another sequence plays, so the standby test keeps the button dead until
// initShareBtnAction() has run.
bool ShareWidget::isLive(const Actor* button, const vl::Vec2& worldPoint) {
    return button->IsAnimationRunning() && button->getAnimRunning("standby") && isUnder(button, worldPoint);
}

Actor* ShareWidget::liveButtonAt(const vl::Vec2& worldPoint) const {
    for (Actor* button : m_shareBtns) {
        if (isLive(button, worldPoint)) return button;
    }
    return nullptr;
}

void ShareWidget::initTouch() {
    setTouchBegin([this](vl::Touch* touch, vl::Event*) {
        // The scale is the only record of a press: the end handler takes anything above 1 as
        // pressed, so PRESSED_SCALE must stay above 1.
        if (Actor* button = liveButtonAt(touch->getLocation())) button->setScale(PRESSED_SCALE);
    });
    setTouchMove([this](vl::Touch* touch, vl::Event*) {
        // Sliding off cancels for good: coming back doesn't raise the scale again, since only a
        // new touch does that.
        for (Actor* button : m_shareBtns) {
            if (!isUnder(button, touch->getLocation())) button->setScale(1.f);
        }
    });
    setTouchEnd([this](vl::Touch* touch, vl::Event*) {
        Actor* chosen = nullptr;
        for (Actor* button : m_shareBtns) {
            // The button must have been pressed before and still be under the finger, so a touch
            // that starts elsewhere and ends on a button chooses nothing.
            if (chosen == nullptr && button->getScale() > 1.f && isLive(button, touch->getLocation())) {
                chosen = button;
            }
            // A press that jumped off without a move still lets go.
            button->setScale(1.f);
        }
        // Called after the loop, with all buttons back at scale 1, because the callback is free to
        // do anything, closing the panel included.
        if (chosen != nullptr) shareBtnCallback(chosen);
    });
}

void ShareWidget::removeTouch() { getEventDispatcher().removeEventListenersForTarget(this); }

void ShareWidget::shareBtnCallback(vl::Node* node) {
    if (node == nullptr) return;
    vlLog("tag : index : %d", node->getTag());
    // Works on a copy of the callback, which stays valid if the call destroys the panel, and skips
    // an empty one, which would throw when called.
    if (ShareCallback callback = m_shareCallback) callback(node->getTag());
}

/*
 * Shows a dimmed overlay with a panel of share buttons and hands the tag of the chosen one to the
 * callback. The first entry into the scene builds the background and close button; once the panel
 * has popped up, the share buttons and touch handlers follow. The buttons play their entrance one
 * after another, and only when all have finished do they switch to "standby", the state in which
 * they accept a press. Closing shrinks the panel and removes the overlay, and the destructor drops
 * the textures and GAF files noted while building.
 */
#include "widgets/ShareWidget.h"

#include <cstdio>

#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/EaseBackIn.h>
#include <vl/actions/EaseBackOut.h>
#include <vl/actions/RemoveSelf.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/base/Log.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/Touch.h>
#include <vl/math/Rect.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/scene/Director.h>
#include <vl/ui/Button.h>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"

namespace {

const std::string kRoot = "res";
constexpr int kButtonCount = 4;
constexpr float kButtonGap = 80.f;

}  // namespace

ShareWidget* ShareWidget::create(ShareCallback callback) {
    auto* panel = new ShareWidget();
    panel->m_shareCallback = std::move(callback);
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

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
        // The removal is an action and happens later, so touches and dimming are given up right
        // away.
        removeTouch();
        setOpacity(0);
        runAction(vl::RemoveSelf::create());
        return;
    }
    initCloseBtn();
    // The share buttons wait for the panel's full size, so their entrance isn't played on a panel
    // still growing.
    m_pBackground->runAction(vl::Sequence::create(vl::EaseBackOut::create(vl::ScaleTo::create(0.5f, 1.f)),
                                                  vl::CallFunc::create([this] {
                                                      initShareBtn();
                                                      initTouch();
                                                  })));
}

bool ShareWidget::initBackground() {
    const std::string picture = kRoot + "/end/fengjiang-kuang.png";
    vl::Sprite* background = vl::Sprite::create(picture);
    if (background == nullptr) return false;
    m_textures.insert(picture);
    vl::Director* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 origin = director->getVisibleOrigin();
    background->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    // Starts at nothing; the pop-up in onEnterCallback() scales it to 1.
    background->setScale(0.f);
    addChild(background);
    m_pBackground = background;
    return true;
}

void ShareWidget::initCloseBtn() {
    if (m_pBackground == nullptr) return;
    const std::string picture = kRoot + "/end/fengjiang-guanbi.png";
    vl::ui::Button* button = vl::ui::Button::create(picture);
    if (button == nullptr) return;
    m_textures.insert(picture);
    const vl::Size size = m_pBackground->getContentSize();
    // In the panel's own space, so the button scales with it: a panel of 1000 x 600 has it at
    // (900, 540).
    button->setPosition(size.width * 0.9f, size.height * 0.9f);
    button->setName("closeButton");
    button->addClickEventListener([this](vl::Ref*) { close(); });
    m_pBackground->addChild(button);
}

void ShareWidget::close() {
    // A second click during the shrinking must not queue another removal.
    if (m_closing || m_pBackground == nullptr) return;
    m_closing = true;
    // Touches go first, so nothing can be chosen while the panel shrinks. Removal comes last, as
    // it may destroy the overlay that these steps refer to.
    m_pBackground->runAction(vl::Sequence::create(vl::CallFunc::create([this] { removeTouch(); }),
                                                  vl::EaseBackIn::create(vl::ScaleTo::create(0.15f, 0.f)),
                                                  vl::CallFunc::create([this] { removeFromParent(); })));
}

void ShareWidget::initShareBtn() {
    if (m_pBackground == nullptr) return;
    const vl::Size size = m_pBackground->getContentSize();
    for (int b = 0; b < kButtonCount; ++b) {
        char path[64];
        // File numbers start at 1 and tags at 0: fengxiang01 is the button that reports 0.
        std::snprintf(path, sizeof path, "/json/end/fengxiang%02d-C+D.json", b + 1);
        Actor* button = Actor::createWithGafConfigFile(kRoot + path);
        // A button that can't be made leaves its place empty; the others keep their tags and
        // positions, which depend on b alone.
        if (button == nullptr) continue;
        if (!button->getGafFile().empty()) m_gafFiles.insert(button->getGafFile());
        const float w = button->getActorSize().width;
        // The factors are -1.5, -0.5, 0.5 and 1.5, centring four buttons on the panel. For a width
        // of 120 the offsets are -300, -100, 100 and 300.
        button->setPosition(size.width / 2.f + (static_cast<float>(b) + 0.5f - 2.f) * (w + kButtonGap),
                            0.4f * size.height);
        button->setTag(b);
        button->setAnchorPoint(vl::Vec2{0.5f, 0.5f});
        m_pBackground->addChild(button);
        m_shareBtns.push_back(button);
        button->runAction(vl::Sequence::create(
            vl::DelayTime::create(static_cast<float>(b) * 0.25f), vl::CallFunc::create([this, button] {
                button->setAnimationFinishedPlayDelegate(
                    [this] {
                        ++m_enteredCount;
                        // Compared with the buttons really made, so a skipped one doesn't keep the
                        // rest waiting. The list is complete by then, as the loop fills it before
                        // the delayed steps run.
                        if (m_enteredCount == static_cast<int>(m_shareBtns.size())) initShareBtnAction();
                    },
                    true);
                button->playWithSequenceAliasName("enterScene", false);
            })));
    }
}

void ShareWidget::initShareBtnAction() {
    // isLive() asks for this very sequence, so the name must match there; starting it opens the
    // buttons for pressing.
    for (Actor* button : m_shareBtns) button->playWithSequenceAliasName("standby", true);
}

bool ShareWidget::isUnder(const Actor* button, const vl::Vec2& worldPoint) {
    const vl::Size& size = button->getActorSize();
    return vl::Rect{0.f, 0.f, size.width, size.height}.containsPoint(button->convertToNodeSpace(worldPoint));
}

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
        // The scale is the only record of a press: the end handler looks for a scale above 1, so
        // PRESSED_SCALE has to stay above 1.
        if (Actor* button = liveButtonAt(touch->getLocation())) button->setScale(PRESSED_SCALE);
    });
    setTouchMove([this](vl::Touch* touch, vl::Event*) {
        for (Actor* button : m_shareBtns) {
            // Sliding off lets go for good. Sliding back on doesn't press again, since only a new
            // touch enlarges a button.
            if (!isUnder(button, touch->getLocation())) button->setScale(1.f);
        }
    });
    setTouchEnd([this](vl::Touch* touch, vl::Event*) {
        Actor* chosen = nullptr;
        for (Actor* button : m_shareBtns) {
            // Chosen only when the touch began on this button, never left it in a move and ends on
            // it.
            if (chosen == nullptr && button->getScale() > 1.f && isLive(button, touch->getLocation())) {
                chosen = button;
            }
            // A press that jumped off without a move still lets go.
            button->setScale(1.f);
        }
        // Called after the loop, when all buttons are back to normal size and the list is no
        // longer being walked, since the callback may close the panel.
        if (chosen != nullptr) shareBtnCallback(chosen);
    });
}

void ShareWidget::removeTouch() { getEventDispatcher().removeEventListenersForTarget(this); }

void ShareWidget::shareBtnCallback(vl::Node* node) {
    if (node == nullptr) return;
    vlLog("tag : index : %d", node->getTag());
    // Calls a copy, which stays valid even if the callback destroys the panel and its member with
    // it. An empty callback is skipped.
    if (ShareCallback callback = m_shareCallback) callback(node->getTag());
}

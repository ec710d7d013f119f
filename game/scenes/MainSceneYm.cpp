/*
 * Runs the corn-theme home screen as a chain in which each step starts the next: the third mole's
 * entrance ends and brings the title, and the title's frames bring the start button. Each link has
 * a shortcut, so a missing mole or title moves straight on to the following step. Because such a
 * shortcut can run inside init(), the background and the button must be made before addMoles() is
 * called. The button's running actions serve as the mark that it has already started to grow.
 * Clicks and the touch-anywhere listener both end in gotoChooseModelScene(), which acts once.
 */
#include "scenes/MainSceneYm.h"

#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/EaseBackOut.h>
#include <vl/actions/RepeatForever.h>
#include <vl/actions/RotateTo.h>
#include <vl/actions/ScaleBy.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/actions/Spawn.h>
#include <vl/base/Log.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/gaf/GafObject.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/scene/Director.h>
#include <vl/scene/Scene.h>
#include <vl/scene/TransitionFade.h>
#include <vl/ui/Button.h>

#include <string>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/SceneFlow.h"
#include "scenes/SceneWithLayer.h"
#include "scenes/WideScreenFill.h"

namespace {

const std::string kRoot = MainSceneYm::ROOT;

const char* const kTextures[] = {"/main/main_scene_01.png", "/main/main_scene_02.png"};
const char* const kGafFiles[] = {"/main/SY-biaoti.gaf", "/main/SY-yumi.gaf", "/main/SY-dishu1-C+D.gaf",
                                 "/main/SY-dishu2-C+D.gaf", "/main/SY-dishu3-C+D.gaf"};

// A GAF actor placed inside the background, started at once.
Actor* addAnimation(vl::Node* background, const std::string& file, const vl::Vec2& posAtNode) {
    Actor* actor = Actor::createWithGafFile(file, false);
    // An actor without an animation counts as a failure, so callers may use getGafObject() on a
    // non-null result without a check, as startTitle() does.
    if (actor == nullptr || actor->getGafObject() == nullptr) {
        vlLog("MainSceneYm: no animation %s", file.c_str());
        return nullptr;
    }
    actor->setPosAtNode(posAtNode);
    actor->start();
    background->addChild(actor);
    return actor;
}

}  // namespace

vl::Scene* MainSceneYm::createScene() {
    return sceneWithLayer([] { return initLayer(new MainSceneYm()); });
}

bool MainSceneYm::init() {
    if (!vl::Layer::init()) return false;
    MyAudioPlayer::getInstance()->play_BGM_music();

    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};

    const std::string backgroundFile = kRoot + "/main/main_scene_01.png";
    vl::Node* background = vl::Sprite::create(backgroundFile);
    if (background == nullptr) {
        // A stand-in of the design size keeps the animations where they belong.
        vlLog("MainSceneYm: no background picture %s", backgroundFile.c_str());
        background = vl::Node::create();
        background->setContentSize({AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT});
        background->setAnchorPoint({0.5f, 0.5f});
    }
    background->setPosition(centre);
    addChild(background);
    m_pBackground = background;
    // On a wide screen the field goes on behind the bars.
    WideScreenFill::mirrorSides(background, backgroundFile);

    const std::string buttonFile = kRoot + "/main/main_scene_02.png";
    m_pStartBtn = vl::ui::Button::create();
    // Remembered rather than acted on at once: the button is set up in any case, since
    // growStartButton() uses it without a null check.
    const bool buttonPicture = m_pStartBtn->loadTextures(buttonFile, "", "");
    m_pStartBtn->setPosition(centre);
    // Starts invisible and tilted by 15 degrees; growStartButton() brings it to scale 1 and
    // rotation 0.
    m_pStartBtn->setScale(0.f);
    m_pStartBtn->setRotation(15.f);
    m_pStartBtn->addClickEventListener([this](vl::Ref*) {
        // Disabled before leaving, so further clicks during the fade do nothing.
        m_pStartBtn->setEnabled(false);
        gotoChooseModelScene();
    });
    addChild(m_pStartBtn, 2);
    if (!buttonPicture) initTouchAnywhere();

    addAnimation(background, kRoot + "/main/SY-yumi.gaf", {0.f, 1680.f});
    // Last of the building steps, because without a usable third mole it calls startTitle() at
    // once, and that needs m_pBackground and m_pStartBtn.
    addMoles();

    setOnExitTransitionDidStartCallback([this] { releaseTxetures(); });
    return true;
}

// Places the moles on the layer, in front of the background and behind the button, and hooks the
// title to the end of the third one's entrance.
void MainSceneYm::addMoles() {
    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    // With a visible area 2000 wide starting at 0,0, the moles stand at x -23, 1000 and 1460.
    // Where hasY is false, the y in the table is ignored and the mole keeps the one it already
    // has.
    const struct {
        const char* file;
        bool hasY;
        vl::Vec2 pos;
    } moles[] = {
        {"/json/main/SY_dishu1.json", true, {origin.x - 23.f, origin.y - 151.f}},
        {"/json/main/SY_dishu2.json", false, {origin.x + visible.width / 2, 0.f}},
        {"/json/main/SY_dishu3.json", true, {origin.x + visible.width - 540.f, origin.y - 124.f}},
    };
    Actor* last = nullptr;
    for (const auto& m : moles) {
        const std::string file = kRoot + m.file;
        Actor* mole = Actor::createWithGafConfigFile(file);
        // Cleared on every round, so after the loop it is set only if the third mole was made and
        // has an entrance. Without this, a failed third mole would leave the second one to bring
        // the title.
        last = nullptr;
        if (mole == nullptr || mole->getGafObject() == nullptr) {
            vlLog("MainSceneYm: no mole from %s", file.c_str());
            continue;
        }
        if (m.hasY) {
            mole->setPosition(m.pos);
        } else {
            mole->setPositionX(m.pos.x);
        }
        addChild(mole, 1);
        if (mole->getSequenceAliasMap().count("enterScene") == 0) {
            // Nothing to wait for: it stands by at once (and, the third, brings the title now).
            vlLog("MainSceneYm: %s has no \"enterScene\"", file.c_str());
            mole->playWithSequenceAliasName("standby", true);
            continue;
        }
        mole->playWithSequenceAliasName("enterScene", false);
        mole->setAnimationFinishedPlayDelegate([mole] { mole->playWithSequenceAliasName("standby", true); });
        last = mole;
    }
    if (last == nullptr) {
        // The third mole brings the title in; without it the title comes at once.
        startTitle();
        return;
    }
    // Takes the place of the delegate set in the loop, so it has to repeat the change to "standby"
    // before starting the title.
    last->setAnimationFinishedPlayDelegate([this, last] {
        last->playWithSequenceAliasName("standby", true);
        startTitle();
    });
}

// May be called more than once: an existing title is kept. When the title cannot be made, the
// button grows in its place.
void MainSceneYm::startTitle() {
    if (m_pTitle != nullptr) return;
    m_pTitle = addAnimation(m_pBackground, kRoot + "/main/SY-biaoti.gaf", {0.f, 1490.f});
    if (m_pTitle == nullptr) {
        growStartButton();
        return;
    }
    m_pTitle->getGafObject()->setFramePlayedDelegate([this](vl::GafObject*, std::uint32_t frame) {
        // Frame 60 is the first to pass. Testing for greater rather than equal still works if that
        // exact frame is not reported, and the action count keeps later frames from asking again.
        if (frame > START_BUTTON_FRAME && m_pStartBtn->getNumberOfRunningActions() == 0) growStartButton();
    });
    // A title shorter than that still leaves the way on when it ends.
    m_pTitle->setAnimationFinishedPlayDelegate([this] { growStartButton(); });
}

// Any running action means the growth or the pulse is under way. As the pulse repeats forever, the
// count does not fall back to zero and the growth cannot start twice, whichever of the callers
// comes first.
void MainSceneYm::growStartButton() {
    if (m_pStartBtn->getNumberOfRunningActions() != 0) return;
    vl::ui::Button* button = m_pStartBtn;
    // Size and rotation settle together in 0.75 s; the back-out easing overshoots a little before
    // it comes to rest.
    auto grow = vl::Spawn::create(vl::EaseBackOut::create(vl::ScaleTo::create(0.75f, 1.f)),
                                  vl::EaseBackOut::create(vl::RotateTo::create(0.75f, 0.f)));
    auto pulse = vl::CallFunc::create([button] {
        button->stopAllActions();
        // One beat goes from scale 1 to 1.25 in 1.125 s and back in the same time, so a full pulse
        // takes 2.25 s. The first begins 1.75 s after the growth started.
        auto beat = vl::ScaleBy::create(0.75f * 1.5f, 1.25f);
        button->runAction(vl::RepeatForever::create(vl::Sequence::create(beat, beat->reverse())));
    });
    button->runAction(vl::Sequence::create(grow, vl::DelayTime::create(1.f), pulse));
}

// Replaces the button as the way on when it has nothing to show. It listens from the start,
// without waiting for the moles or the title.
void MainSceneYm::initTouchAnywhere() {
    vlLog("MainSceneYm: the start button has no picture; a release anywhere opens the mode choice");
    vl::EventListenerTouchOneByOne* listener = vl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](vl::Touch*, vl::Event*) { return true; };
    listener->onTouchEnded = [this](vl::Touch*, vl::Event*) { gotoChooseModelScene(); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void MainSceneYm::gotoChooseModelScene() {
    // The touch-anywhere listener has no disabled state like the button's, so this flag is what
    // stops a second release from replacing the scene again.
    if (m_leaving) return;
    m_leaving = true;
    stopAllActions();
    unscheduleAllCallbacks();
    vl::Scene* next = SceneFlow::createModeChoiceScene();
    vl::Director::getInstance()->replaceScene(vl::TransitionFade::create(0.5f, next, vl::Color3B::WHITE));
}

// Runs at the start of the exit transition. Both lists hold paths without the root, and the full
// path is the key; a new resource of this screen needs its entry there.
void MainSceneYm::releaseTxetures() {
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const char* texture : kTextures) textures->removeTextureForKey(kRoot + texture);
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const char* gaf : kGafFiles) gafs->removeGafAssetForKey(kRoot + gaf, false);
}

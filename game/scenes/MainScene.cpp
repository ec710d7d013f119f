/*
 * Runs the home screen: four characters on a background from a layout file, where lifting a finger
 * on Tomko leads to the mode choice. init builds the nodes, and the enter callback then installs
 * the touch listeners, the idle cycles and the back key. The standby animation acts as the common
 * gate, since a character accepts a touch only while playing it. The double back press is
 * remembered in AppData, outside this scene, so the ways out clear it while the notice or its
 * timer is pending.
 */
#include "scenes/MainScene.h"

#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/GameTexts.h"
#include "core/SceneFlow.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/SceneWithLayer.h"
#include "vl/actions/ActionManager.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/DelayTime.h"
#include "vl/actions/FadeOut.h"
#include "vl/actions/JumpBy.h"
#include "vl/actions/Repeat.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/base/Log.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/Touch.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/Label.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/LayerColor.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionFade.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/Helper.h"
#include "vl/ui/ImageView.h"
#include "widgets/ParentalGate.h"

namespace {

const std::string kSceneFile = "res/main/MainScene.csb";
// Cache keys that releaseTxetures removes, as it does for the animation files below. A picture
// added to the layout needs an entry here to be released with the others.
const std::vector<std::string> kTextures = {
    "res/main/main_scene_01.png", "res/main/main_scene_02.png", "res/main/main_scene_03.png",
    "res/main/main_scene_04.png", "res/main/main_scene_05.png", "res/main/main_scene_08.png",
    "res/main/main_scene_09.png", "res/main/main_scene_11.png",
};
const std::vector<std::string> kGafFiles = {
    "res/main/aimi-kaishi.gaf",
    "res/main/beibei-kaishi.gaf",
    "res/main/jiqi-C1+D+C2.gaf",
    "res/main/tomko.gaf",
};

constexpr const char* kEnter = "enterScene";
constexpr const char* kStandby = "standby";
constexpr const char* kTrigger = "trigger";
constexpr const char* kTrigger2 = "trigger2";
constexpr const char* kExit = "exitScene";

constexpr std::uint32_t kTomkoSoundFrame = 5;
const vl::Vec2 kTomkoPosition{1398.f, 303.f};
constexpr std::uint32_t kJiqiBringsTomkoFrame = 40;
constexpr float kFadeToChoose = 0.5f;
constexpr float kNoticeFade = 0.5f;
constexpr float kNoticePadX = 40.f;
constexpr float kNoticePadY = 16.f;
constexpr std::uint8_t kNoticeBandAlpha = 170;
const std::string kQuitKey = "QuitApp";

// Enter, idle 8 s, act, idle 6 s, leave, stay away `away` s, again.
vl::Action* npcCycle(Actor* actor, float away) {
    auto* enter = vl::CallFunc::create([actor] {
        actor->playWithSequenceAliasName(std::vector<std::string>{kEnter, kStandby}, true, 1, false, nullptr);
    });
    auto* act = vl::CallFunc::create([actor] {
        // Ends the looping standby before the next sequences are started.
        actor->stop();
        actor->playWithSequenceAliasName(std::vector<std::string>{kTrigger, kStandby}, true, 1, false, nullptr);
    });
    auto* leave = vl::CallFunc::create([actor] {
        actor->stop();
        actor->playWithSequenceAliasName(kExit, false);
    });
    // The calls take no time, so a round lasts 14 s plus the time away: 19 s with 5 and 22 s with
    // 8. The actions keep a bare pointer to the actor, so the cycle is meant to run on that same
    // actor, as initAction does.
    return vl::RepeatForever::create(vl::Sequence::create(
        enter, vl::DelayTime::create(8.f), act, vl::DelayTime::create(6.f), leave, vl::DelayTime::create(away)));
}

}  // namespace

vl::Scene* MainScene::createScene() { return sceneWithLayer(&MainScene::create); }

MainScene* MainScene::create() {
    auto* layer = new MainScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MainScene::~MainScene() {
    // onExit normally removes the listener and clears the pointer, so this covers a layer that
    // still holds it. peekInstance can return null, in which case there is no dispatcher to tidy.
    if (m_pCueListener) {
        if (vl::Director* director = vl::Director::peekInstance()) {
            director->getEventDispatcher().removeEventListener(m_pCueListener.get());
        }
    }
    // Normally released when the next scene came in; a scene dropped without
    // ever being replaced (the application ending) releases here.
    releaseTxetures();
}

// A missing layout or character does not make this fail: each is checked before use, and the later
// set-up steps skip whatever is null.
bool MainScene::init() {
    if (!vl::Layer::init()) return false;
    MyAudioPlayer::getInstance()->play_BGM_music();

    auto* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    vl::Node* root = vl::ui::CsbLoader::createNode(kSceneFile);
    if (root != nullptr) {
        root->setIgnoreAnchorPointForPosition(false);
        root->setAnchorPoint({0.5f, 0.5f});
        root->setPosition({origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f});
        addChild(root);
    }
    vl::Node* bg = root != nullptr ? root->findDescendantByName("bg") : nullptr;
    if (bg == nullptr) {
        // Nothing to stand on: no characters and no touches. The back key
        // still works so the player is never stuck.
        vlLog("MainScene: %s has no \"bg\" node; the characters are left out", kSceneFile.c_str());
    } else {
        m_pAimi = Actor::createWithGafConfigFile("res/json/main/aimi_kaishi.json");
        if (m_pAimi != nullptr) {
            bg->addChild(m_pAimi, 1);
            m_pAimi->setPosition({390.f, 41.f});
        }
        m_pBeibei = Actor::createWithGafConfigFile("res/json/main/beibei_kaishi.json");
        if (m_pBeibei != nullptr) {
            bg->addChild(m_pBeibei, 1);
            m_pBeibei->setPosition({1890.f, 90.f});
        }
        m_pJiqi = Actor::createWithGafConfigFile("res/json/main/jiqi.json");
        if (m_pJiqi != nullptr) {
            bg->addChild(m_pJiqi, 1);
            m_pJiqi->setPosition({2044.f, 1354.f});
            m_pJiqi->playWithSequenceAliasName(std::vector<std::string>{kEnter, kStandby}, false, 1, false, nullptr);
        }
        m_pTomko = Actor::createWithGafConfigFile("res/json/main/tomko.json");
        if (m_pTomko != nullptr) {
            bg->addChild(m_pTomko);
            // With the anchor at the bottom centre, the press and cue scaling keep his feet on the
            // ground.
            m_pTomko->setAnchorPoint({0.5f, 0.f});
            m_pTomko->setPosition(kTomkoPosition);
            if (vl::GafObject* tomko = m_pTomko->getGafObject()) {
                tomko->setFramePlayedDelegate([](vl::GafObject* object, std::uint32_t frame) {
                    if (frame != kTomkoSoundFrame) return;
                    MyAudioPlayer::getInstance()->play_tan01_effect();
                    // The delegate removes itself after the sound, so later passes through the
                    // same frame number stay silent.
                    object->setFramePlayedDelegate(nullptr);
                });
            }
            // Ties the two entrances together: when Jiqi's animation reaches frame 40, Tomko
            // starts his own, and his frame delegate above then plays its sound at frame 5.
            if (m_pJiqi != nullptr && m_pJiqi->getGafObject() != nullptr) {
                Actor* tomkoActor = m_pTomko;
                m_pJiqi->getGafObject()->setFramePlayedDelegate(
                    [tomkoActor](vl::GafObject* object, std::uint32_t frame) {
                        if (frame != kJiqiBringsTomkoFrame) return;
                        MyAudioPlayer::getInstance()->play_tuchu01_effect();
                        tomkoActor->playWithSequenceAliasName(std::vector<std::string>{kEnter, kStandby}, true, 1,
                                                              false, nullptr);
                        // Frame 40 can come round again in Jiqi's later animations; clearing the
                        // delegate keeps Tomko from entering a second time.
                        object->setFramePlayedDelegate(nullptr);
                    });
            }
        }
        if (m_pJiqi != nullptr) {
            Actor* jiqi = m_pJiqi;
            // When an animation of his finishes, Jiqi goes back to a looping standby, the state in
            // which hitsIdle accepts touches again.
            m_pJiqi->setAnimationFinishedPlayDelegate([jiqi] { jiqi->playWithSequenceAliasName(kStandby, true); },
                                                      true);
        }
    }
    if (root != nullptr) vl::ui::Helper::doLayout(root);
    SceneBackdrop::fillSides(dynamic_cast<vl::ui::ImageView*>(bg));

    setOnEnterCallback([this] {
        initTouch();
        initAction();
        initKeypadCallback();
    });
    setOnExitTransitionDidStartCallback([this] { releaseTxetures(); });
    return true;
}

void MainScene::onExit() {
    // This listener is registered with a fixed priority and not on a node, so the scene has to
    // remove it itself. Its callback uses this scene and must not outlast it.
    if (m_pCueListener) {
        getEventDispatcher().removeEventListener(m_pCueListener.get());
        m_pCueListener.reset();
    }
    // A notice still up when the scene goes must not make the next back
    // press elsewhere quit without one.
    if (m_pNotice != nullptr || isScheduled(kQuitKey)) AppData::getInstance()->setBackMenuClicked(false);
    vl::Layer::onExit();
}

void MainScene::initTouch() {
    initJiqiTouch();
    initTomkoTouch();
    initAimiTouch();
    initBeibeiTouch();
    // The test for an existing listener keeps a second one, along with a second timer, from being
    // added.
    if (m_pTomko != nullptr && !m_pCueListener) {
        m_pCueListener = vl::EventListenerTouchOneByOne::create();
        m_pCueListener->onTouchBegan = [this](vl::Touch*, vl::Event*) {
            m_untouchedSeconds = 0.f;
            stopTomkoCue();
            // Returning false leaves the touch unclaimed: this listener only notes that someone
            // touched the screen, and the characters' listeners still get the press.
            return false;
        };
        // Before Tomko's own listener, so that a press on him mid-hop shows as a press.
        getEventDispatcher().addEventListenerWithFixedPriority(m_pCueListener.get(), -1);
        schedule([this](float dt) { updateTomkoCue(dt); }, "MainScene::tomkoCue");
    }
}

void MainScene::updateTomkoCue(float dt) {
    // The wait starts when he is there to be touched.
    if (m_pTomko == nullptr || !m_pTomko->getAnimRunning(kStandby)) {
        // Time spent entering or in another animation does not count; the wait begins afresh when
        // standby returns.
        m_untouchedSeconds = 0.f;
        return;
    }
    // No time is added while the cue runs, so the next one comes a full wait after this one has
    // ended.
    if (m_pTomko->getActionByTag(kTomkoCueTag) != nullptr) return;
    m_untouchedSeconds += dt;
    if (m_untouchedSeconds < kTomkoCueAfter) return;
    m_untouchedSeconds = 0.f;
    // Squash, stretch and hop on the spot, twice (his anchor is at his feet).
    auto* hop =
        vl::Sequence::create(vl::ScaleTo::create(0.12f, 1.1f, 0.9f), vl::ScaleTo::create(0.12f, 0.95f, 1.1f),
                             vl::JumpBy::create(0.45f, vl::Vec2::ZERO, 60.f, 1), vl::ScaleTo::create(0.12f, 1.f, 1.f));
    // One hop takes 0.12 + 0.12 + 0.45 + 0.12 = 0.81 s, so the pair takes 1.62 s. The jump has no
    // offset and the last scaling returns to 1, so a cue that runs to its end leaves him as he
    // was.
    vl::Action* cue = vl::Repeat::create(hop, 2);
    cue->setTag(kTomkoCueTag);
    m_pTomko->runAction(cue);
}

void MainScene::stopTomkoCue() {
    // Without a running cue his scale is left alone, since it may belong to a press.
    if (m_pTomko == nullptr || m_pTomko->getActionByTag(kTomkoCueTag) == nullptr) return;
    m_pTomko->stopActionByTag(kTomkoCueTag);
    // A cue cut short can leave him squashed or up to 60 units in the air, and stopping an action
    // does not undo it. Both values are therefore put back by hand.
    m_pTomko->setScale(1.f);
    m_pTomko->setPosition(kTomkoPosition);
}

void MainScene::initAction() {
    if (m_pAimi != nullptr) m_pAimi->runAction(npcCycle(m_pAimi, 5.f));
    if (m_pBeibei != nullptr) m_pBeibei->runAction(npcCycle(m_pBeibei, 8.f));
}

// True when the point lies on the actor while it plays standby. The bounding rectangle is in the
// parent's coordinates, so the point is converted to the parent's space and not the actor's own.
bool MainScene::hitsIdle(const Actor* actor, const vl::Vec2& worldPoint) {
    if (actor == nullptr || !actor->IsAnimationRunning() || actor->getParent() == nullptr) return false;
    const vl::Vec2 local = actor->getParent()->convertToNodeSpace(worldPoint);
    return actor->getBoundingRect().containsPoint(local) && actor->getAnimRunning(kStandby);
}

// Wires the touch reaction shared by Aimi and Beibei; the callback adds each one's sound. The
// listener refers to the actor by a bare pointer and is registered on that actor.
void MainScene::initNpcTouch(Actor* actor, std::function<void()> callback) {
    if (actor == nullptr) return;
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [actor](vl::Touch* touch, vl::Event*) { return hitsIdle(actor, touch->getLocation()); };
    listener->onTouchEnded = [actor, callback = std::move(callback)](vl::Touch* touch, vl::Event*) {
        // Checked again because the cycle runs on during the press. A finger put down 7.9 s into
        // the 8 s idle and lifted at 8.1 s finds the actor in its trigger animation, and nothing
        // happens.
        if (!hitsIdle(actor, touch->getLocation())) return;
        if (callback) callback();
        actor->playWithSequenceAliasName(kTrigger2, false);
        // Freezes the enter / act / leave cycle until the reaction is over.
        actor->getActionManager().pauseTarget(actor);
        // Once the reaction ends, standby loops again and the cycle goes on with the time it had
        // left: paused 3 s into the 8 s idle, it still waits the other 5. Without the resume the
        // actor would stay in standby for good.
        actor->setAnimationFinishedPlayDelegate(
            [actor] {
                actor->playWithSequenceAliasName(kStandby, true);
                actor->getActionManager().resumeTarget(actor);
            },
            true);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, actor);
}

void MainScene::initAimiTouch() {
    initNpcTouch(m_pAimi, [this] { playAimiTriggerEffect(); });
}

void MainScene::initBeibeiTouch() {
    initNpcTouch(m_pBeibei, [this] { playBeibeiTriggerEffect(); });
}

void MainScene::initJiqiTouch() {
    Actor* jiqi = m_pJiqi;
    if (jiqi == nullptr) return;
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [jiqi](vl::Touch* touch, vl::Event*) { return hitsIdle(jiqi, touch->getLocation()); };
    // Jiqi has no timed cycle to pause, so unlike initNpcTouch this simply queues the trigger and
    // standby sequences.
    listener->onTouchEnded = [jiqi](vl::Touch* touch, vl::Event*) {
        if (!hitsIdle(jiqi, touch->getLocation())) return;
        MyAudioPlayer::getInstance()->play_lagan_effect();
        jiqi->playWithSequenceAliasName(std::vector<std::string>{kTrigger, kStandby}, true, 1, false, nullptr);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, jiqi);
}

void MainScene::initTomkoTouch() {
    Actor* tomko = m_pTomko;
    if (tomko == nullptr) return;
    // Tests in Tomko's own coordinates, so the touch area grows and shrinks with his scale.
    const auto inside = [tomko](const vl::Touch* touch) {
        const vl::Size size = tomko->getContentSize();
        return vl::Rect{0.f, 0.f, size.width, size.height}.containsPoint(
            tomko->convertToNodeSpace(touch->getLocation()));
    };
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [tomko, inside](vl::Touch* touch, vl::Event*) {
        if (!inside(touch) || !tomko->getAnimRunning(kStandby)) return false;
        tomko->setScale(kTomkoPressedScale);
        return true;
    };
    // Sliding off takes the pressed look away. Sliding back does not restore it, yet lifting the
    // finger on him still counts as a tap.
    listener->onTouchMoved = [tomko, inside](vl::Touch* touch, vl::Event*) {
        if (tomko->IsAnimationRunning() && !inside(touch)) tomko->setScale(1.f);
    };
    listener->onTouchEnded = [this, tomko, inside](vl::Touch* touch, vl::Event*) {
        if (tomko->IsAnimationRunning()) tomko->setScale(1.f);
        // A second finger lifted in the same event finds the scene leaving.
        if (!m_leaving && inside(touch) && tomko->getAnimRunning(kStandby)) {
            MyAudioPlayer::getInstance()->play_shouyeannu_effect();
            gotoChooseModelScene();
        }
    };
    // A cancelled touch gets no ended call, so the pressed scale is undone here.
    listener->onTouchCancelled = [tomko](vl::Touch*, vl::Event*) { tomko->setScale(1.f); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, tomko);
}

void MainScene::gotoChooseModelScene() {
    if (m_leaving) {
        vlLog("MainScene::gotoChooseModelScene: this scene is already being left; ignored");
        return;
    }
    // Set before anything else, so that a further call returns above and the scene is replaced
    // only once.
    m_leaving = true;
    // The quit notice's timer goes with the other callbacks: take its flag too.
    if (m_pNotice != nullptr || isScheduled(kQuitKey)) AppData::getInstance()->setBackMenuClicked(false);
    stopAllActions();
    // Has to follow the test of the quit timer, because isScheduled could no longer find the key
    // afterwards.
    unscheduleAllCallbacks();
    vl::Director::getInstance()->replaceScene(
        vl::TransitionFade::create(kFadeToChoose, SceneFlow::createModeChoiceScene(), vl::Color3B::WHITE));
}

void MainScene::initKeypadCallback() {
    auto* listener = vl::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](vl::KeyCode code, vl::Event*) {
        if (code == vl::KeyCode::BACK) onBackReleased();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// The first press sets the flag and shows the notice. A second one, while the flag is set, ends
// the application or, with the parental gate switched on, asks for a grown-up first.
void MainScene::onBackReleased() {
    AppData* data = AppData::getInstance();
    if (data->getIsBackMenuClicked()) {
        if (data->getGameOptions().parentalGate) {
            askGrownUpToQuit();
        } else {
            vl::Director::getInstance()->end();
        }
        return;
    }
    data->setBackMenuClicked(true);
    auto* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    vl::Label* label =
        vl::Label::createWithSystemFont(GameTexts::get(GameTexts::Id::QUIT_NOTICE), "Arial", kNoticeFontSize);
    label->setTextColor({255, 255, 255, 255});
    label->setPosition({origin.x + visible.width * 0.5f, kNoticeY});
    // White text over the flowery meadow is hard to read: a dim band behind
    // it (a child, so it fades out with the text).
    (void)label->getTexture();
    const vl::Size text = label->getContentSize();
    if (text.width > 0.f) {
        // The padding is added on both sides: text of 400 by 50 gets a band of 480 by 82, and the
        // offset of -40, -16 centres it behind the text.
        auto* band = vl::LayerColor::create({0, 0, 0, kNoticeBandAlpha}, text.width + 2.f * kNoticePadX,
                                            text.height + 2.f * kNoticePadY);
        band->setPosition({-kNoticePadX, -kNoticePadY});
        label->addChild(band, -1);
    }
    addChild(label, getHighestChildZOrder() + 1);
    m_pNotice = label;
    scheduleOnce(
        [this, label](float) {
            // Cleared before the fade starts, so a press while the text is fading counts as a
            // first press again and puts up a new notice.
            AppData::getInstance()->setBackMenuClicked(false);
            label->runAction(vl::Sequence::create(vl::FadeOut::create(kNoticeFade), vl::CallFunc::create([this, label] {
                                                      // A newer notice may have taken the pointer during
                                                      // the fade; the old label then removes only itself.
                                                      if (m_pNotice == label) m_pNotice = nullptr;
                                                      label->removeFromParent();
                                                  })));
        },
        kQuitWindow, kQuitKey);
}

void MainScene::askGrownUpToQuit() {
    // The pointer can still be set after the gate has closed, so having a parent is what shows
    // that it is on screen.
    if (m_pGate && m_pGate->getParent() != nullptr) return;  // already asking
    // Passing ends the app; cancelling (close button, back key) stays home.
    ParentalGate* gate = ParentalGate::create([] { vl::Director::getInstance()->end(); });
    if (gate == nullptr) return;
    addChild(gate, getHighestChildZOrder() + 1);
    m_pGate = gate;
}

void MainScene::releaseTxetures() {
    // Both the exit transition and the destructor call this; the flag makes the second call do
    // nothing, so it cannot remove entries that were loaded again in between.
    if (m_released) return;
    m_released = true;
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const std::string& key : kTextures) textures->removeTextureForKey(key);
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const std::string& path : kGafFiles) gafs->removeGafAssetForKey(path, false);
}

void MainScene::playAimiTriggerEffect() { MyAudioPlayer::getInstance()->play_ks_aimi_effect(); }

void MainScene::playBeibeiTriggerEffect() { MyAudioPlayer::getInstance()->play_ks_beibei_effect(); }

ParentalGate* MainScene::getQuitGate() const {
    // Uses the same test as askGrownUpToQuit, so a gate already closed is reported as null.
    return m_pGate && m_pGate->getParent() != nullptr ? m_pGate.get() : nullptr;
}

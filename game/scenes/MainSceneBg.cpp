/*
 * Builds the biscuit-theme home screen: init() loads a layout, places the actors inside its "bg"
 * node and then leaves the work to actions and callbacks. The jar's rocking sets the biscuit
 * going, while two repeating cycles drive the visitors. The kind of touch listener is chosen once,
 * from whether the biscuit has an animation, so the actors must exist before initTouch() runs.
 * Both listeners leave through gotoChooseModelScene(), which m_leaving lets through once; the
 * start of the exit transition then drops the listed textures and animations. An actor that could
 * not be made stays a null pointer, which the methods test for.
 */
#include "scenes/MainSceneBg.h"

#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/RepeatForever.h>
#include <vl/actions/RotateBy.h>
#include <vl/actions/Sequence.h>
#include <vl/base/Log.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/events/Touch.h>
#include <vl/media/TextureCache.h>
#include <vl/scene/Director.h>
#include <vl/scene/Scene.h>
#include <vl/scene/TransitionFade.h>
#include <vl/ui/CsbLoader.h>
#include <vl/ui/Helper.h>
#include <vl/ui/ImageView.h>
#include <vl/ui/Widget.h>

#include <cstdlib>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/SceneFlow.h"
#include "scenes/SceneWithLayer.h"
#include "scenes/WideScreenFill.h"

namespace {

const std::string kRoot = MainSceneBg::ROOT;

// Paths without the theme root: releaseTxetures() puts kRoot in front to form the cache key. A
// picture missing from this list is not dropped by that method.
const char* const kTextures[] = {"/main/main_scene_01.png", "/main/main_scene_04.png", "/main/main_scene_05.png",
                                 "/main/main_scene_06.png", "/main/main_scene_08.png", "/main/main_scene_10.png",
                                 "/main/main_scene_11.png"};
const char* const kGafFiles[] = {"/main/aimi-kaishi.gaf", "/main/beibei-kaishi.gaf", "/main/SY-bingan-C+D.gaf"};

// Walks in, idles, acts at 8 s, leaves at 14 s, comes back `away` seconds later.
vl::Action* visitorCycle(Actor* actor, float away) {
    auto enter = vl::CallFunc::create([actor] {
        actor->playWithSequenceAliasName({"enterScene", "standby"}, true, 1, false, nullptr);
    });
    auto act = vl::CallFunc::create([actor] {
        // The looping standby is still the current sequence at this point, so it is stopped before
        // the next one starts.
        actor->stop();
        actor->playWithSequenceAliasName({"trigger", "standby"}, true, 1, false, nullptr);
    });
    auto leave = vl::CallFunc::create([actor] {
        actor->stop();
        actor->playWithSequenceAliasName("exitScene", false);
    });
    // One round lasts 14 s plus `away`: 19 s for Aimi with 5, 22 s for Beibei with 8, so their
    // entrances drift apart.
    return vl::RepeatForever::create(vl::Sequence::create(
        enter, vl::DelayTime::create(8.f), act, vl::DelayTime::create(6.f), leave, vl::DelayTime::create(away)));
}

// Returns null only when no actor could be made. An actor without an animation is logged but still
// returned, so callers that need the animation must check getGafObject() themselves, as
// initTouch() does.
Actor* createCharacter(const std::string& file, const char* who) {
    Actor* actor = Actor::createWithGafConfigFile(file);
    if (actor == nullptr) {
        vlLog("MainSceneBg: %s could not be made from %s", who, file.c_str());
    } else if (actor->getGafObject() == nullptr) {
        vlLog("MainSceneBg: %s has no animation (%s)", who, file.c_str());
    }
    return actor;
}

}  // namespace

vl::Scene* MainSceneBg::createScene() {
    return sceneWithLayer([] { return initLayer(new MainSceneBg()); });
}

// Fails only when the base layer does. Missing content is logged and the result is still true, so
// the scene keeps its layer and a way on.
bool MainSceneBg::init() {
    if (!vl::Layer::init()) return false;
    MyAudioPlayer::getInstance()->play_BGM_music();

    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();

    const std::string csb = kRoot + "/main/MainScene_bg.csb";
    vl::Node* root = vl::ui::CsbLoader::createNode(csb);
    if (root == nullptr) {
        vlLog("MainSceneBg: no scene file %s", csb.c_str());
    } else {
        // Positioned by its middle, so the layout stays centred on the visible area whatever its
        // own size.
        root->setIgnoreAnchorPointForPosition(false);
        root->setAnchorPoint({0.5f, 0.5f});
        root->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(root);

        if (vl::Node* bg = root->findDescendantByName("bg")) {
            // Positions are in the coordinates of "bg", as the actors are its children. A null
            // result skips the placing and leaves the field null for the later checks.
            if ((m_pAimi = createCharacter(kRoot + "/json/main/aimi_kaishi.json", "Aimi"))) {
                bg->addChild(m_pAimi, 1);
                m_pAimi->setPosition(390.f, 41.f);
            }
            if ((m_pBeibei = createCharacter(kRoot + "/json/main/beibei_kaishi.json", "Beibei"))) {
                bg->addChild(m_pBeibei, 1);
                m_pBeibei->setPosition(1890.f, 90.f);
            }
            if ((m_pBinggan = createCharacter(kRoot + "/json/main/binggan.json", "the biscuit"))) {
                bg->addChild(m_pBinggan);
                m_pBinggan->setPosition(1077.f, 338.f);
            }
        } else {
            vlLog("MainSceneBg: %s has no node \"bg\"; no characters", csb.c_str());
        }
        vl::ui::Helper::doLayout(root);
        // On a wide screen the bakery goes on behind the bars.
        if (auto* bg = root->findDescendantByName<vl::ui::ImageView>("bg")) {
            WideScreenFill::mirrorSides(bg, bg->getTextureName());
        }
        // Must follow the making of the characters: the biscuit's pointer is copied into the
        // callbacks here, and a later change of m_pBinggan would not reach them.
        rockTheJar(root);
    }

    // Outside the branch above on purpose: without a layout the biscuit is null, and initTouch()
    // then makes the whole screen the way on.
    initTouch();
    initAction();
    setOnExitTransitionDidStartCallback([this] { releaseTxetures(); });
    return true;
}

// Starts the biscuit's entrance, either from the middle of the jar's rocking or directly when
// there is no jar. In both cases the end of "enterScene" switches the biscuit to a looping
// "standby".
void MainSceneBg::rockTheJar(vl::Node* root) {
    vl::Node* jar = root->findDescendantByName("main_scene_jq");
    if (jar == nullptr) {
        // Without the jar nothing would start the biscuit: it just hops in.
        vlLog("MainSceneBg: no node \"main_scene_jq\"; the biscuit enters without the jar");
        if (m_pBinggan) {
            m_pBinggan->playWithSequenceAliasName("enterScene", false);
            Actor* biscuit = m_pBinggan;
            m_pBinggan->setAnimationFinishedPlayDelegate(
                [biscuit] { biscuit->playWithSequenceAliasName("standby", true); });
        }
        return;
    }
    float angle = 0.f;
    if (auto* widget = dynamic_cast<vl::ui::Widget*>(jar)) {
        // The designer sets the swing in the node's custom property, in degrees. Text that does
        // not start with a number gives 0, as does a jar that is no widget: the jar then stays
        // still, but the hop still comes after 2 s.
        angle = static_cast<float>(std::atoi(widget->getCustomProperty().c_str()));
    }
    Actor* biscuit = m_pBinggan;
    auto hop = vl::CallFunc::create([biscuit] {
        if (biscuit == nullptr) return;
        biscuit->playWithSequenceAliasName("enterScene", false);
        biscuit->setAnimationFinishedPlayDelegate([biscuit] { biscuit->playWithSequenceAliasName("standby", true); });
    });
    auto tilt = vl::RotateBy::create(1.f, angle);
    auto back = vl::RotateBy::create(1.f, -angle);
    // With 15 the jar turns to +15 and back in 2 s, the biscuit hops, then the jar turns to -15
    // and back, ending at 4 s in its first position.
    jar->runAction(vl::Sequence::create(tilt, tilt->reverse(), hop, back, back->reverse()));
}

void MainSceneBg::initAction() {
    if (m_pAimi) m_pAimi->runAction(visitorCycle(m_pAimi, 5.f));
    if (m_pBeibei) m_pBeibei->runAction(visitorCycle(m_pBeibei, 8.f));
}

// A biscuit that is not animating cannot be hit. The touch is converted to the parent's space
// because the bounding rectangle is compared there, not in world coordinates.
bool MainSceneBg::bingganHit(const vl::Vec2& worldPoint) const {
    if (m_pBinggan == nullptr || !m_pBinggan->IsAnimationRunning() || m_pBinggan->getParent() == nullptr) return false;
    return m_pBinggan->getBoundingRect().containsPoint(m_pBinggan->getParent()->convertToNodeSpace(worldPoint));
}

void MainSceneBg::initTouch() {
    // An actor without an animation would never pass bingganHit(), so it counts as no biscuit at
    // all.
    if (m_pBinggan == nullptr || m_pBinggan->getGafObject() == nullptr) {
        initTouchAnywhere();
        return;
    }
    vl::EventListenerTouchOneByOne* listener = vl::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](vl::Touch* touch, vl::Event*) {
        if (bingganHit(touch->getLocation())) m_pBinggan->setScale(1.05f);
        return true;  // every touch, so a slide onto the biscuit still counts on release
    };
    // Sliding off undoes the pressed look. Sliding back on does not enlarge the biscuit again, yet
    // a release there still counts.
    listener->onTouchMoved = [this](vl::Touch* touch, vl::Event*) {
        if (!bingganHit(touch->getLocation())) m_pBinggan->setScale(1.f);
    };
    listener->onTouchEnded = [this](vl::Touch* touch, vl::Event*) {
        // Done for a hit and a miss alike, so a release never leaves the biscuit enlarged.
        m_pBinggan->setScale(1.f);
        if (bingganHit(touch->getLocation())) gotoChooseModelScene();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, m_pBinggan);
}

void MainSceneBg::initTouchAnywhere() {
    vlLog("MainSceneBg: no biscuit to touch; a release anywhere opens the mode choice");
    vl::EventListenerTouchOneByOne* listener = vl::EventListenerTouchOneByOne::create();
    // Claiming the touch is what makes its release arrive in onTouchEnded.
    listener->onTouchBegan = [](vl::Touch*, vl::Event*) { return true; };
    listener->onTouchEnded = [this](vl::Touch*, vl::Event*) { gotoChooseModelScene(); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void MainSceneBg::gotoChooseModelScene() {
    // The old screen can still receive touches during the 0.5 s fade; a second one must not
    // replace the scene again.
    if (m_leaving) return;
    m_leaving = true;
    // Reaches only what runs on this layer. The visitors' cycles and the jar's rocking were
    // started on their own nodes.
    stopAllActions();
    unscheduleAllCallbacks();
    vl::Scene* next = SceneFlow::createModeChoiceScene();
    vl::Director::getInstance()->replaceScene(vl::TransitionFade::create(0.5f, next, vl::Color3B::WHITE));
}

// Called when the exit transition starts. The keys are the full paths, for example kRoot +
// "/main/main_scene_01.png", so a change of root or file name must be made on the loading side
// too.
void MainSceneBg::releaseTxetures() {
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const char* texture : kTextures) textures->removeTextureForKey(kRoot + texture);
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const char* gaf : kGafFiles) gafs->removeGafAssetForKey(kRoot + gaf, false);
}

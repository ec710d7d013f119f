/*
 * Plays the opening animation and then swaps in the home scene. create() runs init(), which builds
 * the actor, starts the sound and hooks the end of the animation to gotoMainScene(). If the
 * animation did not load, a scheduled call takes the same exit, so both paths meet there.
 */
#include "scenes/TitlesScene.h"

#include <new>
#include <string>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/SceneFlow.h"
#include "scenes/SceneWithLayer.h"
#include "vl/base/Log.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionCrossFade.h"

namespace {

const std::string kTitleFile = "res/common/piantou-putong/piantou-putong.gaf";

}  // namespace

vl::Scene* TitlesScene::createScene() { return sceneWithLayer(&TitlesScene::create); }

TitlesScene* TitlesScene::create() {
    auto* layer = new (std::nothrow) TitlesScene();
    if (layer == nullptr) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Also runs when init() fails, because create() deletes the layer then.
TitlesScene::~TitlesScene() { GafAssetCache::getInstance()->removeGafAssetForKey(kTitleFile, false); }

bool TitlesScene::init() {
    if (!vl::Layer::init()) return false;
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();

    m_pTitle = Actor::createWithGafFile(kTitleFile, false, 1.f, vl::Vec2::ZERO);
    if (m_pTitle == nullptr || m_pTitle->getGafObject() == nullptr) {
        // Without the animation nothing would ever end the title: go home at once.
        vlLog("TitlesScene: the opening animation %s did not load; going home", kTitleFile.c_str());
        // Scheduled instead of called directly: init() runs while the title scene is still being
        // built, before the director could be showing it. Returning true keeps the layer alive to
        // receive the callback.
        scheduleOnce([this](float) { gotoMainScene(); }, 0.f, "TitlesScene::gotoMainScene");
        return true;
    }
    m_pTitle->setPosition({visible.width * 0.5f, visible.height * 0.5f});
    m_pTitle->setAnchorPoint({0.5f, 0.5f});
    m_pTitle->setSize({kTitleWidth, kTitleHeight});
    m_pTitle->setPosAtNode({0.f, 720.f});
    addChild(m_pTitle);
    // One factor for both axes, taken from the height: at 1536 high it is about 2.13, which makes
    // the picture about 2725 wide.
    m_pTitle->setScale(visible.height / kTitleHeight);
    MyAudioPlayer::getInstance()->play_titles_effect();
    m_pTitle->setAnimationFinishedPlayDelegate([this] { gotoMainScene(); }, true);
    return true;
}

void TitlesScene::gotoMainScene() {
    // A repeated call stops here, before a second home scene is created.
    if (m_leaving) return;
    m_leaving = true;
    vl::Director::getInstance()->replaceScene(
        vl::TransitionCrossFade::create(kFadeToHome, SceneFlow::createHomeScene()));
}

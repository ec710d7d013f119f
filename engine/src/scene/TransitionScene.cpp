#include "vl/scene/TransitionScene.h"

#include <algorithm>

#include "vl/base/Log.h"
#include "vl/events/EventDispatcher.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/GLView.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace vl {

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float seconds, Scene* inScene) {
    if (inScene == nullptr) {
        vlLog("transition: no scene to show");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (inScene == running) {
        vlLog("transition: the new scene is already the running scene");
        return false;
    }
    if (!Scene::init()) return false;
    m_duration = std::max(0.f, seconds);
    m_inScene.reset(inScene);
    m_outScene.reset(running);
    return true;
}

float TransitionScene::getProgress() const {
    if (m_finished || m_duration <= 0.f) return m_finished ? 1.f : 0.f;
    return std::clamp(m_elapsed / m_duration, 0.f, 1.f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher().setEnabled(false);
    if (!m_inScene->isRunning()) m_inScene->onEnter();
    if (m_outScene) m_outScene->onExitTransitionDidStart();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    // Summing 1/60 s steps falls a hair short of round durations; do not let
    // that cost a whole extra frame.
    if (m_elapsed >= m_duration - 1e-4f) finish();
}

void TransitionScene::finish() {
    m_finished = true;
    unscheduleUpdate();
    RefPtr<TransitionScene> keepAlive(this);
    if (m_outScene) {
        if (m_outScene->isRunning()) m_outScene->onExit();
        m_outScene->cleanup();
        m_outScene.reset();
    }
    // Overtaken by another transition: that one still runs, keeps input off
    // and decides what comes next.
    Director* director = Director::getInstance();
    const bool current = director->getRunningScene() == this;
    // Handing over first lets a scene change asked for by the new scene's
    // callbacks win over it.
    if (current) director->replaceScene(m_inScene.get());
    m_inScene->onEnterTransitionDidFinish();
    if (current) getEventDispatcher().setEnabled(true);
}

bool TransitionScene::inSceneTakesOver() const { return Director::getInstance()->getNextScene() == m_inScene.get(); }

void TransitionScene::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    // Another scene change overtakes this transition: the new scene it shows
    // starts going out too (the old one already is).
    if (m_inScene && m_inScene->isRunning() && !inSceneTakesOver()) m_inScene->onExitTransitionDidStart();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (!m_finished) {
        // Replaced before the end: neither scene is shown any more.
        m_finished = true;
        for (Scene* scene : {m_outScene.get(), m_inScene.get()}) {
            if (scene == nullptr) continue;
            if (scene->isRunning()) scene->onExit();
            scene->cleanup();
        }
        m_outScene.reset();
    } else if (m_inScene->isRunning() && !inSceneTakesOver()) {
        // Finished, but another scene took over before the new one did.
        m_inScene->onExit();
        m_inScene->cleanup();
    }
    // Exited by a later transition: that one turns input back on when it ends.
    if (Director::getInstance()->getRunningScene() == this) getEventDispatcher().setEnabled(true);
}

void TransitionScene::cleanup() {
    // Only the transition's own timers: the new scene lives on.
    unscheduleAllCallbacks();
    stopAllActions();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform&) { drawTransition(renderer, getProgress()); }

void TransitionScene::drawTransition(Renderer& renderer, float) {
    m_inScene->visit(renderer, AffineTransform::IDENTITY);
}

Rect TransitionScene::visibleRect() const {
    Director* director = Director::getInstance();
    return Rect{director->getVisibleOrigin(), director->getVisibleSize()};
}

RefPtr<Texture2D> TransitionScene::renderToTexture(Renderer& renderer, Scene& scene) const {
    const Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    renderer.pushOffscreen(std::max(1, static_cast<int>(frame.width)), std::max(1, static_cast<int>(frame.height)),
                           visibleRect(), Color4F{0.f, 0.f, 0.f, 1.f});
    scene.visit(renderer, AffineTransform::IDENTITY);
    return renderer.popOffscreen(false);
}

void TransitionScene::drawQuad(Renderer& renderer, const Texture2D* texture, const Rect& area, const Color4B& color,
                               float u0, float v0, float u1, float v1) {
    const Vertex vertices[4] = {
        {Vec2{area.getMinX(), area.getMinY()}, color, u0, v1},
        {Vec2{area.getMaxX(), area.getMinY()}, color, u1, v1},
        {Vec2{area.getMaxX(), area.getMaxY()}, color, u1, v0},
        {Vec2{area.getMinX(), area.getMaxY()}, color, u0, v0},
    };
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, vertices, 4, indices, 6, BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl

#include "vl/scene/Director.h"

#include <algorithm>
#include <chrono>

#include "vl/actions/ActionManager.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/InputRouter.h"
#include "vl/math/AffineTransform.h"
#include "vl/math/Color4F.h"
#include "vl/media/ParticleFileCache.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/GLView.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"
#include "vl/scene/Scheduler.h"

namespace vl {

namespace {

Director* s_instance = nullptr;

double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

Director* Director::getInstance() {
    if (s_instance == nullptr) s_instance = new Director();
    return s_instance;
}

Director* Director::peekInstance() { return s_instance; }

void Director::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()),
      m_inputRouter(std::make_unique<InputRouter>()),
      m_particleFiles(std::make_unique<ParticleFileCache>()) {}

Director::~Director() {
    // Scenes first (their nodes unregister from the services), then whatever
    // the services still hold, then the services themselves.
    // A pending scene never shows; dropping it first lets a finished transition
    // take the scene it handed over to out with it.
    m_nextScene.reset();
    if (m_runningScene) {
        Scene* scene = m_runningScene.get();
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    m_runningScene.reset();
    AutoreleasePool::getInstance().drain();
    // The caches belong to this launch: stop the decoder and drop their textures
    // while the renderer they notify is still reachable.
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance().drain();
    m_inputRouter.reset();
    m_actionManager->removeAllActions();
    m_actionManager.reset();
    m_scheduler.reset();
    AutoreleasePool::getInstance().drain();
    m_view.reset();
    AutoreleasePool::getInstance().drain();
    m_eventDispatcher.reset();
    AutoreleasePool::getInstance().drain();
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr || m_ending) return;
    m_nextScene.reset(scene);
}

void Director::end() {
    if (m_ending) return;
    m_ending = true;
    m_nextScene.reset();
    if (m_runningScene) {
        RefPtr<Scene> scene = m_runningScene;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        // end() may be called from a callback of a node in this scene: the
        // frame's pool lets the scene go once that callback has returned.
        scene->retain();
        scene->autorelease();
        m_runningScene.reset();
    }
    if (m_view) m_view->end();
}

void Director::setNextScene() {
    // m_nextScene stays set while the old scene goes out, so that a finished
    // transition can tell the scene it hands over to from one it must take out.
    RefPtr<Scene> next = m_nextScene;
    RefPtr<Scene> previous = m_runningScene;
    const bool nextIsTransition = next->isTransition();

    // A transition handles the outgoing scene itself; a plain replacement (or the
    // end of a transition) takes the previous scene out now.
    if (previous && !nextIsTransition) {
        if (previous->isRunning()) {
            previous->onExitTransitionDidStart();
            previous->onExit();
        }
        previous->cleanup();
    }
    // Unless an exit call asked for yet another scene (it comes next frame).
    if (m_nextScene == next) m_nextScene.reset();
    m_runningScene = next;
    // Let the old scene go before the new one loads what it needs.
    previous.reset();
    // The scene that ends a transition is already running.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop() {
    const double now = wallSeconds();
    float dt = 0.f;
    if (m_lastWallTime >= 0.0) dt = static_cast<float>(now - m_lastWallTime);
    m_lastWallTime = now;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    // Frames per second of the wall clock, whatever the step: a run in fixed
    // steps (off screen, or with a frame count) shows how fast it really goes.
    const double now = wallSeconds();
    // Frames ended since the window opened, so n frames over n intervals.
    if (m_statsWallStart < 0.0) {
        m_statsWallStart = now;
    } else {
        ++m_statsFrames;
    }
    if (now - m_statsWallStart >= 0.5) {
        m_frameRate = static_cast<float>(m_statsFrames / (now - m_statsWallStart));
        m_statsWallStart = now;
        m_statsFrames = 0;
        m_frameRateMeasured = true;
    } else if (!m_frameRateMeasured && m_statsFrames > 0 && now > m_statsWallStart) {
        // Until the first half second is over, the rate so far (a short
        // headless run may not last that long).
        m_frameRate = static_cast<float>(m_statsFrames / (now - m_statsWallStart));
    }
    if (m_ending || m_animationStopped) {
        // No game time passes, but objects made meanwhile must not pile up.
        AutoreleasePool::getInstance().drain();
        return;
    }
    if (m_nextDeltaTimeZero) {
        dt = 0.f;
        m_nextDeltaTimeZero = false;
    }
    dt = std::clamp(dt, 0.f, m_maxFrameDelta);
    m_deltaTime = dt;

    if (m_nextScene) {
        setNextScene();
        m_runningSceneAge = 0.f;
    } else {
        m_runningSceneAge += dt;
    }
    m_scheduler->update(dt);
    if (!m_ending) m_actionManager->update(dt);
    if (m_runningScene && !m_ending) m_runningScene->stepPhysics(dt);
    if (m_renderer != nullptr && !m_ending) drawScene();
    AutoreleasePool::getInstance().drain();
    ++m_totalFrames;
}

void Director::drawScene() {
    m_renderer->beginFrame(Color4F{0.f, 0.f, 0.f, 1.f});
    if (m_runningScene) m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY);
    m_renderer->endFrame();
}

void Director::releaseVisited() {
    // Releasing may destroy nodes whose destructors release more: take one at a time.
    while (!m_releaseAfterVisit.empty()) {
        Node* node = m_releaseAfterVisit.back();
        m_releaseAfterVisit.pop_back();
        node->release();
    }
}

void Director::redraw() {
    if (m_renderer == nullptr || m_ending) return;
    drawScene();
    AutoreleasePool::getInstance().drain();
}

void Director::stopAnimation() { m_animationStopped = true; }

void Director::startAnimation() {
    m_animationStopped = false;
    m_nextDeltaTimeZero = true;
    m_lastWallTime = -1.0;
}

void Director::setOpenGLView(GLView* view) { m_view.reset(view); }

GLView* Director::getOpenGLView() {
    if (!m_view) m_view.reset(GLView::createHeadless(0.f, 0.f));
    return m_view.get();
}

Size Director::getVisibleSize() { return getOpenGLView()->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() { return getOpenGLView()->getVisibleOrigin(); }
Size Director::getWinSize() { return getOpenGLView()->getDesignResolutionSize(); }

void Director::nodeDestroyed(Node* node) {
    if (m_eventDispatcher) m_eventDispatcher->removeEventListenersForTarget(node, false);
}

}  // namespace vl

/*
 * Drives the engine by hand for one test at a time. Time passes only through step(), on which
 * runScene() and advance() rest, so a test decides exactly which inputs fall between two frames.
 * Touches and keys go straight to the director's input router. The director, the file utilities
 * and the user defaults are shared singletons, which is why they are dropped between tests.
 */
#include "EngineFixture.h"

#include <cmath>

#include "vl/events/InputRouter.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/platform/UserDefault.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace vl::test {

namespace {
// The game's design size, given to the view explicitly as the game does at launch.
constexpr float kDesignWidth = 2730.f;
constexpr float kDesignHeight = 1536.f;
}  // namespace

void EngineFixture::SetUp() {
    // Clears a director left by earlier code, so that the view sized below belongs to a new one.
    Director::destroyInstance();
    m_log = std::make_unique<LogCapture>();
    m_temp = std::make_unique<TempDir>();
    FileUtils::getInstance()->setWritablePath(m_temp->path() + "writable/");
    setFrameSize(kDesignWidth, kDesignHeight);
}

void EngineFixture::TearDown() {
    // The director goes first, while the writable folder and the log capture still exist for
    // whatever its destruction does.
    Director::destroyInstance();
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    GLView::setFactory({});
    m_temp.reset();
    m_log.reset();
}

void EngineFixture::setFrameSize(float widthPx, float heightPx) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(widthPx, heightPx);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::FIXED_HEIGHT);
}

void EngineFixture::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    // A director with no running scene has nothing to replace and must be started instead.
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    step();
}

void EngineFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

void EngineFixture::advance(float seconds) {
    // Float division can land just above a whole number, and ceil() would then add a frame. The
    // 0.001 taken off prevents that: 0.5 s gives 30 frames, and 0 s gives none.
    const int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-3f));
    step(frames);
}

void EngineFixture::touchBegin(const Vec2& point, std::intptr_t id) {
    Director::getInstance()->getInputRouter().touchesBegan({&id, 1}, {&point, 1});
}
void EngineFixture::touchMove(const Vec2& point, std::intptr_t id) {
    Director::getInstance()->getInputRouter().touchesMoved({&id, 1}, {&point, 1});
}
void EngineFixture::touchEnd(const Vec2& point, std::intptr_t id) {
    Director::getInstance()->getInputRouter().touchesEnded({&id, 1}, {&point, 1});
}
void EngineFixture::touchCancel(const Vec2& point, std::intptr_t id) {
    Director::getInstance()->getInputRouter().touchesCancelled({&id, 1}, {&point, 1});
}
void EngineFixture::tap(const Vec2& point, std::intptr_t id) {
    touchBegin(point, id);
    touchEnd(point, id);
}

void EngineFixture::tapWithTwoFingers(const Vec2& first, const Vec2& second) {
    const std::intptr_t ids[2] = {1, 2};
    const Vec2 points[2] = {first, second};
    InputRouter& router = Director::getInstance()->getInputRouter();
    router.touchesBegan(ids, points);
    router.touchesEnded(ids, points);
}

void EngineFixture::pressKey(KeyCode code) {
    InputRouter& router = Director::getInstance()->getInputRouter();
    router.keyPressed(code);
    router.keyReleased(code);
}

}  // namespace vl::test

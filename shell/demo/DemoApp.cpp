/*
 * Prepares the director for the demo in a fixed order: view, design resolution, frame interval of
 * a sixtieth of a second, then the scene.
 */
#include "DemoApp.h"

#include "DemoScene.h"
#include "vl/platform/GLView.h"
#include "vl/scene/Director.h"

void DemoApp::initGLContextAttrs() {
    vl::GLContextAttrs attrs;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool DemoApp::applicationDidFinishLaunching() {
    vl::Director* director = vl::Director::getInstance();
    vl::GLView* view = vl::GLView::create("Vorlane - engine demo");
    director->setOpenGLView(view);
    view->setDesignResolutionSize(2730.f, 1536.f, vl::ResolutionPolicy::FIXED_HEIGHT);
    director->setAnimationInterval(1.0 / 60.0);
    DemoScene* scene = DemoScene::create(0);
    // Checked before the director is given the scene, so a failed creation is reported as a failed
    // launch.
    if (scene == nullptr) {
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() { vl::Director::getInstance()->stopAnimation(); }

void DemoApp::applicationWillEnterForeground() { vl::Director::getInstance()->startAnimation(); }

#pragma once

#include "vl/platform/Application.h"

namespace vl {
class Scene;
}

// The game's application: loads the game state when it is made, sets up the
// view, frame rate and analytics at launch, and pauses and resumes sound (and
// the shape-sorting bodies) with the app. Made once by vorlane_app_init.
class AppDelegate : public vl::Application {
public:
    AppDelegate();
    ~AppDelegate() override = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    // The first scene of a launch: the title.
    vl::Scene* createFirstScene();
    // Open seams until the stage scene exists: the pause / resume of the
    // resting bodies of a shape-sorting round that is being played.
    void pauseShapeSortingBodies();
    void resumeShapeSortingBodies();
};

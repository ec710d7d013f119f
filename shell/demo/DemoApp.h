#pragma once

#include "vl/platform/Application.h"

// The application delegate of the engine demo: asks for an 8-bit stencil
// (clipping nodes), opens the view at the game's design resolution and runs
// DemoScene. Background stops the animation loop; foreground starts it again.
class DemoApp : public vl::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

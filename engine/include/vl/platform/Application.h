#pragma once

namespace vl {

// OpenGL context attributes the application asks for at start.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The application delegate the platform drives: it asks for the context
// attributes, launches once, and reports background / foreground. One instance
// at a time (the platform reaches it through getInstance()).
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    [[nodiscard]] static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // Returns false when the launch failed; the platform then quits.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static const GLContextAttrs& getGLContextAttrs();
};

}  // namespace vl

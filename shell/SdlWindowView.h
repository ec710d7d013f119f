#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "vl/platform/Application.h"
#include "vl/platform/GLView.h"

// The shell's window: an SDL2 window with an OpenGL context, registered with
// the engine as its GLView. The frame size is the window's drawable size in
// pixels. pollEvents() turns SDL events into touches (mouse = touch 0, fingers
// with their ids), the back key and window-state notifications.
//
// Owns the window and its context; SDL's video subsystem must be initialised
// before create() and shut down only after the view is gone.
class SdlWindowView : public vl::GLView {
public:
    struct Hooks {
        std::function<void()> onBackground;  // minimised or lost focus
        std::function<void()> onForeground;  // back from that
        std::function<void()> onToggleStats; // F3 or F
        std::function<void(int widthPx, int heightPx)> onResize;
    };

    // Autoreleased; null, after one log line, when SDL cannot make the window
    // or the context with the requested attributes.
    [[nodiscard]] static SdlWindowView* create(const std::string& title, int widthPx, int heightPx,
                                               const vl::GLContextAttrs& attrs);
    ~SdlWindowView() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    [[nodiscard]] bool isOpenGLReady() const override { return m_context != nullptr; }
    void swapBuffers() override;
    void pollEvents() override;
    [[nodiscard]] bool windowShouldClose() const override { return m_closeRequested || vl::GLView::windowShouldClose(); }
    void end() override;

    // Visible and focused: the application is in the foreground.
    [[nodiscard]] bool isActive() const { return m_focused && !m_minimised; }
    // Sleeps until an event arrives or `ms` pass (used while in the background).
    void waitForEvents(int ms);
    void makeCurrent();

    // GL entry points of the window's context (GLRenderer::ProcLoader).
    [[nodiscard]] static void* getProcAddress(const char* name);

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct ContextDeleter {
        void operator()(void* context) const { SDL_GL_DeleteContext(context); }
    };

    SdlWindowView() = default;
    void handle(const SDL_Event& event);
    void updateActive(bool wasActive);
    void updateFrameSize();
    [[nodiscard]] vl::Vec2 windowToFrame(float x, float y) const;

    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<void, ContextDeleter> m_context;
    Hooks m_hooks;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_closeRequested = false;
};

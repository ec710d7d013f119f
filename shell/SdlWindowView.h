#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "WindowLetterbox.h"
#include "vl/platform/Application.h"
#include "vl/platform/GLView.h"

// The shell's window: an SDL2 window with an OpenGL context, registered with
// the engine as its GLView. The frame size is fixed when the window opens (the
// size the shell was asked for), so the game keeps the layout of its launch;
// whatever size the window takes afterwards, the picture is scaled to fit it
// with black bars (WindowLetterbox), and touches map back through the same
// transform. pollEvents() turns SDL events into touches (mouse = touch 0,
// fingers with their ids), the back key and window-state notifications.
//
// Owns the window and its context; SDL's video subsystem must be initialised
// before create() and shut down only after the view is gone.
class SdlWindowView : public vl::GLView {
public:
    struct Hooks {
        std::function<void()> onBackground;   // minimised or lost focus
        std::function<void()> onForeground;   // back from that
        std::function<void()> onToggleStats;  // F3 or F
        // The drawable's new size and where the picture goes in it.
        std::function<void(int widthPx, int heightPx, const WindowLetterbox& letterbox)> onResize;
    };

    // A window of windowWidth x windowHeight showing a frame of frameWidth x
    // frameHeight pixels (the two differ when the frame does not fit the
    // screen). Autoreleased; null, after one log line, when SDL cannot make
    // the window or the context with the requested attributes.
    [[nodiscard]] static SdlWindowView* create(const std::string& title, int windowWidth, int windowHeight,
                                               int frameWidth, int frameHeight, const vl::GLContextAttrs& attrs);
    ~SdlWindowView() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    [[nodiscard]] const WindowLetterbox& getLetterbox() const { return m_letterbox; }
    // Drawable size in pixels.
    [[nodiscard]] int getDrawableWidth() const { return m_drawableWidth; }
    [[nodiscard]] int getDrawableHeight() const { return m_drawableHeight; }
    [[nodiscard]] bool isOpenGLReady() const override { return m_context != nullptr; }
    void swapBuffers() override;
    void pollEvents() override;
    [[nodiscard]] bool windowShouldClose() const override {
        return m_closeRequested || vl::GLView::windowShouldClose();
    }
    void end() override;

    // Visible and focused: the application is in the foreground.
    [[nodiscard]] bool isActive() const { return m_focused && !m_minimised; }
    // True once after the window was resized or uncovered: while the game is
    // away (no frames) the shell draws the picture again, or the new area
    // stays as the window system left it.
    [[nodiscard]] bool takeRedrawRequest() { return std::exchange(m_redrawWanted, false); }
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
    void updateLetterbox();
    // Window coordinates (mouse) to frame pixels.
    [[nodiscard]] vl::Vec2 windowToFrame(float x, float y) const;
    [[nodiscard]] bool isOnPicture(int windowX, int windowY) const;

    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<void, ContextDeleter> m_context;
    Hooks m_hooks;
    WindowLetterbox m_letterbox;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_redrawWanted = false;
    bool m_closeRequested = false;
};

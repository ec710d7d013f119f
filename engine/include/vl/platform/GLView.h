#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vl/base/Ref.h"
#include "vl/math/Rect.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"

namespace vl {

// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    // Scale = frame height / design height; the visible width follows the frame.
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
};

// The frame (window or off-screen surface) and the design-resolution mapping.
//
// The engine only does bookkeeping here: frame size in pixels, design size,
// scale, visible size and origin, and the conversion of frame pixels (origin
// top left, y down) to design coordinates (origin bottom left, y up). The
// desktop shell creates the real window and registers it through setFactory;
// without a factory create() gives a headless view with no frame yet. The
// caller sets the frame and design sizes; until a design size is set the
// design follows the frame one to one.
class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& title)>;

    // The shell's window factory (empty = headless views).
    static void setFactory(Factory factory);
    [[nodiscard]] static GLView* create(const std::string& title);
    [[nodiscard]] static GLView* createHeadless(float widthPx, float heightPx);

    [[nodiscard]] const std::string& getTitle() const { return m_title; }
    virtual void setFrameSize(float widthPx, float heightPx);
    [[nodiscard]] const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] const Size& getDesignResolutionSize() const { return m_designSize; }
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    // The frame's area in design coordinates (visible area for FIXED_HEIGHT).
    [[nodiscard]] Rect getViewportInDesign() const;
    // Frame pixel (top-left origin) to design point.
    [[nodiscard]] Vec2 frameToDesign(const Vec2& pixel) const;

    // Touch entry points for the platform, in frame pixels. ids identify fingers.
    void handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[], const float ys[]);

    // Window state for the shell. A headless view is always open.
    [[nodiscard]] virtual bool isOpenGLReady() const { return true; }
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    [[nodiscard]] virtual bool windowShouldClose() const { return m_shouldClose; }
    virtual void end() { m_shouldClose = true; }

protected:
    GLView() = default;
    void setTitle(const std::string& title) { m_title = title; }

private:
    void updateDesignResolution();

    std::string m_title;
    Size m_frameSize;
    Size m_designSize;
    Size m_requestedDesignSize;
    ResolutionPolicy m_policy = ResolutionPolicy::FIXED_HEIGHT;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    bool m_shouldClose = false;
};

}  // namespace vl

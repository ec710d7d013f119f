/*
 * Maps frame pixels to design units and sends touches through that mapping to the input router. A
 * new frame size or design resolution recomputes the scales and the effective design size, from
 * which the visible area and viewport are worked out on request. The touch handlers share one
 * routing function that converts the points and picks the router call for the phase. Views come
 * from an installed factory, with a plain headless view as the fallback.
 */
#include "vl/platform/GLView.h"

#include <cmath>
#include <vector>

#include "vl/events/InputRouter.h"
#include "vl/scene/Director.h"

namespace vl {

namespace {

GLView::Factory& factorySlot() {
    // Built on first use, so a factory can be installed during static initialisation of another
    // file.
    static GLView::Factory factory;
    return factory;
}

class HeadlessGLView : public GLView {
public:
    explicit HeadlessGLView(const std::string& title) { setTitle(title); }
};

}  // namespace

void GLView::setFactory(Factory factory) { factorySlot() = std::move(factory); }

GLView* GLView::create(const std::string& title) {
    if (const Factory& factory = factorySlot()) {
        // A factory that returns null also ends in the headless view below.
        if (GLView* view = factory(title)) return view;
    }
    auto* view = new HeadlessGLView(title);
    view->autorelease();
    return view;
}

GLView* GLView::createHeadless(float widthPx, float heightPx) {
    auto* view = new HeadlessGLView("headless");
    view->setFrameSize(widthPx, heightPx);
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float widthPx, float heightPx) {
    m_frameSize = Size{widthPx, heightPx};
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = Size{width, height};
    // Kept apart from m_designSize, which the fixed policies overwrite; each resize must start
    // from the requested size, not from an already adjusted one.
    m_requestedDesignSize = m_designSize;
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Without a frame there is nothing to scale to; setFrameSize runs this again once the size is
    // known.
    if (m_frameSize.width <= 0.f || m_frameSize.height <= 0.f) return;
    const Size design = m_requestedDesignSize;
    if (design.width <= 0.f || design.height <= 0.f) {
        // With no design size requested, one design unit is one pixel.
        m_designSize = m_frameSize;
        m_scaleX = m_scaleY = 1.f;
        return;
    }
    m_scaleX = m_frameSize.width / design.width;
    m_scaleY = m_frameSize.height / design.height;
    m_designSize = design;
    switch (m_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            // The larger scale fills the frame and crops the design: 960x640 in a 1920x1080 frame
            // has scales 2 and 1.6875, so 2 is used and only 540 of the 640 units of height show.
            m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller scale keeps the whole design in view and leaves bars on the other axis.
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // The height fills the frame; the design width follows the aspect ratio.
            m_scaleX = m_scaleY;
            // Rounded up so the design still covers the last partial unit: 1920 / 1.6875 is
            // 1137.8, which becomes 1138.
            m_designSize.width = std::ceil(m_frameSize.width / m_scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            m_scaleY = m_scaleX;
            m_designSize.height = std::ceil(m_frameSize.height / m_scaleY);
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        return Size{m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
    }
    if (m_policy == ResolutionPolicy::FIXED_HEIGHT || m_policy == ResolutionPolicy::FIXED_WIDTH) {
        // Not rounded, so this can be a fraction of a unit smaller than m_designSize.
        return Size{m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
    }
    return m_designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        // Half of what is cropped on each axis: 640 units of height with 540 shown puts the origin
        // at y 50.
        return Vec2{(m_designSize.width - m_frameSize.width / m_scaleX) / 2.f,
                    (m_designSize.height - m_frameSize.height / m_scaleY) / 2.f};
    }
    return Vec2::ZERO;
}

Rect GLView::getViewportInDesign() const {
    // The design-space rectangle that the whole frame shows.
    const Size shown{m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
    Vec2 origin = Vec2::ZERO;
    // Under SHOW_ALL the frame shows more than the design, so the origin goes negative by the
    // width of one bar: (960 - 1137.8) / 2 is about -88.9.
    if (m_policy == ResolutionPolicy::SHOW_ALL || m_policy == ResolutionPolicy::NO_BORDER) {
        origin = Vec2{(m_designSize.width - shown.width) / 2.f, (m_designSize.height - shown.height) / 2.f};
    }
    return Rect{origin, shown};
}

Vec2 GLView::frameToDesign(const Vec2& pixel) const {
    const Rect viewport = getViewportInDesign();
    // Pixel y grows downwards and design y upwards, hence the subtraction; the bottom pixel edge
    // lands on the viewport's minimum y.
    return Vec2{viewport.getMinX() + pixel.x / m_scaleX,
                viewport.getMinY() + (m_frameSize.height - pixel.y) / m_scaleY};
}

namespace {

enum class Phase { Began, Moved, Ended, Cancelled };

void route(const GLView& view, Phase phase, int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    // Also keeps a negative count away from the pointer arithmetic below; the three arrays must
    // each hold count entries.
    if (count <= 0) return;
    std::vector<std::intptr_t> idList(ids, ids + count);
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points.push_back(view.frameToDesign(Vec2{xs[i], ys[i]}));
    InputRouter& router = Director::getInstance()->getInputRouter();
    switch (phase) {
        case Phase::Began:
            router.touchesBegan(idList, points);
            break;
        case Phase::Moved:
            router.touchesMoved(idList, points);
            break;
        case Phase::Ended:
            router.touchesEnded(idList, points);
            break;
        case Phase::Cancelled:
            router.touchesCancelled(idList, points);
            break;
    }
}

}  // namespace

void GLView::handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    route(*this, Phase::Began, count, ids, xs, ys);
}
void GLView::handleTouchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    route(*this, Phase::Moved, count, ids, xs, ys);
}
void GLView::handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    route(*this, Phase::Ended, count, ids, xs, ys);
}
void GLView::handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    route(*this, Phase::Cancelled, count, ids, xs, ys);
}

}  // namespace vl

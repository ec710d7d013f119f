/*
 * A widget that shows one picture, plain or nine-sliced, stretched over its content rectangle. The
 * picture lives in m_image; the main rule kept here is whether the content size follows the
 * picture, which loadTexture, setScale9Enabled and ignoreContentAdaptWithSize decide together.
 */
#include "vl/ui/ImageView.h"

#include "WidgetImages.h"

namespace vl::ui {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    // A missing picture is logged and leaves the view empty rather than null.
    if (view) (void)view->loadTexture(name, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_ignoreContentAdapt = true;
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    const bool ok = loadWidgetImage(m_image, name, type, "ImageView");
    m_textureName = ok ? name : std::string();
    // A view that has no size yet takes the picture's, also with scale9 on.
    if (m_ignoreContentAdapt || getContentSize() == Size::ZERO) setContentSize(m_image.getOriginalSize());
    // True only when a picture was really asked for and loaded; an empty name gives false.
    return ok && !name.empty();
}

void ImageView::setScale9Enabled(bool enabled) {
    m_image.setScale9Enabled(enabled);
    // Stretching needs a size of its own, so the view stops following the picture. Switching
    // scale9 off does not turn the following back on.
    if (enabled) ignoreContentAdaptWithSize(false);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Without a picture the current size is kept rather than set to the size of nothing.
    if (ignore && !m_image.empty()) setContentSize(m_image.getOriginalSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    m_image.draw(renderer, transform, Rect{Vec2::ZERO, size}, Color4B{getDisplayedColor(), getDisplayedOpacity()},
                 m_blend);
}

}  // namespace vl::ui

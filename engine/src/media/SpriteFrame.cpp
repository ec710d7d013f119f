#include "vl/media/SpriteFrame.h"

namespace vl {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

Rect SpriteFrame::getTrimmedRectInNode() const {
    const Size& r = m_rect.size;
    return {(m_originalSize.width - r.width) * 0.5f + m_offset.x,
            (m_originalSize.height - r.height) * 0.5f + m_offset.y, r.width, r.height};
}

}  // namespace vl

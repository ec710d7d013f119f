#include "vl/media/Sprite.h"

#include <utility>

#include "vl/base/Log.h"
#include "vl/media/SpriteFrame.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/Texture2D.h"
#include "vl/media/TextureCache.h"
#include "vl/render/Renderer.h"

namespace vl {

namespace {

// Takes over a newly allocated sprite: it is deleted if init fails and autoreleased otherwise, so
// a caller that wants to keep it must hold a reference.
template <class Init>
Sprite* make(Sprite* sprite, Init&& init) {
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;  // the cache logged the file and the reason
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        vlLog("Sprite: no texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        vlLog("Sprite: no texture");
        return nullptr;
    }
    return make(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        vlLog("Sprite: no sprite frame");
        return nullptr;
    }
    return make(new Sprite(), [&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        vlLog("Sprite: no sprite frame named '%s'", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    m_texture = texture;
    // A null texture gives an empty rectangle and a zero content size, and draw then skips the
    // sprite.
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(const std::string& filename) {
    // When the file cannot be loaded, the sprite keeps the texture and rectangle it has.
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Clears the trim offset and the held frame, since neither belongs to the new rectangle;
// setSpriteFrame has to set both again after calling this. The content size is the untrimmed size,
// so trimming does not shift the sprite's anchor or layout.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_untrimmedSize = untrimmedSize;
    m_offset = Vec2::ZERO;
    m_frame.reset();
    m_quadDirty = true;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // setTextureRect below resets m_frame, which could free the frame while its offset is still to
    // be read.
    RefPtr<SpriteFrame> keep(frame);  // `frame` may be the one we hold
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow setTextureRect, which has just zeroed the offset.
    m_offset = frame->getOffset();
    m_frame = keep;
    m_quadDirty = true;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        vlLog("Sprite: no sprite frame named '%s'", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Builds a frame from the current state on first request and keeps it until setTextureRect drops
// it. Without a held frame or a texture the result is null.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_frame && m_texture)
        m_frame = SpriteFrame::create(m_texture.get(), m_rect, m_rectRotated, m_offset, m_untrimmedSize);
    return m_frame.get();
}

// Compares by value, so a different frame object with the same texture, rectangle, rotation and
// offset counts as displayed. The untrimmed size takes no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_offset;
}

void Sprite::updateQuad() const {
    const int texWide = m_texture ? m_texture->getPixelsWide() : 0;
    const int texHigh = m_texture ? m_texture->getPixelsHigh() : 0;
    // The texture's size is checked too, because the coordinates are fractions of it and
    // Texture2D::setImage can change it without marking this sprite dirty.
    if (!m_quadDirty && texWide == m_quadTextureWidth && texHigh == m_quadTextureHeight) return;
    m_quadDirty = false;
    m_quadTextureWidth = texWide;
    m_quadTextureHeight = texHigh;
    std::array<Vertex, 4>& quad = m_quad;
    const Size& content = m_untrimmedSize;
    const float w = m_rect.size.width;
    const float h = m_rect.size.height;
    // Flipping mirrors the whole untrimmed image, so the trim offset mirrors too.
    const float offX = m_flippedX ? -m_offset.x : m_offset.x;
    const float offY = m_flippedY ? -m_offset.y : m_offset.y;
    // The trimmed rectangle is centred in the untrimmed one, then moved by the offset. For 60x40
    // in 100x100 with offset (5, -10), x0 is 20 + 5 = 25 and y0 is 30 - 10 = 20; flipped in x, x0
    // is 20 - 5 = 15.
    const float x0 = (content.width - w) * 0.5f + offX;
    const float y0 = (content.height - h) * 0.5f + offY;
    quad[0].position = {x0, y0};
    quad[1].position = {x0 + w, y0};
    quad[2].position = {x0, y0 + h};
    quad[3].position = {x0 + w, y0 + h};

    // Texture coordinates of the displayed corners BL, BR, TL, TR (v = 0 top).
    const float tw = static_cast<float>(texWide);
    const float th = static_cast<float>(texHigh);
    std::array<std::pair<float, float>, 4> uv{};
    // Without a texture size there is nothing to divide by, and the coordinates stay 0.
    if (tw > 0.f && th > 0.f) {
        const float x = m_rect.origin.x;
        const float y = m_rect.origin.y;
        // Take x = 10, y = 20, w = 30, h = 40 in a 100x200 texture. Unrotated, the bottom left is
        // (0.1, 0.3) and the top right (0.4, 0.1). Rotated, the region is 40 wide and 30 high, so
        // they become (0.1, 0.1) and (0.5, 0.25).
        if (!m_rectRotated) {
            uv = {{{x / tw, (y + h) / th}, {(x + w) / tw, (y + h) / th}, {x / tw, y / th}, {(x + w) / tw, y / th}}};
        } else {
            // Stored turned 90 degrees clockwise in an h x w region: the image's
            // top-left corner sits at the region's top-right, and so on round.
            uv = {{{x / tw, y / th}, {x / tw, (y + w) / th}, {(x + h) / tw, y / th}, {(x + h) / tw, (y + w) / th}}};
        }
    }
    // Flips swap texture coordinates and leave the positions alone, so the vertex order stays the
    // same for the index list.
    if (m_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (m_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].u = uv[i].first;
        quad[i].v = uv[i].second;
    }
}

std::array<Vertex, 4> Sprite::getQuad() const {
    updateQuad();
    std::array<Vertex, 4> quad = m_quad;
    // Colour is applied on every call and not cached, so a change of displayed colour or opacity
    // needs no dirty flag.
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (Vertex& v : quad) v.color = color;
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_texture && m_frame && m_frame->getMesh() != nullptr && m_frame->getTexture() == m_texture.get()) {
        drawMesh(renderer, transform, *m_frame);
        return;
    }
    if (!m_texture || m_rect.size.width <= 0.f || m_rect.size.height <= 0.f) return;
    std::array<Vertex, 4> quad = getQuad();
    for (Vertex& v : quad) v.position = transform.apply(v.position);
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(m_texture.get(), quad.data(), quad.size(), indices, 6, m_blend);
}

void Sprite::drawMesh(Renderer& renderer, const AffineTransform& transform, const SpriteFrame& frame) {
    const SpriteFrame::Mesh& mesh = *frame.getMesh();
    const float tw = static_cast<float>(m_texture->getPixelsWide());
    const float th = static_cast<float>(m_texture->getPixelsHigh());
    if (mesh.indices.empty() || tw <= 0.f || th <= 0.f) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Size& content = m_untrimmedSize;
    m_meshVertices.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec2 p = mesh.positions[i];
        if (m_flippedX) p.x = content.width - p.x;
        if (m_flippedY) p.y = content.height - p.y;
        Vertex& v = m_meshVertices[i];
        v.position = transform.apply(p);
        v.color = color;
        v.u = mesh.texels[i].x / tw;
        v.v = mesh.texels[i].y / th;
    }
    renderer.drawTriangles(m_texture.get(), m_meshVertices.data(), m_meshVertices.size(), mesh.indices.data(),
                           mesh.indices.size(), m_blend);
}

}  // namespace vl

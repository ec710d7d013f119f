#pragma once

#include <array>
#include <string>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/math/Rect.h"
#include "vl/render/BlendFunc.h"
#include "vl/render/Vertex.h"
#include "vl/scene/Node.h"

namespace vl {

class SpriteFrame;
class Texture2D;

// A node showing a rectangle of a texture (a whole image file or a sprite
// frame). Anchor (0.5, 0.5). Its content size is the untrimmed size of what it
// shows; a trimmed frame's texels are drawn at their offset inside it, and a
// frame with a polygon mesh is drawn as its triangles (flips mirror them too).
//
// The sprite holds references to its texture and frame. create...() returns
// null, after one log line, when the file or frame does not exist.
class Sprite : public Node {
public:
    // An empty sprite (no texture, zero size; draws nothing).
    [[nodiscard]] static Sprite* create();
    // The whole image file, through the texture cache.
    [[nodiscard]] static Sprite* create(const std::string& filename);
    // A rectangle of the image file (texels, origin top-left).
    [[nodiscard]] static Sprite* create(const std::string& filename, const Rect& rect);
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture);
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    [[nodiscard]] static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache.
    [[nodiscard]] static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole texture (null clears it).
    void setTexture(Texture2D* texture);
    // Loads through the texture cache; keeps the current texture when that fails.
    void setTexture(const std::string& filename);
    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }

    // Shows `rect` of the current texture, untrimmed; the content size follows.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }
    [[nodiscard]] bool isTextureRectRotated() const { return m_rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; logs and keeps the current one when missing.
    void setSpriteFrame(const std::string& frameName);
    // The frame shown (one made for the texture rectangle when none was set).
    [[nodiscard]] SpriteFrame* getSpriteFrame() const;
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Mirrors the content about its vertical / horizontal centre line.
    void setFlippedX(bool flipped) {
        m_flippedX = flipped;
        m_quadDirty = true;
    }
    void setFlippedY(bool flipped) {
        m_flippedY = flipped;
        m_quadDirty = true;
    }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    // The four corners in node space with texture coordinates, in the order
    // bottom-left, bottom-right, top-left, top-right (two triangles 0-1-2, 2-1-3).
    // Colour is the displayed colour and opacity.
    [[nodiscard]] std::array<Vertex, 4> getQuad() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;

private:
    // Corners and texture coordinates in node space, kept until the rectangle,
    // frame, flips or the texture's size change.
    void updateQuad() const;
    void drawMesh(Renderer& renderer, const AffineTransform& transform, const SpriteFrame& frame);

    mutable std::array<Vertex, 4> m_quad{};
    mutable bool m_quadDirty = true;
    mutable int m_quadTextureWidth = 0;
    mutable int m_quadTextureHeight = 0;
    RefPtr<Texture2D> m_texture;
    mutable RefPtr<SpriteFrame> m_frame;
    Rect m_rect;  // texels, origin top-left, displayed (unrotated) size
    bool m_rectRotated = false;
    Vec2 m_offset;  // trimmed centre relative to the untrimmed centre
    Size m_untrimmedSize;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
    std::vector<Vertex> m_meshVertices;  // reused from draw to draw
};

}  // namespace vl

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/math/AffineTransform.h"
#include "vl/math/Color4B.h"
#include "vl/math/Rect.h"
#include "vl/math/Size.h"
#include "vl/media/Texture2D.h"
#include "vl/render/BlendFunc.h"
#include "vl/render/Vertex.h"

namespace vl {
class Renderer;
class SpriteFrame;
}  // namespace vl

namespace vl::ui {

// A picture (a whole texture or a sprite frame) drawn into a target rectangle,
// either stretched as one piece or cut into nine pieces (nine-slice) whose
// corners keep their size. The widgets that show pictures hold one each.
//
// Plain drawing honours a trimmed frame's offset inside its untrimmed size and
// stretches that untrimmed size to the target. Nine-slice drawing slices the
// trimmed rectangle itself. Rotated frames are handled in both.
//
// Holds references to its texture; a plain value otherwise.
class SlicedImage {
public:
    // One piece: node-space corners bottom-left, bottom-right, top-left,
    // top-right, with their texture coordinates (0..1, v = 0 at the top row).
    struct Quad {
        std::array<Vec2, 4> position;
        std::array<Vec2, 4> uv;
    };

    void setTexture(Texture2D* texture);
    void setSpriteFrame(const SpriteFrame* frame);
    void clear();
    [[nodiscard]] bool empty() const { return !m_texture; }
    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    // Untrimmed size of the picture, (0, 0) when empty.
    [[nodiscard]] const Size& getOriginalSize() const { return m_originalSize; }
    // Texels of the picture in its texture (origin top-left, displayed size).
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }

    void setScale9Enabled(bool enabled) { m_scale9 = enabled; }
    [[nodiscard]] bool isScale9Enabled() const { return m_scale9; }
    // The middle piece, in the picture's pixels measured from its top-left
    // corner. A zero rectangle means thirds; the rectangle is clamped to the picture.
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    [[nodiscard]] const Rect& getCapInsets() const { return m_capInsets; }
    // The insets actually used (zero replaced by thirds, clamped).
    [[nodiscard]] Rect getEffectiveCapInsets() const;

    // Pieces that cover `target` (node space, origin lower left). Empty when
    // there is no picture; pieces of zero area are left out.
    [[nodiscard]] std::vector<Quad> computeQuads(const Rect& target) const;

    // Draws the pieces through `transform` (node to world) in `color`.
    void draw(Renderer& renderer, const AffineTransform& transform, const Rect& target, const Color4B& color,
              const BlendFunc& blend) const;

private:
    // Texture coordinates of a point of the (trimmed) picture, in its pixels
    // from the top-left corner.
    [[nodiscard]] Vec2 uvAt(float x, float y) const;
    [[nodiscard]] Quad piece(const Rect& nodeRect, float x0, float y0, float x1, float y1) const;
    // At most nine pieces: kept in place, so drawing needs no heap.
    struct QuadList {
        std::array<Quad, 9> items{};
        std::size_t count = 0;
        void clear() { count = 0; }
        void push_back(const Quad& q) { items[count++] = q; }
        [[nodiscard]] bool empty() const { return count == 0; }
        [[nodiscard]] std::size_t size() const { return count; }
        [[nodiscard]] const Quad* begin() const { return items.data(); }
        [[nodiscard]] const Quad* end() const { return items.data() + count; }
    };
    void computeQuads(const Rect& target, QuadList& quads) const;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Size m_originalSize;
    Rect m_trimmedInNode;  // where the trimmed part sits in the untrimmed size, y up
    bool m_scale9 = false;
    Rect m_capInsets;
};

}  // namespace vl::ui

#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "vl/base/Ref.h"
#include "vl/base/RefPtr.h"
#include "vl/math/Rect.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"
#include "vl/media/Texture2D.h"

namespace vl {

// A region of a texture shown as one image, as sprite sheets describe it.
//
// rect: where the (trimmed) image lies in the texture, in texels, origin at the
// texture's top-left corner; its size is the image's size as displayed. When
// `rotated`, the image is stored turned 90 degrees clockwise and occupies
// rect.height x rect.width texels from rect.origin.
// originalSize: the untrimmed image's size; offset: how far the centre of the
// trimmed part lies from the centre of the untrimmed image (y up), so the
// trimmed part sits at ((original - rect.size) / 2 + offset) in node space.
//
// A frame packed as a polygon carries a mesh: triangles covering only the
// image's visible part, drawn instead of the rectangle.
//
// The frame holds a reference to its texture.
class SpriteFrame : public Ref {
public:
    // Positions in node space of the untrimmed image (y up) and texels in the
    // texture (origin top-left), one of each per vertex; three indices into
    // them per triangle. Any rotation of the packing is in the texels.
    struct Mesh {
        std::vector<Vec2> positions;
        std::vector<Vec2> texels;
        std::vector<std::uint16_t> indices;
    };

    // The whole rectangle, untrimmed and not rotated.
    [[nodiscard]] static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    [[nodiscard]] static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                             const Size& originalSize);

    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    [[nodiscard]] const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    [[nodiscard]] const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    // Where the trimmed image sits inside the untrimmed one, node space (y up).
    [[nodiscard]] Rect getTrimmedRectInNode() const;

    // Null when the frame is drawn as its rectangle.
    [[nodiscard]] const Mesh* getMesh() const { return m_mesh ? &*m_mesh : nullptr; }
    // The caller checks it: as many texels as positions, whole triangles of
    // indices below the vertex count.
    void setMesh(Mesh mesh) { m_mesh = std::move(mesh); }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    std::optional<Mesh> m_mesh;
};

}  // namespace vl

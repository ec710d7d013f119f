#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vl/math/Color4F.h"
#include "vl/render/BlendFunc.h"
#include "vl/render/Vertex.h"
#include "vl/scene/Node.h"

namespace vl {

// Flat-coloured shapes kept as triangles in node space until clear().
// Radii and widths are in node units; round shapes use enough segments that
// their edge is within about a quarter unit of a true circle.
class DrawNode : public Node {
public:
    [[nodiscard]] static DrawNode* create();

    // A filled disc.
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    // A line of width 2 x radius with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A hairline: one unit wide, square ends, and never thinner than a pixel
    // when drawn (a scaled-down screen would otherwise lose it).
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A convex polygon filled with `fill` and, when borderWidth > 0, outlined.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    // An outline through the corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    // Triangles so far: every three vertices make one, node space, colours as given.
    [[nodiscard]] const std::vector<Vertex>& getTriangleVertices() const { return m_vertices; }
    // Bounds of everything drawn (Rect::ZERO when empty).
    [[nodiscard]] Rect getDrawnBounds() const;

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    DrawNode() = default;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    void addFan(const Vec2& centre, float radius, float fromRadians, float spanRadians, const Color4F& color);

    std::vector<Vertex> m_vertices;
    std::vector<std::size_t> m_hairlines;  // first vertex of each hairline's six
    std::vector<Vertex> m_world;           // draw scratch
    std::vector<std::uint16_t> m_indices;  // draw scratch
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

}  // namespace vl

/*
 * Accumulates flat-coloured triangles in the node's own space and submits them on each draw. The
 * shape calls append vertex triples to one list, with curves approximated by fans. Lines also note
 * where their quad starts, so that draw can widen them to a pixel after the transform. Drawing
 * works on a scratch copy, so the stored geometry stays as it was until clear().
 */
#include "vl/media/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vl/render/Renderer.h"

namespace vl {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
std::uint8_t toByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

Color4B toColor4B(const Color4F& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Segments for an arc of `span` radians whose chord stays within a quarter
// unit of the true circle.
int segmentsFor(float radius, float span) {
    if (!(radius > 0.25f)) return 4;
    // A chord over angle s strays from the circle by radius * (1 - cos(s / 2)); this solves for a
    // stray of 0.25. Radius 10 gives a step of about 0.448, so a full circle takes 15 segments.
    const float step = 2.f * std::acos(1.f - 0.25f / radius);
    const int n = static_cast<int>(std::ceil(span / step));
    return std::clamp(n, 4, 256);
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    const Color4B c4 = toColor4B(color);
    m_vertices.push_back({a, c4, 0.f, 0.f});
    m_vertices.push_back({b, c4, 0.f, 0.f});
    m_vertices.push_back({c, c4, 0.f, 0.f});
}

// Corners go round the perimeter, and the two triangles share the a-c diagonal. draw() relies on
// the resulting order a, b, c, a, c, d when it widens hairlines.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addFan(const Vec2& centre, float radius, float fromRadians, float spanRadians, const Color4F& color) {
    const int n = segmentsFor(radius, spanRadians);
    Vec2 previous = centre + Vec2(std::cos(fromRadians), std::sin(fromRadians)) * radius;
    for (int i = 1; i <= n; ++i) {
        // Each angle is computed from i instead of being added up, so rounding errors don't build
        // up towards the end of the arc.
        const float a = fromRadians + spanRadians * static_cast<float>(i) / static_cast<float>(n);
        const Vec2 next = centre + Vec2(std::cos(a), std::sin(a)) * radius;
        addTriangle(centre, previous, next, color);
        previous = next;
    }
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    addFan(centre, radius, 0.f, 2.f * PI, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    const Vec2 d = to - from;
    // A zero-length segment has no direction to take a normal from, so it becomes a dot.
    if (d.length() <= 0.f) {
        drawDot(from, radius, color);
        return;
    }
    const Vec2 n = Vec2(-d.y, d.x).normalized() * radius;
    addQuad(from + n, from - n, to - n, to + n, color);
    // Round ends: half discs facing away from the segment.
    const float angle = std::atan2(n.y, n.x);
    // The sweep starts at the normal and turns half a circle through the side behind the segment.
    // For one pointing right, it runs from 90 to 270 degrees, passing 180; the other end runs from
    // 270 to 450.
    addFan(from, radius, angle, PI, color);
    addFan(to, radius, angle + PI, PI, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Vec2 d = to - from;
    if (d.length() <= 0.f) return;
    const Vec2 n = Vec2(-d.y, d.x).normalized() * 0.5f;
    // Taken before addQuad, so it is the index of the first of the quad's six vertices.
    m_hairlines.push_back(m_vertices.size());
    addQuad(from + n, from - n, to - n, to + n, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (points.size() < 3) return;
    // The fill is a fan from the first point, n - 2 triangles for n points, so it matches the
    // outline for convex shapes.
    if (fill.a > 0.f)
        for (std::size_t i = 1; i + 1 < points.size(); ++i) addTriangle(points[0], points[i], points[i + 1], fill);
    // Each edge is a round-ended segment centred on the outline, so half the border lies outside
    // the fill. The modulo joins the last point to the first.
    if (borderWidth > 0.f && borderColor.a > 0.f)
        for (std::size_t i = 0; i < points.size(); ++i)
            drawSegment(points[i], points[(i + 1) % points.size()], borderWidth * 0.5f, borderColor);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 a = origin, b{destination.x, origin.y}, c = destination, d{origin.x, destination.y};
    drawLine(a, b, color);
    drawLine(b, c, color);
    drawLine(c, d, color);
    drawLine(d, a, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y}, color);
}

void DrawNode::clear() {
    // Both lists go together, because the hairline entries are indices into the vertices.
    m_vertices.clear();
    m_hairlines.clear();
}

Rect DrawNode::getDrawnBounds() const {
    if (m_vertices.empty()) return Rect::ZERO;
    // Seeded from a real vertex; starting at zero would stretch the bounds to the origin. The
    // result is in the node's own space, before any pixel widening.
    float x0 = m_vertices[0].position.x, x1 = x0, y0 = m_vertices[0].position.y, y1 = y0;
    for (const Vertex& v : m_vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_vertices.empty()) return;
    const Color3B tint = getDisplayedColor();
    const unsigned opacity = getDisplayedOpacity();
    // Scratch kept between frames: drawing allocates nothing once it has grown.
    std::vector<Vertex>& world = m_world;
    world.assign(m_vertices.begin(), m_vertices.end());
    for (Vertex& v : world) {
        v.position = transform.apply(v.position);
        // Integer division truncates: 128 tinted by 128 gives 16384 / 255 = 64. A tint of 255
        // leaves the channel unchanged.
        v.color.r = static_cast<std::uint8_t>(v.color.r * tint.r / 255u);
        v.color.g = static_cast<std::uint8_t>(v.color.g * tint.g / 255u);
        v.color.b = static_cast<std::uint8_t>(v.color.b * tint.b / 255u);
        v.color.a = static_cast<std::uint8_t>(v.color.a * opacity / 255u);
    }
    // Hairline quads (a, b, c, a, c, d with a-b across the start and d-c
    // across the end) widen to a pixel where the transform made them thinner.
    const float minHalfWidth = renderer.getWorldUnitsPerPixel() * 0.5f;
    for (const std::size_t first : m_hairlines) {
        Vertex* q = &world[first];
        const Vec2 from = (q[0].position + q[1].position) * 0.5f;
        const Vec2 to = (q[2].position + q[5].position) * 0.5f;
        const Vec2 across = q[0].position - from;
        const float half = across.length();
        if (!(half < minHalfWidth)) continue;
        const Vec2 d = to - from;
        if (half <= 0.f && d.length() <= 0.f) continue;  // collapsed to a point by the transform
        // A line that is merely too thin keeps its direction across and is scaled up: half width
        // 0.1 with a minimum of 0.5 is multiplied by 5. One squashed to zero width has no such
        // direction left, so the normal is rebuilt from its length.
        const Vec2 n = half > 0.f ? across * (minHalfWidth / half) : Vec2(-d.y, d.x).normalized() * minHalfWidth;
        // Corners a and c each occur twice in the six vertices, and both copies must move or the
        // triangles would part along the diagonal.
        q[0].position = q[3].position = from + n;
        q[1].position = from - n;
        q[2].position = q[4].position = to - n;
        q[5].position = to + n;
    }
    // 16-bit indices: hand over at most 65535 vertices (whole triangles) at a time.
    constexpr std::size_t CHUNK = 65535;
    std::vector<std::uint16_t>& indices = m_indices;
    // 65535 is 3 * 21845, so no triangle is split between chunks: 70002 vertices go out as 65535
    // and then 4467.
    for (std::size_t start = 0; start < world.size(); start += CHUNK) {
        const std::size_t count = std::min(CHUNK, world.size() - start);
        indices.resize(count);
        // Indices restart at 0 in each chunk because the vertex pointer passed below moves with
        // it.
        for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint16_t>(i);
        renderer.drawTriangles(nullptr, world.data() + start, count, indices.data(), count, m_blend);
    }
}

}  // namespace vl

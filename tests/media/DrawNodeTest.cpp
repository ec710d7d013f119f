/*
 * Checks the triangles that DrawNode builds and the order in which ClippingNode masks its
 * children. Shapes are read straight from the node's vertices and bounds, or the node is visited
 * with a RecordingRenderer and the recorded draws and calls are compared. A beginFrame between two
 * visits starts a new record, with its own call as the first entry. Lengths are compared with a
 * tolerance, while vertex counts are exact where a test picks shapes out of the batch by position.
 */
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/media/ClippingNode.h"
#include "vl/media/DrawNode.h"
#include "vl/media/Sprite.h"
#include "vl/scene/Scene.h"

namespace vl::test {
namespace {

class DrawNodeTest : public MediaFixture {};

TEST_F(DrawNodeTest, DotsStayOnTheirCircle) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawDot(Vec2(50, 40), 8.f, Color4F(1, 0, 0, 1));
    const auto& v = node->getTriangleVertices();
    // 24 vertices are eight triangles, the coarsest circle accepted here.
    ASSERT_GE(v.size(), 24u);
    EXPECT_EQ(v.size() % 3, 0u);
    float farthest = 0.f;
    for (const Vertex& vertex : v) {
        const float d = vertex.position.distance(Vec2(50, 40));
        EXPECT_LE(d, 8.f + 1e-3f);
        // The limit on each vertex would also hold for a dot that is too small, so the farthest
        // vertex must reach the full radius too.
        farthest = std::max(farthest, d);
        EXPECT_EQ(vertex.color, Color4B(255, 0, 0, 255));
    }
    EXPECT_NEAR(farthest, 8.f, 1e-3f);
    const Rect bounds = node->getDrawnBounds();
    EXPECT_NEAR(bounds.size.width, 16.f, 0.5f);
    EXPECT_NEAR(bounds.size.height, 16.f, 0.5f);
}

TEST_F(DrawNodeTest, SegmentsAndLinesCoverTheirLength) {
    RefPtr<DrawNode> node = DrawNode::create();
    // The third number is a radius, not a width: 5 units are added on both sides and beyond both
    // ends, giving x from -5 to 105 and y from -5 to 5.
    node->drawSegment(Vec2(0, 0), Vec2(100, 0), 5.f, Color4F(0, 1, 0, 1));
    Rect bounds = node->getDrawnBounds();
    // Round ends are within a quarter unit of a true half circle.
    EXPECT_NEAR(bounds.getMinX(), -5.f, 0.25f);
    EXPECT_NEAR(bounds.getMaxX(), 105.f, 0.25f);
    EXPECT_NEAR(bounds.getMinY(), -5.f, 0.25f);
    EXPECT_NEAR(bounds.getMaxY(), 5.f, 0.25f);

    node->clear();
    EXPECT_TRUE(node->getTriangleVertices().empty());
    EXPECT_EQ(node->getDrawnBounds(), Rect::ZERO);
    node->drawLine(Vec2(10, 10), Vec2(10, 60), Color4F(1, 1, 1, 1));
    bounds = node->getDrawnBounds();
    // A line is one unit wide and gets no caps, so its bounds are exactly 50 long, unlike the
    // segment above.
    EXPECT_NEAR(bounds.size.width, 1.f, 1e-4f);
    EXPECT_NEAR(bounds.size.height, 50.f, 1e-4f);

    // Degenerate input draws nothing or a dot, never garbage.
    node->clear();
    // All three calls follow a single clear, so the one check at the end fails if any of them adds
    // a triangle: a line of no length, a dot of radius 0 and a polygon with two points and no
    // border.
    node->drawLine(Vec2(3, 3), Vec2(3, 3), Color4F(1, 1, 1, 1));
    node->drawDot(Vec2(0, 0), 0.f, Color4F(1, 1, 1, 1));
    node->drawPolygon({Vec2(0, 0), Vec2(1, 1)}, Color4F(1, 1, 1, 1), 0.f, Color4F());
    EXPECT_TRUE(node->getTriangleVertices().empty());
}

// A renderer whose pixels span `unitsPerPixel` design units.
class CoarseRenderer : public RecordingRenderer {
public:
    explicit CoarseRenderer(float unitsPerPixel) : m_unitsPerPixel(unitsPerPixel) {}
    [[nodiscard]] float getWorldUnitsPerPixel() const override { return m_unitsPerPixel; }

private:
    float m_unitsPerPixel;
};

// The expected width is the larger of nodeScale (a one-unit line after scaling) and unitsPerPixel
// (one pixel in world units). For shrunkNode that is max(0.1, 1) = 1, for grownNodeKeepsItsWidth
// max(3, 1) = 3.
struct HairlineCase {
    const char* name;
    float unitsPerPixel;
    float nodeScale;
    float expectedWidth;  // world units across the line
};

class DrawNodeHairlineTest : public MediaFixture, public ::testing::WithParamInterface<HairlineCase> {};

// The three shapes must arrive in one draw, in the order they were added and with six vertices
// each: 0 to 5 is the horizontal line, 6 to 11 the vertical line, 12 to 17 the rectangle. The
// offsets passed to extent rely on this.
TEST_P(DrawNodeHairlineTest, HairlinesAreAtLeastAPixelWide) {
    const HairlineCase& c = GetParam();
    RefPtr<DrawNode> node = DrawNode::create();
    node->setScale(c.nodeScale);
    node->drawLine(Vec2(0, 0), Vec2(100, 0), Color4F(1, 1, 1, 1));     // across = y
    node->drawLine(Vec2(0, 10), Vec2(0, 110), Color4F(1, 1, 1, 1));    // across = x
    node->drawSolidRect(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));  // filled shapes keep their size
    CoarseRenderer renderer(c.unitsPerPixel);
    node->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    const auto& v = renderer.draws()[0].vertices;
    ASSERT_EQ(v.size(), 18u);
    // Measures how far the six vertices of one shape spread along a single axis, so the order of
    // the corners within a shape does not matter.
    const auto extent = [&](std::size_t first, bool alongY) {
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t i = first; i < first + 6; ++i) {
            const float p = alongY ? v[i].position.y : v[i].position.x;
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        return hi - lo;
    };
    EXPECT_NEAR(extent(0, true), c.expectedWidth, 1e-3f);
    // Only the width is raised to a pixel. The length follows the node's scale alone, so
    // shrunkNode gives 100 * 0.1 = 10.
    EXPECT_NEAR(extent(0, false), 100.f * c.nodeScale, 1e-3f);
    EXPECT_NEAR(extent(6, false), c.expectedWidth, 1e-3f);
    // The filled square may become thinner than a pixel: in shrunkNode it is 0.1 wide where a
    // pixel is 1. Widening therefore has to tell lines from fills within the same batch.
    EXPECT_NEAR(extent(12, false), c.nodeScale, 1e-4f);
    // The node's own geometry is unchanged.
    EXPECT_NEAR(node->getDrawnBounds().getMinY(), -0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawNodeHairlineTest,
                         ::testing::Values(HairlineCase{"downscaledScreen", 8.f, 1.f, 8.f},
                                           HairlineCase{"shrunkNode", 1.f, 0.1f, 1.f},
                                           HairlineCase{"upscaledScreenKeepsOneUnit", 0.25f, 1.f, 1.f},
                                           HairlineCase{"grownNodeKeepsItsWidth", 1.f, 3.f, 3.f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DrawNodeTest, PolygonsAndRectanglesFill) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 20), Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->getTriangleVertices().size(), 6u);
    node->clear();
    // The border is 2 wide and centred on the outline, so half of it lies outside: the left edge
    // moves from 0 to -1 and the far edge from 10 to 11.
    node->drawPolygon({Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)}, Color4F(0, 0, 1, 1), 2.f,
                      Color4F(1, 0, 0, 1));
    const Rect bounds = node->getDrawnBounds();
    EXPECT_NEAR(bounds.getMinX(), -1.f, 0.05f);
    EXPECT_NEAR(bounds.getMaxY(), 11.f, 0.05f);
}

TEST_F(DrawNodeTest, DrawsInWorldSpaceWithOpacityAndSplitsLargeBatches) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->setPosition(10, 20);
    node->setOpacity(128);
    node->drawSolidRect(Vec2(0, 0), Vec2(4, 4), Color4F(1, 1, 1, 1));
    RecordingRenderer renderer;
    node->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].texture, nullptr);
    // The rectangle's first corner is (0, 0) in the node, so in world space it lands on the node's
    // position. Its full alpha of 255 scaled by opacity 128 gives 128.
    EXPECT_EQ(renderer.draws()[0].vertices[0].position, Vec2(10, 20));
    EXPECT_EQ(renderer.draws()[0].vertices[0].color.a, 128);

    // Indices are 16 bits wide, so the node needs more geometry than one draw can address. With
    // 2000 dots that takes at least 33 vertices per dot, and the ASSERT below stops the test if
    // dots ever become too coarse to force a split.
    for (int i = 0; i < 2000; ++i) node->drawDot(Vec2(static_cast<float>(i), 0), 40.f, Color4F(1, 1, 1, 1));
    const std::size_t total = node->getTriangleVertices().size();
    ASSERT_GT(total, 65535u);
    renderer.beginFrame(Color4F());
    node->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_GE(renderer.draws().size(), 2u);
    std::size_t drawn = 0;
    for (const auto& draw : renderer.draws()) {
        EXPECT_LE(draw.vertices.size(), 65535u);
        // A batch may end only between triangles, and its indices count from its own first vertex,
        // not from the start of the node's geometry.
        EXPECT_EQ(draw.vertices.size() % 3, 0u);
        for (std::uint16_t index : draw.indices) ASSERT_LT(index, draw.vertices.size());
        drawn += draw.vertices.size();
    }
    // The sum shows that no triangle is lost or drawn twice where batches meet. It includes the
    // rectangle from the first half, which was not cleared.
    EXPECT_EQ(drawn, total);
}

class ClippingNodeTest : public MediaFixture {
protected:
    void SetUp() override {
        // This override replaces the fixture's own SetUp, so that one has to be called explicitly.
        MediaFixture::SetUp();
        writePng("mask.png", 20, 20);
        writePng("content.png", 40, 40);
    }
};

TEST_F(ClippingNodeTest, DrawsTheStencilAsAMaskThenTheClippedChildren) {
    RefPtr<Sprite> stencil = Sprite::create("mask.png");
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil.get());
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(100, 0);
    clip->addChild(Sprite::create("content.png"));
    RecordingRenderer renderer;
    clip->visit(renderer, AffineTransform::IDENTITY);
    // The draw between pushMask and beginMaskedContent is the stencil, and the one after it is the
    // child. popMask must come last, or later nodes would be clipped as well.
    const std::vector<std::string> expected{"pushMask 0.05", "draw", "beginMaskedContent", "draw", "popMask"};
    EXPECT_EQ(renderer.calls(), expected);
    ASSERT_EQ(renderer.draws().size(), 2u);
    EXPECT_EQ(renderer.draws()[0].maskDepth, 1);
    // The stencil is drawn in the clipping node's space: its centre lands at x = 100.
    const auto& mask = renderer.draws()[0].vertices;
    // Vertices 0 and 3 are opposite corners, so the mean of their x values is the centre of the
    // quad.
    EXPECT_EQ((mask[0].position.x + mask[3].position.x) / 2.f, 100.f);
    EXPECT_EQ(renderer.draws()[0].texture, stencil->getTexture());

    clip->setInverted(true);
    renderer.beginFrame(Color4F());
    clip->visit(renderer, AffineTransform::IDENTITY);
    // Entry 0 is now beginFrame, which puts the mask call at index 1.
    EXPECT_EQ(renderer.calls()[1], "pushMask 0.05 inverted");

    // Without a stencil nothing is masked.
    clip->setStencil(nullptr);
    renderer.beginFrame(Color4F());
    clip->visit(renderer, AffineTransform::IDENTITY);
    const std::vector<std::string> plain{"beginFrame", "draw"};
    EXPECT_EQ(renderer.calls(), plain);
}

TEST_F(ClippingNodeTest, NestedMasksBalance) {
    RefPtr<ClippingNode> outer = ClippingNode::create(Sprite::create("mask.png"));
    ClippingNode* inner = ClippingNode::create(Sprite::create("mask.png"));
    inner->addChild(Sprite::create("content.png"));
    outer->addChild(inner);
    RecordingRenderer renderer;
    outer->visit(renderer, AffineTransform::IDENTITY);
    int depth = 0, deepest = 0;
    for (const std::string& call : renderer.calls()) {
        // Matching only the start of the text leaves out the threshold that follows pushMask. The
        // depth is raised before it is compared, so two open masks count as 2.
        if (call.rfind("pushMask", 0) == 0) deepest = std::max(deepest, ++depth);
        if (call == "popMask") --depth;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(deepest, 2);
    // The inner content is drawn last, while both masks are still in force.
    EXPECT_EQ(renderer.draws().back().maskDepth, 2);
}

TEST_F(ClippingNodeTest, TheStencilRunsWhileTheClippingNodeDoes) {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> stencil = Sprite::create("mask.png");
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil.get());
    scene->addChild(clip.get());
    runScene(scene.get());
    EXPECT_TRUE(stencil->isRunning());
    RefPtr<Sprite> other = Sprite::create("mask.png");
    // Swapping the stencil of a running node must stop the old one and start the new one at once.
    // The test's own references keep both sprites alive for the checks after the node has let go
    // of them.
    clip->setStencil(other.get());
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(other->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(other->isRunning());
    EXPECT_EQ(stencil->getParent(), nullptr);  // never one of the children
}

}  // namespace
}  // namespace vl::test

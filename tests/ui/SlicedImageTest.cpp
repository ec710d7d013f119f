// Geometry of widget pictures: plain stretching, nine-slice pieces, rotated
// and trimmed sprite frames, and what an ImageView hands to the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "RecordingRenderer.h"
#include "vl/media/SpriteFrame.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/ui/ImageView.h"
#include "vl/ui/SlicedImage.h"

namespace {

using vl::Rect;
using vl::Size;
using vl::Vec2;
using vl::ui::SlicedImage;

constexpr float kEps = 1e-4f;

// Node-space rectangle of a quad (corners bottom-left ... top-right).
Rect bounds(const SlicedImage::Quad& q) {
    return {q.position[0].x, q.position[0].y, q.position[3].x - q.position[0].x, q.position[3].y - q.position[0].y};
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kEps);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kEps);
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps);
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps);
}

void expectUv(const Vec2& actual, float u, float v) {
    EXPECT_NEAR(actual.x, u, kEps);
    EXPECT_NEAR(actual.y, v, kEps);
}

class SlicedImageTest : public vl::test::EngineFixture {
protected:
    // A 30x60 texture.
    vl::Texture2D* texture() { return vl::TextureCache::getInstance()->addImage(vl::Image(30, 60), "tex"); }
};

TEST_F(SlicedImageTest, NineSliceCornersKeepTheirSizeWhenStretched) {
    SlicedImage image;
    image.setTexture(texture());
    image.setScale9Enabled(true);
    image.setCapInsets({5.f, 10.f, 15.f, 30.f});  // caps: left 5, right 10, top 10, bottom 20

    const auto quads = image.computeQuads({0.f, 0.f, 300.f, 200.f});
    ASSERT_EQ(quads.size(), 9u);
    // Rows from the top, columns from the left.
    const Rect expected[9] = {
        {0, 190, 5, 10},    {5, 190, 285, 10}, {290, 190, 10, 10}, {0, 20, 5, 170},  {5, 20, 285, 170},
        {290, 20, 10, 170}, {0, 0, 5, 20},     {5, 0, 285, 20},    {290, 0, 10, 20},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        expectRect(bounds(quads[static_cast<std::size_t>(i)]), expected[i]);
    }
    // The top-left corner shows texels 0..5 x 0..10 (v = 0 is the top row).
    expectUv(quads[0].uv[2], 0.f, 0.f);
    expectUv(quads[0].uv[1], 5.f / 30.f, 10.f / 60.f);
    // The bottom-right corner shows texels 20..30 x 40..60.
    expectUv(quads[8].uv[2], 20.f / 30.f, 40.f / 60.f);
    expectUv(quads[8].uv[1], 1.f, 1.f);
}

TEST_F(SlicedImageTest, ZeroInsetsMeanThirds) {
    SlicedImage image;
    image.setTexture(texture());
    image.setScale9Enabled(true);
    expectRect(image.getEffectiveCapInsets(), {10.f, 20.f, 10.f, 20.f});
    const auto quads = image.computeQuads({0.f, 0.f, 100.f, 100.f});
    ASSERT_EQ(quads.size(), 9u);
    expectRect(bounds(quads[4]), {10.f, 20.f, 80.f, 60.f});
}

TEST_F(SlicedImageTest, CornersShrinkInProportionWhenTheTargetIsTooSmall) {
    SlicedImage image;
    image.setTexture(texture());
    image.setScale9Enabled(true);
    image.setCapInsets({10.f, 20.f, 10.f, 20.f});  // caps 10 + 10 wide, 20 + 20 high
    const auto quads = image.computeQuads({0.f, 0.f, 10.f, 80.f});
    // No middle column: six pieces, the two columns 5 wide each.
    ASSERT_EQ(quads.size(), 6u);
    expectRect(bounds(quads[0]), {0.f, 60.f, 5.f, 20.f});
    expectRect(bounds(quads[1]), {5.f, 60.f, 5.f, 20.f});
    expectRect(bounds(quads[2]), {0.f, 20.f, 5.f, 40.f});
    expectRect(bounds(quads[5]), {5.f, 0.f, 5.f, 20.f});
    EXPECT_TRUE(image.computeQuads({0.f, 0.f, 0.f, 80.f}).empty()) << "a zero-width target draws nothing";
}

TEST_F(SlicedImageTest, InsetsAreClampedToThePicture) {
    SlicedImage image;
    image.setTexture(texture());
    image.setCapInsets({25.f, 50.f, 100.f, 100.f});
    expectRect(image.getEffectiveCapInsets(), {25.f, 50.f, 5.f, 10.f});
}

TEST_F(SlicedImageTest, PlainPictureStretchesToTheTarget) {
    SlicedImage image;
    image.setTexture(texture());
    const auto quads = image.computeQuads({0.f, 0.f, 90.f, 30.f});
    ASSERT_EQ(quads.size(), 1u);
    expectRect(bounds(quads[0]), {0.f, 0.f, 90.f, 30.f});
    expectUv(quads[0].uv[0], 0.f, 1.f);
    expectUv(quads[0].uv[3], 1.f, 0.f);
}

TEST_F(SlicedImageTest, RotatedFrameMapsToTheTurnedTexels) {
    // A 20x10 picture stored turned clockwise as a 10x20 block at (40, 8) of a 64x32 texture.
    vl::Texture2D* tex = vl::TextureCache::getInstance()->addImage(vl::Image(64, 32), "atlas");
    vl::SpriteFrame* frame = vl::SpriteFrame::create(tex, {40.f, 8.f, 20.f, 10.f}, true, Vec2::ZERO, {20.f, 10.f});
    SlicedImage image;
    image.setSpriteFrame(frame);
    EXPECT_EQ(image.getOriginalSize(), (Size{20.f, 10.f}));
    const auto quads = image.computeQuads({0.f, 0.f, 20.f, 10.f});
    ASSERT_EQ(quads.size(), 1u);
    // The picture's top-left lands at the block's top-right, its bottom-right at the block's bottom-left.
    expectUv(quads[0].uv[2], 50.f / 64.f, 8.f / 32.f);
    expectUv(quads[0].uv[1], 40.f / 64.f, 28.f / 32.f);
    expectUv(quads[0].uv[0], 40.f / 64.f, 8.f / 32.f);   // bottom-left of the picture
    expectUv(quads[0].uv[3], 50.f / 64.f, 28.f / 32.f);  // top-right of the picture
}

TEST_F(SlicedImageTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    // A 10x10 trimmed part of a 40x20 picture, its centre 5 right and 2 up of the picture's centre.
    vl::Texture2D* tex = vl::TextureCache::getInstance()->addImage(vl::Image(32, 32), "atlas");
    vl::SpriteFrame* frame = vl::SpriteFrame::create(tex, {0.f, 0.f, 10.f, 10.f}, false, {5.f, 2.f}, {40.f, 20.f});
    SlicedImage image;
    image.setSpriteFrame(frame);
    const auto plain = image.computeQuads({0.f, 0.f, 40.f, 20.f});
    ASSERT_EQ(plain.size(), 1u);
    expectRect(bounds(plain[0]), {20.f, 7.f, 10.f, 10.f});
    // Twice the size: the offset scales too.
    expectRect(bounds(image.computeQuads({0.f, 0.f, 80.f, 40.f})[0]), {40.f, 14.f, 20.f, 20.f});
}

TEST_F(SlicedImageTest, ImageViewFromAFrameDrawsNinePiecesWithItsColour) {
    vl::Texture2D* tex = vl::TextureCache::getInstance()->addImage(vl::Image(30, 30), "atlas");
    vl::SpriteFrameCache::getInstance()->addSpriteFrame(vl::SpriteFrame::create(tex, {0.f, 0.f, 30.f, 30.f}),
                                                        "line.png");
    vl::ui::ImageView* view = vl::ui::ImageView::create("line.png", vl::ui::TextureResType::PLIST);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hasTexture());
    EXPECT_EQ(view->getContentSize(), (Size{30.f, 30.f}));

    view->setScale9Enabled(true);
    view->setCapInsets({10.f, 10.f, 10.f, 10.f});
    view->setContentSize({200.f, 80.f});
    view->setAnchorPoint({0.f, 0.5f});
    view->setPosition(100.f, 100.f);
    view->setColor({255, 0, 0});
    view->setOpacity(128);

    vl::test::RecordingRenderer renderer;
    view->visit(renderer, vl::AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    const auto& draw = renderer.draws()[0];
    EXPECT_EQ(draw.texture, tex);
    ASSERT_EQ(draw.vertices.size(), 36u);
    ASSERT_EQ(draw.indices.size(), 54u);
    // World bounds: x 100..300, y 60..140; the top-left corner piece keeps 10x10.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const vl::Vertex& v : draw.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        EXPECT_EQ(v.color, (vl::Color4B{255, 0, 0, 128}));
    }
    EXPECT_NEAR(minX, 100.f, kEps);
    EXPECT_NEAR(maxX, 300.f, kEps);
    EXPECT_NEAR(minY, 60.f, kEps);
    EXPECT_NEAR(maxY, 140.f, kEps);
    EXPECT_NEAR(draw.vertices[0].position.x, 100.f, kEps);  // first piece: top-left, bottom-left corner
    EXPECT_NEAR(draw.vertices[0].position.y, 130.f, kEps);
    EXPECT_NEAR(draw.vertices[3].position.x, 110.f, kEps);  // its top-right corner
    EXPECT_NEAR(draw.vertices[3].position.y, 140.f, kEps);
}

TEST_F(SlicedImageTest, EmptyImageViewDrawsNothingAndLoadsLater) {
    vl::ui::ImageView* view = vl::ui::ImageView::create();
    vl::test::RecordingRenderer renderer;
    view->visit(renderer, vl::AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.draws().empty());
    EXPECT_EQ(view->getContentSize(), Size::ZERO);

    (void)texture();
    EXPECT_TRUE(view->loadTexture("tex"));
    EXPECT_EQ(view->getContentSize(), (Size{30.f, 60.f}));
    EXPECT_FALSE(view->loadTexture("missing.png", vl::ui::TextureResType::PLIST));
    EXPECT_FALSE(view->hasTexture());
    EXPECT_EQ(log().count("missing.png"), 1u);
}

}  // namespace

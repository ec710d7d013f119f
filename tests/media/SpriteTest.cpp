/*
 * Checks how a Sprite turns a frame into textured corners, using a small texture whose pixels all
 * identify themselves. The fixture stores one image both upright and turned, and the tests read
 * back the texel each quad corner shows, so both frames can be held to the same expectations.
 * Further tests follow flipping, trimming and the node's transform into the recorded draws, and
 * cover changes of frame, missing files and the sharing of cached textures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/media/Sprite.h"

namespace vl::test {
namespace {

// A 3 x 2 image with a distinct colour per pixel, and a sheet holding it both
// upright at (0, 0) and stored turned clockwise (2 wide, 3 high) at (4, 0).
class SpriteGeometryTest : public MediaFixture {
protected:
    // Column and row go into separate hex digits, so a wrong colour in a failure can be read back:
    // (2, 1) gives 0x302000ff. The low byte keeps each value different from the 0 that fills the
    // rest of the texture.
    static std::uint32_t original(int x, int y) {
        return 0x10000000u * static_cast<std::uint32_t>(x + 1) + 0x00100000u * static_cast<std::uint32_t>(y + 1) +
               0xffu;
    }

    void SetUp() override {
        MediaFixture::SetUp();
        const Image texture = makeImage(8, 4, [](int x, int y) -> std::uint32_t {
            if (x < 3 && y < 2) return original(x, y);
            // Clockwise: the image's pixel (sx, sy) lands at (h - 1 - sy, sx) of the region.
            if (x >= 4 && x < 6 && y < 3) {
                // Inverts the mapping above for h = 2: texel (5, 0) gives sx 0 and sy 0, so the
                // image's top-left pixel lies at the region's top right, and texel (4, 2) gives
                // (2, 1).
                const int sx = y, sy = 1 - (x - 4);
                return original(sx, sy);
            }
            return 0;
        });
        m_texture = TextureCache::getInstance()->addImage(texture, "atlas");
        m_upright = SpriteFrame::create(m_texture.get(), Rect(0, 0, 3, 2));
        // The size is the unturned 3 x 2, although the region covers 2 x 3 texels of the texture.
        m_rotated = SpriteFrame::create(m_texture.get(), Rect(4, 0, 3, 2), true, Vec2::ZERO, Size(3, 2));
    }

    // The texel a corner of the quad shows (sampled a little inside the corner).
    std::uint32_t texelAt(const std::array<Vertex, 4>& quad, int corner) const {
        // Averages the four corners to get the middle of the quad in texture coordinates.
        float cu = 0.f, cv = 0.f;
        for (const Vertex& v : quad) {
            cu += v.u / 4.f;
            cv += v.v / 4.f;
        }
        // A corner lies exactly on a texel border, so it is pulled a tenth of the way to the
        // middle. For the upright frame's right edge, u * 8 goes from 3 to 2.85 and floors to
        // column 2; without the pull it would read column 3, outside the image.
        const float u = quad[static_cast<std::size_t>(corner)].u * 0.9f + cu * 0.1f;
        const float v = quad[static_cast<std::size_t>(corner)].v * 0.9f + cv * 0.1f;
        return m_texture->getImage().getPixelRgba(static_cast<int>(std::floor(u * 8.f)),
                                                  static_cast<int>(std::floor(v * 4.f)));
    }

    RefPtr<Texture2D> m_texture;
    RefPtr<SpriteFrame> m_upright;
    RefPtr<SpriteFrame> m_rotated;
};

// Quad corners: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
TEST_F(SpriteGeometryTest, UprightAndRotatedFramesShowTheSameImage) {
    for (SpriteFrame* frame : {m_upright.get(), m_rotated.get()}) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frame);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
        const auto quad = sprite->getQuad();
        // Image rows count down from the top while node y goes up, so row 0 belongs to the top
        // corners.
        EXPECT_EQ(texelAt(quad, 2), original(0, 0)) << "rotated " << frame->isRotated();
        EXPECT_EQ(texelAt(quad, 3), original(2, 0)) << "rotated " << frame->isRotated();
        EXPECT_EQ(texelAt(quad, 0), original(0, 1)) << "rotated " << frame->isRotated();
        EXPECT_EQ(texelAt(quad, 1), original(2, 1)) << "rotated " << frame->isRotated();
    }
}

TEST_F(SpriteGeometryTest, FlippingMirrorsTheImage) {
    for (SpriteFrame* frame : {m_upright.get(), m_rotated.get()}) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setFlippedX(true);
        auto quad = sprite->getQuad();
        EXPECT_EQ(texelAt(quad, 2), original(2, 0));
        EXPECT_EQ(texelAt(quad, 1), original(0, 1));
        // Undone first, so that the vertical flip is tested alone.
        sprite->setFlippedX(false);
        sprite->setFlippedY(true);
        quad = sprite->getQuad();
        EXPECT_EQ(texelAt(quad, 2), original(0, 1));
        EXPECT_EQ(texelAt(quad, 3), original(2, 1));
    }
}

TEST_F(SpriteGeometryTest, TrimmedFrameSitsAtItsOffsetAndDrawsInWorldSpace) {
    // 2x2 texels trimmed from a 10 x 6 image, centre offset (3, -1).
    RefPtr<SpriteFrame> trimmed =
        SpriteFrame::create(m_texture.get(), Rect(0, 0, 2, 2), false, Vec2(3, -1), Size(10, 6));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(trimmed.get());
    EXPECT_EQ(sprite->getContentSize(), Size(10, 6));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    auto quad = sprite->getQuad();
    EXPECT_EQ(quad[0].position, Vec2(7, 1));  // (10-2)/2 + 3, (6-2)/2 - 1
    EXPECT_EQ(quad[3].position, Vec2(9, 3));

    // A mirrored trimmed image keeps its texels on the mirrored side.
    sprite->setFlippedX(true);
    quad = sprite->getQuad();
    // Mirroring negates the horizontal offset: (10 - 2) / 2 - 3 = 1. The y stays at 1.
    EXPECT_EQ(quad[0].position, Vec2(1, 1));
    sprite->setFlippedX(false);

    RecordingRenderer renderer;
    sprite->setPosition(100, 50);
    sprite->setScale(2.f);
    sprite->setOpacity(128);
    sprite->setColor(Color3B{255, 0, 0});
    // Unlike getQuad(), which gives node coordinates, visiting applies position, scale and anchor,
    // so the recorded vertices are in world space.
    sprite->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    const auto& draw = renderer.draws()[0];
    EXPECT_EQ(draw.texture, m_texture.get());
    ASSERT_EQ(draw.vertices.size(), 4u);
    // Anchor at the middle: node (5, 3) is the position; scale 2.
    EXPECT_EQ(draw.vertices[0].position, Vec2(100 + (7 - 5) * 2, 50 + (1 - 3) * 2));
    EXPECT_EQ(draw.vertices[3].position, Vec2(100 + (9 - 5) * 2, 50 + (3 - 3) * 2));
    // The opacity goes into alpha only; red stays 255 and is not multiplied by it.
    EXPECT_EQ(draw.vertices[0].color, Color4B(255, 0, 0, 128));
    EXPECT_EQ(draw.indices.size(), 6u);
}

TEST_F(SpriteGeometryTest, TextureRectAndFrameChangesFollowTheContentSize) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(m_texture.get());
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    // Corner 2 is the rectangle's top left, (1/8, 1/4), and corner 1 its bottom right, ((1 + 2)/8,
    // (1 + 3)/4).
    sprite->setTextureRect(Rect(1, 1, 2, 3));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 3));
    const auto quad = sprite->getQuad();
    EXPECT_FLOAT_EQ(quad[2].u, 1.f / 8.f);
    EXPECT_FLOAT_EQ(quad[2].v, 1.f / 4.f);
    EXPECT_FLOAT_EQ(quad[1].u, 3.f / 8.f);
    EXPECT_FLOAT_EQ(quad[1].v, 1.f);

    sprite->setSpriteFrame(m_rotated.get());
    EXPECT_TRUE(sprite->isFrameDisplayed(m_rotated.get()));
    EXPECT_FALSE(sprite->isFrameDisplayed(m_upright.get()));
    EXPECT_EQ(sprite->getSpriteFrame(), m_rotated.get());
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));

    // A plain rectangle must also end the rotation. The content size is 3 x 2 before and after, so
    // only the frame's flag would show a leftover.
    sprite->setTextureRect(Rect(0, 0, 3, 2));
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_FALSE(sprite->getSpriteFrame()->isRotated());
}

TEST_F(SpriteGeometryTest, MissingFilesAndFramesGiveNullWithOneLine) {
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope-frame.png"), nullptr);
    // One line for each failed creation, counted before the failing setSpriteFrame() call below.
    ASSERT_EQ(log().lines().size(), 2u);
    EXPECT_NE(log().lines()[0].find("nope.png"), std::string::npos);
    EXPECT_NE(log().lines()[1].find("nope-frame.png"), std::string::npos);

    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(m_upright.get());
    sprite->setSpriteFrame("nope-frame.png");  // keeps what it shows
    EXPECT_TRUE(sprite->isFrameDisplayed(m_upright.get()));

    // A sprite without a texture can be visited and simply records no draw.
    RefPtr<Sprite> empty = Sprite::create();
    RecordingRenderer renderer;
    empty->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.draws().empty());
}

TEST_F(SpriteGeometryTest, SpriteFromFileUsesTheCachedTexture) {
    // Width and height differ, so swapping them would be noticed.
    writePng("img/pic.png", 5, 7);
    RefPtr<Sprite> a = Sprite::create("img/pic.png");
    RefPtr<Sprite> b = Sprite::create("img/pic.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getContentSize(), Size(5, 7));
    EXPECT_EQ(a->getTexture(), TextureCache::getInstance()->getTextureForKey("img/pic.png"));
}

}  // namespace
}  // namespace vl::test

// Pixel checks of the OpenGL backend driven directly, one design unit per
// pixel: projection, texture orientation and uploads, batching, blending,
// masks (alpha threshold, inverted, nested) and off-screen targets.
#include <malloc.h>

#include <array>
#include <vector>

#include "OffscreenRenderFixture.h"
#include "vl/media/Texture2D.h"
#include "vl/scene/Director.h"

namespace vl::test {
namespace {

// Channels from 0 to 255, held as int so that a failed check prints numbers and not characters.
struct Rgba {
    int r, g, b, a;
};

// Tests call begin, then quad as often as needed, then end, and look at the returned image through
// at or expectColor. Quads use y up, while image rows run from the top down; at is the place that
// converts between them.
class GLRendererTest : public OffscreenRenderFixture {
protected:
    void SetUp() override {
        OffscreenRenderFixture::SetUp();
        // The world rectangle is as large as the surface, which makes one unit one pixel. Tests of
        // other mappings clear it or add a viewport.
        renderer().setScreenRect(Rect{0.f, 0.f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }

    // An axis-aligned quad in world units; uv (0,0) at its top-left corner.
    void quad(const Texture2D* texture, float x, float y, float w, float h, Color4B color,
              BlendFunc blend = BlendFunc::alphaNonPremultiplied()) {
        // The order is bottom left, bottom right, top left, top right. The bottom vertices take v
        // = 1, because v = 0 is the first image row, the top of the picture.
        const std::array<Vertex, 4> v{{{{x, y}, color, 0.f, 1.f},
                                       {{x + w, y}, color, 1.f, 1.f},
                                       {{x, y + h}, color, 0.f, 0.f},
                                       {{x + w, y + h}, color, 1.f, 0.f}}};
        // Two triangles sharing the diagonal from vertex 1 to vertex 2, both counter-clockwise
        // with y up.
        const std::array<std::uint16_t, 6> i{0, 1, 2, 2, 1, 3};
        // The arrays are gone when quad returns, so drawTriangles must not keep pointers to them,
        // even when it joins several quads into one draw call.
        renderer().drawTriangles(texture, v.data(), v.size(), i.data(), i.size(), blend);
    }

    void begin(Color4F clear = {0.f, 0.f, 0.f, 1.f}) { renderer().beginFrame(clear); }
    // The capture comes after endFrame, so the image shows the finished frame, and the statistics
    // read afterwards belong to it.
    Image end() {
        renderer().endFrame();
        return renderer().captureScreen();
    }

    // World point (y up) of the screen image (rows top to bottom).
    static Rgba at(const Image& image, int x, int yUp) {
        // With 180 rows, yUp 20 is row 180 - 1 - 20 = 159. Nothing checks the bounds, so the point
        // has to lie inside the image.
        const int row = image.getHeight() - 1 - yUp;
        const std::size_t i =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.getWidth()) + static_cast<std::size_t>(x)) *
            4u;
        const auto& d = image.getData();
        return {d[i], d[i + 1], d[i + 2], d[i + 3]};
    }

    // Compares red, green and blue; the alpha in want is not looked at. The tolerance takes up the
    // rounding of blending in 8 bits.
    static void expectColor(const Image& image, int x, int yUp, Rgba want, int tolerance = 2) {
        const Rgba got = at(image, x, yUp);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << yUp;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << yUp;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << yUp;
    }

    // Top half opaque red, bottom half transparent (alpha 0) green.
    static Texture2D* halfTransparentTexture() {
        // Channels that are not set below count on a new Image being filled with zeros. The green
        // in the transparent half would show at once if alpha were ignored.
        Image image(4, 4);
        auto& px = image.getData();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 4 + x) * 4u;
                if (y < 2) {
                    px[i] = 255;
                    px[i + 3] = 255;
                } else {
                    px[i + 1] = 255;
                    px[i + 3] = 0;
                }
            }
        }
        return Texture2D::create(std::move(image), "half");
    }

    static Texture2D* solidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        Image image(2, 2);
        for (std::size_t i = 0; i < image.getData().size(); i += 4) {
            image.getData()[i] = r;
            image.getData()[i + 1] = g;
            image.getData()[i + 2] = b;
            image.getData()[i + 3] = 255;
        }
        return Texture2D::create(std::move(image));
    }
};

TEST_F(GLRendererTest, ClearsAndPlacesGeometryWithYUp) {
    begin({0.f, 0.f, 1.f, 1.f});
    quad(nullptr, 10.f, 10.f, 50.f, 30.f, {255, 0, 0, 255});
    const Image image = end();
    ASSERT_EQ(image.getWidth(), kWidth);
    ASSERT_EQ(image.getHeight(), kHeight);
    expectColor(image, 30, 20, {255, 0, 0, 255});
    // The quad covers y 10 to 40. Drawn upside down it would cover 140 to 170 and be hit by this
    // point.
    expectColor(image, 30, 150, {0, 0, 255, 255});  // above the quad: background
    expectColor(image, 5, 20, {0, 0, 255, 255});
    expectColor(image, 65, 20, {0, 0, 255, 255});
}

// The surface's colour and stencil take the new size: a mask in the grown
// part clips, and the clear reaches the far corner.
TEST_F(GLRendererTest, AResizedContextDrawsItsWholeNewSurface) {
    constexpr int kGrownWidth = kWidth + 96;
    constexpr int kGrownHeight = kHeight + 60;
    ASSERT_TRUE(context().resize(kGrownWidth, kGrownHeight));
    renderer().setSurfaceSize(kGrownWidth, kGrownHeight);
    renderer().setScreenRect(Rect{0.f, 0.f, static_cast<float>(kGrownWidth), static_cast<float>(kGrownHeight)});
    begin({0.f, 0.f, 1.f, 1.f});
    renderer().pushMask(1.f, false);
    quad(nullptr, 340.f, 190.f, 40.f, 30.f, {255, 255, 255, 255});
    renderer().beginMaskedContent();
    quad(nullptr, 300.f, 150.f, 116.f, 90.f, {255, 0, 0, 255});
    renderer().popMask();
    const Image image = end();
    ASSERT_EQ(image.getWidth(), kGrownWidth);
    ASSERT_EQ(image.getHeight(), kGrownHeight);
    expectColor(image, 360, 205, {255, 0, 0, 255});                           // inside the mask
    expectColor(image, 310, 160, {0, 0, 255, 255});                           // clipped
    expectColor(image, kGrownWidth - 1, kGrownHeight - 1, {0, 0, 255, 255});  // the clear's far corner
}

TEST_F(GLRendererTest, FollowsTheViewportOfTheViewByDefault) {
    renderer().clearScreenRect();
    // 320 x 180 frame, fixed height 1536: the screen shows about 2730.7 x 1536 units.
    begin();
    // The scale is 180 / 1536, about 0.117, so 1365 x 768 units fill the lower left 160 x 90
    // pixels. The checks look inside the quad, to its right and above it.
    quad(nullptr, 0.f, 0.f, 1365.f, 768.f, {0, 255, 0, 255});
    const Image image = end();
    expectColor(image, 80, 45, {0, 255, 0, 255});
    expectColor(image, 240, 45, {0, 0, 0, 255});
    expectColor(image, 80, 135, {0, 0, 0, 255});
}

TEST_F(GLRendererTest, ScreenViewportPutsThePictureBetweenBlackBars) {
    // A 320 x 180 surface showing a 160 x 180 picture in the middle (pillarbox).
    renderer().setScreenViewport(80, 0, 160, 180);
    begin({0.f, 0.f, 1.f, 1.f});
    // The whole world rect is 320 x 180 units, squeezed into the picture.
    quad(nullptr, 0.f, 0.f, 160.f, 90.f, {255, 0, 0, 255});
    Image image = end();
    expectColor(image, 40, 90, {0, 0, 0, 255});     // left bar
    expectColor(image, 280, 90, {0, 0, 0, 255});    // right bar
    expectColor(image, 100, 40, {255, 0, 0, 255});  // the quad, in the picture's lower-left quarter
    expectColor(image, 200, 40, {0, 0, 255, 255});  // the picture's own clear colour
    expectColor(image, 100, 140, {0, 0, 255, 255});

    // A letterbox: 320 x 90 picture, 45 pixels from the top.
    renderer().setScreenViewport(0, 45, 320, 90);
    begin({0.f, 0.f, 1.f, 1.f});
    quad(nullptr, 0.f, 0.f, 160.f, 90.f, {255, 0, 0, 255});
    image = end();
    expectColor(image, 160, 20, {0, 0, 0, 255});   // bottom bar (y up)
    expectColor(image, 160, 160, {0, 0, 0, 255});  // top bar
    expectColor(image, 40, 60, {255, 0, 0, 255});
    expectColor(image, 240, 60, {0, 0, 255, 255});

    renderer().clearScreenViewport();
    begin({0.f, 0.f, 1.f, 1.f});
    image = end();
    expectColor(image, 5, 5, {0, 0, 255, 255});
}

TEST_F(GLRendererTest, SamplesTexturesTopRowFirstAndMultipliesVertexColour) {
    RefPtr<Texture2D> texture = halfTransparentTexture();
    begin({0.f, 0.f, 0.f, 1.f});
    quad(texture.get(), 0.f, 0.f, 100.f, 100.f, {255, 255, 255, 255});
    // Vertex alpha 128 multiplies the texture's 255, so red over black comes out at about 128.
    quad(texture.get(), 100.f, 0.f, 100.f, 100.f, {255, 255, 255, 128});
    const Image image = end();
    expectColor(image, 50, 75, {255, 0, 0, 255});  // top half red
    expectColor(image, 50, 25, {0, 0, 0, 255});    // bottom half transparent
    expectColor(image, 150, 75, {128, 0, 0, 255}, 3);
}

TEST_F(GLRendererTest, UploadsOncePerGenerationAndForgetsTextures) {
    RefPtr<Texture2D> texture = solidTexture(255, 0, 0);
    begin();
    quad(texture.get(), 0.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
    quad(texture.get(), 60.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
    Image image = end();
    // Two quads with one texture in a frame share a single upload.
    EXPECT_EQ(renderer().getLastFrameStats().textureUploads, 1u);
    expectColor(image, 25, 25, {255, 0, 0, 255});

    Image blue(2, 2);
    for (std::size_t i = 0; i < blue.getData().size(); i += 4) {
        blue.getData()[i + 2] = 255;
        blue.getData()[i + 3] = 255;
    }
    // New pixels in the same texture object: the next frame has to upload them once, and the frame
    // after that must upload nothing.
    texture->setImage(std::move(blue));
    begin();
    quad(texture.get(), 0.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
    image = end();
    EXPECT_EQ(renderer().getLastFrameStats().textureUploads, 1u);
    expectColor(image, 25, 25, {0, 0, 255, 255});

    begin();
    quad(texture.get(), 0.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
    (void)end();
    EXPECT_EQ(renderer().getLastFrameStats().textureUploads, 0u);

    const std::size_t held = renderer().getTextureCount();
    texture.reset();  // the destructor tells the director's renderer
    // Resetting the RefPtr gives up only the test's own reference. The autorelease pool holds
    // another, so the texture is destroyed, and leaves the renderer's count, when the pool is
    // drained.
    Director::getInstance()->getAutoreleasePool().drain();
    EXPECT_EQ(renderer().getTextureCount(), held - 1);
}

// A picture read from a file lets go of its CPU pixels once uploaded, so it
// costs its pixels once; it still draws, and other textures keep theirs.
TEST_F(GLRendererTest, ATextureThatReleasesItsPixelsOnUploadStillDraws) {
    RefPtr<Texture2D> released = solidTexture(0, 0, 255);
    released->setReleasesImageOnUpload(true);
    RefPtr<Texture2D> kept = solidTexture(0, 255, 0);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        begin();
        quad(released.get(), 0.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
        quad(kept.get(), 60.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
        const Image image = end();
        expectColor(image, 25, 25, {0, 0, 255, 255});
        expectColor(image, 85, 25, {0, 255, 0, 255});
        EXPECT_EQ(renderer().getLastFrameStats().textureUploads, frame == 0 ? 2u : 0u);
    }
    EXPECT_FALSE(released->hasImage());
    EXPECT_EQ(released->getPixelsWide(), 2);
    EXPECT_TRUE(kept->hasImage());
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
}

// Bytes the C heap has handed out and not had back (every thread's arenas
// and the large blocks it maps): where Mesa keeps texture storage.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(GLRendererTest, ReportsWhatItHoldsAndGivesItAllBackWhenTheOwnersGo) {
    const GpuMemoryStats empty = renderer().getMemoryStats();
    EXPECT_EQ(empty.textures, 1u) << "the white texel only";
    EXPECT_EQ(empty.framebuffers, 0u);

    RefPtr<Texture2D> image = Texture2D::create(Image(64, 32));
    begin();
    quad(image.get(), 0.f, 0.f, 10.f, 10.f, {255, 255, 255, 255});
    renderer().pushOffscreen(40, 20, Rect{0.f, 0.f, 40.f, 20.f}, {0.f, 0.f, 0.f, 0.f});
    const GpuMemoryStats drawing = renderer().getMemoryStats();
    EXPECT_EQ(drawing.framebuffers, 1u) << "the open pass";
    RefPtr<Texture2D> pass = renderer().popOffscreen(false);
    (void)end();
    const GpuMemoryStats held = renderer().getMemoryStats();
    EXPECT_EQ(held.textures, empty.textures + 2);
    EXPECT_EQ(held.textureBytes, empty.textureBytes + 64u * 32u * 4u + 40u * 20u * 4u);
    EXPECT_EQ(held.framebuffers, 1u) << "kept for the next pass of that size";
    EXPECT_EQ(held.renderbuffers, 1u);
    EXPECT_EQ(held.renderbufferBytes, 40u * 20u * 4u);
    EXPECT_EQ(drawing.totalBytes(), held.totalBytes());

    image.reset();
    pass.reset();
    Director::getInstance()->getAutoreleasePool().drain();
    // The pass's buffers go once a frame has passed without it.
    for (int i = 0; i < 2; ++i) {
        begin();
        (void)end();
    }
    EXPECT_EQ(renderer().getMemoryStats(), empty);
}

// Textures made, drawn once and dropped frame after frame, as scenes do with
// their pictures: the GL library must get rid of their storage too, not only
// the renderer of its names.
TEST_F(GLRendererTest, TheStorageOfDroppedTexturesDoesNotPileUpFrameAfterFrame) {
    constexpr int kSide = 256;
    constexpr int kFrames = 40;
    const auto frameWithANewTexture = [&] {
        RefPtr<Texture2D> texture = Texture2D::create(Image(kSide, kSide));
        begin();
        quad(texture.get(), 0.f, 0.f, 50.f, 50.f, {255, 255, 255, 255});
        renderer().endFrame();
        texture.reset();
        Director::getInstance()->getAutoreleasePool().drain();
    };
    frameWithANewTexture();
    renderer().finish();
    const std::size_t before = heapInUse();
    for (int i = 0; i < kFrames; ++i) frameWithANewTexture();
    const std::size_t after = heapInUse();
    const std::size_t oneTexture = std::size_t{kSide} * kSide * 4u;
    EXPECT_LT(after, before + 4 * oneTexture)
        << "the heap grew by " << (after - before) / oneTexture << " textures' worth in " << kFrames << " frames";
    EXPECT_EQ(renderer().getMemoryStats().textures, 1u);
}

TEST_F(GLRendererTest, BatchesConsecutiveDrawsThatShareState) {
    RefPtr<Texture2D> a = solidTexture(255, 0, 0);
    RefPtr<Texture2D> b = solidTexture(0, 255, 0);
    struct Case {
        const char* name;
        std::vector<int> textures;  // 0 = none, 1 = a, 2 = b; negative = additive blend
        unsigned drawCalls;
    };
    const Case cases[] = {
        {"one texture", {1, 1, 1, 1, 1}, 1}, {"untextured", {0, 0, 0}, 1},           {"alternating", {1, 2, 1, 2}, 4},
        {"runs", {1, 1, 2, 2, 0, 0}, 3},     {"blend change", {1, 1, -1, -1, 1}, 3},
    };
    for (const Case& c : cases) {
        begin();
        float x = 0.f;
        for (const int t : c.textures) {
            const Texture2D* tex = std::abs(t) == 1 ? a.get() : std::abs(t) == 2 ? b.get() : nullptr;
            quad(tex, x, 0.f, 10.f, 10.f, {255, 255, 255, 255},
                 t < 0 ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied());
            x += 12.f;
        }
        (void)end();
        EXPECT_EQ(renderer().getLastFrameStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer().getLastFrameStats().submissions, c.textures.size()) << c.name;
        EXPECT_EQ(renderer().getLastFrameStats().triangles, 2u * c.textures.size()) << c.name;
    }
}

TEST_F(GLRendererTest, BlendsStraightAlphaAndAdditive) {
    begin({0.f, 0.f, 0.f, 1.f});
    quad(nullptr, 0.f, 0.f, 100.f, 100.f, {0, 0, 200, 255});
    quad(nullptr, 0.f, 0.f, 50.f, 100.f, {200, 0, 0, 128});
    quad(nullptr, 50.f, 0.f, 50.f, 100.f, {100, 100, 0, 255}, BlendFunc::additive());
    quad(nullptr, 50.f, 0.f, 50.f, 100.f, {100, 100, 0, 255}, BlendFunc::additive());
    const Image image = end();
    // Red is 200 * 128 / 255, about 100, and the blue below keeps the other half of its 200.
    expectColor(image, 25, 50, {100, 0, 100, 255}, 3);
    // Two additive quads of 100 bring red and green to 200, and leave the blue of 200 as it was.
    expectColor(image, 75, 50, {200, 200, 200, 255}, 3);
}

TEST_F(GLRendererTest, MasksWithAlphaThresholdAndInversion) {
    struct Case {
        float threshold;
        bool inverted;
        bool topInside;     // the stencil's opaque half
        bool bottomInside;  // the stencil's transparent half
        bool outside;       // beyond the stencil quad
    };
    const Case cases[] = {
        {1.f, false, true, true, false},  // geometry counts
        {0.5f, false, true, false, false}, {0.f, false, true, false, false},
        {1.f, true, false, false, true},   {0.5f, true, false, true, true},
    };
    RefPtr<Texture2D> stencil = halfTransparentTexture();
    for (const Case& c : cases) {
        begin({0.f, 0.f, 0.f, 1.f});
        renderer().pushMask(c.threshold, c.inverted);
        quad(stencil.get(), 100.f, 40.f, 100.f, 100.f, {255, 255, 255, 255});
        renderer().beginMaskedContent();
        quad(nullptr, 0.f, 0.f, 320.f, 180.f, {255, 255, 255, 255});
        renderer().popMask();
        quad(nullptr, 0.f, 0.f, 10.f, 10.f, {0, 255, 0, 255});  // unclipped again
        const Image image = end();
        const auto expectLit = [&](int x, int y, bool lit, const char* where) {
            const Rgba p = at(image, x, y);
            EXPECT_EQ(p.r > 128, lit) << where << " threshold " << c.threshold << (c.inverted ? " inverted" : "");
        };
        expectLit(150, 115, c.topInside, "top half");
        expectLit(150, 65, c.bottomInside, "bottom half");
        expectLit(250, 90, c.outside, "outside");
        expectColor(image, 5, 5, {0, 255, 0, 255});
        // The stencil itself never shows.
        EXPECT_FALSE(at(image, 150, 65).g > 128 && at(image, 150, 65).r < 128);
    }
}

TEST_F(GLRendererTest, NestsMasksAndRestoresTheOuterOne) {
    begin({0.f, 0.f, 0.f, 1.f});
    renderer().pushMask(1.f, false);
    quad(nullptr, 0.f, 0.f, 160.f, 180.f, {255, 255, 255, 255});  // left half
    renderer().beginMaskedContent();
    renderer().pushMask(1.f, true);
    quad(nullptr, 0.f, 90.f, 320.f, 90.f, {255, 255, 255, 255});  // not the top half
    renderer().beginMaskedContent();
    quad(nullptr, 0.f, 0.f, 320.f, 180.f, {255, 0, 0, 255});
    renderer().popMask();
    quad(nullptr, 0.f, 0.f, 320.f, 20.f, {0, 0, 255, 255});  // outer mask only
    renderer().popMask();
    const Image image = end();
    expectColor(image, 80, 45, {255, 0, 0, 255});  // left, bottom
    expectColor(image, 80, 135, {0, 0, 0, 255});   // left, top: inner mask cuts it
    expectColor(image, 240, 45, {0, 0, 0, 255});   // right: outer mask cuts it
    expectColor(image, 80, 10, {0, 0, 255, 255});  // after the inner pop
    expectColor(image, 240, 10, {0, 0, 0, 255});
}

TEST_F(GLRendererTest, OffscreenTargetsReadBackUprightAndDrawUpright) {
    begin({0.f, 0.f, 0.f, 1.f});
    // A mask on the screen must not clip the off-screen pass.
    renderer().pushMask(1.f, false);
    quad(nullptr, 0.f, 0.f, 10.f, 10.f, {255, 255, 255, 255});
    renderer().beginMaskedContent();
    renderer().pushOffscreen(40, 20, Rect{1000.f, 500.f, 400.f, 200.f}, {0.f, 0.f, 0.f, 0.f});
    quad(nullptr, 1000.f, 600.f, 400.f, 100.f, {255, 0, 0, 255});  // top half of the world rect
    quad(nullptr, 1000.f, 500.f, 100.f, 100.f, {0, 0, 255, 128});  // bottom-left, half transparent
    RefPtr<Texture2D> result = renderer().popOffscreen(true);
    renderer().popMask();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->hasImage());
    quad(result.get(), 100.f, 50.f, 80.f, 40.f, {255, 255, 255, 255});
    const Image screen = end();
    EXPECT_EQ(renderer().getLastFrameStats().offscreenPasses, 1u);

    const Image& img = result->getImage();
    ASSERT_EQ(img.getWidth(), 40);
    ASSERT_EQ(img.getHeight(), 20);
    const auto texel = [&](int x, int row) {
        const std::size_t i = static_cast<std::size_t>(row * 40 + x) * 4u;
        return Rgba{img.getData()[i], img.getData()[i + 1], img.getData()[i + 2], img.getData()[i + 3]};
    };
    EXPECT_EQ(texel(20, 2).r, 255);  // first row = top of the world rectangle
    EXPECT_EQ(texel(20, 2).a, 255);
    EXPECT_EQ(texel(30, 17).a, 0);  // untouched: still the transparent clear
    const Rgba half = texel(5, 17);
    EXPECT_NEAR(half.a, 128, 2);
    EXPECT_NEAR(half.b, 255, 3);  // read back as straight alpha

    expectColor(screen, 140, 80, {255, 0, 0, 255});  // the texture's top on top
    expectColor(screen, 150, 55, {0, 0, 0, 255});
    expectColor(screen, 105, 55, {0, 0, 128, 255}, 4);
}

TEST_F(GLRendererTest, GpuOnlyOffscreenResultDrawsWithoutUpload) {
    begin();
    // Nothing is drawn into the target, so the green on the screen can only come from this clear.
    renderer().pushOffscreen(16, 16, Rect{0.f, 0.f, 16.f, 16.f}, {0.f, 1.f, 0.f, 1.f});
    RefPtr<Texture2D> result = renderer().popOffscreen(false);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->hasImage());
    quad(result.get(), 0.f, 0.f, 30.f, 30.f, {255, 255, 255, 255});
    const Image screen = end();
    // The result has no image to upload from; the draw has to use the texture that already is on
    // the GPU.
    EXPECT_EQ(renderer().getLastFrameStats().textureUploads, 0u);
    expectColor(screen, 15, 15, {0, 255, 0, 255});
}

TEST_F(GLRendererTest, ATranslucentClearOfATargetReadsBackAndDrawsAsItsStraightColour) {
    // 0.5 alpha: read back as the colour itself, drawn over black at half strength.
    for (const bool readBack : {true, false}) {
        SCOPED_TRACE(readBack ? "read back" : "GPU only");
        begin({0.f, 0.f, 0.f, 1.f});
        renderer().pushOffscreen(8, 8, Rect{0.f, 0.f, 8.f, 8.f}, {0.2f, 0.8f, 0.4f, 0.5f});
        RefPtr<Texture2D> result = renderer().popOffscreen(readBack);
        ASSERT_TRUE(result);
        quad(result.get(), 0.f, 0.f, 20.f, 20.f, {255, 255, 255, 255});
        const Image screen = end();
        if (readBack) {
            const auto& px = result->getImage().getData();
            // The clear colour times 255: 0.2 is 51, 0.8 is 204, 0.4 is 102, and the alpha of 0.5
            // is about 128.
            EXPECT_NEAR(px[0], 51, 3);
            EXPECT_NEAR(px[1], 204, 3);
            EXPECT_NEAR(px[2], 102, 3);
            EXPECT_NEAR(px[3], 128, 2);
        }
        // Half of 51, 204 and 102 over black. Both ways of popping must look the same on the
        // screen, though only one has pixels to check directly.
        expectColor(screen, 10, 10, {26, 102, 51, 255}, 3);
    }
}

TEST_F(GLRendererTest, FrameRateOverlayFollowsTheDirectorSwitch) {
    // The frame is cleared to black and draws no geometry of its own, so bright pixels in the
    // lower left 160 x 30 come from the overlay.
    const auto litPixels = [&](bool stats) {
        Director::getInstance()->setDisplayStats(stats);
        begin({0.f, 0.f, 0.f, 1.f});
        const Image image = end();
        int lit = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 160; ++x) {
                lit += at(image, x, y).r > 128 ? 1 : 0;
            }
        }
        return lit;
    };
    EXPECT_EQ(litPixels(false), 0);
    // A loose lower bound: enough lit pixels to show that there is text, without fixing its digits
    // or its font.
    EXPECT_GT(litPixels(true), 20);
}

}  // namespace
}  // namespace vl::test

// The letterbox transform of a resized window: where the picture goes and how
// a pointer in the window maps back to the frame the game laid out for.
#include <gtest/gtest.h>

#include "WindowLetterbox.h"

namespace {

struct PictureCase {
    const char* what;
    int frameW, frameH, drawW, drawH;
    WindowLetterbox::Rect want;
};

TEST(WindowLetterboxTest, PicturesFitCentredWithBars) {
    const PictureCase cases[] = {
        {"same size", 1280, 720, 1280, 720, {0, 0, 1280, 720}},
        {"same shape, larger", 1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
        {"square window: letterbox", 1280, 720, 800, 800, {0, 175, 800, 450}},
        {"portrait window: letterbox", 1280, 720, 600, 1000, {0, 331, 600, 338}},
        {"wide window: pillarbox", 1280, 720, 2000, 720, {360, 0, 1280, 720}},
        {"4:3 frame in a 16:9 window", 2048, 1536, 1920, 1080, {240, 0, 1440, 1080}},
    };
    for (const PictureCase& c : cases) {
        const WindowLetterbox box(c.frameW, c.frameH, c.drawW, c.drawH);
        const WindowLetterbox::Rect& got = box.getPicture();
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
    }
}

TEST(WindowLetterboxTest, PointsMapBackToTheFrame) {
    // A 1280 x 720 frame in an 800 x 800 window: picture 800 x 450 at y 175.
    const WindowLetterbox box(1280, 720, 800, 800);
    const struct {
        vl::Vec2 drawable, frame;
        bool inPicture;
    } cases[] = {
        {{0.f, 175.f}, {0.f, 0.f}, true},          // the picture's top-left corner
        {{400.f, 400.f}, {640.f, 360.f}, true},    // centre to centre
        {{800.f, 625.f}, {1280.f, 720.f}, false},  // bottom-right edge (one past the last pixel)
        {{100.f, 200.f}, {160.f, 40.f}, true},
        {{400.f, 100.f}, {640.f, -120.f}, false},  // on the top bar: above the frame
        {{400.f, 700.f}, {640.f, 840.f}, false},   // on the bottom bar
    };
    for (const auto& c : cases) {
        const vl::Vec2 got = box.drawableToFrame(c.drawable);
        EXPECT_NEAR(got.x, c.frame.x, 0.01f) << c.drawable.x << "," << c.drawable.y;
        EXPECT_NEAR(got.y, c.frame.y, 0.01f) << c.drawable.x << "," << c.drawable.y;
        EXPECT_EQ(box.isInPicture(c.drawable), c.inPicture) << c.drawable.x << "," << c.drawable.y;
    }

    // Pillarbox: 1280 x 720 in 2000 x 720, picture from x 360.
    const WindowLetterbox wide(1280, 720, 2000, 720);
    EXPECT_NEAR(wide.drawableToFrame({360.f, 0.f}).x, 0.f, 0.01f);
    EXPECT_NEAR(wide.drawableToFrame({1000.f, 360.f}).x, 640.f, 0.01f);
    EXPECT_FALSE(wide.isInPicture({200.f, 360.f}));
    EXPECT_FALSE(wide.isInPicture({1700.f, 360.f}));
}

TEST(WindowLetterboxTest, MinimisedOrEmptySizesDoNotDivideByZero) {
    const WindowLetterbox box(1280, 720, 0, 0);
    const vl::Vec2 p = box.drawableToFrame({10.f, 10.f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(WindowLetterboxTest, WindowsLargerThanTheScreenShrinkKeepingTheirShape) {
    const struct {
        int w, h, maxW, maxH, wantW, wantH;
    } cases[] = {
        {1280, 720, 1920, 1080, 1280, 720},    // fits: unchanged
        {1920, 1080, 1920, 1080, 1920, 1080},  // exactly the screen
        {2730, 1536, 1920, 1080, 1919, 1080}, {2730, 1536, 1024, 768, 1024, 576},
        {2048, 1536, 1920, 1050, 1400, 1050}, {1080, 2400, 1920, 1080, 486, 1080},
    };
    for (const auto& c : cases) {
        const WindowLetterbox::Rect got = WindowLetterbox::fitWindow(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(got.width, c.wantW) << c.w << "x" << c.h << " on " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(got.height, c.wantH) << c.w << "x" << c.h << " on " << c.maxW << "x" << c.maxH;
    }
}

}  // namespace

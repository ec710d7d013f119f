// The home backgrounds on the widest screens: the strips at their sides,
// which the widest screens show again mirrored beyond the picture, hold nothing
// a child would notice twice (the plain and corn homes' sun and clouds, the
// biscuit home's shelf), only what runs on: sky, hills, wall, floor.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "ArtPixels.h"

namespace {

const std::filesystem::path kRoot = VL_CONTENT_DIR;

// What a 2730-wide picture leaves bare on each side of the widest screen,
// 2560 x 1080 shown 1536 tall.
constexpr int kStrip = (3641 - 2730) / 2;

using vl::test::pixelAt;
using vl::test::Rgb8;

bool sunny(const Rgb8& c) { return c.r > 235 && c.g > 180 && c.b < 140; }
bool cloudy(const Rgb8& c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool wooden(const Rgb8& c) { return c.r > 110 && c.r < 240 && c.g > 60 && c.g < 180 && c.b < 130 && c.r - c.b > 70; }

TEST(WideHomeArtTest, TheSideStripsOfTheHomeBackgroundsRepeatNoObject) {
    struct Case {
        const char* file;
        const char* object;
        int fromRow, toRow;  // the rows to look at, from the top
        std::function<bool(const Rgb8&)> looksLike;
    };
    const Case cases[] = {
        {"res/main/main_scene_01.png", "sun", 0, 700, sunny},
        {"res/main/main_scene_01.png", "cloud", 0, 700, cloudy},
        {"res_ym/main/main_scene_01.png", "sun", 0, 480, sunny},
        {"res_ym/main/main_scene_01.png", "cloud", 0, 480, cloudy},
        {"res_bg/main/main_scene_01.png", "shelf", 200, 900, wooden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.object);
        cairo_surface_t* image = cairo_image_surface_create_from_png((kRoot / c.file).c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(image);
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);
        ASSERT_EQ(w, 2730);
        int found = 0;
        for (int y = c.fromRow; y < std::min(c.toRow, h); ++y) {
            for (int x = 0; x < kStrip; ++x) found += c.looksLike(pixelAt(image, x, y)) ? 1 : 0;
            for (int x = w - kStrip; x < w; ++x) found += c.looksLike(pixelAt(image, x, y)) ? 1 : 0;
        }
        EXPECT_EQ(found, 0) << "pixels of it in the side strips";
        cairo_surface_destroy(image);
    }
}

}  // namespace

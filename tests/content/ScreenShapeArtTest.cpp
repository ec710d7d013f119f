// The full-screen backgrounds on every screen shape from 4:3 to 2560 x 1080:
// wide enough to cover the widest without being scaled up (which would cut
// off their top and bottom), and what a child looks at in them (the sun, the
// moon, the kitchen window) whole inside what a 4:3 screen shows, clear of
// the back and music buttons in its upper corners and of the stages' gauge.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArtPixels.h"

namespace {

const std::filesystem::path kRoot = VL_CONTENT_DIR;

constexpr int kDesignWidth = 2730;
// 2560 x 1080 shown 1536 high.
constexpr int kWidestScreen = 3641;
// What a 4:3 screen (2048 x 1536) shows of the design width.
constexpr int kNarrowLeft = (kDesignWidth - 2048) / 2;
constexpr int kNarrowRight = kDesignWidth - kNarrowLeft;
// The corner buttons: 150 square, 50 in from the visible edges.
constexpr int kButtonInset = 50;
constexpr int kButtonSize = 150;
// The stages' gauge stands at the left edge, from 240 below the top down to
// its base, within 300 of the edge.
constexpr int kGaugeTop = 240;
constexpr int kGaugeWidth = 300;

using vl::test::pixelAt;
using vl::test::Rgb8;

// The disc and its rays.
bool sunny(const Rgb8& c) { return c.r > 220 && c.g > 170 && c.b < 160; }
// Pale gold, brighter than the night's brightest star.
bool moonlit(const Rgb8& c) { return c.r > 240 && c.g > 190 && c.b > 100; }
// The sky in the window: the only blue on the kitchen's warm wall.
bool skyBlue(const Rgb8& c) { return c.b > c.r + 40; }

bool underAControl(int x, int y, bool withGauge) {
    if (withGauge && y >= kGaugeTop && x < kNarrowLeft + kGaugeWidth) return true;
    if (y < kButtonInset || y >= kButtonInset + kButtonSize) return false;
    const int left = kNarrowLeft + kButtonInset;
    const int right = kNarrowRight - kButtonInset;
    return (x >= left && x < left + kButtonSize) || (x >= right - kButtonSize && x < right);
}

cairo_surface_t* load(const char* file) {
    cairo_surface_t* image = cairo_image_surface_create_from_png((kRoot / file).c_str());
    cairo_surface_flush(image);
    return image;
}

TEST(ScreenShapeArtTest, BackgroundsCoverTheWidestScreenAtTheirOwnSize) {
    for (const char* file : {"res/choose/choose_bg.png", "res/selStage/map_bg.png", "res/end/end_bg.png",
                             "res/stage/stage_01/bg.png", "res/stage/stage_02/bg.png", "res/stage/stage_03/bg.png"}) {
        SCOPED_TRACE(file);
        cairo_surface_t* image = load(file);
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        EXPECT_GE(cairo_image_surface_get_width(image), kWidestScreen);
        EXPECT_EQ(cairo_image_surface_get_height(image), 1536);
        cairo_surface_destroy(image);
    }
}

TEST(ScreenShapeArtTest, WhatAChildLooksAtLiesWholeOnA4By3ScreenClearOfTheControls) {
    struct Case {
        const char* file;
        const char* object;
        int fromRow, toRow;  // the rows to look at, from the top
        std::function<bool(const Rgb8&)> looksLike;
        bool stage;  // with the gauge in front
    };
    const Case cases[] = {
        {"res/choose/choose_bg.png", "sun", 0, 600, sunny, false},
        {"res/stage/stage_01/bg.png", "sun", 0, 600, sunny, true},
        {"res/stage/stage_02/bg.png", "moon", 0, 500, moonlit, true},
        {"res/stage/stage_03/bg.png", "window", 100, 700, skyBlue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.object);
        cairo_surface_t* image = load(c.file);
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);
        // The design width sits in the middle of a wider picture.
        const int offset = (w - kDesignWidth) / 2;
        int inside = 0, outside = 0, underControl = 0;
        for (int y = c.fromRow; y < std::min(c.toRow, h); ++y) {
            for (int px = 0; px < w; ++px) {
                if (!c.looksLike(pixelAt(image, px, y))) continue;
                const int x = px - offset;
                if (x < kNarrowLeft || x >= kNarrowRight) {
                    ++outside;
                } else if (underAControl(x, y, c.stage)) {
                    ++underControl;
                } else {
                    ++inside;
                }
            }
        }
        EXPECT_GT(inside, 0) << "the object is there";
        EXPECT_EQ(outside, 0) << "pixels of it beyond a 4:3 screen's edges";
        EXPECT_EQ(underControl, 0) << "pixels of it under a corner button or the gauge";
        cairo_surface_destroy(image);
    }
}

// A wide screen shows the biscuit pictures' sides again, mirrored: a
// repeating pattern (awning, wall stripes, tablecloth) goes on across the
// seam only if the side cuts its band in half, so that the band and its
// mirror image make one band as wide as the others.
TEST(ScreenShapeArtTest, MirroredSidesCarryTheBiscuitPatternsOnWithoutASeam) {
    struct Case {
        const char* file;
        const char* pattern;
        int row;  // from the top
    };
    const Case cases[] = {
        {"res_bg/main/main_scene_01.png", "awning", 40},       {"res_bg/main/main_scene_01.png", "wall stripes", 800},
        {"res_bg/main/main_scene_01.png", "tablecloth", 1120}, {"res_bg/end/end_bg.png", "tablecloth", 1300},
        {"res_bg/end/end_intro.png", "tablecloth", 1380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.pattern);
        cairo_surface_t* image = load(c.file);
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        const int w = cairo_image_surface_get_width(image);
        std::vector<int> level(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x) {
            const Rgb8 p = pixelAt(image, x, c.row);
            level[static_cast<std::size_t>(x)] = p.r + p.g + p.b;
        }
        cairo_surface_destroy(image);
        const auto [lo, hi] = std::minmax_element(level.begin(), level.end());
        const int middle = (*lo + *hi) / 2;
        std::vector<int> runs{1};
        for (std::size_t x = 1; x < level.size(); ++x) {
            if ((level[x] > middle) == (level[x - 1] > middle)) {
                ++runs.back();
            } else {
                runs.push_back(1);
            }
        }
        ASSERT_GE(runs.size(), 6u) << "the row crosses the pattern";
        std::vector<int> inner(runs.begin() + 1, runs.end() - 1);
        std::sort(inner.begin(), inner.end());
        const int band = inner[inner.size() / 2];
        EXPECT_NEAR(2 * runs.front(), band, 6) << "left side: band " << band;
        EXPECT_NEAR(2 * runs.back(), band, 6) << "right side: band " << band;
    }
}

}  // namespace

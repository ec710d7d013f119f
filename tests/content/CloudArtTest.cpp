// The clouds of the mode choice and the main scene, as drawn: whole (nothing
// of them cut off at the image's edges) and of one even whiteness (no seams
// where their puffs overlap).
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

const std::filesystem::path kRoot = VL_CONTENT_DIR;

int alphaAt(cairo_surface_t* image, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    return static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
}

TEST(CloudArtTest, CloudsAreWholeAndEven) {
    for (const char* file : {"res/choose/choose_yun_1.png", "res/choose/choose_yun_2.png", "res/main/main_scene_08.png",
                             "res/main/main_scene_09.png"}) {
        cairo_surface_t* image = cairo_image_surface_create_from_png((kRoot / file).c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << file;
        cairo_surface_flush(image);
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);

        // Nothing touches the edges: a cloud cut by its image would show a
        // straight edge on screen.
        int edge = 0;
        for (int x = 0; x < w; ++x) edge += (alphaAt(image, x, 0) > 0) + (alphaAt(image, x, h - 1) > 0);
        for (int y = 0; y < h; ++y) edge += (alphaAt(image, 0, y) > 0) + (alphaAt(image, w - 1, y) > 0);
        EXPECT_EQ(edge, 0) << file << ": " << edge << " edge pixels are not transparent";

        // The top is round: the highest row with cloud in it holds only a
        // short run of it, not a flat cut across the cloud.
        int top = 0;
        int run = 0;
        for (int y = 0; y < h && run == 0; ++y) {
            for (int x = 0; x < w; ++x) run += alphaAt(image, x, y) >= 128;
            top = y;
        }
        EXPECT_LT(run, w / 8) << file << ": the top row of the cloud (row " << top << ") is " << run << " pixels wide";

        // One alpha for the whole body: overlapping puffs laid down one by one
        // would be more opaque where they overlap.
        std::map<int, int> body;  // alpha -> pixels
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (const int a = alphaAt(image, x, y); a >= 200) ++body[a];
        ASSERT_FALSE(body.empty()) << file;
        int common = body.begin()->first;
        for (const auto& [a, n] : body)
            if (n > body[common]) common = a;
        int denser = 0;
        for (const auto& [a, n] : body)
            if (a > common + 2) denser += n;
        EXPECT_EQ(denser, 0) << file << ": " << denser << " pixels are more opaque than the cloud's body (alpha "
                             << common << "): seams where puffs overlap";
        cairo_surface_destroy(image);
    }
}

}  // namespace

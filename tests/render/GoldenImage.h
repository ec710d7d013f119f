#pragma once

#include <string>

#include "vl/media/Image.h"

namespace vl::test {

struct GoldenResult {
    bool matches = false;
    std::string message;  // why not, and where the actual render went
};

// Golden-image comparison for renderer tests.
//
// Goldens are PNG files in tests/fixtures/golden/<name>.png. A pixel differs
// when one of its channels is more than `tolerance` (0-255) away; the images
// match when at most `allowedBadFraction` of the pixels differ, which absorbs
// rasteriser rounding on edges but not a moved, missing or wrongly blended
// shape. With VL_UPDATE_GOLDEN=1 in the environment the render is written as
// the new golden instead. On a mismatch the render and a difference image are
// written next to the test binary (render-output/).
class GoldenImage {
public:
    [[nodiscard]] static GoldenResult compare(const Image& actual, const std::string& name, int tolerance,
                                              double allowedBadFraction);
    // Largest channel difference at pixel (x, y) of two images of one size.
    [[nodiscard]] static int channelDifference(const Image& a, const Image& b, int x, int y);
};

}  // namespace vl::test

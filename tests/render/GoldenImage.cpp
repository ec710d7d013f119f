/*
 * Decides whether a rendered image matches its stored PNG, or stores the render as the new PNG
 * when the environment asks for that. The comparison returns early, with a message and no match,
 * when the golden is absent, unreadable or of another size, so the pixel loop works on two images
 * of equal size. That loop counts the bad pixels and fills a difference image as it goes, which is
 * saved only if the count exceeds the limit.
 */
#include "GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vl::test {

namespace {

// Exactly "1" switches to writing; unset, empty or "true" still compares.
bool updateRequested() {
    const char* value = std::getenv("VL_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

std::string outputPath(const std::string& name, const std::string& suffix) {
    std::filesystem::create_directories(VL_RENDER_OUTPUT_DIR);
    return std::string(VL_RENDER_OUTPUT_DIR) + "/" + name + suffix + ".png";
}

}  // namespace

int GoldenImage::channelDifference(const Image& a, const Image& b, int x, int y) {
    // Rows are stored one after another, four bytes to a pixel: at width 320, pixel (5, 2) starts
    // at (2 * 320 + 5) * 4 = 2580. The width of a indexes both buffers and nothing is range
    // checked, so the caller must have compared the sizes first.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.getWidth()) + static_cast<std::size_t>(x)) * 4u;
    int worst = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        worst = std::max(worst, std::abs(int{a.getData()[i + c]} - int{b.getData()[i + c]}));
    }
    return worst;
}

GoldenResult GoldenImage::compare(const Image& actual, const std::string& name, int tolerance,
                                  double allowedBadFraction) {
    const std::string goldenPath = std::string(VL_GOLDEN_DIR) + "/" + name + ".png";
    GoldenResult result;
    if (updateRequested()) {
        result.matches = actual.savePng(goldenPath);
        result.message = "wrote " + goldenPath;
        return result;
    }
    if (!std::filesystem::exists(goldenPath)) {
        const std::string rendered = outputPath(name, "");
        (void)actual.savePng(rendered);
        result.message = "no golden image " + goldenPath + " (this render: " + rendered +
                         "). Run the test with VL_UPDATE_GOLDEN=1 to write it, and look at it before committing.";
        return result;
    }
    const std::optional<Image> golden = Image::fromPngFile(goldenPath);
    if (!golden) {
        result.message = "golden image " + goldenPath + " cannot be read";
        return result;
    }
    if (golden->getWidth() != actual.getWidth() || golden->getHeight() != actual.getHeight()) {
        std::ostringstream out;
        out << "size " << actual.getWidth() << "x" << actual.getHeight() << " differs from the golden's "
            << golden->getWidth() << "x" << golden->getHeight();
        result.message = out.str();
        return result;
    }
    Image diff(actual.getWidth(), actual.getHeight());
    std::size_t bad = 0;
    int worst = 0;
    for (int y = 0; y < actual.getHeight(); ++y) {
        for (int x = 0; x < actual.getWidth(); ++x) {
            const int d = channelDifference(actual, *golden, x, y);
            worst = std::max(worst, d);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(actual.getWidth()) +
                                   static_cast<std::size_t>(x)) *
                                  4u;
            auto& px = diff.getData();
            // Full alpha keeps the difference image opaque whatever the render's own alpha is.
            px[i + 3] = 255;
            // The limit itself still passes: with a tolerance of 24, a difference of 24 is good
            // and 25 is bad.
            if (d > tolerance) {
                ++bad;
                px[i] = 255;
            } else {
                // Good pixels keep a quarter of the render's green (200 becomes 50), a dim
                // backdrop that shows where the red ones lie.
                px[i + 1] = static_cast<std::uint8_t>(actual.getData()[i + 1] / 4);
            }
        }
    }
    const std::size_t total =
        static_cast<std::size_t>(actual.getWidth()) * static_cast<std::size_t>(actual.getHeight());
    // At 320 x 180 there are 57600 pixels, so a fraction of 0.01 lets 576 differ and fails at 577;
    // a fraction of 0 allows none.
    result.matches = static_cast<double>(bad) <= allowedBadFraction * static_cast<double>(total);
    if (!result.matches) {
        const std::string rendered = outputPath(name, "");
        const std::string diffPath = outputPath(name, "-diff");
        (void)actual.savePng(rendered);
        (void)diff.savePng(diffPath);
        std::ostringstream out;
        out << name << ": " << bad << " of " << total << " pixels differ by more than " << tolerance << " (worst "
            << worst << "); render " << rendered << ", differences in red " << diffPath
            << ". If the change is intended, rerun with VL_UPDATE_GOLDEN=1.";
        result.message = out.str();
    }
    return result;
}

}  // namespace vl::test

// The public PNG suite through the engine's PNG reader: every valid file
// decodes to its expected pixels (values as stored, no gamma), at 8 bits and
// at full precision; every corrupt one is refused with a clear line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ConformanceSuite.h"
#include "LogCapture.h"
#include "vl/data/JsonParser.h"
#include "vl/media/Image.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A flat array of samples; nothing when the file is missing or not such an array.
std::optional<std::vector<unsigned>> expectedPixels(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    const std::vector<std::uint8_t> bytes = readBytes(path);
    rapidjson::Document doc;
    if (!JsonParser::parse(doc, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok ||
        !doc.IsArray())
        return std::nullopt;
    std::vector<unsigned> out;
    out.reserve(doc.Size());
    for (const auto& v : doc.GetArray()) {
        if (!v.IsUint()) return std::nullopt;
        out.push_back(v.GetUint());
    }
    return out;
}

// First index where the two differ, as "at sample i: got a, expected b".
template <class T>
std::string firstDifference(const std::vector<T>& got, const std::vector<unsigned>& expected) {
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " samples, expected " + std::to_string(expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i])
            return "at sample " + std::to_string(i) + ": " + std::to_string(got[i]) + ", expected " +
                   std::to_string(expected[i]);
    return {};
}

TEST(PngSuiteTest, ValidFilesDecodeToTheirStoredValuesAndCorruptOnesAreRefused) {
    const fs::path folder = conformanceDir() / "pngsuite";
    VL_REQUIRE_SUITE(folder);
    const auto files = suiteFiles(folder / "png", ".png");
    ASSERT_GE(files.size(), 170u) << "the suite looks incomplete: " << folder;

    int matched = 0, refused = 0;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = readBytes(file);
        if (name[0] == 'x') {
            LogCapture log;
            EXPECT_FALSE(Image::fromPngData(bytes.data(), bytes.size(), name + ".png")) << "corrupt file accepted";
            ASSERT_EQ(log.lines().size(), 1u);
            // "Image: NAME.png: <reason>" with a reason after the name.
            const std::string& line = log.lines()[0];
            EXPECT_NE(line.find(name + ".png: "), std::string::npos) << line;
            EXPECT_GT(line.size(), line.find(name + ".png: ") + name.size() + 8) << line;
            int w = 0, h = 0;
            std::string error;
            EXPECT_FALSE(Image::decodePng16(bytes.data(), bytes.size(), w, h, error));
            ++refused;
            continue;
        }
        std::string error;
        const std::optional<Image> image = Image::decodePng(bytes.data(), bytes.size(), error);
        int w = 0, h = 0;
        std::string error16;
        const auto deep = Image::decodePng16(bytes.data(), bytes.size(), w, h, error16);
        ASSERT_TRUE(image.has_value()) << error;
        ASSERT_TRUE(deep.has_value()) << error16;
        EXPECT_EQ(w, image->getWidth());
        EXPECT_EQ(h, image->getHeight());

        const auto expected = expectedPixels(folder / "json" / (name + ".json"));
        ASSERT_TRUE(expected.has_value()) << "no expected pixels for " << name;
        const int depth = bytes.size() > 24 ? bytes[24] : 0;  // IHDR bit depth
        bool ok = true;
        if (depth == 16) {
            const std::string d16 = firstDifference(*deep, *expected);
            EXPECT_EQ(d16, "") << "16-bit samples";
            // At 8 bits each sample keeps its high byte.
            std::vector<unsigned> high(expected->size());
            for (std::size_t i = 0; i < high.size(); ++i) high[i] = (*expected)[i] >> 8;
            // The suite's own 8-bit reduction rounds (not always the same
            // way); the high byte is never more than one away from it.
            if (const auto to8 = expectedPixels(folder / "json" / (name + "_to8.json"))) {
                ASSERT_EQ(to8->size(), high.size());
                std::size_t far = 0;
                for (std::size_t i = 0; i < high.size(); ++i)
                    far += (high[i] > (*to8)[i] + 1 || (*to8)[i] > high[i] + 1) ? 1 : 0;
                EXPECT_EQ(far, 0u) << "samples more than one step from the suite's 8-bit pixels";
            }
            const std::string d8 = firstDifference(image->getData(), high);
            EXPECT_EQ(d8, "") << "8-bit samples";
            ok = d16.empty() && d8.empty();
        } else {
            const std::string d8 = firstDifference(image->getData(), *expected);
            EXPECT_EQ(d8, "");
            // Full precision scales an n-bit sample so its largest value is 65535.
            std::vector<unsigned> wide(expected->size());
            for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = (*expected)[i] * 257u;
            const std::string d16 = firstDifference(*deep, wide);
            EXPECT_EQ(d16, "") << "16-bit samples";
            ok = d8.empty() && d16.empty();
        }
        if (ok) ++matched;
    }
    EXPECT_EQ(refused, 14);
    EXPECT_EQ(matched + refused, static_cast<int>(files.size()));
}

}  // namespace
}  // namespace vl::test

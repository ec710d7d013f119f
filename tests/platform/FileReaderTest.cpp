// Files read whole are refused beyond a size no real content file comes near,
// before they are read, by every reader that takes a file whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "vl/gaf/GafAsset.h"
#include "vl/media/Image.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileReader.h"
#include "vl/platform/FileUtils.h"

namespace vl {
namespace {

using test::EngineFixture;

// Makes files of any size for the readers. The tests on either side of the limit together pin the
// boundary: MAX_BYTES is accepted, MAX_BYTES + 1 is not.
class FileReaderTest : public EngineFixture {
protected:
    // A sparse file: its size costs no disk.
    std::string sparse(const std::string& name, std::size_t size) {
        // The file is made empty and then stretched, so its contents read as zero bytes.
        std::string path = tempDir().write(name, "");
        std::filesystem::resize_file(path, size);
        return path;
    }
};

TEST_F(FileReaderTest, AFileOverTheLimitIsRefusedWithItsNameAndSize) {
    struct Case {
        const char* reader;
        std::function<bool(const std::string&)> reads;  // true when it took the file
    };
    // Readers report failure in different ways: an empty result, an empty optional or a null
    // pointer. Each lambda turns its own into false, so one loop can check them all.
    const std::vector<Case> cases = {
        {"FileUtils::getStringFromFile",
         [](const std::string& p) { return !FileUtils::getInstance()->getStringFromFile(p).empty(); }},
        {"FileUtils::getDataFromFile",
         [](const std::string& p) { return !FileUtils::getInstance()->getDataFromFile(p).empty(); }},
        {"Image::fromPngFile", [](const std::string& p) { return Image::fromPngFile(p).has_value(); }},
        {"TextureCache::addImage",
         [](const std::string& p) { return TextureCache::getInstance()->addImage(p) != nullptr; }},
        {"GafAsset::load", [](const std::string& p) { return GafAsset::load(p) != nullptr; }},
    };
    const std::size_t size = FileReader::MAX_BYTES + 1;
    const std::string path = sparse("huge.json", size);
    for (const Case& c : cases) {
        // Without this, the line logged for an earlier reader would satisfy the check for a later
        // one, as they all read the same path.
        log().clear();
        EXPECT_FALSE(c.reads(path)) << c.reader;
        EXPECT_TRUE(log().contains(path + ": " + std::to_string(size) + " bytes, more than the 64 MiB"))
            << c.reader << ": " << (log().lines().empty() ? "no line" : log().lines().front());
    }
}

TEST_F(FileReaderTest, AFileAtTheLimitIsReadWhole) {
    std::string error;
    // readWhole gives an empty optional on failure and puts the reason in error, which is why the
    // assertion prints it.
    const auto bytes = FileReader::readWhole(sparse("full.bin", FileReader::MAX_BYTES), error);
    ASSERT_TRUE(bytes.has_value()) << error;
    EXPECT_EQ(bytes->size(), FileReader::MAX_BYTES);
    const auto small = FileReader::readWhole(tempDir().write("a.txt", "abc"), error);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(std::string(small->begin(), small->end()), "abc");
}

TEST_F(FileReaderTest, WhatIsNotAFileSaysWhy) {
    std::string error;
    EXPECT_FALSE(FileReader::readWhole(tempDir().file("missing"), error).has_value());
    EXPECT_EQ(error, FileReader::CANNOT_OPEN);
    // A folder exists, so it gets a reason of its own and not CANNOT_OPEN.
    EXPECT_FALSE(FileReader::readWhole(tempDir().path(), error).has_value());
    EXPECT_EQ(error, "not a regular file");
}

}  // namespace
}  // namespace vl

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "TempDir.h"
#include "vl/platform/FileUtils.h"

namespace vl {
namespace {

// Two writers replacing one file at once (two launches, or a save racing a
// save) each leave a whole file: it always reads as one of them.
TEST(SettingsFileThreadTest, TwoWritersAtOnceNeverLeaveAPartialFile) {
    const test::TempDir dir;
    const std::string path = dir.file("UserDefault.txt");
    const std::string a(4096, 'a');
    const std::string b(8192, 'b');
    const FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile(a, path));
    int oddReads = 0;
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 200; ++i) EXPECT_TRUE(files->writeStringToFile(text, path));
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    std::thread reader([&] {
        for (int i = 0; i < 400; ++i) {
            std::ifstream in(path, std::ios::binary);
            const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (got != a && got != b) ++oddReads;
        }
    });
    first.join();
    second.join();
    reader.join();
    EXPECT_EQ(oddReads, 0);
    const std::string last = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    EXPECT_TRUE(last == a || last == b);
}

}  // namespace
}  // namespace vl

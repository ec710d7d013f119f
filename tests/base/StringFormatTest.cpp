#include <gtest/gtest.h>

#include <string>

#include "vl/base/StringFormat.h"

namespace {

// File names are built from stage folders of any length: nothing is cut off.
TEST(StringFormatTest, TheWholeTextWhateverItsLength) {
    const std::string folder(300, 'a');
    EXPECT_EQ(vl::StringFormat::format("%s/BQ-%02d-%02d.json", folder.c_str(), 1, 12), folder + "/BQ-01-12.json");
    EXPECT_EQ(vl::StringFormat::format("%s", ""), "");
    EXPECT_EQ(vl::StringFormat::format("%0u.png", 5u), "5.png");
}

}  // namespace

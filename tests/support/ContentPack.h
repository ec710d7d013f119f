#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vl/platform/FileUtils.h"

namespace vl::test {

// The generated content pack, for tests that play on the game's real files.
// Header only: VL_CONTENT_DIR is defined for the test executables, not for the
// support library.
class ContentPack {
public:
    // Searches `first` (a test's own folders, which then win), then the pack.
    // False when the tests were built without the pack; the caller skips:
    //   if (!ContentPack::search()) GTEST_SKIP() << "built without the content pack";
    static bool search(std::vector<std::string> first = {}) {
#ifdef VL_CONTENT_DIR
        first.emplace_back(VL_CONTENT_DIR);
        FileUtils::getInstance()->setSearchPaths(first);
        return true;
#else
        (void)first;
        return false;
#endif
    }
};

}  // namespace vl::test

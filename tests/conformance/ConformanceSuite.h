#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vl::test {

// Where the public conformance suites are: VL_TESTDATA when set, else
// "../shared/testdata" beside the checkout (where CI puts a copy of shared/).
// Missing, a test fails with a clear message under CI (CI=true) and is
// skipped on a developer's machine.
inline std::filesystem::path conformanceDir() {
    if (const char* dir = std::getenv("VL_TESTDATA"); dir != nullptr && *dir != '\0') return dir;
    return std::filesystem::path(VL_CHECKOUT_DIR) / ".." / "shared" / "testdata";
}

inline bool onCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// The files of one suite folder, sorted by name (empty when it is missing).
inline std::vector<std::filesystem::path> suiteFiles(const std::filesystem::path& folder,
                                                     const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace vl::test

// Stops the test when the suite folder is missing: a failure on CI, a skip elsewhere.
#define VL_REQUIRE_SUITE(folder)                                                                           \
    do {                                                                                                   \
        if (!std::filesystem::is_directory(folder)) {                                                      \
            const std::string vlMissing = "conformance suite not found at " + (folder).string() +          \
                                          " (put shared/testdata beside the checkout or set VL_TESTDATA)"; \
            if (::vl::test::onCi()) FAIL() << vlMissing;                                                   \
            GTEST_SKIP() << vlMissing;                                                                     \
        }                                                                                                  \
    } while (false)

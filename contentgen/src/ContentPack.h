#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// Runs every content area on a small pool of threads and writes the
// manifest. The areas write disjoint files, so they need no ordering.
class ContentPack {
public:
    struct Options {
        std::filesystem::path outputRoot;
        std::filesystem::path previewFolder;  // empty: no previews
        unsigned threads = 0;                 // 0: one per core
    };

    // True when every file was written.
    [[nodiscard]] static bool generate(const Options& options);
};

}  // namespace contentgen

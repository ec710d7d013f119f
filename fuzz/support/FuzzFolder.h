#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

// A scratch folder for fuzzers of readers that take a file name: the input is
// written under a fixed relative name and found through the file utilities,
// as the game finds its own files. The folder comes first in the search
// paths and is also the writable folder, so nothing outside it is touched.
// Removed when the process exits.
class FuzzFolder {
public:
    static FuzzFolder& get() {
        static FuzzFolder folder;
        return folder;
    }

    // Writes `data` as `relative` (e.g. "res/json/stage/stageConfig.json").
    void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
        const std::string full = m_root + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) __builtin_trap();
    }
    [[nodiscard]] const std::string& root() const { return m_root; }

private:
    FuzzFolder() {
        char pattern[] = "/tmp/vorlane-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) __builtin_trap();
        m_root = std::string(pattern) + "/";
        vl::Log::setSink([](const std::string&) {});
        vl::FileUtils::getInstance()->addSearchPath(m_root, true);
        vl::FileUtils::getInstance()->setWritablePath(m_root);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string m_root;
};

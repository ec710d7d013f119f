#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Value.h"

namespace contentgen {

// The folder the content pack is written into (the one that holds "res").
// Paths given to it are relative, forward-slashed resource paths such as
// "res/json/appdata/appdata.json". Every write is recorded for the manifest;
// writes may come from several generator threads at once.
class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& root() const { return m_root; }
    // Absolute path of a resource, creating its parent folders.
    [[nodiscard]] std::filesystem::path prepare(const std::string& relative);

    void writeText(const std::string& relative, const std::string& text);
    void writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    void writeJson(const std::string& relative, const Value& value);
    void writePlist(const std::string& relative, const Value& value);
    // Records a file that a library wrote itself (Cairo, the scene writer …).
    void record(const std::string& relative);
    // Notes a failure; the generator exits non-zero when any was noted.
    void fail(const std::string& message);

    [[nodiscard]] std::vector<std::string> files() const;
    [[nodiscard]] bool ok() const;
    // Writes res/manifest.txt: every generated file, sorted, one per line.
    void writeManifest();

private:
    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_files;
    std::vector<std::string> m_failures;
};

}  // namespace contentgen

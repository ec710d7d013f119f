/*
 * Writes generated resources under one root folder and keeps the lists of written files and
 * failures. The JSON, plist and text writers each turn their input into a simpler form and pass it
 * on, ending in writeBytes, which creates the folders, writes the file and records it. One mutex
 * guards both lists, so the manifest belongs after the last write.
 */
#include "OutputTree.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "JsonWriter.h"
#include "PlistWriter.h"

namespace contentgen {

OutputTree::OutputTree(std::filesystem::path root) : m_root(std::move(root)) {}

std::filesystem::path OutputTree::prepare(const std::string& relative) {
    std::filesystem::path full = m_root / relative;
    std::error_code ec;
    // An existing folder is no error here. After a real failure the path is still returned, so the
    // caller's open fails as well and notes a second message.
    std::filesystem::create_directories(full.parent_path(), ec);
    if (ec) {
        fail("cannot create folder for " + relative + ": " + ec.message());
    }
    return full;
}

void OutputTree::writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    const auto full = prepare(relative);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well as a failed write; returning here keeps the path out of the
    // manifest list.
    if (!out) {
        fail("cannot write " + relative);
        return;
    }
    record(relative);
}

void OutputTree::writeText(const std::string& relative, const std::string& text) {
    writeBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void OutputTree::writeJson(const std::string& relative, const Value& value) {
    writeText(relative, JsonWriter::toString(value));
}

void OutputTree::writePlist(const std::string& relative, const Value& value) {
    writeText(relative, PlistWriter::toString(value));
}

void OutputTree::record(const std::string& relative) {
    const std::lock_guard lock(m_mutex);
    m_files.push_back(relative);
}

void OutputTree::fail(const std::string& message) {
    std::fprintf(stderr, "contentgen: %s\n", message.c_str());
    const std::lock_guard lock(m_mutex);
    m_failures.push_back(message);
}

std::vector<std::string> OutputTree::files() const {
    std::vector<std::string> copy;
    {
        const std::lock_guard lock(m_mutex);
        copy = m_files;
    }
    // Sorting makes the order independent of thread timing and puts equal paths side by side,
    // which unique needs to drop a path recorded twice.
    std::sort(copy.begin(), copy.end());
    copy.erase(std::unique(copy.begin(), copy.end()), copy.end());
    return copy;
}

bool OutputTree::ok() const {
    const std::lock_guard lock(m_mutex);
    return m_failures.empty();
}

void OutputTree::writeManifest() {
    std::string text;
    // files() releases the lock before it returns, so prepare can call fail, which takes the same
    // non-recursive mutex. The manifest is not recorded, so it does not list itself.
    for (const auto& f : files()) {
        text += f + "\n";
    }
    const auto full = prepare("res/manifest.txt");
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace contentgen

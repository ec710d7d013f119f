#include "vl/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"

namespace vl {

namespace fs = std::filesystem;

namespace {

FileUtils* s_instance = nullptr;

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    std::string joined = dir;
    if (joined.back() != '/') joined += '/';
    // Names such as "/json/stage/x.json" are meant relative to the asset root.
    std::size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    joined.append(name, start, std::string::npos);
    return joined;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (s_instance == nullptr) s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

FileUtils::FileUtils() = default;

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { m_searchPaths = paths; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = joinPath(dir, filename);
        if (isRegularFile(candidate)) return candidate;
    }
    // Absolute paths (already resolved once) and paths relative to the working folder.
    if (isRegularFile(filename)) return filename;
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<std::uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        vlLog("FileUtils: %s: file not found", filename.c_str());
        return {};
    }
    const std::string text = getStringFromFile(path);
    // The reader logs the file and what is wrong with it.
    return PlistReader::readFromData(text.data(), text.size(), path).value_or(ValueMap{});
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::error_code ec;
    const fs::path path(fullPath);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Write beside the target and rename, so a crash never leaves half a file.
    const std::string temp = fullPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            vlLog("cannot write %s", fullPath.c_str());
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            vlLog("cannot write %s", fullPath.c_str());
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        vlLog("cannot write %s: %s", fullPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getWritablePath() const {
    std::string path = m_writablePath;
    if (path.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
            path = std::string(xdg) + "/vorlane/";
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            path = std::string(home) + "/.local/share/vorlane/";
        } else {
            path = "./vorlane-data/";
        }
    }
    if (path.back() != '/') path += '/';
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) { m_writablePath = path; }

}  // namespace vl

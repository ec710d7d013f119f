#include "vl/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/platform/FileReader.h"

namespace vl {

namespace fs = std::filesystem;

namespace {

FileUtils* s_instance = nullptr;

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload gives false for a missing or unreadable path instead of throwing.
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    std::string joined = dir;
    if (joined.back() != '/') joined += '/';
    // Names such as "/json/stage/x.json" are meant relative to the asset root.
    std::size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    // Exactly one slash joins the parts: "res/" and "/json/a.json" give "res/json/a.json".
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
    // With the pointer cleared, the next getInstance makes a new object instead of returning the
    // deleted one.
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
    // The first folder that has the file wins, so a path added at the front overrides the same
    // name further back.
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
    std::string error;
    std::optional<std::vector<std::uint8_t>> data = FileReader::readWhole(path, error);
    if (!data) {
        // A file that vanished between the look-up and the read is as good as
        // missing, which callers report themselves.
        if (error != FileReader::CANNOT_OPEN) vlLog("FileUtils: %s: %s", path.c_str(), error.c_str());
        return {};
    }
    return std::move(*data);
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

namespace {

// Closes a descriptor once, reporting whether the close succeeded.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    bool close() {
        // The exchange marks the descriptor as closed first, so the destructor cannot close the
        // number again after the system has given it to another file.
        const int result = ::close(std::exchange(fd, -1));
        return result == 0;
    }
};

// Must be called before anything else can change errno.
std::string reason() { return std::strerror(errno); }

}  // namespace

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string error;
    if (replaceFile(data.data(), data.size(), fullPath, error)) return true;
    vlLog("cannot write %s: %s", fullPath.c_str(), error.c_str());
    return false;
}

bool FileUtils::replaceFile(const void* data, std::size_t size, const std::string& fullPath, std::string& error) {
    std::error_code ec;
    const fs::path path(fullPath);
    // The folder's own failure is the one to report ("Permission denied"), not
    // the missing folder the file can't then be made in.
    if (path.has_parent_path() && !fs::create_directories(path.parent_path(), ec) && ec) {
        error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // A unique name per write: two writers at once must not share (and
    // truncate) one temporary.
    std::string temp = fullPath + ".tmp.XXXXXX";
    Descriptor file;
    file.fd = ::mkstemp(temp.data());
    if (file.fd < 0) {
        error = reason();
        return false;
    }
    const auto fail = [&](const std::string& what) {
        error = what + "; the file keeps its previous contents";
        if (file.fd >= 0) (void)file.close();
        ::unlink(temp.c_str());
        return false;
    };
    const char* bytes = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(file.fd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? reason() : "nothing written");
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the name points at it, or a power
    // cut right after the rename leaves an empty file.
    if (::fsync(file.fd) != 0) return fail(reason());
    // mkstemp makes the file private to its owner; keep the usual mode.
    (void)::fchmod(file.fd, 0644);
    if (!file.close()) return fail(reason());
    if (::rename(temp.c_str(), fullPath.c_str()) != 0) return fail(reason());
    // The rename itself is durable once the folder is synced.
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    Descriptor dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir.fd >= 0) (void)::fsync(dir.fd);
    return true;
}

std::size_t FileUtils::removeLeftoverTemporaries(const std::string& fullPath) const {
    const fs::path path(fullPath);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code ec;
    std::size_t removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For save.json this accepts save.json.tmp and save.json.tmp.Ab12Cd, but not
        // save.json.tmpl.
        if (name != prefix && name.rfind(prefix + ".", 0) != 0) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(entry.path(), timeError);
        // A temporary under a minute old may belong to a write still in progress, so it stays, as
        // does one whose age cannot be read.
        if (timeError || now - written < std::chrono::minutes(1)) continue;
        if (fs::remove(entry.path(), timeError)) {
            vlLog("removed %s, left over from an interrupted write", entry.path().string().c_str());
            ++removed;
        }
    }
    return removed;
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
    if (!fs::create_directories(path, ec) && ec && !m_writableReported.exchange(true)) {
        // Once: everything written later fails the same way.
        vlLog("FileUtils: cannot make the writable folder %s: %s; settings and shares are not kept", path.c_str(),
              ec.message().c_str());
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = path;
    m_writableReported = false;
}

}  // namespace vl

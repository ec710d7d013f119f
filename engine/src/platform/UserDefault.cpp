#include "vl/platform/UserDefault.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <sstream>

#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

namespace vl {

namespace {

UserDefault* s_instance = nullptr;

// An exclusive advisory lock on a folder, held while alive. Locking the
// folder itself leaves no lock file behind.
class FolderLock {
public:
    explicit FolderLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);  // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// One "key=value" per line; backslash escapes keep newlines and '=' in keys safe.
std::string escape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                out += "\\e";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 'e' ? '=' : next;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (s_instance == nullptr) s_instance = new UserDefault();
    return s_instance;
}

void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

UserDefault::UserDefault() {
    FileUtils::getInstance()->removeLeftoverTemporaries(getFilePath());
    m_values = readFile();
}

std::string UserDefault::getFilePath() const { return FileUtils::getInstance()->getWritablePath() + "UserDefault.txt"; }

std::map<std::string, std::string> UserDefault::readFile() const {
    std::map<std::string, std::string> values;
    const std::string text = FileUtils::getInstance()->getStringFromFile(getFilePath());
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A file edited on Windows ends its lines with CR LF; a CR of a value
        // is written escaped, so a raw one ends the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Split at the first unescaped '=' (escaped ones are written as "\e").
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[unescape(line.substr(0, eq))] = unescape(line.substr(eq + 1));
    }
    return values;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    int value = 0;
    const char* begin = it->second.data();
    const char* end = begin + it->second.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) {
        vlLog("%s: setting %s is not an integer", getFilePath().c_str(), key.c_str());
        return defaultValue;
    }
    return value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    m_values[key] = value;
    m_unwritten[key] = value;
    flush();
}

bool UserDefault::flush() {
    const std::string path = getFilePath();
    // Held from the read to the rename, so that another process's write can't
    // fall between them and be lost. Without a lock (a read-only folder) the
    // write goes on: it fails or races as it would have.
    const FolderLock lock(FileUtils::getInstance()->getWritablePath());
    std::map<std::string, std::string> values = readFile();
    for (const auto& [key, value] : m_unwritten) values[key] = value;
    std::string text;
    for (const auto& [key, value] : values) text += escape(key) + "=" + escape(value) + "\n";
    // What the other process wrote is seen from now on, whether or not this
    // write succeeds.
    m_values = std::move(values);
    // On failure the file keeps the settings it had and the reason is logged;
    // the values stay in memory for this launch and go with the next write.
    if (!FileUtils::getInstance()->writeStringToFile(text, path)) return false;
    m_unwritten.clear();
    return true;
}

}  // namespace vl

#include "vl/platform/UserDefault.h"

#include <charconv>
#include <sstream>

#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

namespace vl {

namespace {

UserDefault* s_instance = nullptr;

// One "key=value" per line; backslash escapes keep newlines and '=' in keys safe.
std::string escape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=': out += "\\e"; break;
        default: out += ch;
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

UserDefault::UserDefault() { load(); }

std::string UserDefault::getFilePath() const { return FileUtils::getInstance()->getWritablePath() + "UserDefault.txt"; }

void UserDefault::load() {
    const std::string path = getFilePath();
    FileUtils::getInstance()->removeLeftoverTemporaries(path);
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A file edited on Windows ends its lines with CR LF; a CR of a value
        // is written escaped, so a raw one ends the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Split at the first unescaped '=' (escaped ones are written as "\e").
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        m_values[unescape(line.substr(0, eq))] = unescape(line.substr(eq + 1));
    }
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

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    m_values[key] = std::to_string(value);
    flush();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    m_values[key] = value;
    flush();
}

bool UserDefault::flush() const {
    std::string text;
    for (const auto& [key, value] : m_values) text += escape(key) + "=" + escape(value) + "\n";
    // On failure the file keeps the settings it had and the reason is logged;
    // the values stay in memory for this launch.
    return FileUtils::getInstance()->writeStringToFile(text, getFilePath());
}

}  // namespace vl

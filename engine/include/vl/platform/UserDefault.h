#pragma once

#include <map>
#include <string>

namespace vl {

// Key-value settings persisted as a small text file ("UserDefault.txt") in the
// writable folder (singleton). Values are written through on every set.
class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    [[nodiscard]] std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setStringForKey(const std::string& key, const std::string& value);
    // Writes the file now (sets already do; kept for callers that expect it).
    void flush() const;
    [[nodiscard]] std::string getFilePath() const;

private:
    UserDefault();
    void load();

    std::map<std::string, std::string> m_values;
};

}  // namespace vl

#pragma once

#include <map>
#include <string>

namespace vl {

// Key-value settings persisted as a small text file ("UserDefault.txt") in the
// writable folder (singleton). Values are written through on every set,
// replacing the file whole and safely (a failed write leaves the previous
// file). One "key=value" line each; LF or CR LF line ends are read.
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
    // False when it could not be written (see FileUtils::writeStringToFile):
    // the file then keeps its previous settings, and the failure is logged.
    bool flush() const;
    [[nodiscard]] std::string getFilePath() const;

private:
    UserDefault();
    void load();

    std::map<std::string, std::string> m_values;
};

}  // namespace vl

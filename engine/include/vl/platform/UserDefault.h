#pragma once

#include <map>
#include <string>

namespace vl {

// Key-value settings persisted as a small text file ("UserDefault.txt") in the
// writable folder (singleton). Values are written through on every set,
// replacing the file whole and safely (a failed write leaves the previous
// file). One "key=value" line each; LF or CR LF line ends are read.
//
// Another process (a second window of the game) may write the file too: each
// write takes a lock on the folder, reads the file again
// and puts this process's changes over what it holds, so both processes' sets
// survive; a key set by both keeps the later write.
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
    bool flush();
    [[nodiscard]] std::string getFilePath() const;

private:
    UserDefault();
    [[nodiscard]] std::map<std::string, std::string> readFile() const;

    std::map<std::string, std::string> m_values;
    // Keys set here but not yet in the file (a write failed): put over the
    // file's at each write until one succeeds.
    std::map<std::string, std::string> m_unwritten;
};

}  // namespace vl

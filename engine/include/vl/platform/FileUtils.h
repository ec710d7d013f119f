#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vl/data/Value.h"

namespace vl {

// File access for assets and saved data (singleton).
//
// Relative names are looked up in each search path in order (then as given);
// absolute names are used as they are. The writable folder holds settings,
// analytics records and screenshots; it is created on first use.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Full path of an existing file, or an empty string when it is not found.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;
    [[nodiscard]] bool isFileExist(const std::string& filename) const;
    // Whole file as text / bytes; empty when missing or unreadable, and, with
    // a log line naming the file and its size, when larger than FileReader::MAX_BYTES.
    [[nodiscard]] std::string getStringFromFile(const std::string& filename) const;
    [[nodiscard]] std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;

    // A property-list file (XML, dictionary root) as a value map. Empty, after
    // one log line naming the file and the reason, when it is missing or
    // malformed.
    [[nodiscard]] ValueMap getValueMapFromFile(const std::string& filename) const;
    // Replaces the file at `fullPath` with `data` safely: the data goes to a
    // temporary file of a unique name beside it ("<fullPath>.tmp.XXXXXX"),
    // every write is checked, the data is synced to the disk, and only then
    // is the temporary renamed over the target. On any failure (a full disk,
    // no permission) the target keeps its previous contents, the temporary is
    // removed, one line naming the file and the reason is logged, and false is
    // returned. Two writers at once each leave a whole file; the last wins.
    [[nodiscard]] bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    // The same for `size` bytes at `data`, with the reason in `error` instead
    // of a log line. A link at `fullPath` is replaced, never followed. Static
    // and stateless, so a worker thread may call it.
    [[nodiscard]] static bool replaceFile(const void* data, std::size_t size, const std::string& fullPath,
                                          std::string& error);
    // Removes temporaries of `fullPath` that a crash left behind (also the
    // older fixed name "<fullPath>.tmp"). Only ones untouched for a minute go,
    // so a writer in another process keeps its own. Returns how many went.
    std::size_t removeLeftoverTemporaries(const std::string& fullPath) const;

    // Folder for saved data, with a trailing '/'. Defaults to
    // $XDG_DATA_HOME/vorlane/ (or ~/.local/share/vorlane/).
    [[nodiscard]] std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    mutable std::atomic<bool> m_writableReported{false};  // the folder's failure was logged
};

}  // namespace vl

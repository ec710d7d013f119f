/*
 * Records analytics calls locally instead of sending them anywhere. Each event goes through note,
 * which logs it, appends a tab-separated line to the event file and keeps it in a list in memory.
 * The main loop call is only counted. All state sits in one process-wide record that the getters
 * read and reset clears.
 */
#include "vl/analytics/MobClickCpp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

namespace umeng {
namespace {

struct Record {
    std::vector<MobClickCpp::Call> calls;
    unsigned long mainloops = 0;
    bool started = false;
};

Record& record() {
    static Record r;
    return r;
}

// Null becomes an empty string, because building a std::string from a null pointer is undefined.
std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string{}; }

// The key identifies the app to the analytics service; the log and the event
// file get only enough of it to tell keys apart.
std::string shortenedKey(const std::string& key) {
    // The last four characters of so short a key would be the whole key, so it is masked: "abcd"
    // gives "****", while "abcdef" gives "...cdef".
    if (key.size() <= 4) return std::string(key.size(), '*');
    return "..." + key.substr(key.size() - 4);
}

// Appends `text` to the file at `path`, every write checked. A link at the
// name is not followed: the file is the app's own, never a planted target.
bool appendLine(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a link" : std::strerror(errno);
        return false;
    }
    const char* bytes = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, or the loop could spin without progress.
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return false;
        }
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on close.
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// The list in memory gets args in full, while the log and the file get shown. A failed append is
// logged and the call is still recorded.
void note(const std::string& name, std::vector<std::string> args, std::vector<std::string> shown) {
    std::string joined;
    std::string line = name;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        joined += (i > 0 ? ", " : "") + shown[i];
        line += "\t" + shown[i];
    }
    vlLog("umeng: %s(%s)", name.c_str(), joined.c_str());
    const std::string path = vl::FileUtils::getInstance()->getWritablePath() + MobClickCpp::EVENT_FILE;
    std::string error;
    if (!appendLine(path, line + '\n', error))
        vlLog("umeng: cannot append to %s: %s; the event is not written", path.c_str(), error.c_str());
    record().calls.push_back({name, std::move(args)});
}

void note(const std::string& name, const std::vector<std::string>& args = {}) { note(name, args, args); }

}  // namespace

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channelId) {
    const std::string key = text(appKey);
    const std::string channel = text(channelId);
    record().started = true;
    note("doNotCallItFromYourCode", {key, channel}, {shortenedKey(key), channel});
}

void MobClickCpp::startLevel(const char* level) { note("startLevel", {text(level)}); }
void MobClickCpp::failLevel(const char* level) { note("failLevel", {text(level)}); }
void MobClickCpp::finishLevel(const char* level) { note("finishLevel", {text(level)}); }
void MobClickCpp::applicationDidEnterBackground() { note("applicationDidEnterBackground"); }
void MobClickCpp::applicationWillEnterForeground() { note("applicationWillEnterForeground"); }

void MobClickCpp::mainloop(float /*dt*/) { ++record().mainloops; }

const std::vector<MobClickCpp::Call>& MobClickCpp::getRecordedCalls() { return record().calls; }
unsigned long MobClickCpp::getMainloopCount() { return record().mainloops; }
bool MobClickCpp::isStarted() { return record().started; }
// Clears only the memory; lines already in the event file stay.
void MobClickCpp::reset() { record() = Record{}; }

}  // namespace umeng

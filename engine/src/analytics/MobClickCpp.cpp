/*
 * Keeps a local record of analytics calls. The event methods go through note, which writes a line
 * to the log, appends one to a file in the writable directory, and stores the call in memory. The
 * per-frame tick is only counted. All state sits in one shared record that reset replaces.
 */
#include "vl/analytics/MobClickCpp.h"

#include <fstream>

#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

namespace umeng {
namespace {

struct Record {
    std::vector<MobClickCpp::Call> calls;
    unsigned long mainloops = 0;
    bool started = false;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
Record& record() {
    static Record r;
    return r;
}

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string{}; }

// The key identifies the app to the analytics service; the log and the event
// file get only enough of it to tell keys apart.
std::string shortenedKey(const std::string& key) {
    // Showing the last four characters of so short a key would reveal all of it.
    if (key.size() <= 4) return std::string(key.size(), '*');
    return "..." + key.substr(key.size() - 4);
}

// The args go to memory in full, while shown is what the log and the file get; the two differ for
// the app key.
void note(const std::string& name, std::vector<std::string> args, std::vector<std::string> shown) {
    std::string joined;
    std::string line = name;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        joined += (i > 0 ? ", " : "") + shown[i];
        line += "\t" + shown[i];
    }
    vlLog("umeng: %s(%s)", name.c_str(), joined.c_str());
    const std::string path = vl::FileUtils::getInstance()->getWritablePath() + MobClickCpp::EVENT_FILE;
    // Opened in append mode for each call, so earlier lines are kept.
    std::ofstream out(path, std::ios::app);
    if (out) {
        out << line << '\n';
    } else {
        vlLog("umeng: cannot append to %s", path.c_str());
    }
    // Stored even if the file could not be written.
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

// The reference is to the live list: later calls extend it and reset empties it.
const std::vector<MobClickCpp::Call>& MobClickCpp::getRecordedCalls() { return record().calls; }
unsigned long MobClickCpp::getMainloopCount() { return record().mainloops; }
bool MobClickCpp::isStarted() { return record().started; }
// Clears memory only; the event file keeps its lines.
void MobClickCpp::reset() { record() = Record{}; }

}  // namespace umeng

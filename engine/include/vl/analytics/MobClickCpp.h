#pragma once

#include <string>
#include <vector>

namespace umeng {

// Stand-in for the analytics library. Nothing leaves the machine: every call
// is recorded in order with its arguments, written to the log as one line
// ("umeng: startLevel(00-01)") and appended as one tab-separated line to
// "analytics_events.txt" in the writable folder. The application key is
// shortened to its last four characters in the log and the file; the record
// kept for tests has it whole.
//
// The per-frame mainloop is counted, not recorded, so the record stays small.
// Main thread only.
class MobClickCpp {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    // Starts the library with the application key and the distribution channel.
    static void doNotCallItFromYourCode(const char* appKey, const char* channelId);
    static void startLevel(const char* level);
    static void failLevel(const char* level);
    static void finishLevel(const char* level);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // Served every frame through MobClickCppDelegate.
    static void mainloop(float dt);

    // --- inspection (desktop only) ----------------------------------------------
    [[nodiscard]] static const std::vector<Call>& getRecordedCalls();
    [[nodiscard]] static unsigned long getMainloopCount();
    [[nodiscard]] static bool isStarted();
    // Forgets the record, the count and the start (a new launch).
    static void reset();
    // Name of the event file inside the writable folder.
    static constexpr const char* EVENT_FILE = "analytics_events.txt";
};

}  // namespace umeng

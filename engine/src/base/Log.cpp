/*
 * Formats a message into one line and hands it to the installed sink, or to stderr when there is
 * none. print() strips trailing line breaks, because the stderr path adds its own.
 */
#include "vl/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "vl/base/StringFormat.h"

namespace vl {
namespace {

// The log may be written from the asset loader thread, so the sink is guarded.
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringFormat::vformat(format, args);
    va_end(args);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    write(line);
}

void Log::write(const std::string& line) {
    LogState& s = state();
    // Held while the sink runs, so a sink must not log or call setSink() itself: the mutex is not
    // recursive.
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        s.sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

Log::Sink Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The caller gets the previous sink back and can restore it later.
    std::swap(s.sink, sink);
    return sink;
}

}  // namespace vl

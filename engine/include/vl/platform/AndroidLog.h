#pragma once

namespace vl {

// Stand-in for the Android system log: a line "<P>/<tag>: <text>" in the
// engine's log, where P is the priority letter (V, D, I, W, E).
class AndroidLog {
public:
    enum class Priority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

    static void print(Priority priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};

}  // namespace vl

#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace vl {

// printf-style diagnostics. Lines go to stderr unless a sink is installed;
// tests install a capture (see LogCapture in the test harness).
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Formats like printf. A trailing newline in the format is not part of the line.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void write(const std::string& line);

    // Replaces the sink; returns the previous one. An empty sink means stderr.
    static Sink setSink(Sink sink);
};

}  // namespace vl

// The engine's logging macro, as game code writes it.
#define vlLog(...) ::vl::Log::print(__VA_ARGS__)

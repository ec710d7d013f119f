#include "vl/platform/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "vl/base/Log.h"

namespace vl {

void AndroidLog::print(Priority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0u, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    char letter = 'D';
    switch (priority) {
        case Priority::Verbose: letter = 'V'; break;
        case Priority::Debug: letter = 'D'; break;
        case Priority::Info: letter = 'I'; break;
        case Priority::Warn: letter = 'W'; break;
        case Priority::Error: letter = 'E'; break;
    }
    Log::write(std::string(1, letter) + "/" + (tag != nullptr ? tag : "") + ": " + text);
}

}  // namespace vl

/*
 * Formats a printf-style message and hands it to Log::write as one string of priority letter, tag
 * and text, so Warn with tag "net" and text "lost" gives "W/net: lost".
 */
#include "vl/platform/AndroidLog.h"

#include <cstdarg>
#include <string>

#include "vl/base/Log.h"
#include "vl/base/StringFormat.h"

namespace vl {

void AndroidLog::print(Priority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = StringFormat::vformat(format, args);
    va_end(args);

    char letter = 'D';
    switch (priority) {
        case Priority::Verbose:
            letter = 'V';
            break;
        case Priority::Debug:
            letter = 'D';
            break;
        case Priority::Info:
            letter = 'I';
            break;
        case Priority::Warn:
            letter = 'W';
            break;
        case Priority::Error:
            letter = 'E';
            break;
    }
    // A null tag is written as an empty one, giving "D/: text".
    Log::write(std::string(1, letter) + "/" + (tag != nullptr ? tag : "") + ": " + text);
}

}  // namespace vl

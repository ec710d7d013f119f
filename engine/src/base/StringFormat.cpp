/*
 * Builds printf-style strings in two passes, one to measure and one to write.
 */
#include "vl/base/StringFormat.h"

#include <cstdio>

namespace vl {

std::string StringFormat::format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = vformat(pattern, args);
    va_end(args);
    return text;
}

std::string StringFormat::vformat(const char* pattern, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    // A formatting error gives a negative length and so an empty string.
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0u, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, args);
    return text;
}

}  // namespace vl

#pragma once

#include <cstdarg>
#include <string>

namespace vl {

// printf formatting into a std::string of whatever length it takes; the
// compiler checks the arguments against the pattern. The one formatter of
// the engine and the game (file names, log lines).
class StringFormat {
public:
    StringFormat() = delete;

    [[nodiscard]] static std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
    [[nodiscard]] static std::string vformat(const char* pattern, va_list args);
};

}  // namespace vl

#include "vl/base/DecimalChars.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace vl {

namespace {

// libc++ before 17 declares no floating-point from_chars.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
constexpr bool kStandardFloatingFromChars = false;
#else
constexpr bool kStandardFloatingFromChars = true;
#endif

template <class T, class Convert>
std::from_chars_result viaStrtod(const char* first, const char* last, T& value, Convert convert) {
    // strtod wants a terminated string and reads past what from_chars would.
    const std::string text(first, last);
    const char* s = text.c_str();
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) != 0) {
        return {first, std::errc::invalid_argument};
    }
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
        // No hex floats in the general format: the number is the "0" before the x.
        value = sign != 0 ? -T(0) : T(0);
        return {first + sign + 1, std::errc{}};
    }
    char* end = nullptr;
    errno = 0;
    const T result = convert(s, &end);
    if (end == s) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - s);
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = result;
    return {ptr, std::errc{}};
}

template <class T>
std::from_chars_result standardOrStrtod(const char* first, const char* last, T& value) {
    if constexpr (kStandardFloatingFromChars) {
        return std::from_chars(first, last, value);
    } else {
        return decimalFromCharsByStrtod(first, last, value);
    }
}

}  // namespace

std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, double& value) {
    return viaStrtod(first, last, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, float& value) {
    return viaStrtod(first, last, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::from_chars_result decimalFromChars(const char* first, const char* last, double& value) {
    return standardOrStrtod(first, last, value);
}

std::from_chars_result decimalFromChars(const char* first, const char* last, float& value) {
    return standardOrStrtod(first, last, value);
}

}  // namespace vl

/*
 * Converts floating-point numbers to and from text without regard to the locale where the standard
 * library offers from_chars and to_chars, and through strtod and printf where it does not. One
 * macro makes that choice for decimalFromChars and decimalToChars. The ByStrtod and ByPrintf
 * functions are always compiled and follow the standard functions' conventions: a result pointer
 * plus an error code, and no terminator.
 */
#include "vl/base/DecimalChars.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace vl {

namespace {

// libc++ before 17 declares no floating-point from_chars (nor to_chars).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#define VL_STANDARD_FLOATING_CHARCONV 0
#else
#define VL_STANDARD_FLOATING_CHARCONV 1
#endif

// Leaves value untouched on any error, as from_chars does. The convert argument is strtod or
// strtof, so a float is rounded once, directly from the text.
template <class T, class Convert>
std::from_chars_result viaStrtod(const char* first, const char* last, T& value, Convert convert) {
    // strtod wants a terminated string and reads past what from_chars would.
    const std::string text(first, last);
    const char* s = text.c_str();
    // strtod would accept a leading plus or white space, which from_chars refuses.
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) != 0) {
        return {first, std::errc::invalid_argument};
    }
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    // strtod would read "0x10" as 16; here it yields 0 and the returned pointer stops at the x.
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
        // No hex floats in the general format: the number is the "0" before the x.
        value = sign != 0 ? -T(0) : T(0);
        return {first + sign + 1, std::errc{}};
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    const T result = convert(s, &end);
    if (end == s) return {first, std::errc::invalid_argument};
    // Carries the stop position in the copy over to the caller's buffer.
    const char* ptr = first + (end - s);
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = result;
    return {ptr, std::errc{}};
}

// Shortest round-trip digits by trying each precision of %e in turn, laid
// out the way std::to_chars lays out its shortest form.
template <class T>
std::to_chars_result viaPrintf(char* first, char* last, T value, int maxDigits) {
    std::string text;
    const double v = static_cast<double>(value);
    if (std::isnan(v)) {
        text = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        text = v < 0 ? "-inf" : "inf";
    } else if (v == 0.0) {
        // -0.0 compares equal to 0.0, so only the sign bit tells them apart.
        text = std::signbit(v) ? "-0" : "0";
    } else {
        char buf[64];
        // Precision counts the digits after the first, so maxDigits limits the total. 0.1 stops at
        // precision 0 with "1e-01".
        for (int precision = 0; precision < maxDigits; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*e", precision, v);
            // Read back in the value's own type: 0.1f matches "1e-01" as a float, but would not as
            // a double.
            T back{};
            if constexpr (std::is_same_v<T, float>)
                back = std::strtof(buf, nullptr);
            else
                back = std::strtod(buf, nullptr);
            if (back == value) break;
        }
        // buf: [-]d[.ddd]e(+|-)xx
        const std::string e(buf);
        const bool negative = e[0] == '-';
        const std::size_t ePos = e.find('e');
        std::string digits;
        for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
            if (e[i] != '.') digits += e[i];
        const int exponent = std::atoi(e.c_str() + ePos + 1);
        std::string scientific = digits.substr(0, 1);
        if (digits.size() > 1) scientific += "." + digits.substr(1);
        char exp[16];
        // At least two exponent digits, as in "1e+05".
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += exp;
        std::string fixed;
        const int n = static_cast<int>(digits.size());
        if (exponent >= 0) {
            if (n <= exponent + 1) {
                // A whole number in plain notation shows its exact digits, not
                // the shortest ones padded with zeros.
                std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
                fixed = buf;
            } else {
                // Digits "12345" with exponent 3 give "1234.5".
                fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                        digits.substr(static_cast<std::size_t>(exponent) + 1);
            }
        } else {
            // Digits "5" with exponent -2 give one zero after the point: "0.05".
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        // The shorter form wins and a tie goes to plain notation: 100000 becomes "1e+05", but
        // 0.001 stays "0.001".
        text = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    // Checked before copying, so a buffer that is too small is left unwritten.
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::copy_n(text.data(), text.size(), first);  // like std::to_chars: no terminator
    return {first + text.size(), std::errc{}};
}

template <class T>
std::from_chars_result standardOrStrtod(const char* first, const char* last, T& value) {
#if VL_STANDARD_FLOATING_CHARCONV
    return std::from_chars(first, last, value);
#else
    return decimalFromCharsByStrtod(first, last, value);
#endif
}

}  // namespace

std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, double& value) {
    return viaStrtod(first, last, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, float& value) {
    return viaStrtod(first, last, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::to_chars_result decimalToCharsByPrintf(char* first, char* last, double value) {
    // 17 significant digits are enough to restore any double, and 9 any float, so the search ends
    // with a match.
    return viaPrintf(first, last, value, 17);
}

std::to_chars_result decimalToCharsByPrintf(char* first, char* last, float value) {
    return viaPrintf(first, last, value, 9);
}

std::to_chars_result decimalToChars(char* first, char* last, double value) {
#if VL_STANDARD_FLOATING_CHARCONV
    return std::to_chars(first, last, value);
#else
    return decimalToCharsByPrintf(first, last, value);
#endif
}

std::to_chars_result decimalToChars(char* first, char* last, float value) {
#if VL_STANDARD_FLOATING_CHARCONV
    return std::to_chars(first, last, value);
#else
    return decimalToCharsByPrintf(first, last, value);
#endif
}

std::from_chars_result decimalFromChars(const char* first, const char* last, double& value) {
    return standardOrStrtod(first, last, value);
}

std::from_chars_result decimalFromChars(const char* first, const char* last, float& value) {
    return standardOrStrtod(first, last, value);
}

}  // namespace vl

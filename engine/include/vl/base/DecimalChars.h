#pragma once

#include <charconv>

namespace vl {

// Decimal text to and from floating point with the contract of std::from_chars
// (general format: an optional '-', no '+', no leading blanks, no hex
// prefix; the value is left as it was on an error), for every standard
// library we build with: the browser build's libc++ lacks the floating
// overloads, and takes the strtod route below instead.
std::from_chars_result decimalFromChars(const char* first, const char* last, double& value);
std::from_chars_result decimalFromChars(const char* first, const char* last, float& value);

// The route through strtod/strtof (locale-independent only under the "C"
// locale, which the engine never leaves). Public so the native tests can hold
// it to std::from_chars.
std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, double& value);
std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, float& value);

// The shortest text that reads back as the same value, as std::to_chars
// writes it without a format (fixed or scientific, whichever is shorter).
std::to_chars_result decimalToChars(char* first, char* last, double value);
std::to_chars_result decimalToChars(char* first, char* last, float value);
// The route through printf's %e; public for the tests, as above.
std::to_chars_result decimalToCharsByPrintf(char* first, char* last, double value);
std::to_chars_result decimalToCharsByPrintf(char* first, char* last, float value);

}  // namespace vl

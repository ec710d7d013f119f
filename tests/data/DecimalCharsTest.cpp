// The browser build converts numbers through strtod and printf because its
// standard library lacks the floating-point charconv overloads; natively both
// routes exist, so the replacement is held to std::from_chars/std::to_chars.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "vl/base/DecimalChars.h"

namespace {

// Picks the unsigned integer as wide as T, since std::bit_cast only compiles between types of
// equal size: 64 bits for double, 32 for float.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;

// Reads one text with both routes and compares error code, characters consumed and stored value.
// Both results start at 42, so a route that writes to its output on failure, where the other does
// not, shows up as a difference in bits. For "3.14abc" both must stop at offset 4.
template <class T>
void expectSameReading(const std::string& text) {
    T expected = T(42);
    T actual = T(42);
    const char* first = text.data();
    const char* last = first + text.size();
    const std::from_chars_result a = std::from_chars(first, last, expected);
    const std::from_chars_result b = vl::decimalFromCharsByStrtod(first, last, actual);
    EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
    EXPECT_EQ(b.ptr - first, a.ptr - first) << '"' << text << '"';
    // A NaN has many bit patterns, so the routes only have to agree that the result is one; the
    // sign and payload are not compared.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    } else {
        // Bit for bit: -0 stays -0, and an error leaves the value alone.
        EXPECT_EQ(std::bit_cast<BitsOf<T>>(actual), std::bit_cast<BitsOf<T>>(expected)) << '"' << text << '"';
    }
}

// Writes one value with both routes and compares the characters. Neither result is taken to be
// NUL-terminated: the strings are built from the buffer start up to the returned ptr.
template <class T>
void expectSameText(T value) {
    char a[64];
    char b[64];
    const std::to_chars_result ra = std::to_chars(a, a + sizeof a, value);
    const std::to_chars_result rb = vl::decimalToCharsByPrintf(b, b + sizeof b, value);
    // Must stop here on a mismatch, because after a failed to_chars the buffer's contents are
    // unspecified and comparing them would say nothing.
    ASSERT_EQ(rb.ec, ra.ec);
    EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr)) << "value bits " << std::bit_cast<BitsOf<T>>(value);
}

}  // namespace

TEST(DecimalChars, ReadsLikeFromChars) {
    const std::vector<std::string> texts = {
        "1.5", "-0.25e3", "0", "-0", "3.14abc", ".5", "5.", "-.5e-2", "1e", "1e+", "1E5", "007.5",
        // What strtod accepts and from_chars does not, or reads further.
        "+1", " 1", "\t2", "0x1p3", "-0X10", "0x", "-", "", "e5", ".",
        // Out of range either way, and the special values.
        "1e400", "-1e400", "1e-400", "inf", "-INF", "infinity", "nan", "-nan(123)", "nanx",
        // Longer than any float or double holds.
        "0.1000000000000000055511151231257827021181583404541015625", "123456789012345678901234567890"};
    for (const std::string& text : texts) {
        // The same text goes through both widths because they round differently: the long digit
        // strings end on other bits as float than as double.
        expectSameReading<double>(text);
        expectSameReading<float>(text);
    }
}

TEST(DecimalChars, WritesLikeToChars) {
    const std::vector<double> doubles = {0.1,
                                         -0.0,
                                         0.0,
                                         1.0,
                                         100000.0,
                                         1e20,
                                         1e21,
                                         123456789.0,
                                         1.5e-7,
                                         0.001,
                                         1e-5,
                                         5e-324,
                                         std::numeric_limits<double>::max(),
                                         2.5,
                                         -1234.5678,
                                         1e15,
                                         1e16,
                                         1e22,
                                         9007199254740993.0,
                                         0.3,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
    for (double v : doubles) {
        expectSameText(v);
        // The shortest text depends on the type: 0.1 narrowed to float must still print as "0.1",
        // not as the digits of the double nearest to that float.
        expectSameText(static_cast<float>(v));
    }
    // Values of every magnitude, from their bits.
    std::mt19937_64 bits(20270103);
    // Random bits spread the exponent evenly, which a uniform range of values would not. The fixed
    // seed gives the same values on every run.
    for (int i = 0; i < 2000; ++i) {
        const double d = std::bit_cast<double>(bits());
        // An exponent of all ones means infinity or NaN; such draws are skipped, and the
        // infinities are covered by the list above.
        if (std::isfinite(d)) expectSameText(d);
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (std::isfinite(f)) expectSameText(f);
    }
}

TEST(DecimalChars, WritingStopsAtTheEndOfTheBuffer) {
    // Four characters are one too few for "0.125" and enough for "0.5", so the two calls fall on
    // either side of the limit.
    char small[4];
    EXPECT_EQ(vl::decimalToCharsByPrintf(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
    EXPECT_EQ(vl::decimalToCharsByPrintf(small, small + sizeof small, 0.5).ec, std::errc{});
}

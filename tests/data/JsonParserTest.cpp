/*
 * Runs JsonParser::parse over texts it must accept or refuse, then checks the values, number types
 * and error offsets it yields. A table drives the first test, where a row gives the text, the
 * expected outcome and the start of the error message. The other tests look into the rapidjson
 * document after a successful parse. Throughout, a refused text must leave the document null, even
 * when the same document held an earlier result, so callers never see a half-built tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vl/data/JsonParser.h"

namespace vl {
namespace {

// Gives depth arrays inside one another with the innermost empty: nested(2) is "[[]]". The text is
// balanced, so depth is the only ground for refusing it.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One row of the table. The text is a std::string rather than a C string because some rows hold a
// NUL, which needs an explicit length: std::string("[1]\0", 4) keeps its fourth byte.
struct JsonCase {
    const char* name;
    std::string text;
    bool ok;
    const char* message;  // expected error text (a prefix), when refused
};

// Hostile and borderline inputs: each one was read wrongly (or crashed) by a
// plain recursive parse of a NUL-terminated text.
const JsonCase kCases[] = {
    {"100000 nested arrays", nested(100000), false, "Nesting deeper than 512 levels."},
    {"100000 nested objects",
     [] {
         // Builds 100000 opening {"a": parts, the value 1 and as many closing braces. This is also
         // balanced JSON, so the limit is shown to count objects as well as arrays.
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "{\"a\":";
         return s + "1" + std::string(100000, '}');
     }(),
     false, "Nesting deeper than 512 levels."},
    {"nesting at the limit", nested(JsonParser::MAX_DEPTH), true, nullptr},
    {"one past the limit", nested(JsonParser::MAX_DEPTH + 1), false, "Nesting deeper than 512 levels."},
    {"garbage after a NUL", std::string("{}\0{\"x\"", 7), false,
     "The document root must not be followed by other values."},
    {"NUL after the root", std::string("[1]\0", 4), false, "The document root must not be followed by other values."},
    {"NUL inside an array", std::string("[1,\0 2]", 7), false, "Invalid value."},
    {"NUL inside a string", std::string("[\"a\0b\"]", 7), false, "Missing a closing quotation mark in string."},
    {"whole byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", true, nullptr},
    {"first byte of a mark", "\xEF{}", false, "Invalid value."},
    {"middle byte of a mark", "\xBB{}", false, "Invalid value."},
    {"two bytes of a mark", "\xEF\xBB{}", false, "Invalid value."},
    {"trailing whitespace", "{\"a\": [1, 2]} \r\n\t ", true, nullptr},
    {"invalid UTF-8 in a string", "[\"\xC3\x28\"]", false, "Invalid encoding in string."},
    // A surrogate escape without its other half would read as bytes that are
    // not UTF-8, which the reader itself then refuses on a second reading.
    {"lone low surrogate in a string", "[\"\\uDFdd\"]", false, "The surrogate pair in string is invalid."},
    {"lone low surrogate in a key", "{\"a\\uDC00\": 1}", false, "The surrogate pair in string is invalid."},
    {"lone high surrogate", "[\"\\uD800x\"]", false, "The surrogate pair in string is invalid."},
    {"surrogate pair", "[\"\\uD83D\\uDE00\"]", true, nullptr},
    {"escape just below the surrogates", "[\"\\uD7FF\"]", true, nullptr},
    {"empty", "", false, "The document is empty."},
};

TEST(JsonParserTest, RefusesHostileInputAndReadsTheRest) {
    for (const JsonCase& c : kCases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document doc;
        // The text is handed over as a std::string, so its length goes with it and bytes behind a
        // NUL still count as input.
        const JsonParser::Result r = JsonParser::parse(doc, c.text);
        EXPECT_EQ(r.ok, c.ok) << r.message;
        if (c.ok) {
            // Accepted rows are only checked for a non-null root and an empty message; what was
            // read is left to the tests below.
            EXPECT_FALSE(doc.IsNull());
            EXPECT_TRUE(r.message.empty());
        } else {
            EXPECT_TRUE(doc.IsNull());
            // rfind with start position 0 can match only at the very beginning, which makes this a
            // prefix test. Rows that are accepted have a null message, so this must stay in the
            // refusing branch.
            EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
        }
    }
}

// Uses one document for two parses on purpose: the second one fails, and must clear what the first
// one stored.
TEST(JsonParserTest, ReadsValuesAndReportsTheOffset) {
    rapidjson::Document doc;
    ASSERT_TRUE(JsonParser::parse(doc, R"({"n": 0.1, "s": "\u00e9", "a": [true, null, -3]})").ok);
    EXPECT_DOUBLE_EQ(doc["n"].GetDouble(), 0.1);
    EXPECT_STREQ(doc["s"].GetString(), "\xC3\xA9");
    EXPECT_EQ(doc["a"][2].GetInt(), -3);

    const JsonParser::Result r = JsonParser::parse(doc, "\xEF\xBB\xBF[1, 2,]");
    EXPECT_FALSE(r.ok);
    // The mark takes bytes 0 to 2 and "[1, 2," bytes 3 to 8, which puts the bracket at 9.
    EXPECT_EQ(r.offset, 9u);  // the ']' after the comma, counting the mark
    EXPECT_TRUE(doc.IsNull()) << "a failed parse leaves nothing of the earlier document";
}

// Checks that the written form decides the stored type: whole numbers take an integer type wide
// enough for them, while a fraction, an exponent or a whole number past 64 bits gives a double.
// Numbers too small for a double become zero with their sign kept; numbers too large are refused.
TEST(JsonParserTest, TypesNumbersAsTheyAreWrittenAndRefusesOnlyTheTooBig) {
    // Long mantissas with large exponents once read out of bounds while being
    // converted; the last rows are the fuzzer's finds.
    enum class Type { Uint, Int, Uint64, Int64, Double };
    struct NumberCase {
        const char* text;
        Type type;
        double value;
    };
    // The sign of zero depends on the form: "-0" is an integer and loses it, so 0.0 is expected,
    // while "-0.0" and "-1e-400" are doubles and keep it.
    const NumberCase cases[] = {
        {"0", Type::Uint, 0.0},
        {"-0", Type::Int, 0.0},
        {"4294967295", Type::Uint, 4294967295.0},
        {"4294967296", Type::Uint64, 4294967296.0},
        {"-2147483648", Type::Int, -2147483648.0},
        {"-2147483649", Type::Int64, -2147483649.0},
        {"18446744073709551616", Type::Double, 18446744073709551616.0},
        {"0.1", Type::Double, 0.1},
        {"-0.0", Type::Double, -0.0},
        {"1E+2", Type::Double, 100.0},
        {"4.9e-324", Type::Double, 4.9e-324},
        {"1e-400", Type::Double, 0.0},
        {"-1e-400", Type::Double, -0.0},
        {"333.30000000000000000003333333333333E-333", Type::Double, 0.0},
        {"0.0000000000000000000000000000001e-300000000000000000000", Type::Double, 0.0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        rapidjson::Document doc;
        // The number is wrapped in an array, so it is read as an element and ends at a bracket
        // instead of at the end of the text.
        const JsonParser::Result r = JsonParser::parse(doc, std::string("[") + c.text + "]");
        ASSERT_TRUE(r.ok) << r.message;
        const rapidjson::Value& v = doc[0];
        switch (c.type) {
            case Type::Uint:
                EXPECT_TRUE(v.IsUint());
                break;
            case Type::Int:
                EXPECT_TRUE(v.IsInt());
                break;
            case Type::Uint64:
                // IsUint64 also holds for values that fit 32 bits, so the second half is what
                // proves the number needed the wider type. 4294967296 is 2^32, the first that
                // does.
                EXPECT_TRUE(v.IsUint64() && !v.IsUint());
                break;
            case Type::Int64:
                EXPECT_TRUE(v.IsInt64() && !v.IsInt());
                break;
            case Type::Double:
                EXPECT_TRUE(v.IsDouble());
                break;
        }
        EXPECT_EQ(v.GetDouble(), c.value);
        // Needed besides the comparison above, because -0.0 == 0.0 is true and a lost sign would
        // pass unnoticed.
        EXPECT_EQ(std::signbit(v.GetDouble()), std::signbit(c.value));
    }
    // The last text equals 1.7976931348623159e308, just above the largest double, about
    // 1.7976931348623157e308, so it tests the limit closely.
    for (const char* tooBig : {"[1, 1e400]", "[1, -1.5e99999999999999999999]", "[1, 17976931348623159e292]"}) {
        SCOPED_TRACE(tooBig);
        rapidjson::Document doc;
        const JsonParser::Result r = JsonParser::parse(doc, tooBig);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "Number too big to be stored in double.");
        // "[1, " takes offsets 0 to 3, so the error points at the first character of the number,
        // not at its end.
        EXPECT_EQ(r.offset, 4u);
        EXPECT_TRUE(doc.IsNull());
    }
}

}  // namespace
}  // namespace vl

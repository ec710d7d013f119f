/*
 * Checks how Value converts between types and how it owns its containers. A table holds a value of
 * each kind beside the int, float, bool and string it must turn into, with fallbacks instead of
 * exceptions where no conversion makes sense. The remaining tests cover deep copies, assignment
 * from a value's own child, and the difference between const access, which leaves the value alone,
 * and mutable access, which may change its type.
 */
#include <gtest/gtest.h>

#include <climits>

#include "vl/data/Value.h"

namespace vl {
namespace {

// One value and the result expected from each of the four conversions; the name becomes the suffix
// of the test's name.
struct ConversionCase {
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
};

class ValueConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversionTest, ConvertsWithoutThrowing) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// Fractions are cut towards zero: 2.5 gives 2 and -2.75 gives -2. Numbers beyond int stop at
// INT_MAX, whether they come from a double or a string. The string "true" is true as a bool yet 0
// as a number, and " 12 " converts to 12 but keeps its spaces as text.
INSTANTIATE_TEST_SUITE_P(Table, ValueConversionTest,
                         ::testing::Values(ConversionCase{"none", Value(), 0, 0.f, false, ""},
                                           ConversionCase{"boolTrue", Value(true), 1, 1.f, true, "true"},
                                           ConversionCase{"int", Value(-42), -42, -42.f, true, "-42"},
                                           ConversionCase{"intZero", Value(0), 0, 0.f, false, "0"},
                                           ConversionCase{"float", Value(2.5f), 2, 2.5f, true, "2.5"},
                                           ConversionCase{"negativeDouble", Value(-2.75), -2, -2.75f, true, "-2.75"},
                                           ConversionCase{"hugeDouble", Value(1e12), INT_MAX, 1e12f, true, "1e+12"},
                                           ConversionCase{"numericString", Value(" 12 "), 12, 12.f, true, " 12 "},
                                           ConversionCase{"fractionString", Value("3.9"), 3, 3.9f, true, "3.9"},
                                           ConversionCase{"plusString", Value("+7"), 7, 7.f, true, "+7"},
                                           ConversionCase{"garbageString", Value("abc"), 0, 0.f, false, "abc"},
                                           ConversionCase{"trueString", Value("true"), 0, 0.f, true, "true"},
                                           ConversionCase{"zeroString", Value("0"), 0, 0.f, false, "0"},
                                           ConversionCase{"overflowString", Value("99999999999999"), INT_MAX,
                                                          99999999999999.f, true, "99999999999999"},
                                           ConversionCase{"map", Value(ValueMap{{"a", Value(1)}}), 0, 0.f, false, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ValueTest, ContainersCopyDeeplyAndReadAsEmptyWhenTheTypeDiffers) {
    ValueMap inner{{"x", Value(1)}};
    Value a(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value("two")})}});
    Value b = a;
    // Changes a map two levels down in the copy. If copies shared their containers, the original
    // would read 5 as well.
    b.asValueMap()["inner"].asValueMap()["x"] = Value(5);
    EXPECT_EQ(a.asValueMap().at("inner").asValueMap().at("x").asInt(), 1);
    EXPECT_EQ(b.asValueMap().at("inner").asValueMap().at("x").asInt(), 5);
    EXPECT_FALSE(a == b);

    // The const matters: it selects the access that gives an empty container for a number, where
    // the mutable one would convert the value.
    const Value number(3);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_EQ(a.asValueMap().at("list").asValueVector().at(1).asString(), "two");
}

TEST(ValueTest, AssigningAValueFromInsideItselfKeepsTheChild) {
    Value v(ValueMap{{"child", Value(ValueVector{Value(1), Value(2)})}});
    // The source lives inside the map that this assignment replaces. Freeing the old contents
    // before taking the child would read destroyed memory.
    v = v.asValueMap().at("child");
    ASSERT_EQ(v.getType(), Value::Type::VECTOR);
    EXPECT_EQ(v.asValueVector().size(), 2u);
}

TEST(ValueTest, MutableAccessTurnsOtherTypesIntoContainers) {
    Value v(7);
    // Mutable access discards the 7 and makes v an empty map, so the new key has a place to go.
    v.asValueMap()["k"] = Value("v");
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().at("k").asString(), "v");
}

}  // namespace
}  // namespace vl

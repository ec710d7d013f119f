/*
 * Checks how malformed UTF-8 is decoded and sanitised, and that labels draw the outcome. decodeAll
 * walks a string through the decoder, and the first test compares its code points for raw and for
 * sanitised bytes. The second test compares the pixels of a label given broken text with those of
 * a label given U+FFFD in the same places.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "base/Utf8.h"
#include "vl/media/Label.h"

namespace vl::test {
namespace {

// decode returns how many bytes it used, and that count alone moves the loop on, so it must be at
// least 1 even for bad input or the loop would not end.
std::vector<std::uint32_t> decodeAll(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = Utf8::decode(s, i, cp);
        EXPECT_GE(n, 1u);
        EXPECT_LE(n, 4u);
        out.push_back(cp);
        i += n;
    }
    return out;
}

constexpr std::uint32_t R = Utf8::REPLACEMENT;

TEST(Utf8Test, DecodesStrictlyWithReplacementForEveryMalformedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> expected;
    };
    // A sequence that starts well but is cut short gives one replacement for all its bytes: E5 85
    // yields one R. Where the second byte already rules the lead out, as in E0 80 80, each byte
    // gives its own, so three.
    const Case cases[] = {
        {"ascii", "Az~", {'A', 'z', '~'}},
        {"two three four bytes", "\xC3\xA9\xE5\x85\xB3\xF0\x9F\x98\x80", {0xE9, 0x5173, 0x1F600}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte NUL", "\xE0\x80\x80", {R, R, R}},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"lead then 31 continuation bytes", "\xFE" + std::string(31, '\x80'), std::vector<std::uint32_t>(32, R)},
        {"truncated at the end", "a\xE5\x85", {'a', R}},
        {"truncated before a letter",
         "\xF0\x9F\x98"
         "b",
         {R, 'b'}},
        {"stray continuation",
         "\x80"
         "c",
         {R, 'c'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.bytes), c.expected);
        // Sanitised text decodes to the same code points and is valid throughout.
        EXPECT_EQ(decodeAll(Utf8::sanitize(c.bytes)), c.expected);
    }
    EXPECT_EQ(Utf8::sanitize("ok \xEF\xBF\xBD"), "ok \xEF\xBF\xBD");
}

class Utf8LabelTest : public MediaFixture {};

// A label draws each malformed sequence as U+FFFD, exactly as if the file had
// held the replacement character.
TEST_F(Utf8LabelTest, MalformedTextIsDrawnWithReplacementCharacters) {
    const auto picture = [](const std::string& text) {
        RefPtr<Label> label = Label::createWithSystemFont(text, "", 30);
        return label->getTexture() ? label->getTexture()->getImage().getData() : std::vector<std::uint8_t>{};
    };
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string broken;
        std::string replaced;
    };
    const Case cases[] = {
        {"a\xFE" + std::string(31, '\x80') + "b",
         [&] {
             std::string s = "a";
             for (int i = 0; i < 32; ++i) s += fffd;
             return s + "b";
         }()},
        {"x\xC0\xAFy", "x" + fffd + fffd + "y"},
        {"x\xED\xA0\x80y", "x" + fffd + fffd + fffd + "y"},
        {"x\xE5\x85", "x" + fffd},
    };
    for (const Case& c : cases) {
        const auto drawn = picture(c.broken);
        // Two labels without a texture would both give empty data and compare equal, so there must
        // be pixels before the comparison means anything.
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, picture(c.replaced));
    }
}

}  // namespace
}  // namespace vl::test

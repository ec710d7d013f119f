// The game's texts by the system's language: which variable wins, how a
// locale name gives a language, and the English fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScopedLocale.h"
#include "core/GameTexts.h"

namespace {

using Id = GameTexts::Id;

// LANGUAGE goes before LC_ALL, LC_ALL before LC_MESSAGES, and that before LANG. LANGUAGE is a list
// whose first entry counts, so zh_CN:en gives zh, while a bare colon holds no entry and LC_ALL
// decides. The language is what stands before the underscore, hyphen, dot or at sign; C and an
// empty name give en.
TEST(GameTextsTest, TheLanguageComesFromTheMessageVariablesInTheirOrder) {
    struct Case {
        const char* language;    // LANGUAGE, or null
        const char* lcAll;       // LC_ALL, or null
        const char* lcMessages;  // LC_MESSAGES, or null
        const char* lang;        // LANG
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh"},
        {nullptr, nullptr, nullptr, "zh-Hans", "zh"},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, nullptr, "sr_RS@latin", "sr"},
        {nullptr, nullptr, "zh_CN", "en_US", "zh"},
        {nullptr, "en_US", "zh_CN", "zh_CN", "en"},
        {"zh_CN:en", "en_US", nullptr, "en_US", "zh"},
        {":", "en_US", nullptr, "zh_CN", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + (c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-"));
        // Made anew for each case and before the setenv calls, which add the variables that rank
        // above LANG.
        vl::test::ScopedLocale locale(c.lang);
        if (c.language != nullptr) ::setenv("LANGUAGE", c.language, 1);
        if (c.lcAll != nullptr) ::setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages != nullptr) ::setenv("LC_MESSAGES", c.lcMessages, 1);
        EXPECT_EQ(GameTexts::systemLanguage(), c.expected);
    }
}

// French has no row of its own and so gets the English text. The get without a language takes the
// system's, set to Chinese by the scoped locale.
TEST(GameTextsTest, ALanguageWithoutARowGetsEnglish) {
    EXPECT_STREQ(GameTexts::get(Id::SHARE_NOT_AVAILABLE, "zh"), "此处无法使用");
    EXPECT_STREQ(GameTexts::get(Id::SHARE_NOT_AVAILABLE, "en"), "Not available here");
    EXPECT_STREQ(GameTexts::get(Id::SHARE_NOT_AVAILABLE, "fr"), "Not available here");
    vl::test::ScopedLocale locale("zh_CN.UTF-8");
    EXPECT_STREQ(GameTexts::get(Id::CHANNEL_WEIBO), "微博");
}

}  // namespace

/*
 * Picks a text from a fixed table, the row by language and the column by Id. A locale name is
 * first cut down to a bare lower-case language, which must then equal a row's name exactly. The
 * one-argument get works the language out from the environment on each call, so nothing is cached
 * here.
 */
#include "core/GameTexts.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(GameTexts::Id::COUNT);

// A row with too few texts still compiles and ends in null pointers, so a new Id needs its text at
// the same position in every row.
struct Row {
    std::string_view language;
    std::array<const char*, kCount> texts;  // in the order of GameTexts::Id
};

// English first: the fallback.
constexpr std::array kRows = {
    Row{"en",
        {"Press back again to quit", "Saved", "Shared", "Not available here", "Couldn't share", "QQ", "Moments",
         "WeChat", "Weibo", "Share"}},
    Row{"zh",
        {"再次按下返回键退出程序", "已保存", "已分享", "此处无法使用", "分享失败", "QQ", "朋友圈", "微信好友", "微博",
         "分享"}},
};

}  // namespace

std::string GameTexts::languageOf(const std::string& locale) {
    std::string language;
    for (const char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" stops at the dot and arrives here as "c", so it gives English too.
    if (language.empty() || language == "c" || language == "posix") return "en";
    return language;
}

std::string GameTexts::systemLanguage() {
    // LANGUAGE is a list ("de:en"); only its first entry counts here.
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr && *list != '\0') {
        const std::string first(list, std::string_view(list).find(':') == std::string_view::npos
                                          ? std::string_view(list).size()
                                          : std::string_view(list).find(':'));
        // A list that starts with a colon, such as ":en", has an empty first entry and falls
        // through to the variables below.
        if (!first.empty()) return languageOf(first);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return languageOf(value);
    }
    return "en";
}

const char* GameTexts::get(Id id, const std::string& language) {
    const auto index = static_cast<std::size_t>(id);
    // Id::COUNT is the first value turned away here.
    if (index >= kCount) return "";
    for (const Row& row : kRows) {
        if (row.language == language) return row.texts[index];
    }
    return kRows[0].texts[index];
}

const char* GameTexts::get(Id id) { return get(id, systemLanguage()); }

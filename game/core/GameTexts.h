#pragma once

#include <string>

// The few texts the game shows, in each language it has them in. A language
// is named by the first part of a locale name ("zh" of "zh_CN.UTF-8" or of
// "zh-Hans"); a language the table lacks gets English. Adding a language is
// one more row in GameTexts.cpp.
class GameTexts {
public:
    enum class Id {
        QUIT_NOTICE,          // the home's "press back again to quit"
        SHARE_SAVED,          // a share kept on this device (the desktop's shares folder)
        SHARE_SENT,           // a share the platform took over
        SHARE_NOT_AVAILABLE,  // a channel this platform can't reach
        SHARE_FAILED,         // the picture or the platform failed
        CHANNEL_QQ,
        CHANNEL_WX_TIMELINE,
        CHANNEL_WX_SESSION,
        CHANNEL_WEIBO,
        SHARE_TITLE,  // the share panel's heading
        COUNT
    };

    // The language of a locale name: its letters up to the first '_', '-',
    // '.' or '@', lower-cased; "C", "POSIX" and "" give "en".
    [[nodiscard]] static std::string languageOf(const std::string& locale);
    // The system's language, from the environment as the C library reads it
    // for messages (LANGUAGE's first entry, then LC_ALL, LC_MESSAGES, LANG).
    [[nodiscard]] static std::string systemLanguage();
    // The text in `language` (English when the table has no such row).
    [[nodiscard]] static const char* get(Id id, const std::string& language);
    // The text in the system's language.
    [[nodiscard]] static const char* get(Id id);
};

/*
 * Translates the theme between its enum and the text kept in the settings. What nameOf writes must
 * be a name fromName knows, or a stored theme would read back as plain.
 */
#include "core/GameTheme.h"

#include "vl/base/Log.h"
#include "vl/platform/UserDefault.h"

GameTheme::Kind GameTheme::readSetting() {
    const std::string stored = vl::UserDefault::getInstance()->getStringForKey(SETTING_KEY, "plain");
    if (const std::optional<Kind> kind = fromName(stored)) return *kind;
    vlLog("GameTheme: unknown theme \"%s\" in the setting %s; the plain theme is used", stored.c_str(), SETTING_KEY);
    return Kind::Plain;
}

void GameTheme::writeSetting(Kind kind) { vl::UserDefault::getInstance()->setStringForKey(SETTING_KEY, nameOf(kind)); }

// The match is exact and case-sensitive: "Corn" gives nothing, and readSetting then logs it and
// uses plain.
std::optional<GameTheme::Kind> GameTheme::fromName(const std::string& name) {
    if (name == "plain") return Kind::Plain;
    if (name == "biscuit") return Kind::Biscuit;
    if (name == "corn") return Kind::Corn;
    return std::nullopt;
}

const char* GameTheme::nameOf(Kind kind) {
    switch (kind) {
        case Kind::Biscuit:
            return "biscuit";
        case Kind::Corn:
            return "corn";
        case Kind::Plain:
            break;
    }
    return "plain";
}

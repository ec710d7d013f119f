#pragma once

#include <optional>
#include <string>

// The look of the home and result screens. The game reads it once per
// launch from the engine's key-value settings, string key "GAME_THEME" with
// the value "plain" (the default, also for a missing key), "biscuit"
// (resources under "res_bg") or "corn" ("res_ym"); AppData keeps it for the
// scenes. Nothing of the game writes the setting: the desktop shell's
// --theme does, as a device's settings would.
class GameTheme {
public:
    enum class Kind { Plain, Biscuit, Corn };

    static constexpr const char* SETTING_KEY = "GAME_THEME";

    // The stored theme; an unknown value is logged and reads as plain.
    [[nodiscard]] static Kind readSetting();
    static void writeSetting(Kind kind);

    // "plain", "biscuit", "corn"; nothing for any other text.
    [[nodiscard]] static std::optional<Kind> fromName(const std::string& name);
    [[nodiscard]] static const char* nameOf(Kind kind);
};

#pragma once

namespace vl {

// Keys the engine reports. The values are fixed: game code and data compare
// against them (BACK is 6).
//
// BACK is the one "go back" key: the Android back key, and on the desktop
// Escape and Backspace. The shell maps platform keys onto these codes.
enum class KeyCode : int {
    NONE = 0,
    BACK = 6,
    MENU = 15,
    LEFT_ARROW = 26,
    RIGHT_ARROW = 27,
    UP_ARROW = 28,
    DOWN_ARROW = 29,
    ENTER = 35,
    SPACE = 59,
};

}  // namespace vl

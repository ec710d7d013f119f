#pragma once

// Options beyond the game as designed, each off unless switched on, so that a
// plain install plays exactly as it always has:
// - parental gate: the result's share button first asks for a grown-up
//   (ParentalGate) before the share panel opens;
// - idle hints: after a while without a touch, a round gently shows its
//   right answer (RoundBase's idle hint).
// Read once per launch from the engine's key-value settings, integer keys
// "PARENTAL_GATE" and "IDLE_HINTS" (1 = on, anything else or missing = off);
// AppData keeps them for the scenes. The desktop shell's --parental-gate and
// --hints switch them on for one run without storing anything.
class GameOptions {
public:
    static constexpr const char* PARENTAL_GATE_KEY = "PARENTAL_GATE";
    static constexpr const char* IDLE_HINTS_KEY = "IDLE_HINTS";

    [[nodiscard]] static GameOptions readSettings();

    bool parentalGate = false;
    bool idleHints = false;
};

#pragma once

// Options beyond the game as designed, each off unless switched on, so that a
// plain install plays exactly as it always has:
// - parental gate: the result's share button first asks for a grown-up
//   (ParentalGate) before the share panel opens;
// - idle hints: after a while without a touch, a round gently shows its
//   right answer (RoundBase's idle hint);
// - gentle mode: no fail states for a young child. A wrong answer gets a soft
//   wobble and the right one is shown before the round moves on, with no
//   sulking, tears or explosions; the rounds have no clock and wait for the
//   child (the stars still count the mistakes).
// Read once per launch from the engine's key-value settings, integer keys
// "PARENTAL_GATE", "IDLE_HINTS" and "GENTLE_MODE" (1 = on, anything else or
// missing = off); AppData keeps them for the scenes. The desktop shell's
// --parental-gate and --hints switch theirs on for one run without storing
// anything; --gentle stores its setting, as --theme does.
class GameOptions {
public:
    static constexpr const char* PARENTAL_GATE_KEY = "PARENTAL_GATE";
    static constexpr const char* IDLE_HINTS_KEY = "IDLE_HINTS";
    static constexpr const char* GENTLE_MODE_KEY = "GENTLE_MODE";

    [[nodiscard]] static GameOptions readSettings();

    bool parentalGate = false;
    bool idleHints = false;
    bool gentle = false;
};

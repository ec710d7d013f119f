#pragma once

namespace vl {

// State of an audio id. Games test for Playing (1).
enum class AudioState : int {
    // Not a sound the player knows: never started, stopped or finished.
    Unknown = -1,
    Initializing = 0,
    Playing = 1,
    Paused = 2,
};

}  // namespace vl

#pragma once

#include <string>

namespace vl {

// Optional limits for a family of sounds passed to AudioEngine::play2d.
struct AudioProfile {
    std::string name;
    // Most sounds of this profile playing at once; 0 = no limit. A play over
    // the limit starts nothing and returns AudioEngine::INVALID_AUDIO_ID.
    unsigned maxInstances = 0;
};

}  // namespace vl

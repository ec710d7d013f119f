#pragma once

#include <vector>

namespace contentgen {

// Loudness of a mono sound as EBU R 128 measures it (libebur128): what the
// content pack levels its sounds by, and what the content tests check.
class Loudness {
public:
    struct Measure {
        // Loudest 400 ms window, LUFS: the level of a short effect (one
        // shorter than the window counts as if padded with silence).
        double maxMomentary = -1000.0;
        // Whole-sound gated loudness, LUFS: the level of a piece of music
        // (very low for a sound shorter than 400 ms).
        double integrated = -1000.0;
        // Highest inter-sample peak (4x oversampled), dB below full scale.
        double truePeakDb = -1000.0;
    };

    [[nodiscard]] static Measure measure(const std::vector<float>& samples, int sampleRate);
    [[nodiscard]] static double dbToGain(double db);
};

}  // namespace contentgen

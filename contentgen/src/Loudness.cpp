/*
 * Feeds a mono sound through libebur128 in small steps and returns its loudest moment, its overall
 * loudness and its true peak, leaving -1000 where a value could not be measured.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace contentgen {

Loudness::Measure Loudness::measure(const std::vector<float>& samples, int sampleRate) {
    Measure out;
    // ebur128_destroy wants the address of the pointer, so it gets that of the lambda's own copy.
    const auto deleter = [](ebur128_state* s) { ebur128_destroy(&s); };
    std::unique_ptr<ebur128_state, decltype(deleter)> state(
        ebur128_init(1, static_cast<unsigned long>(sampleRate),
                     EBUR128_MODE_M | EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
        deleter);
    if (!state) return out;
    // Fed in 10 ms steps so the momentary loudness is seen as it moves; the
    // sound is followed by 400 ms of silence so its end is measured too.
    const std::size_t step = static_cast<std::size_t>(sampleRate) / 100;
    std::vector<float> padded = samples;
    padded.resize(samples.size() + static_cast<std::size_t>(sampleRate) * 4 / 10, 0.f);
    for (std::size_t at = 0; at < padded.size(); at += step) {
        // The last step may be shorter. At 48000 Hz a step is 480 frames and the added silence
        // 19200.
        const std::size_t count = std::min(step, padded.size() - at);
        if (ebur128_add_frames_float(state.get(), padded.data() + at, count) != EBUR128_SUCCESS) return out;
        double momentary = 0.0;
        // Silence measures as minus infinity, which must not replace the default.
        if (ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS && std::isfinite(momentary)) {
            out.maxMomentary = std::max(out.maxMomentary, momentary);
        }
    }
    double integrated = 0.0;
    if (ebur128_loudness_global(state.get(), &integrated) == EBUR128_SUCCESS && std::isfinite(integrated)) {
        out.integrated = integrated;
    }
    double peak = 0.0;
    // The peak is a linear amplitude, and log10 of zero has no finite value.
    if (ebur128_true_peak(state.get(), 0, &peak) == EBUR128_SUCCESS && peak > 0.0) {
        out.truePeakDb = 20.0 * std::log10(peak);
    }
    return out;
}

// For amplitudes: 20 dB gives 10, -20 dB gives 0.1.
double Loudness::dbToGain(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace contentgen

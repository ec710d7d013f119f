#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

// Builds a short mono sound from tones, noise and a cartoon voice, mixed into
// one buffer of samples at kSampleRate. Everything is deterministic: the noise
// comes from a fixed-seed generator owned by the synth.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    enum class Wave { Sine, Triangle, Square, Saw };
    // Vowel formants of the voice, "a" to "u".
    enum class Vowel { A, E, I, O, U };

    explicit SoundSynth(std::uint32_t seed = 1);

    // A tone gliding exponentially from f0 to f1 Hz; times in seconds.
    void tone(double start, double duration, double f0, double f1, Wave wave, double volume, double attack = 0.005,
              double release = 0.05);
    // A noise burst, low-passed: brightness 0 (rumble) .. 1 (hiss).
    void noise(double start, double duration, double volume, double brightness, double attack = 0.002);
    // A sung syllable: pitch from p0 to p1 with vibrato, shaped by a vowel.
    void voice(double start, double duration, double p0, double p1, Vowel vowel, double volume, double vibrato = 0.03);
    // A short melody of equal notes (frequencies, 0 for a rest).
    void melody(double start, double noteLength, const std::vector<double>& notes, Wave wave, double volume);

    // Scales the peak to the given level (0..1).
    void normalise(double peak = 0.85);
    // Multiplies every sample by `gain`.
    void scale(double gain);
    // Brings the last `seconds` down to silence along a half cosine, the
    // last sample 0: a sound that stops on a sounding sample clicks.
    void fadeOut(double seconds);
    // Makes the sound exactly `seconds` long for looping: whatever rings on
    // past the end is mixed back in at the start, as it would sound when the
    // loop comes round.
    void wrapTo(double seconds);
    [[nodiscard]] const std::vector<float>& samples() const { return m_samples; }
    [[nodiscard]] double duration() const { return static_cast<double>(m_samples.size()) / kSampleRate; }

    // Frequency of a note: semitones from A4 (440 Hz).
    [[nodiscard]] static double note(int semitonesFromA4);

private:
    void ensure(std::size_t count);
    [[nodiscard]] double nextNoise();

    std::vector<float> m_samples;
    std::uint32_t m_state;
};

}  // namespace contentgen

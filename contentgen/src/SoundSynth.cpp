/*
 * Builds a mono sound by adding generated samples into one shared buffer. Tones, noise bursts and
 * voice notes each convert their times to sample positions, grow the buffer to fit, then add their
 * samples, so overlapping sounds mix and gaps stay silent. A melody is a run of tones. The level,
 * fade and loop steps rework whatever the buffer holds when they are called, so they belong after
 * the sounds they should affect.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The attack test comes first, so it wins where attack and release overlap. With duration 1 and
// release 0.05, t = 0.975 gives 0.5.
double envelope(double t, double duration, double attack, double release) {
    if (t < attack) {
        return t / attack;
    }
    if (t > duration - release) {
        return std::max(0.0, (duration - t) / release);
    }
    return 1.0;
}

double waveAt(SoundSynth::Wave wave, double phase) {
    // Keeps only the fraction of a cycle, so callers can let the phase grow without wrapping it.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case SoundSynth::Wave::Sine:
            return std::sin(kTwoPi * p);
        case SoundSynth::Wave::Triangle:
            // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back.
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case SoundSynth::Wave::Square:
            return p < 0.5 ? 0.7 : -0.7;
        case SoundSynth::Wave::Saw:
            return 2 * p - 1;
    }
    return 0.0;
}

// Two-pole resonator used for the voice's formants.
struct Resonator {
    double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    Resonator(double freq, double bandwidth) {
        // The pole radius stays below 1 for a positive bandwidth, which keeps the feedback from
        // growing; a narrower band brings it closer to 1 and rings longer.
        const double r = std::exp(-std::numbers::pi * bandwidth / SoundSynth::kSampleRate);
        a1 = 2 * r * std::cos(kTwoPi * freq / SoundSynth::kSampleRate);
        a2 = -r * r;
        gain = 1 - r;
    }
    double step(double x) {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

// Xorshift never leaves state 0, so a zero seed becomes 1.
SoundSynth::SoundSynth(std::uint32_t seed) : m_state(seed == 0 ? 1u : seed) {}

double SoundSynth::note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void SoundSynth::ensure(std::size_t count) {
    if (m_samples.size() < count) {
        m_samples.resize(count, 0.f);
    }
}

double SoundSynth::nextNoise() {
    // xorshift32: fast and the same on every machine.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // A nonzero 32-bit state maps to values strictly between -1 and 1.
    return static_cast<double>(m_state) / 2147483648.0 - 1.0;
}

void SoundSynth::tone(double start, double duration, double f0, double f1, Wave wave, double volume, double attack,
                      double release) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    ensure(first + count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Equal times give equal pitch ratios: 220 to 880 Hz passes 440 halfway. Both frequencies
        // must be above zero.
        const double f = f0 * std::pow(f1 / f0, t / duration);
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += f / kSampleRate;
        m_samples[first + i] +=
            static_cast<float>(volume * envelope(t, duration, attack, release) * waveAt(wave, phase));
    }
}

void SoundSynth::noise(double start, double duration, double volume, double brightness, double attack) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    ensure(first + count);
    // The smoothing factor runs from 0.02 at brightness 0 to 0.92 at 1; the smaller it is, the
    // more the high frequencies are damped.
    const double k = 0.02 + 0.9 * brightness * brightness;
    double lp = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        lp += k * (nextNoise() - lp);
        const double env = envelope(t, duration, attack, duration * 0.8) * std::exp(-3.0 * t / duration);
        m_samples[first + i] += static_cast<float>(volume * env * lp * (1.5 - brightness));
    }
}

void SoundSynth::voice(double start, double duration, double p0, double p1, Vowel vowel, double volume,
                       double vibrato) {
    // One row of two resonance frequencies in Hz per vowel, in the order of the Vowel enum, whose
    // value is the index.
    static constexpr double kFormants[5][2] = {{800, 1200}, {500, 1900}, {320, 2400}, {500, 850}, {350, 700}};
    const auto& fm = kFormants[static_cast<int>(vowel)];
    Resonator f1(fm[0], 90), f2(fm[1], 120);
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    ensure(first + count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = p0 * std::pow(p1 / p0, t / duration) * (1.0 + vibrato * std::sin(kTwoPi * 6.0 * t));
        phase += f / kSampleRate;
        const double source = waveAt(Wave::Saw, phase) + 0.3 * waveAt(Wave::Sine, phase);
        const double s = f1.step(source) * 3.0 + f2.step(source) * 2.0 + 0.15 * source;
        m_samples[first + i] += static_cast<float>(volume * envelope(t, duration, 0.02, 0.08) * s);
    }
}

void SoundSynth::melody(double start, double noteLength, const std::vector<double>& notes, Wave wave, double volume) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // A rest must skip tone, whose f1 / f0 would be 0 / 0. It adds no samples, so a closing
        // rest does not lengthen the sound.
        if (notes[i] > 0) {
            tone(start + noteLength * static_cast<double>(i), noteLength * 0.95, notes[i], notes[i], wave, volume,
                 0.005, noteLength * 0.5);
        }
    }
}

void SoundSynth::normalise(double peak) {
    float top = 0.f;
    for (const float s : m_samples) {
        top = std::max(top, std::fabs(s));
    }
    // An empty or silent buffer has no peak to divide by.
    if (top <= 0.f) {
        return;
    }
    const auto gain = static_cast<float>(peak / top);
    for (float& s : m_samples) {
        s *= gain;
    }
}

void SoundSynth::scale(double gain) {
    for (float& s : m_samples) {
        s = static_cast<float>(s * gain);
    }
}

void SoundSynth::fadeOut(double seconds) {
    // A fade longer than the sound is cut to cover all of it.
    const auto count = std::min(m_samples.size(), static_cast<std::size_t>(std::llround(seconds * kSampleRate)));
    const std::size_t first = m_samples.size() - count;
    for (std::size_t i = 0; i < count; ++i) {
        // 1 at the first faded sample, 0 at the last one.
        const double x = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 1.0;
        m_samples[first + i] = static_cast<float>(m_samples[first + i] * 0.5 * (1.0 + std::cos(std::numbers::pi * x)));
    }
}

void SoundSynth::wrapTo(double seconds) {
    const auto length = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    if (length == 0) {
        return;
    }
    // A sound shorter than the loop is padded with silence.
    ensure(length);
    for (std::size_t i = length; i < m_samples.size(); ++i) {
        // With a length of 44100, sample 50000 is added to sample 5900. Tails longer than one loop
        // wrap repeatedly, and the sums can exceed an earlier normalised peak.
        m_samples[i % length] += m_samples[i];
    }
    m_samples.resize(length);
}

}  // namespace contentgen

/*
 * Simulates playback without sound, advancing a clock for each voice from the durations read out
 * of the files. A file must be loaded before it can play, and update moves the voices on and
 * removes those that reach their end. While recording is on, loads, unloads, starts, pauses,
 * resumes, stops and finishes are also written to an event list.
 */
#include "vl/audio/HeadlessAudioBackend.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "Mp3Info.h"

namespace vl {

std::optional<float> HeadlessAudioBackend::load(const std::string& fullPath) {
    if (auto it = m_durations.find(fullPath); it != m_durations.end()) return it->second;
    const std::optional<double> duration = Mp3Info::readDuration(fullPath);
    // A failure is not remembered, so a later load reads the file again.
    if (!duration) return std::nullopt;
    record("load " + fullPath);
    return m_durations[fullPath] = static_cast<float>(*duration);
}

void HeadlessAudioBackend::unload(const std::string& fullPath) {
    // Voices hold their own copy of the duration, so one already playing runs on.
    if (m_durations.erase(fullPath) > 0) record("unload " + fullPath);
}

bool HeadlessAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    const auto it = m_durations.find(fullPath);
    if (it == m_durations.end()) return false;
    m_voices[id] = Voice{fullPath, loop, false, volume, it->second, 0.f};
    // record checks the flag too; testing it here saves building the text.
    if (m_recording) {
        char line[64];
        std::snprintf(line, sizeof line, " loop=%d volume=%.2f", loop ? 1 : 0, static_cast<double>(volume));
        record("play " + std::to_string(id) + " " + fullPath + line);
    }
    return true;
}

void HeadlessAudioBackend::pause(int id) {
    if (auto it = m_voices.find(id); it != m_voices.end() && !it->second.paused) {
        it->second.paused = true;
        record("pause " + std::to_string(id));
    }
}

void HeadlessAudioBackend::resume(int id) {
    if (auto it = m_voices.find(id); it != m_voices.end() && it->second.paused) {
        it->second.paused = false;
        record("resume " + std::to_string(id));
    }
}

void HeadlessAudioBackend::stop(int id) {
    if (m_voices.erase(id) > 0) record("stop " + std::to_string(id));
}

void HeadlessAudioBackend::setVolume(int id, float volume) {
    if (auto it = m_voices.find(id); it != m_voices.end()) it->second.volume = volume;
}

void HeadlessAudioBackend::update(float dt) {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& voice = it->second;
        if (!voice.paused) voice.elapsed += dt;
        if (voice.loop && voice.duration > 0.f) {
            // Keeps the overshoot: a 2 s loop reaching 2.5 s continues at 0.5 s. A loop of length
            // 0 finishes in the branch below instead, as fmod by zero gives NaN.
            voice.elapsed = std::fmod(voice.elapsed, voice.duration);
        } else if (voice.elapsed >= voice.duration) {
            record("finish " + std::to_string(it->first));
            it = m_voices.erase(it);
            continue;
        }
        ++it;
    }
}

void HeadlessAudioBackend::record(std::string event) {
    if (m_recording) m_events.push_back(std::move(event));
}

// Finished, stopped and never started ids all look the same here.
bool HeadlessAudioBackend::isFinished(int id) const { return m_voices.count(id) == 0; }

float HeadlessAudioBackend::getCurrentTime(int id) const {
    const auto it = m_voices.find(id);
    return it == m_voices.end() ? 0.f : it->second.elapsed;
}

}  // namespace vl

#pragma once

#include <map>
#include <string>
#include <vector>

#include "vl/audio/AudioBackend.h"

namespace vl {

// A silent backend for tests and machines without a sound device. Voices
// advance with game time (update) and end after their file's duration, read
// from the MP3 frames with libmpg123, so ids and states behave as with a
// device. Every operation is recorded as one line for tests to read:
// "load <path>", "unload <path>", "play <id> <path> loop=<0|1> volume=<v>",
// "pause <id>", "resume <id>", "stop <id>", "finish <id>". The engine's
// own fallback, which nobody reads, records nothing: its list would grow by
// every sound of every run.
class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend() = default;
    explicit HeadlessAudioBackend(bool recordEvents) : m_recording(recordEvents) {}

    [[nodiscard]] const char* getName() const override { return "headless"; }
    [[nodiscard]] std::optional<float> load(const std::string& fullPath) override;
    void unload(const std::string& fullPath) override;
    [[nodiscard]] bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void update(float dt) override;
    [[nodiscard]] bool isFinished(int id) const override;
    [[nodiscard]] float getCurrentTime(int id) const override;

    [[nodiscard]] const std::vector<std::string>& getEvents() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    // Voices still sounding (playing or paused), for inspection.
    [[nodiscard]] std::size_t getVoiceCount() const { return m_voices.size(); }

private:
    struct Voice {
        std::string path;
        bool loop = false;
        bool paused = false;
        float volume = 1.f;
        float duration = 0.f;
        float elapsed = 0.f;
    };

    void record(std::string event);

    std::map<std::string, float> m_durations;
    std::map<int, Voice> m_voices;
    std::vector<std::string> m_events;
    bool m_recording = true;
};

}  // namespace vl

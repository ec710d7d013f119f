#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vl/audio/AudioBackend.h"
#include "vl/audio/AudioProfile.h"
#include "vl/audio/AudioState.h"

namespace vl {

// The engine's audio player (singleton): sounds started from files get
// integer ids; the player keeps their state until they stop or end.
//
// The sound goes to a backend chosen at the first play: the audio device
// (SDL2_mixer) when setDeviceWanted(true) was called and a device opens,
// otherwise the silent HeadlessAudioBackend, which keeps the same
// bookkeeping. While a director exists the player advances with its frames
// (a global per-frame timer), so sounds end when their game time is up and
// nothing moves while the loop is stopped. Main thread only.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    static AudioEngine* getInstance();
    // Stops every sound and closes the backend.
    static void destroyInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // The desktop shell asks for the device; without it sound stays headless.
    void setDeviceWanted(bool wanted) { m_deviceWanted = wanted; }
    // Installs a backend (stopping every sound of the previous one).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // Null before the first lazyInit / play.
    [[nodiscard]] AudioBackend* getBackend() const { return m_backend.get(); }

    // Chooses the backend if none yet and hooks the player to the director's
    // frames. Cheap to call again; play2d calls it.
    bool lazyInit();

    // Starts a file (found through the file utilities) at volume 0-1.
    // INVALID_AUDIO_ID, with one log line, when the file is missing or cannot
    // be decoded, or the profile's limit is reached.
    int play2d(const std::string& file, bool loop = false, float volume = 1.f, const AudioProfile* profile = nullptr);
    // Unknown ids are ignored.
    void stop(int id);
    void pause(int id);
    void resume(int id);
    void pauseAll();
    // Resumes every paused sound.
    void resumeAll();
    void stopAll();
    // Stops the file's sounds and forgets it.
    void uncache(const std::string& file);
    void uncacheAll();

    [[nodiscard]] AudioState getState(int id) const;
    // Seconds; -1 for an unknown id.
    [[nodiscard]] float getDuration(int id) const;
    [[nodiscard]] float getCurrentTime(int id) const;
    [[nodiscard]] bool isLoop(int id) const;
    void setVolume(int id, float volume);
    [[nodiscard]] float getVolume(int id) const;
    // Full path of the id's file; empty for an unknown id.
    [[nodiscard]] std::string getFilePath(int id) const;
    // Ids of the sounds playing or paused, in start order.
    [[nodiscard]] std::vector<int> getActiveIds() const;

    // Advances the backend by dt seconds and forgets sounds that ended.
    void update(float dt);

private:
    AudioEngine() = default;

    struct Sound {
        std::string path;
        std::string profile;
        bool loop = false;
        float volume = 1.f;
        float duration = 0.f;
        AudioState state = AudioState::Playing;
    };

    std::unique_ptr<AudioBackend> m_backend;
    std::map<std::string, float> m_durations;  // loaded files
    std::map<int, Sound> m_sounds;
    int m_nextId = 0;
    bool m_deviceWanted = false;
};

}  // namespace vl

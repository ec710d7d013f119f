#pragma once

#include <string>

namespace vl {
struct AudioProfile;
}

// The game's one gateway to the engine's audio player. Adds an exclusive
// track: a sound started as exclusive first stops the previous exclusive
// sound and is remembered, so at most one music track plays at a time.
class MyAudioEngine {
public:
    static MyAudioEngine* getInstance();
    static void destroyInstance();

    // The audio id, or -1 when nothing started. pitch and pan are accepted for
    // callers' sake; the player takes only a volume.
    int playAudio(const char* path, bool loop = false, bool exclusive = false, float volume = 1.f, float pitch = 1.f,
                  float pan = 0.f, const vl::AudioProfile* profile = nullptr);
    // Nothing when id is -1; otherwise stops the remembered exclusive sound
    // (useStored) or id.
    void stopAudio(int id, bool useStored);
    void pauseAudio(int id, bool useStored);
    void resumeAudio(int id, bool useStored);
    void pauseAllAudio();
    void resumeAllAudio();
    // The remembered exclusive id is kept.
    void stopAllAudio();
    void unloadAudio(const std::string& path);
    // Whether the remembered exclusive sound is playing.
    [[nodiscard]] bool isPlaying() const;
    // The engine's state for id (1 = playing, -1 = unknown).
    [[nodiscard]] int getState(int id) const;

    [[nodiscard]] int getBgmAudioId() const { return m_bgmAudioId; }

private:
    MyAudioEngine() = default;

    static MyAudioEngine* m_pInstance;
    int m_bgmAudioId = -1;
};

#pragma once

#include <memory>
#include <string>

#include "vl/audio/AudioBackend.h"

namespace vl {

// Plays sounds on the audio device through SDL2_mixer (MP3 through
// libmpg123). Files are decoded whole when loaded; each voice takes one of
// 32 mixing channels.
class SdlAudioBackend : public AudioBackend {
public:
    // driver: the SDL audio driver to use ("dummy", "pulseaudio", ...), or
    // empty for SDL's own choice.
    explicit SdlAudioBackend(std::string driver = {});
    ~SdlAudioBackend() override;

    // Opens the device. False, with one log line, when there is none.
    [[nodiscard]] bool open();
    [[nodiscard]] bool isOpen() const;

    [[nodiscard]] const char* getName() const override { return "sdl2_mixer"; }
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

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl

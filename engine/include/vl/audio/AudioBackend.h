#pragma once

#include <optional>
#include <string>

namespace vl {

// What AudioEngine needs of a sound output. The engine keeps the ids, states
// and the file cache; a backend only plays voices under the ids it is given.
// Main thread only.
class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    [[nodiscard]] virtual const char* getName() const = 0;
    // Makes an existing file ready to play; its duration in seconds, or
    // nothing when it cannot be decoded.
    [[nodiscard]] virtual std::optional<float> load(const std::string& fullPath) = 0;
    // Forgets a loaded file; no voice of it is playing any more.
    virtual void unload(const std::string& fullPath) = 0;
    // Starts a loaded file as voice `id`; false when it cannot start.
    [[nodiscard]] virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void stop(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    // Advances by dt seconds of game time (called once per frame).
    virtual void update(float dt) = 0;
    // A voice that reached its end (a non-looping one) or was cut off.
    [[nodiscard]] virtual bool isFinished(int id) const = 0;
    // Seconds into the voice's file.
    [[nodiscard]] virtual float getCurrentTime(int id) const = 0;
};

}  // namespace vl

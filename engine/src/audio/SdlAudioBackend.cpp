/*
 * Plays sound files through SDL_mixer. open() must succeed first; load() then decodes a file into
 * a chunk cached by its path, and play() starts a cached chunk on a free mixer channel and files a
 * voice under the caller's id. The other calls find the channel through that voice. update() has
 * to run regularly, because it advances the playback clocks and drops voices whose channel has
 * ended, which is what isFinished() reports.
 */
#include "vl/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "vl/base/Log.h"

namespace vl {

namespace {
// Also the size of Impl::owner, so the mixer must not hand out a channel number beyond it.
constexpr int kChannels = 32;
}

struct SdlAudioBackend::Impl {
    std::string driver;
    bool open = false;
    // Keyed by full path; the backend owns the chunks and frees them in unload() or the
    // destructor.
    std::map<std::string, Mix_Chunk*> chunks;
    struct Voice {
        int channel = -1;
        bool loop = false;
        bool paused = false;
        float duration = 0.f;
        float elapsed = 0.f;
    };
    std::map<int, Voice> voices;
    // The reverse of voices: the id that last started on each channel, or -1. play() uses it to
    // find a voice whose channel is being reused.
    int owner[kChannels];

    Impl() { std::fill(std::begin(owner), std::end(owner), -1); }
};

SdlAudioBackend::SdlAudioBackend(std::string driver) : m_impl(std::make_unique<Impl>()) {
    m_impl->driver = std::move(driver);
}

// Channels are halted before their chunks are freed, since the mixer reads chunk memory while
// playing. A failed open() has already undone its own steps, so there is nothing to close then.
SdlAudioBackend::~SdlAudioBackend() {
    if (!m_impl->open) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_impl->chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns early when already open, which keeps one SDL_InitSubSystem matched by one
// SDL_QuitSubSystem. A failure undoes the earlier steps, so the call can be repeated.
bool SdlAudioBackend::open() {
    if (m_impl->open) return true;
    // SDL picks its driver during initialisation, so the hint has to come before it.
    if (!m_impl->driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, m_impl->driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        vlLog("SdlAudioBackend: no audio device: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        vlLog("SdlAudioBackend: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m_impl->open = true;
    return true;
}

bool SdlAudioBackend::isOpen() const { return m_impl->open; }

// Gives the length in seconds, or nothing when closed or undecodable. A path already cached is not
// decoded again.
std::optional<float> SdlAudioBackend::load(const std::string& fullPath) {
    if (!m_impl->open) return std::nullopt;
    Mix_Chunk* chunk = nullptr;
    if (auto it = m_impl->chunks.find(fullPath); it != m_impl->chunks.end()) {
        chunk = it->second;
    } else {
        chunk = Mix_LoadWAV(fullPath.c_str());
        if (chunk == nullptr) {
            vlLog("SdlAudioBackend: cannot decode %s: %s", fullPath.c_str(), Mix_GetError());
            return std::nullopt;
        }
        m_impl->chunks[fullPath] = chunk;
    }
    // The chunk was converted to the device format on loading, so its byte count is divided by the
    // device's frame size: 16-bit stereo has 4 bytes per frame, and 176400 bytes at 44100 Hz make
    // 1 second.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frequency <= 0 || bytesPerFrame <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / frequency);
}

// Voices that were playing the chunk stay listed until the next update() finds their channel
// silent.
void SdlAudioBackend::unload(const std::string& fullPath) {
    const auto it = m_impl->chunks.find(fullPath);
    if (it == m_impl->chunks.end()) return;
    // A chunk may not be freed while a channel plays it.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second);
    m_impl->chunks.erase(it);
}

bool SdlAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    const auto it = m_impl->chunks.find(fullPath);
    if (it == m_impl->chunks.end()) return false;
    // Channel -1 asks for the first free one, and fails when all are busy. A loop count of -1
    // repeats without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        vlLog("SdlAudioBackend: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    // The channel may have ended a voice that update() has not seen yet.
    if (const int previous = m_impl->owner[channel]; previous >= 0) m_impl->voices.erase(previous);
    // A channel keeps its volume from the voice before, so it is set on each start. The range 0 to
    // 1 maps to 0 to 128: 0.5 gives 64.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    m_impl->owner[channel] = id;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const float duration = bytesPerFrame > 0 && frequency > 0
                               ? static_cast<float>(static_cast<double>(it->second->alen) / bytesPerFrame / frequency)
                               : 0.f;
    m_impl->voices[id] = Impl::Voice{channel, loop, false, duration, 0.f};
    return true;
}

void SdlAudioBackend::pause(int id) {
    if (auto it = m_impl->voices.find(id); it != m_impl->voices.end()) {
        Mix_Pause(it->second.channel);
        // Stops the clock in update(); the mixer channel stays occupied.
        it->second.paused = true;
    }
}

void SdlAudioBackend::resume(int id) {
    if (auto it = m_impl->voices.find(id); it != m_impl->voices.end()) {
        Mix_Resume(it->second.channel);
        it->second.paused = false;
    }
}

void SdlAudioBackend::stop(int id) {
    const auto it = m_impl->voices.find(id);
    if (it == m_impl->voices.end()) return;
    Mix_HaltChannel(it->second.channel);
    // A stale owner would do harm: if id 7 stopped on channel 3 and restarted on channel 5, the
    // next sound on channel 3 would erase the live voice 7.
    m_impl->owner[it->second.channel] = -1;
    m_impl->voices.erase(it);
}

void SdlAudioBackend::setVolume(int id, float volume) {
    if (auto it = m_impl->voices.find(id); it != m_impl->voices.end()) {
        Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    }
}

void SdlAudioBackend::update(float dt) {
    for (auto it = m_impl->voices.begin(); it != m_impl->voices.end();) {
        Impl::Voice& voice = it->second;
        // The position is summed from dt rather than read from the mixer.
        if (!voice.paused) voice.elapsed += dt;
        // Keeps the position within one pass: 5.5 seconds into a 2 second loop reads as 1.5.
        if (voice.loop && voice.duration > 0.f) voice.elapsed = std::fmod(voice.elapsed, voice.duration);
        // Paused channels still count as playing for SDL_mixer.
        if (Mix_Playing(voice.channel) == 0) {
            m_impl->owner[voice.channel] = -1;
            it = m_impl->voices.erase(it);
            continue;
        }
        ++it;
    }
}

// Also true for an id that was never played.
bool SdlAudioBackend::isFinished(int id) const { return m_impl->voices.count(id) == 0; }

float SdlAudioBackend::getCurrentTime(int id) const {
    const auto it = m_impl->voices.find(id);
    return it == m_impl->voices.end() ? 0.f : it->second.elapsed;
}

}  // namespace vl

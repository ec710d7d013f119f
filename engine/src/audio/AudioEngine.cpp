/*
 * Plays sound files by id on top of an exchangeable backend. A play call resolves the file, loads
 * it once, starts it on the backend and enters it in m_sounds, which decides which ids are live. A
 * scheduler hook then drives update, which drops the sounds the backend reports as finished. The
 * backend is reached for a sound only while its id is in the map, so unknown or ended ids are
 * harmless and the getters answer them with fixed defaults.
 */
#include "vl/audio/AudioEngine.h"

#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/audio/SdlAudioBackend.h"
#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scheduler.h"

namespace vl {
namespace {

AudioEngine* s_instance = nullptr;
const char* const kUpdateKey = "vl.AudioEngine.update";

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (s_instance == nullptr) s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Sounds are stopped while the backend still exists. The director may already be gone, and then
// there is no hook to remove.
AudioEngine::~AudioEngine() {
    stopAll();
    if (Director* director = Director::peekInstance()) director->getScheduler().unschedule(kUpdateKey, nullptr);
}

// Running sounds and loaded files belong to the old backend, so both are dropped before it is
// replaced. After a null backend, the next play picks one again.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    stopAll();
    m_durations.clear();
    m_backend = std::move(backend);
}

bool AudioEngine::lazyInit() {
    if (!m_backend) {
        if (m_deviceWanted) {
            auto device = std::make_unique<SdlAudioBackend>();
            if (device->open()) m_backend = std::move(device);
        }
        // Without a wanted or working device the engine runs silently, and it keeps this backend
        // until setBackend replaces it.
        if (!m_backend) m_backend = std::make_unique<HeadlessAudioBackend>(false);
    }
    // A new launch makes a new director; the hook goes onto whichever runs.
    if (Director* director = Director::peekInstance()) {
        Scheduler& scheduler = director->getScheduler();
        // Checked on every play, so a scheduler carries the hook only once.
        if (!scheduler.isScheduled(kUpdateKey, nullptr)) {
            scheduler.schedule(
                [](float dt) {
                    // The hook looks the engine up on each tick instead of capturing it, so it
                    // never calls a destroyed one.
                    if (s_instance != nullptr) s_instance->update(dt);
                },
                nullptr, 0.f, false, kUpdateKey);
        }
    }
    return true;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume, const AudioProfile* profile) {
    lazyInit();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        vlLog("AudioEngine: cannot play %s: file not found", file.c_str());
        return INVALID_AUDIO_ID;
    }
    if (profile != nullptr && profile->maxInstances > 0) {
        unsigned sameProfile = 0;
        // Sounds are matched by profile name, so separate profile objects with the same name share
        // one limit. Paused sounds count as well, and a maxInstances of 0 means no limit.
        for (const auto& [id, sound] : m_sounds) sameProfile += sound.profile == profile->name ? 1u : 0u;
        if (sameProfile >= profile->maxInstances) {
            vlLog("AudioEngine: %s not played: profile %s allows %u at once", file.c_str(), profile->name.c_str(),
                  profile->maxInstances);
            return INVALID_AUDIO_ID;
        }
    }
    // An entry in m_durations means the backend has the file loaded; the key is the resolved path.
    auto cached = m_durations.find(path);
    if (cached == m_durations.end()) {
        const std::optional<float> duration = m_backend->load(path);
        if (!duration) {
            vlLog("AudioEngine: cannot play %s: not a playable sound file", file.c_str());
            return INVALID_AUDIO_ID;
        }
        cached = m_durations.emplace(path, *duration).first;
    }
    const int id = m_nextId;
    // A refused play leaves m_nextId alone, so the next attempt uses the same id.
    if (!m_backend->play(id, path, loop, volume)) {
        vlLog("AudioEngine: cannot play %s: the %s backend refused it", file.c_str(), m_backend->getName());
        return INVALID_AUDIO_ID;
    }
    // Ids only grow, so a stale id never names a newer sound.
    m_nextId = m_nextId == 0x7fffffff ? 0 : m_nextId + 1;
    m_sounds[id] = Sound{
        path, profile != nullptr ? profile->name : std::string{}, loop, volume, cached->second, AudioState::Playing};
    return id;
}

void AudioEngine::stop(int id) {
    // Erasing first shows whether the id was live, so a second stop does nothing.
    if (m_sounds.erase(id) > 0) m_backend->stop(id);
}

void AudioEngine::pause(int id) {
    const auto it = m_sounds.find(id);
    if (it == m_sounds.end() || it->second.state != AudioState::Playing) return;
    m_backend->pause(id);
    it->second.state = AudioState::Paused;
}

void AudioEngine::resume(int id) {
    const auto it = m_sounds.find(id);
    if (it == m_sounds.end() || it->second.state != AudioState::Paused) return;
    m_backend->resume(id);
    it->second.state = AudioState::Playing;
}

void AudioEngine::pauseAll() {
    for (const int id : getActiveIds()) pause(id);
}

void AudioEngine::resumeAll() {
    for (const int id : getActiveIds()) resume(id);
}

void AudioEngine::stopAll() {
    // Walks a copy of the ids, because stop erases from m_sounds.
    for (const int id : getActiveIds()) stop(id);
}

void AudioEngine::uncache(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return;
    for (const int id : getActiveIds()) {
        // Every sound using the file is stopped before its data is unloaded.
        if (m_sounds[id].path == path) stop(id);
    }
    if (m_durations.erase(path) > 0) m_backend->unload(path);
}

void AudioEngine::uncacheAll() {
    stopAll();
    // There is no backend yet if nothing has been played or set.
    if (m_backend) {
        for (const auto& [path, duration] : m_durations) m_backend->unload(path);
    }
    m_durations.clear();
}

AudioState AudioEngine::getState(int id) const {
    const auto it = m_sounds.find(id);
    return it == m_sounds.end() ? AudioState::Unknown : it->second.state;
}

float AudioEngine::getDuration(int id) const {
    const auto it = m_sounds.find(id);
    return it == m_sounds.end() ? -1.f : it->second.duration;
}

float AudioEngine::getCurrentTime(int id) const {
    // Unknown ids give -1; for live ones the backend keeps the position.
    return m_sounds.count(id) == 0 ? -1.f : m_backend->getCurrentTime(id);
}

bool AudioEngine::isLoop(int id) const {
    const auto it = m_sounds.find(id);
    return it != m_sounds.end() && it->second.loop;
}

void AudioEngine::setVolume(int id, float volume) {
    const auto it = m_sounds.find(id);
    if (it == m_sounds.end()) return;
    it->second.volume = volume;
    m_backend->setVolume(id, volume);
}

float AudioEngine::getVolume(int id) const {
    const auto it = m_sounds.find(id);
    return it == m_sounds.end() ? 0.f : it->second.volume;
}

std::string AudioEngine::getFilePath(int id) const {
    const auto it = m_sounds.find(id);
    return it == m_sounds.end() ? std::string{} : it->second.path;
}

std::vector<int> AudioEngine::getActiveIds() const {
    std::vector<int> ids;
    ids.reserve(m_sounds.size());
    for (const auto& [id, sound] : m_sounds) ids.push_back(id);
    return ids;
}

void AudioEngine::update(float dt) {
    if (!m_backend) return;
    // The backend advances first, so a sound ending in this step is removed in the same step and
    // its state reads Unknown from then on.
    m_backend->update(dt);
    for (auto it = m_sounds.begin(); it != m_sounds.end();) {
        it = m_backend->isFinished(it->first) ? m_sounds.erase(it) : std::next(it);
    }
}

}  // namespace vl

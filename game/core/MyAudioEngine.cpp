/*
 * Passes sound requests on to the engine's player and remembers the id of the last exclusive
 * sound. Starting another exclusive sound replaces that id, while other sounds play without being
 * tracked, so their callers must keep the returned id. Calls with useStored act on the remembered
 * id instead of the one passed in.
 */
#include "core/MyAudioEngine.h"

#include "vl/audio/AudioEngine.h"

MyAudioEngine* MyAudioEngine::m_pInstance = nullptr;

MyAudioEngine* MyAudioEngine::getInstance() {
    if (m_pInstance == nullptr) m_pInstance = new MyAudioEngine();
    return m_pInstance;
}

// This stops no sound; the next getInstance makes a new object whose remembered id is -1 again.
void MyAudioEngine::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

int MyAudioEngine::playAudio(const char* path, bool loop, bool exclusive, float volume, float /*pitch*/, float /*pan*/,
                             const vl::AudioProfile* profile) {
    vl::AudioEngine* audio = vl::AudioEngine::getInstance();
    audio->lazyInit();
    const std::string file = path != nullptr ? path : "";
    if (exclusive) {
        // The old track must be stopped before play2d's result overwrites its id, the only record
        // of it here. On the first exclusive sound the id is -1 and stopAudio does nothing.
        stopAudio(m_bgmAudioId, false);
        m_bgmAudioId = audio->play2d(file, loop, volume, profile);
        return m_bgmAudioId;
    }
    return audio->play2d(file, loop, volume, profile);
}

void MyAudioEngine::stopAudio(int id, bool useStored) {
    if (id == -1) return;
    vl::AudioEngine::getInstance()->stop(useStored ? m_bgmAudioId : id);
}

void MyAudioEngine::pauseAudio(int id, bool useStored) {
    vl::AudioEngine::getInstance()->pause(useStored ? m_bgmAudioId : id);
}

void MyAudioEngine::resumeAudio(int id, bool useStored) {
    vl::AudioEngine::getInstance()->resume(useStored ? m_bgmAudioId : id);
}

void MyAudioEngine::pauseAllAudio() { vl::AudioEngine::getInstance()->pauseAll(); }
void MyAudioEngine::resumeAllAudio() { vl::AudioEngine::getInstance()->resumeAll(); }
void MyAudioEngine::stopAllAudio() { vl::AudioEngine::getInstance()->stopAll(); }
void MyAudioEngine::unloadAudio(const std::string& path) { vl::AudioEngine::getInstance()->uncache(path); }

bool MyAudioEngine::isPlaying() const { return getState(m_bgmAudioId) == 1; }

int MyAudioEngine::getState(int id) const { return static_cast<int>(vl::AudioEngine::getInstance()->getState(id)); }

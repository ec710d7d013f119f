/*
 * Gives audio tests a game whose whole sound catalogue can be played without real recordings or a
 * sound card. The file list is taken from the player's own tables, so a new catalogue entry gets
 * its silent file without a change here. The singletons and the mute switch are process-wide, so
 * they are reset both before and after each test.
 */
#pragma once

#include "EngineFixture.h"
#include "SilentMp3.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/platform/FileUtils.h"

namespace vl::test {

// Every file of the sound catalogue as a short silent MP3 (about a second),
// the headless backend, and the game's audio singletons made fresh.
class GameAudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
        // Fresh instances forget the stored music id, so each test starts with -1.
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        const std::string mp3 = silentMp3(40);
        for (const auto& [key, path] : MyAudioPlayer::getInstance()->getEffectPaths()) {
            // Table paths already begin with "res/", so "assets/" in front puts them where the
            // search path looks.
            tempDir().write("assets/" + path, mp3);
        }
        for (const auto& [group, paths] : MyAudioPlayer::getInstance()->getEffectGroups()) {
            for (const std::string& path : paths) tempDir().write("assets/" + path, mp3);
        }
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // Saved before the move; the engine owns the backend from the next line on.
        m_backend = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        AppData::getInstance()->setMute(false);
    }

    void TearDown() override {
        AppData::getInstance()->setMute(false);
        // The game's wrappers go before the engine they play through.
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        AudioEngine::destroyInstance();
        EngineFixture::TearDown();
    }

    static AudioEngine& audio() { return *AudioEngine::getInstance(); }
    static std::string fullPath(const std::string& file) { return FileUtils::getInstance()->fullPathForFilename(file); }

    HeadlessAudioBackend* m_backend = nullptr;
};

}  // namespace vl::test

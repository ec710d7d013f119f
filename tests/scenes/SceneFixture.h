#pragma once

// The scenes between the puzzles, played on the generated content pack with
// the silent audio backend: what the player sees, touches and hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CachedAssetKeys.h"
#include "ContentPack.h"
#include "EngineFixture.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "core/StageDataManager.h"
#include "scenes/EndScene.h"
#include "scenes/ThemedEndScene.h"
#include "stage/Player.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RefPtr.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Helper.h"
#include "vl/ui/Widget.h"

namespace vl::test {

class SceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!ContentPack::search()) GTEST_SKIP() << "built without the content pack";
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        auto backend = std::make_unique<HeadlessAudioBackend>();
        m_backend = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        resetGameState();
        StageDataManager::getInstance()->loadStageConfig();
    }

    void TearDown() override {
        Director::destroyInstance();
        GafAssetCache::destroyInstance();
        resetGameState();
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        AudioEngine::destroyInstance();
        EngineFixture::TearDown();
    }

    static void resetGameState() {
        AppData* data = AppData::getInstance();
        data->setMute(false);
        data->setCurrentGameType(-1);
        data->clearTypeStarNum();
        data->setBackMenuClicked(false);
        data->setGameOptions(GameOptions{});
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
    }

    // The running scene's first child of type T (the scenes' layers), or the
    // running scene itself when it is a T.
    template <class T>
    static T* running() {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (scene == nullptr) return nullptr;
        if (auto* self = dynamic_cast<T*>(scene)) return self;
        for (Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }

    // Effects started since the last clearSounds(), by file name ("tan02.mp3").
    [[nodiscard]] std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const std::string& event : m_backend->getEvents()) {
            if (event.rfind("play ", 0) != 0) continue;
            const std::size_t loop = event.find(" loop=");
            const std::string path = event.substr(0, loop);
            names.push_back(path.substr(path.find_last_of('/') + 1));
        }
        return names;
    }
    [[nodiscard]] int soundCount(const std::string& name) const {
        const auto all = sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    void clearSounds() { m_backend->clearEvents(); }

    // Log lines that contain `text`.
    [[nodiscard]] int logCount(const std::string& text) {
        int n = 0;
        for (const std::string& line : log().lines()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // One frame; while asynchronous loads are pending it also gives their
    // worker threads a moment of real time, so that they complete within a
    // few virtual frames as they would on a device.
    void frame() {
        if (TextureCache::getInstance()->getPendingAsyncCount() > 0 ||
            GafAssetCache::getInstance()->getPendingAsyncCount() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        step();
    }
    // The result scene has come up: the plain one takes the back key, a
    // themed one has raised its confirm button.
    static bool plainResultUp() {
        auto* result = running<EndScene>();
        return result != nullptr && result->isKeypadInstalled();
    }
    static bool themedResultUp() {
        auto* result = running<ThemedEndScene>();
        if (result == nullptr || !result->areButtonsStarted()) return false;
        vl::ui::Widget* ok = vl::ui::Helper::seekWidgetByName(result, "OkButton");
        return ok != nullptr && ok->isEnabled() && ok->getNumberOfRunningActions() == 0;
    }
    // Frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class Pred>
    bool stepUntil(Pred done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.f) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    HeadlessAudioBackend* m_backend = nullptr;
};

}  // namespace vl::test

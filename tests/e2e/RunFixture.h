#pragma once

// Whole runs of the game from the launch, played by the player bot on the
// generated content pack with the silent audio backend, headless on the
// virtual clock. Runs that share draw through an off-screen renderer so that
// the screenshot has pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "AutoPlayer.h"
#include "CachedAssetKeys.h"
#include "EngineFixture.h"
#include "actors/GafAssetCache.h"
#include "app/AppDelegate.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "core/StageDataManager.h"
#include "stage/Player.h"
#include "vl/analytics/MobClickCpp.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/JniHelper.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"

namespace vl::test {

// What the three caches hold, by key.
struct CacheSnapshot {
    std::set<std::string> textures;
    std::set<std::string> gafs;
    std::size_t frames = 0;
    bool elementSheet = false;  // the stage scene's element sheet is in the sprite-frame cache

    static constexpr const char* kElementSheet = "res/stage/common/GD-ZJM-yuansu.plist";

    static CacheSnapshot now() {
        CacheSnapshot s;
        s.textures = cachedTextures();
        s.gafs = cachedGafs();
        s.frames = SpriteFrameCache::getInstance()->getSpriteFrameCount();
        s.elementSheet = SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(kElementSheet);
        return s;
    }
};

class RunFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
#ifndef VL_CONTENT_DIR
        GTEST_SKIP() << "built without the content pack";
#else
        FileUtils::getInstance()->setSearchPaths({VL_CONTENT_DIR});
#endif
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        auto backend = std::make_unique<HeadlessAudioBackend>();
        m_backend = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        JniHelper::reset();
        umeng::MobClickCpp::reset();
        // One layout of every round for every run of the test.
        RandomEngine::seed(20261224u);
    }

    void TearDown() override {
        m_app.reset();
        Director::destroyInstance();
        m_renderer.reset();
        m_context.reset();
        GafAssetCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AppData* data = AppData::getInstance();
        data->setMute(false);
        data->setCurrentGameType(-1);
        data->clearTypeStarNum();
        data->setBackMenuClicked(false);
        data->setGameStarLevel(0);
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        AudioEngine::destroyInstance();
        JniHelper::reset();
        umeng::MobClickCpp::reset();
        EngineFixture::TearDown();
    }

    // A small off-screen surface: the screenshot of a share has pixels.
    void attachRenderer(int widthPx = 682, int heightPx = 384) {
        setFrameSize(static_cast<float>(widthPx), static_cast<float>(heightPx));
        m_context = OffscreenContext::create(widthPx, heightPx);
        ASSERT_NE(m_context, nullptr);
        m_renderer = GLRenderer::create(&OffscreenContext::getProcAddress);
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->setSurfaceSize(widthPx, heightPx);
        Director::getInstance()->setRenderer(m_renderer.get());
    }

    void launch() {
        m_app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
    }

    // What a new process starts from: the app, the director and the caches
    // gone, the game's state cleared (the settings file stays, as on a device).
    void resetApp() {
        m_app.reset();
        Director::destroyInstance();
        GafAssetCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AppData* data = AppData::getInstance();
        data->setCurrentGameType(-1);
        data->clearTypeStarNum();
        data->setBackMenuClicked(false);
        data->setGameStarLevel(0);
        data->resetShowOperate();
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
        Player::getInstance()->attachStageScene(nullptr);
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        setFrameSize(2730.f, 1536.f);
    }
    // After the app quit: it is started again, as a child's parent would.
    void relaunch() {
        resetApp();
        launch();
    }

    // One frame, then the bot's move. While asynchronous loads are pending
    // their workers get a moment of real time, as on a device.
    void frame(AutoPlayer& bot) {
        if (TextureCache::getInstance()->getPendingAsyncCount() > 0 ||
            GafAssetCache::getInstance()->getPendingAsyncCount() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        step();
        bot.update();
    }

    // Frames until the bot is done or has failed; false (with the bot's
    // account) when it did not finish within `seconds` of game time.
    ::testing::AssertionResult play(AutoPlayer& bot, float seconds) {
        const long frames = static_cast<long>(seconds * 60.f);
        for (long i = 0; i < frames && !bot.isDone() && !bot.hasFailed(); ++i) frame(bot);
        if (bot.isDone()) return ::testing::AssertionSuccess();
        if (bot.hasFailed()) return ::testing::AssertionFailure() << bot.getFailure();
        return ::testing::AssertionFailure() << "no end within " << seconds << " s: " << bot.describe();
    }

    std::unique_ptr<AppDelegate> m_app;
    std::unique_ptr<OffscreenContext> m_context;
    std::unique_ptr<GLRenderer> m_renderer;
    HeadlessAudioBackend* m_backend = nullptr;
};

}  // namespace vl::test

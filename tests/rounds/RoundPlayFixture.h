#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ContentPack.h"
#include "EngineFixture.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"

namespace vl::test {

// What the connect-the-dots and the shape-sorting fixtures share: rounds of
// game type `kType` (played by `Round`) on the generated content pack,
// headless, with the silent audio backend. Files written under "override/" in
// the temporary folder are found before the pack's own, so a test can replace
// one actor file or add a stage file.
//
// The type's demonstration is used up in SetUp unless a test sets
// `wantDemonstration` before calling SetUp.
template <class Round, int kType>
class RoundPlayFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!ContentPack::search({tempDir().path() + "override"})) GTEST_SKIP() << "built without the content pack";
        RandomEngine::seed(20261224u);
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        auto backend = std::make_unique<HeadlessAudioBackend>();
        m_audio = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        AppData::getInstance()->setMute(false);
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->setCurrentGameType(kType);
        Player::getInstance()->setCurrentGameType(kType);
        Player::getInstance()->setCurrentStageIndex(0);
        AppData::getInstance()->resetShowOperate();
        if (!wantDemonstration) (void)AppData::getInstance()->getIsShowOperate();
        StageDataManager::getInstance()->loadStageConfig();
    }

    void TearDown() override {
        Director::destroyInstance();
        GafAssetCache::destroyInstance();
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        AudioEngine::destroyInstance();
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->setCurrentGameType(-1);
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
        Player::getInstance()->attachStageScene(nullptr);
        EngineFixture::TearDown();
    }

    // --- opening a stage -------------------------------------------------------------
    // A stage of the pack, its first round started and the scene running.
    StageScene* openStage(unsigned stage) {
        StageDataManager* stages = StageDataManager::getInstance();
        StageData* data = stages->getStageData(kType, stage);
        if (data == nullptr) {
            data = stages->loadStageDataWithJson(stages->getStageConfigFile(kType, static_cast<int>(stage)));
        }
        return openRecord(data);
    }

    StageScene* openRecord(StageData* data) {
        EXPECT_NE(data, nullptr);
        m_stage = StageScene::createSceneWithStageData(data);
        EXPECT_NE(m_stage, nullptr);
        m_stage->startRound();
        runScene(m_stage);
        return m_stage;
    }

    [[nodiscard]] Round* round() const {
        return m_stage == nullptr ? nullptr : dynamic_cast<Round*>(m_stage->getCurRound());
    }

    // Counts the round's reports instead of handing them to the stage scene,
    // with the time (seconds since the counting began) of the last of each.
    void countReports() {
        Round* r = round();
        ASSERT_NE(r, nullptr);
        r->setRoundCompleteCallback([this] {
            ++m_completeCount;
            m_completeAt = m_clock;
        });
        r->setRoundProgressCallback([this] {
            ++m_progressCount;
            m_progressAt = m_clock;
        });
    }

    // --- time ----------------------------------------------------------------------------
    // Frames of 1/60 s; m_clock counts the time they add up to. While
    // asynchronous loads are pending (the loading scene before the result)
    // each frame also gives their worker threads a moment of real time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (TextureCache::getInstance()->getPendingAsyncCount() > 0 ||
                GafAssetCache::getInstance()->getPendingAsyncCount() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            step();
            m_clock += kFrame;
        }
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // Steps until `done` holds or `limit` seconds have passed; whether it held.
    bool until(const std::function<bool()>& done, float limit) {
        for (float t = 0.f; t < limit; t += kFrame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // --- sounds -----------------------------------------------------------------------------
    // How many times a file whose name contains `name` has been started.
    [[nodiscard]] std::size_t played(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& e : m_audio->getEvents()) {
            if (e.rfind("play ", 0) == 0 && e.find(name) != std::string::npos) ++n;
        }
        return n;
    }

    bool wantDemonstration = false;
    StageScene* m_stage = nullptr;  // owned by the director
    HeadlessAudioBackend* m_audio = nullptr;
    float m_clock = 0.f;
    int m_completeCount = 0;
    int m_progressCount = 0;
    float m_completeAt = -1.f;
    float m_progressAt = -1.f;
};

}  // namespace vl::test

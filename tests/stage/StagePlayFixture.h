#pragma once

// Plays stages on the generated content pack, headless: the real stage files,
// editor scenes, sprite sheets, animations and sounds (through the silent
// audio backend, which records what plays). Stage files of a test's own go
// into the temporary folder, which is searched first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "ContentPack.h"
#include "EngineFixture.h"
#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "core/StageDataManager.h"
#include "rounds/RoundBase.h"
#include "rounds/RoundDif.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/analytics/MobClickCpp.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/base/RefPtr.h"
#include "vl/media/Sprite.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace vl::test {

class StagePlayFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!ContentPack::search({tempDir().path() + "assets/"})) GTEST_SKIP() << "built without the content pack";
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        auto backend = std::make_unique<HeadlessAudioBackend>();
        m_audio = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        umeng::MobClickCpp::reset();
        RandomEngine::seed(20261224);
        AppData* data = AppData::getInstance();
        data->setMute(false);
        data->clearTypeStarNum();
        data->resetShowOperate();
        data->setCurrentGameType(0);
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
        StageDataManager::getInstance()->loadStageConfig();
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const std::string& line : log().lines()) std::printf("log: %s\n", line.c_str());
        }
        m_scene.reset();
        AppData* data = AppData::getInstance();
        data->setMute(false);
        data->clearTypeStarNum();
        data->resetShowOperate();
        data->setCurrentGameType(-1);
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
        Player::getInstance()->attachStageScene(nullptr);
        EngineFixture::TearDown();
        GafAssetCache::getInstance()->removeUnusedAssets();
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        AudioEngine::destroyInstance();
        umeng::MobClickCpp::reset();
    }

    // Skips the one-time demonstration of every type (it is tested on its own).
    static void skipDemonstrations() {
        AppData* data = AppData::getInstance();
        const int type = data->getCurrentGameType();
        for (int t = 0; t < 3; ++t) {
            data->setCurrentGameType(t);
            (void)data->getIsShowOperate();
        }
        data->setCurrentGameType(type);
    }

    // A stage file of the test's own, read the way Player reads one.
    StageData* writeStage(const std::string& name, const std::string& json) {
        tempDir().write("assets/res/test/" + name, json);
        return StageDataManager::getInstance()->loadStageDataWithJson("res/test/" + name);
    }

    // A type-0 stage on the content's stage-1 scene: `rounds` rounds of
    // `limit` seconds in all (no limit when empty), one variant of four
    // count lists, and the list of the variants' position lists.
    static std::string difStage(int rounds, const std::string& limit, const std::string& variant,
                                const std::string& positions, int stage = 0) {
        return R"({"typeIndex": 0, "stageIndex": )" + std::to_string(stage) + R"(, "roundNum": )" +
               std::to_string(rounds) + R"(, "csb": "res/stage/stage_01/StageScene.csb",
            "plistsFile": ["res/stage/common/yuansu.plist"], "factorInfoes": [)" +
               variant + R"(], "factorsPos": )" + positions +
               (limit.empty() ? "" : R"(, "passStageLimitTime": )" + limit) + "}";
    }
    // n positions in a row at the bottom edge (they rise by 1300).
    static std::string row(int n) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) {
            out += (i ? ", " : "") + std::string(R"({"posx": )") + std::to_string(500 + 350 * i) + R"(, "posy": -600})";
        }
        return out + "]";
    }

    // Makes the stage scene with its first round, as Player does, and runs it.
    StageScene* openStage(const StageData* data) {
        StageScene* scene = StageScene::createSceneWithStageData(data);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) return nullptr;
        m_scene = scene;
        scene->startRound();
        runScene(scene);
        return scene;
    }
    // The content pack's own stage, through Player::enterStage, once the
    // cross-fade is over.
    StageScene* enterStage(int type, unsigned stage) {
        AppData::getInstance()->setCurrentGameType(type);
        Player::getInstance()->setCurrentGameType(type);
        Player::getInstance()->setCurrentStageIndex(stage);
        if (Director::getInstance()->getRunningScene() == nullptr) runScene(Scene::create());
        Player::getInstance()->enterStage();
        advance(0.3f);
        auto* scene = dynamic_cast<StageScene*>(Director::getInstance()->getRunningScene());
        m_scene = scene;
        return scene;
    }

    [[nodiscard]] StageScene* scene() const { return m_scene.get(); }
    [[nodiscard]] RoundDif* round() const {
        return m_scene ? dynamic_cast<RoundDif*>(m_scene->getCurRound()) : nullptr;
    }

    // Steps frames until `done` holds or `seconds` have passed; whether it held.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    bool waitUntilPlayable(float seconds = 10.f) {
        return stepUntil([this] { return round() != nullptr && round()->isTouchOpen(); }, seconds);
    }

    // Centre of element i's picture, in world space.
    [[nodiscard]] Vec2 centreOf(const RoundBase* r, std::size_t i) const {
        Sprite* image = r->getElement(i)->getImage();
        const Size size = image->getContentSize();
        return image->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }

    // How many times a sound file was started.
    [[nodiscard]] int plays(const std::string& file) const {
        return static_cast<int>(std::count_if(
            m_audio->getEvents().begin(), m_audio->getEvents().end(),
            [&file](const std::string& e) { return e.rfind("play ", 0) == 0 && e.find(file) != std::string::npos; }));
    }
    [[nodiscard]] static int analytics(const std::string& name, const std::string& level) {
        int n = 0;
        for (const auto& call : umeng::MobClickCpp::getRecordedCalls()) {
            if (call.name == name && !call.args.empty() && call.args[0] == level) ++n;
        }
        return n;
    }

    HeadlessAudioBackend* m_audio = nullptr;
    RefPtr<StageScene> m_scene;
};

}  // namespace vl::test

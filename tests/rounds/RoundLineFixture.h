#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContentPack.h"
#include "EngineFixture.h"
#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "app/AppData.h"
#include "app/Player.h"
#include "audio/MyAudioEngine.h"
#include "audio/MyAudioPlayer.h"
#include "rounds/RoundLine.h"
#include "rounds/_ElementLineUnit.h"
#include "stage/StageData.h"
#include "stage/StageDataManager.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/events/EventDispatcher.h"
#include "vl/gaf/GafAsset.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace vl::test {

// Connect-the-dots rounds on the generated content pack, headless. Files
// written under "override/" in the temporary folder are found before the
// pack's own, so a test can replace one actor file or add a stage file.
//
// The demonstration of type 1 is consumed in SetUp unless a test asks for it
// with `wantDemonstration` before calling RoundLineFixture::SetUp.
class RoundLineFixture : public EngineFixture {
protected:
    using Group = std::vector<_ElementLineUnit*>;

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
        AppData::getInstance()->setCurrentGameType(1);
        Player::getInstance()->setCurrentGameType(1);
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
        EngineFixture::TearDown();
    }

    // --- opening a stage -------------------------------------------------------------
    // A stage of the pack (type 1), its first round started and the scene running.
    StageScene* openStage(unsigned stage) {
        StageDataManager* stages = StageDataManager::getInstance();
        StageData* data = stages->getStageData(1, stage);
        if (data == nullptr) data = stages->loadStageDataWithJson(stages->getStageConfigFile(1, static_cast<int>(stage)));
        return openRecord(data);
    }

    // A stage of type 1 with one layout variant made here: colour counts and
    // shape counts (as a stage file lists them), positions in design units,
    // seconds per round. Cached under stage index `stageIndex` (use 90 and up).
    StageScene* openCustomStage(int stageIndex, const std::string& colours, const std::string& shapes,
                                const std::string& positions, float seconds = 40.f, int rounds = 1) {
        const std::string file = "res/json/stage/custom" + std::to_string(stageIndex) + ".json";
        tempDir().write("override/" + file,
                        R"({"typeIndex": 1, "stageIndex": )" + std::to_string(stageIndex) +
                            R"(, "roundNum": )" + std::to_string(rounds) +
                            R"(, "csb": "res/stage/stage_02/StageScene.csb",
                            "plistsFile": ["res/stage/common/yuansu.plist"],
                            "factorInfoes": [[)" + colours + ", " + shapes + R"(, [], []]],
                            "factorsPos": [)" + positions + R"(],
                            "passStageLimitTime": )" + std::to_string(seconds * static_cast<float>(rounds)) + "}");
        return openRecord(StageDataManager::getInstance()->loadStageDataWithJson(file));
    }

    StageScene* openRecord(StageData* data) {
        EXPECT_NE(data, nullptr);
        m_stage = StageScene::createSceneWithStageData(data);
        EXPECT_NE(m_stage, nullptr);
        m_stage->startRound();
        runScene(m_stage);
        return m_stage;
    }

    [[nodiscard]] RoundLine* round() const {
        return m_stage == nullptr ? nullptr : dynamic_cast<RoundLine*>(m_stage->getCurRound());
    }

    // Counts the round's reports instead of handing them to the stage scene,
    // with the time (seconds since the counting began) of the last of each.
    void countReports() {
        RoundLine* r = round();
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
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Steps until `done` holds or `limit` seconds have passed; whether it held.
    bool until(const std::function<bool()>& done, float limit) {
        for (float t = 0.f; t < limit; t += kFrame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Steps until the round is playable (touch listener registered).
    void untilPlayable() {
        ASSERT_TRUE(until([this] { return isPlayable(); }, 10.f)) << "the round never opened play";
    }
    [[nodiscard]] bool isPlayable() const {
        return round() != nullptr && !Director::getInstance()->getEventDispatcher().getListenersForTarget(round()).empty();
    }

    // --- the elements --------------------------------------------------------------------
    [[nodiscard]] std::vector<Group> groups() const {
        std::vector<Group> out;
        for (const auto& [key, elements] : round()->getGroups()) out.push_back(elements);
        return out;
    }
    // The remaining groups of at least `size` elements, in layout order.
    [[nodiscard]] std::vector<Group> groupsOfAtLeast(std::size_t size) const {
        std::vector<Group> out;
        for (const Group& g : groups()) {
            if (g.size() >= size) out.push_back(g);
        }
        return out;
    }
    // Whether the element's group is still to be answered.
    [[nodiscard]] bool inGroups(const _ElementLineUnit* element) const {
        for (const Group& g : groups()) {
            if (std::find(g.begin(), g.end(), element) != g.end()) return true;
        }
        return false;
    }
    // The world point at the centre of an element's picture.
    [[nodiscard]] static Vec2 at(const _ElementLineUnit* e) {
        const Sprite* image = e->getImage();
        const Size& size = image->getContentSize();
        return image->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f});
    }
    // A point far from every element and button.
    static constexpr Vec2 kEmpty{260.f, 180.f};

    // Touches the first element, drags over the others one move each, lifts on
    // the last; frames pass between the moves so segments grow.
    void drawLine(const Group& elements, int framesPerMove = 1) {
        touchBegin(at(elements.front()));
        for (std::size_t i = 1; i < elements.size(); ++i) {
            frames(framesPerMove);
            touchMove(at(elements[i]));
        }
        touchEnd(at(elements.back()));
    }

    // --- animation lengths -----------------------------------------------------------------
    // Seconds of a sequence of a .gaf file of the pack.
    static float sequenceSeconds(const std::string& gaf, const std::string& sequence) {
        RefPtr<GafAsset> asset = GafAsset::load(FileUtils::getInstance()->fullPathForFilename(gaf));
        if (!asset) return 0.f;
        const GafSequence* s = asset->findSequence(sequence);
        if (s == nullptr) return 0.f;
        return static_cast<float>(s->end - s->start + 1) / asset->getFrameRate();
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

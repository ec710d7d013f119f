#include <gtest/gtest.h>

#include "RoundLineFixture.h"
#include "vl/scene/Scene.h"

namespace {

using vl::test::RoundLineFixture;

class RoundLineStageTest : public RoundLineFixture {
protected:
    // The stage scene the director shows, or null.
    [[nodiscard]] static StageScene* runningStage() {
        return dynamic_cast<StageScene*>(vl::Director::getInstance()->getRunningScene());
    }
    // Answers every group of the current round with the finger, one line each.
    void playRound() {
        untilPlayable();
        while (!groups().empty() && isPlayable()) {
            const Group g = groups().front();
            drawLine(g, 2);
            ASSERT_TRUE(until([this, &g] { return !inGroups(g[0]) || !isPlayable(); }, 2.f));
            frames(6);
        }
    }
};

TEST_F(RoundLineStageTest, ARoundWithoutElementsEndsAtOnce) {
    openCustomStage(98, "[]", "[]", "[]");
    countReports();
    ASSERT_NE(round(), nullptr);
    EXPECT_EQ(round()->getElementCount(), 0);
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 0.5f));
    EXPECT_LE(m_completeAt, 0.15f);
    EXPECT_EQ(m_progressCount, 0);
    EXPECT_FALSE(isPlayable());
    EXPECT_FALSE(m_stage->isClockRunning());
    seconds(2.f);
    EXPECT_EQ(m_completeCount, 1);
}

// A whole run of connect the dots, every line drawn with the finger: each
// stage from Player::enterStage through its rounds to the next stage, and
// after the last one the run's stars are judged.
TEST_F(RoundLineStageTest, AWholeRunIsPlayedByTouches) {
    AppData::getInstance()->loadJson();  // the star-level thresholds, as at launch
    runScene(vl::Scene::create());
    Player::getInstance()->enterStage();
    const int stageCount = StageDataManager::getTypeStageNumber(1);
    ASSERT_EQ(stageCount, 5);
    for (int stage = 0; stage < stageCount; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // By stage index: a new scene may be made at the address of the old one.
        ASSERT_TRUE(
            until([stage] { return runningStage() != nullptr && runningStage()->getStageIndex() == stage; }, 15.f));
        m_stage = runningStage();
        EXPECT_EQ(m_stage->getStageIndex(), stage);
        EXPECT_EQ(Player::getInstance()->getAttachStageScene(), m_stage);
        const float tomko = m_stage->getProgressActor()->getPositionY();
        const int rounds = m_stage->getStageData()->getRoundNum();
        for (int r = 0; r < rounds; ++r) {
            SCOPED_TRACE("round " + std::to_string(r));
            ASSERT_TRUE(until([this, r] { return m_stage->getRoundIndex() == static_cast<unsigned>(r); }, 6.f));
            ASSERT_NE(round(), nullptr);
            playRound();
            if (r + 1 < rounds) {
                ASSERT_TRUE(until([this, r] { return m_stage->getRoundIndex() == static_cast<unsigned>(r + 1); }, 6.f));
            }
        }
        ASSERT_TRUE(until([this] { return m_stage->isStageEnded(); }, 6.f));
        frames(3);  // the gauge's last rise ends with the round; the old scene lives through its cross-fade
        EXPECT_EQ(m_stage->getErrorTimes(), 0);
        EXPECT_EQ(AppData::getInstance()->getStageStarNum(static_cast<unsigned>(stage)), 3);
        EXPECT_NEAR(m_stage->getProgressActor()->getPositionY() - tomko,
                    static_cast<float>(rounds) * m_stage->getProgressStep(), 1.f)
            << "Tomko rose a step for every clean round";
    }
    // Every stage clean: 15 stars, above the second threshold.
    ASSERT_TRUE(until([] { return AppData::getInstance()->getTypeAllStarNum() > 0; }, 15.f));
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 15u);
    EXPECT_EQ(AppData::getInstance()->getGameStarLevel(), 3);
    EXPECT_EQ(Player::getInstance()->getCurrentStageIndex(), 0u);
    // The loading scene of the result comes, then the result itself.
    EXPECT_TRUE(until(
        [] {
            const vl::Scene* running = vl::Director::getInstance()->getRunningScene();
            return running != nullptr && running->getChildByName("EndScene") != nullptr;
        },
        30.f))
        << "the result scene never came";
}

}  // namespace

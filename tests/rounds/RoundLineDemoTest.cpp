/*
 * Checks the finger that demonstrates a type 1 round: when it appears, that it answers a real
 * group while play is closed, and that play opens once it has gone. The stages are opened with the
 * demonstration due, and the tests then watch the round's children for the finger. Two further
 * cases cover a layout without a group of two and a finger whose animations are missing; play must
 * open in both.
 */
#include <gtest/gtest.h>

#include "RoundLineFixture.h"

namespace {

using vl::test::RoundLineFixture;

// Type 1's demonstration is due when these tests start.
class RoundLineDemoTest : public RoundLineFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that it finds the demonstration wanted.
        wantDemonstration = true;
        RoundLineFixture::SetUp();
    }
    // The demonstration finger of the current round, or null.
    [[nodiscard]] Actor* finger() const {
        if (round() == nullptr) return nullptr;
        for (vl::Node* child : round()->getChildren()) {
            // The round has other children too, so the finger is picked out as an actor with this
            // key.
            auto* actor = dynamic_cast<Actor*>(child);
            if (actor != nullptr && actor->getKey() == "YS-shouzhi02") return actor;
        }
        return nullptr;
    }
    [[nodiscard]] bool fingerShown() const { return finger() != nullptr; }
};

TEST_F(RoundLineDemoTest, TheFirstRoundDemonstratesOneGroupAndLaterRoundsDoNot) {
    openStage(0);
    ASSERT_TRUE(until([this] { return fingerShown(); }, 3.f));
    EXPECT_EQ(played("TS-LX.mp3"), 1u);
    EXPECT_EQ(round()->getRevealedCount(), 4);
    const std::size_t groupsBefore = groups().size();
    ASSERT_EQ(groupsBefore, 2u);
    EXPECT_FALSE(m_stage->isClockRunning());
    EXPECT_FALSE(isPlayable()) << "the child watches first";

    // The finger joins its group through the touch logic while play is closed.
    bool lineSeen = false;
    ASSERT_TRUE(until(
        [this, &lineSeen] {
            // The line is on the round for a short time and is gone once its group is answered.
            // The flag keeps the sighting until the wait ends.
            lineSeen = lineSeen || round()->getLineElements().size() == 2u;
            // Tested at every step of the wait, so play opening under the finger and a gap after
            // it has left would both fail.
            EXPECT_TRUE(isPlayable() == !fingerShown()) << "play opens when the finger has gone";
            return isPlayable();
        },
        8.f));
    EXPECT_TRUE(lineSeen);
    EXPECT_EQ(groups().size(), groupsBefore - 1) << "the demonstration answered its group";
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
    EXPECT_EQ(round()->getRoundState(), 1);
    EXPECT_TRUE(m_stage->isClockRunning());
    EXPECT_FALSE(round()->isScheduled("ShowOperate"));

    // The child answers the other group; the next round shows no finger.
    drawLine(groups().at(0));
    // The child's answer to the remaining group ends the first round, so the index moves from 0 to
    // 1.
    ASSERT_TRUE(until([this] { return m_stage->getRoundIndex() == 1; }, 5.f));
    ASSERT_TRUE(until(
        [this] {
            EXPECT_FALSE(fingerShown());
            return isPlayable();
        },
        5.f));
    EXPECT_EQ(groups().size(), 2u);
    EXPECT_TRUE(m_stage->isClockRunning());
    EXPECT_EQ(played("TS-LX.mp3"), 1u);
}

TEST_F(RoundLineDemoTest, WithoutAGroupOfTwoPlayOpensAtOnce) {
    // Three elements in one group of three leave no pair to demonstrate.
    openCustomStage(96, "[1, 1, 1]", "[3]",
                    R"([{"posx": 800, "posy": 900}, {"posx": 1400, "posy": 900}, {"posx": 2000, "posy": 900}])");
    ASSERT_TRUE(until(
        [this] {
            EXPECT_FALSE(fingerShown());
            return isPlayable();
        },
        3.f));
    EXPECT_EQ(round()->getRevealedCount(), 3);
    EXPECT_TRUE(m_stage->isClockRunning());
    EXPECT_EQ(played("TS-LX.mp3"), 0u);
    EXPECT_TRUE(log().contains("no group of two elements to demonstrate"));
    EXPECT_FALSE(AppData::getInstance()->getIsShowOperate()) << "the demonstration was due once";
}

TEST_F(RoundLineDemoTest, AFingerWithoutItsAnimationsStillDemonstrates) {
    // Replaces the finger's description with one that names an animation file that does not exist,
    // so the finger is shown but its sequences cannot run.
    tempDir().write("override/res/stage/common/YS-shouzhi02.json",
                    R"({"key": "YS-shouzhi02", "gafFile": "res/stage/common/missing/missing.gaf",
                        "sequenceAlias": [{"alias": "chuxian", "sequence": "chuxian"}],
                        "scaleFactor": 1, "posX": 0, "posY": 240, "size": {"w": 200, "h": 240}})");
    openStage(0);
    ASSERT_TRUE(until([this] { return fingerShown(); }, 3.f));
    const float shown = m_clock;
    ASSERT_TRUE(until([this] { return isPlayable(); }, 8.f));
    // "chuxian" stands in for 1 s, then the demonstration's own 1 + 1.5 + 0.5 s.
    EXPECT_NEAR(m_clock - shown, RoundLine::kMissingAnimationSeconds + 3.f, 0.1f);
    EXPECT_TRUE(log().contains("no \"chuxian\" animation in res/stage/common/missing/missing.gaf"));
    EXPECT_TRUE(log().contains("no \"statetwo\" animation"));
    EXPECT_EQ(groups().size(), 1u) << "the demonstration answered its group";
    EXPECT_TRUE(m_stage->isClockRunning());
}

}  // namespace

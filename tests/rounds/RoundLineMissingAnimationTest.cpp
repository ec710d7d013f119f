/*
 * Replaces actor files with ones whose animations can't play, then lets a round reach its end and
 * times it. One test spoils a round by a wrong answer and takes the explosions away; the other
 * lets the time run out with faces that lack one alias. Both measure from the event that starts
 * the ending to the completion report, and check the log for what was missed. The replacements are
 * written before the stage is opened, so that the round is built from them.
 */
#include <gtest/gtest.h>

#include "RoundLineFixture.h"

namespace {

using vl::test::RoundLineFixture;

// Three frames, 0.05 s: the clock moves in whole frames, and each stage of an ending may be
// noticed a little late.
constexpr float kSlack = 3.f / 60.f;

// Animations the round waits for, taken away one kind at a time: the round
// goes on after a stand-in second and says what it missed.
class RoundLineMissingAnimationTest : public RoundLineFixture {
protected:
    // Explosion actor files whose animation file doesn't exist.
    void breakExplosions() {
        for (int colour = 1; colour <= 3; ++colour) {
            // Files under "override/" are found before the pack's own, so these three stand in for
            // the explosion actors of all three colours.
            tempDir().write("override/res/stage/common/GD-TX-baozha-0" + std::to_string(colour) + ".json",
                            R"({"gafFile": "res/stage/common/missing/missing.gaf",
                                "sequenceAlias": [{"alias": "bomp", "sequence": "bomp"},
                                                  {"alias": "move", "sequence": "move"}],
                                "scaleFactor": 1, "posX": 0, "posY": 0, "offset": {"x": -150, "y": -150}})");
        }
    }
    // Faces that can't sulk: the real animation without the "shibai" alias.
    void faceWithoutShibai() {
        // All nine combinations of shape and colour are replaced, so whichever elements the stage
        // lays out, none keeps a face with the alias.
        for (int shape = 1; shape <= 3; ++shape) {
            for (int colour = 1; colour <= 3; ++colour) {
                tempDir().write(
                    "override/res/stage/common/BQ-0" + std::to_string(shape) + "-0" + std::to_string(colour) + ".json",
                    R"({"gafFile": "res/stage/common/BQ-face/BQ-face.gaf",
                                    "sequenceAlias": [{"alias": "daiji", "sequence": "daiji"},
                                                      {"alias": "chenggong", "sequence": "chenggong"},
                                                      {"alias": "guilian", "sequence": "guilian"}],
                                    "scaleFactor": 1, "posX": 0, "posY": 0, "size": {"w": 240, "h": 240}})");
            }
        }
    }
};

TEST_F(RoundLineMissingAnimationTest, ExplosionsWithoutAnimationStillEndASpoiledRound) {
    breakExplosions();
    openStage(0);
    untilPlayable();
    countReports();
    // A copy, because an answered group leaves the round's own list while a and b are still read
    // below.
    const std::vector<Group> all = groups();
    const Group& a = all.at(0);
    const Group& b = all.at(1);
    touchBegin(at(a[0]));
    touchEnd(at(b[0]));  // a wrong answer: a fails
    ASSERT_EQ(m_stage->getErrorTimes(), 1);
    // The second group is answered correctly, which leaves nothing to answer: the round now ends,
    // but as a spoiled one.
    drawLine(b);
    ASSERT_TRUE(until([this, &b] { return !inGroups(b[0]); }, 1.f));
    const float answered = m_clock;
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 6.f)) << "the round must not stall";
    // The explosion step, then a stand-in second for "bomp" and one for "move".
    EXPECT_NEAR(m_completeAt - answered, 0.5f + 2.f * RoundLine::kMissingAnimationSeconds, kSlack);
    EXPECT_TRUE(log().contains("no \"bomp\" animation in res/stage/common/missing/missing.gaf; going on after 1.0 s"));
    EXPECT_TRUE(log().contains("no \"move\" animation"));
    // A spoiled round reports its completion but no progress.
    EXPECT_EQ(m_progressCount, 0);
    for (const _ElementLineUnit* e : a) EXPECT_FALSE(e->getParentNode()->isVisible()) << "the failed group went too";
}

TEST_F(RoundLineMissingAnimationTest, FacesThatCannotSulkStillEndARoundWhoseTimeRanOut) {
    faceWithoutShibai();
    // Two groups of two elements, with a time limit of 4 s; nobody touches them, so only the clock
    // can end the round.
    openCustomStage(97, "[2, 2]", "[4]",
                    R"([{"posx": 620, "posy": 1080}, {"posx": 1100, "posy": 1180},
                        {"posx": 1650, "posy": 1120}, {"posx": 2120, "posy": 1050}])",
                    4.f);
    untilPlayable();
    countReports();
    ASSERT_TRUE(until([this] { return m_stage->isOverTime(); }, 6.f));
    const float timeUp = m_clock;
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 6.f)) << "the round must not stall";
    // The explosions are the pack's own here, so the length of "bomp" is read from the animation.
    const float bomp = sequenceSeconds("res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf", "bomp");
    EXPECT_NEAR(m_completeAt - timeUp, RoundLine::kMissingAnimationSeconds + bomp + 0.5f, kSlack);
    EXPECT_EQ(log().count("no \"shibai\" animation"), 4u) << "one line per element";
}

}  // namespace

// Gentle mode (an option, off by default) in the three rounds: no clock, and
// a wrong answer wobbles and shows the right one instead of sulking and
// exploding; the mistake still counts for the stars and the round goes on
// to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../stage/StagePlayFixture.h"
#include "RoundLineFixture.h"
#include "RoundSortFixture.h"
#include "core/GameOptions.h"

namespace {

// Replaces the whole options object, so the other options fall back to their defaults. The object
// is shared through AppData, which is why the fixtures below switch the mode off again in
// TearDown.
void setGentle(bool on) {
    GameOptions options;
    options.gentle = on;
    AppData::getInstance()->setGameOptions(options);
}

// Whether any element of the round shows a face of failure.
bool anyoneSulks(const RoundBase* round) {
    // Elements without a face are passed over. The tests call this on every step of a wait,
    // because a short animation could start and end between two single checks.
    for (const auto& e : round->getElements()) {
        const Actor* face = e->getFace();
        if (face != nullptr && (face->getAnimRunning("shibai") || face->getAnimRunning("jingya"))) return true;
    }
    return false;
}

// --- spot the difference ---------------------------------------------------------------

class GentleDifTest : public vl::test::StagePlayFixture {
protected:
    // The mode is set before a test opens its stage, so the stage is played with it from the
    // start.
    void SetUp() override {
        StagePlayFixture::SetUp();
        setGentle(true);
        skipDemonstrations();
    }
    void TearDown() override {
        setGentle(false);
        StagePlayFixture::TearDown();
    }
    // Two rounds of five elements (four alike, one odd), `limit` seconds in all.
    StageScene* openFive(const std::string& limit = "30") {
        // The limit is shared by the two rounds, so "8" would leave 4 s for each. With four alike
        // and one odd, indexes 0 to 3 are the alike elements and 4 is the odd one.
        return openStage(writeStage("gentle.json", difStage(2, limit, "[[4, 1], [4, 1], [], []]", "[" + row(5) + "]")));
    }
};

TEST_F(GentleDifTest, ARoundWaitsForTheChildWithoutAClock) {
    openFive("8");  // 4 s a round without the mode
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_TRUE(scene()->isRoundOpen());
    EXPECT_FALSE(scene()->isClockRunning());
    // 30 s is well past the 8 s limit of the whole stage, so a clock still running unseen would
    // show up as over time or as the countdown sound.
    advance(30.f);
    EXPECT_FALSE(scene()->isOverTime());
    EXPECT_EQ(plays("miao.mp3"), 0) << "no countdown";
    EXPECT_TRUE(round()->isTouchOpen()) << "still waiting for a touch";
    tap(centreOf(round(), 4));
    EXPECT_TRUE(round()->isAnswerRight());
    EXPECT_FALSE(scene()->isRoundOpen());
}

// Answers wrongly, then touches the right element to show that the first answer stands, and
// follows the reaction frame by frame until the scene has moved to another round.
TEST_F(GentleDifTest, AWrongTouchWobblesShowsTheOddOneAndTheRoundMovesOn) {
    openFive();
    RoundDif* r = round();
    ASSERT_TRUE(waitUntilPlayable());
    // Drops the sounds of the opening, so the counts at the end cover just the reaction to the
    // wrong touch.
    m_audio->clearEvents();
    vl::Sprite* touched = r->getElement(1)->getImage();
    Actor* oddFace = r->getElement(4)->getFace();
    tap(centreOf(r, 1));
    EXPECT_EQ(scene()->getErrorTimes(), 1) << "the mistake counts for the stars";
    EXPECT_FALSE(r->isAnswerRight());
    tap(centreOf(r, 4));
    EXPECT_FALSE(r->isAnswerRight()) << "one answer per round, as without the mode";
    float widest = 0.f;
    bool oddShown = false;
    // Keeps the round alive once the scene has replaced it: the stop condition still compares
    // against it, and the sprite and face pointers taken from it are used until the end.
    vl::RefPtr<RoundBase> first(r);
    ASSERT_TRUE(stepUntil(
        [&] {
            EXPECT_FALSE(anyoneSulks(first.get()));
            // The rotation swings to both sides and comes back to 0, so the largest absolute value
            // is kept; a single reading could fall on an upright moment.
            widest = std::max(widest, std::fabs(touched->getRotation()));
            // Latched, since the animation may be over before the round changes.
            oddShown = oddShown || oddFace->getAnimRunning("chenggong");
            return scene()->getCurRound() != first.get();
        },
        8.f));
    EXPECT_GT(widest, 4.f) << "the touched element wobbles";
    EXPECT_FLOAT_EQ(touched->getRotation(), 0.f) << "and ends upright";
    EXPECT_TRUE(oddShown) << "the odd one shows itself";
    EXPECT_EQ(plays("dacuo.mp3"), 0);
    EXPECT_EQ(plays("/audio/jusang/"), 0);
    EXPECT_EQ(plays("PPB.mp3"), 0) << "nothing explodes";
    EXPECT_EQ(plays("yetishangsheng2.mp3"), 0) << "no progress after a wrong answer";
}

// --- connect the dots --------------------------------------------------------------------

class GentleLineTest : public vl::test::RoundLineFixture {
protected:
    void SetUp() override {
        RoundLineFixture::SetUp();
        setGentle(true);
    }
    void TearDown() override {
        setGentle(false);
        RoundLineFixture::TearDown();
    }
};

// Breaks one of two groups and joins the other. The broken group leaves the list of groups at
// once, but its nodes stay visible for the wobble and the glow, so the test first checks the list
// and then waits for the nodes to go.
TEST_F(GentleLineTest, ABrokenLineWobblesGlowsAndLeavesQuietlyThenTheRoundEnds) {
    openStage(0);
    untilPlayable();
    countReports();
    EXPECT_FALSE(m_stage->isClockRunning());
    EXPECT_TRUE(m_stage->isRoundOpen());
    const std::vector<Group> all = groups();
    // Both groups must exist before a and b are bound; they refer to the local list, which stays
    // as it is when the round drops a group.
    ASSERT_EQ(all.size(), 2u);
    const Group& a = all[0];
    const Group& b = all[1];
    m_audio->clearEvents();

    touchBegin(at(a[0]));
    touchEnd(at(b[0]));  // lifted over another kind: wrong
    EXPECT_EQ(m_stage->getErrorTimes(), 1);
    EXPECT_EQ(round()->getRoundState(), 0) << "the round is spoiled, as without the mode";
    EXPECT_FALSE(inGroups(a[0]));
    EXPECT_TRUE(round()->getLineElements().empty());
    for (const _ElementLineUnit* e : a) {
        // The glow is found under the name the idle hints use, although that option is left at its
        // default here.
        EXPECT_NE(e->getParentNode()->getChildByName(RoundLine::kIdleHintGlow), nullptr) << "the group is shown";
    }
    float widest = 0.f;
    ASSERT_TRUE(until(
        [&] {
            EXPECT_FALSE(anyoneSulks(round()));
            widest = std::max(widest, std::fabs(a[0]->getParentNode()->getRotation()));
            return !a[0]->getParentNode()->isVisible();
        },
        4.f))
        << "the shown group leaves";
    EXPECT_GT(widest, 4.f) << "the broken line wobbles";
    for (const _ElementLineUnit* e : a) EXPECT_FALSE(e->getParentNode()->isVisible());
    EXPECT_EQ(played("dacuo.mp3"), 0u);
    EXPECT_EQ(played("PPB.mp3"), 0u) << "nothing explodes on a mistake";
    EXPECT_EQ(m_completeCount, 0) << "the round goes on with the other group";

    // The second group is joined correctly and the round completes, yet the progress count stays
    // at 0 because of the earlier mistake, and the error count stays at 1.
    drawLine(b);
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 8.f));
    EXPECT_EQ(m_progressCount, 0);
    EXPECT_EQ(m_stage->getErrorTimes(), 1);
}

// --- shape sorting ----------------------------------------------------------------------------

class GentleSortTest : public vl::test::RoundSortFixture {
protected:
    void SetUp() override {
        RoundSortFixture::SetUp();
        setGentle(true);
    }
    void TearDown() override {
        setGentle(false);
        RoundSortFixture::TearDown();
    }
};

// Drops an element on a wrong bottle, then waits until it rests in its own. The drop counts as an
// answer at once, before the wobble and the jump are done.
TEST_F(GentleSortTest, AWrongDropWobblesThenJumpsIntoItsOwnBottle) {
    Custom c;
    c.seconds = 3.f;  // would run out long before the end without the mode
    openCustomStage(91, c);
    untilPlayable();
    countReports();
    EXPECT_FALSE(m_stage->isClockRunning());
    m_audio->clearEvents();
    _ElementSortUnit* e = live()[0];
    // The element's user data is the key of its bottle. A negative index means that no bottle
    // matches, and slotOf below needs a real one.
    const int own = bottleWithKey(e->getImage()->getUserData());
    ASSERT_GE(own, 0);
    ASSERT_TRUE(dropWrong(e));
    EXPECT_EQ(m_stage->getErrorTimes(), 1);
    EXPECT_EQ(round()->getAnsweredCount(), 1);
    float widest = 0.f;
    // Held as a reference, so each step of the wait sees the bottle's present contents rather than
    // those at the time of the drop.
    const std::vector<_ElementSortUnit*>& resting = round()->getBottleContents(slotOf(own));
    ASSERT_TRUE(until(
        [&] {
            EXPECT_FALSE(anyoneSulks(round()));
            widest = std::max(widest, std::fabs(e->getImage()->getRotation()));
            // Both conditions matter: the element must be listed in the bottle and no longer be
            // among the live ones.
            return std::find(resting.begin(), resting.end(), e) != resting.end() && !isLive(e);
        },
        4.f))
        << "the element ends in its own bottle";
    EXPECT_GT(widest, 4.f) << "the element wobbles first";
    EXPECT_TRUE(e->getImage()->isVisible());
    EXPECT_EQ(round()->getCreatedCount(), 4) << "replaced as after any answer";
    EXPECT_EQ(m_progressCount, 0) << "the gauge does not rise for a mistake";
    EXPECT_EQ(played("dacuo.mp3"), 0u);
    EXPECT_EQ(played("PPB.mp3"), 0u) << "nothing explodes";

    // Plays the remaining elements; the complete count of 1 then shows that the mistake neither
    // blocked the end nor reported it twice.
    ASSERT_TRUE(playToTheEnd()) << "the round ends after its elements, with no time-out";
    EXPECT_FALSE(m_stage->isOverTime());
    EXPECT_EQ(m_completeCount, 1);
}

}  // namespace

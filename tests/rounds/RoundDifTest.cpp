// The spot-the-difference round played by touches on the content pack: the
// rise, the demonstration, right and wrong answers, time-outs, the faces,
// the explosion's flight and the fly-away, and what keeps a round from
// getting stuck or answering twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../stage/StagePlayFixture.h"
#include "vl/events/InputRouter.h"
#include "vl/media/ParticleSystem.h"

namespace {

using vl::test::StagePlayFixture;

// Plays rounds on simulated frames and judges them from outside: by the sounds started, the
// scene's clock and error count, the running face animations and the round that is current. Most
// tests use the same round of five, with elements 0 to 3 alike and element 4 the right answer. The
// order of calls matters. Demonstrations are skipped before the stage opens, taps wait until the
// round is playable, and recorded sounds are cleared just before the act under test. A test that
// waits for the next round holds a reference to the old one, so that it can still be compared and
// inspected after the scene has let it go.
class RoundDifTest : public StagePlayFixture {
protected:
    // Five elements (four alike, one odd) in one round of a stage of `rounds`.
    StageScene* openFive(int rounds = 1, const std::string& limit = "30") {
        // The limit covers the whole stage and is shared out among the rounds: "8" with two rounds
        // leaves 4 seconds for each.
        StageData* data =
            writeStage("five.json", difStage(rounds, limit, "[[4, 1], [4, 1], [], []]", "[" + row(5) + "]"));
        return openStage(data);
    }
    // Counts the faces now playing the given animation. Every element must have a face, as the
    // pointer is used unchecked.
    static int countFaces(const RoundBase* r, const char* alias) {
        int n = 0;
        for (const auto& element : r->getElements()) n += element->getFace()->getAnimRunning(alias) ? 1 : 0;
        return n;
    }
    // The stars hang on each element's container, not on its picture, so only the container's
    // direct children are looked at.
    static int countParticles(const RoundBase* r) {
        int n = 0;
        for (const auto& element : r->getElements()) {
            for (vl::Node* child : element->getParentNode()->getChildren()) {
                n += dynamic_cast<vl::ParticleSystem*>(child) != nullptr ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(RoundDifTest, ElementsRiseOneATenthApartBobAndPlayStartsAfterTheRise) {
    skipDemonstrations();
    openFive();
    RoundDif* r = round();
    ASSERT_NE(r, nullptr);
    std::vector<float> startY;
    // Taken before any frame is stepped, as the start from which the full rise is measured below.
    for (const auto& e : r->getElements()) startY.push_back(e->getParentNode()->getPosition().y);
    // Ticks come at 0.1 and 0.2 s, so two elements have started by 0.25 s.
    advance(0.25f);
    EXPECT_EQ(r->getShowIndex(), 2) << "one element starts per 0.1 s tick";
    EXPECT_FALSE(r->isTouchOpen());
    EXPECT_FALSE(scene()->isClockRunning());

    // The fifth rise starts at 0.5 s, and play 1.2 s after it.
    advance(1.4f);
    EXPECT_EQ(r->getShowIndex(), 5);
    EXPECT_FALSE(r->isTouchOpen()) << "play starts 1.2 s after the last rise started";
    advance(0.1f);
    EXPECT_TRUE(r->isTouchOpen());
    EXPECT_TRUE(scene()->isClockRunning());
    EXPECT_TRUE(r->isScheduled("guilian"));
    advance(0.1f);  // the last rise ends at 1.8 s
    for (std::size_t i = 0; i < 5; ++i) {
        vl::Node* container = r->getElement(i)->getParentNode();
        // The tolerance of 11 is the bob of 10 and one unit of slack, since the bob may be at any
        // point of its swing.
        EXPECT_NEAR(container->getPosition().y, startY[i] + 1300.f, 11.f) << "resting place, bobbing by 10";
        EXPECT_NE(container->getActionByTag(100), nullptr) << "bobbing";
    }
}

TEST_F(RoundDifTest, PlayOrTheHandComesOnePointSevenSecondsAfterTheRoundEnters) {
    // Five rises a tenth apart from 0.1 s, the last at 0.5 s, then 1.2 s: 102
    // frames, give or take the frame in which the round entered.
    struct Case {
        const char* name;
        bool demonstration;
        bool laterRound;
    };
    // The demonstration is shown once per mode in a process: its case goes first.
    for (const Case& c :
         {Case{"demonstration", true, false}, Case{"first round", false, false}, Case{"later round", false, true}}) {
        SCOPED_TRACE(c.name);
        if (!c.demonstration) skipDemonstrations();
        openFive(2);
        // The later round is reached by answering the first one correctly; the frames are counted
        // from the moment the scene switches rounds.
        if (c.laterRound) {
            ASSERT_TRUE(waitUntilPlayable());
            // Keeps the old round alive while its address is compared. Were it freed, the next
            // round could be created at the same address and the switch would go unnoticed.
            vl::RefPtr<RoundBase> first(round());
            tap(centreOf(first.get(), 4));
            ASSERT_TRUE(stepUntil([&] { return scene()->getCurRound() != first.get(); }, 8.f));
        }
        // In the demonstration touch stays closed while the hand is shown, so the hand's sound
        // marks the moment instead.
        const auto opened = [&] { return c.demonstration ? plays("TS-ZBT.mp3") == 1 : round()->isTouchOpen(); };
        int frames = 0;
        // The cap of 300 frames turns a round that never opens into a failed comparison instead of
        // an endless loop.
        while (!opened() && frames < 300) {
            step();
            ++frames;
        }
        EXPECT_NEAR(frames, 102, 1);
    }
}

TEST_F(RoundDifTest, OnAFourByThreeScreenTheFiguresStayClearOfTheGaugeAndTheEdge) {
    skipDemonstrations();
    // Must come before the stage opens, so that the round is laid out for this screen.
    setFrameSize(2048.f, 1536.f);
    // Positions drawn for the design width, from 500 to 2600.
    openStage(writeStage("wide.json", difStage(1, "30", "[[6, 1], [7], [], []]", "[" + row(7) + "]")));
    RoundDif* r = round();
    ASSERT_EQ(r->getElementCount(), 7);
    ASSERT_TRUE(waitUntilPlayable());
    float previous = -1e9f;
    std::vector<float> xs;
    for (const auto& element : r->getElements()) {
        vl::Sprite* image = element->getImage();
        const vl::Size size = image->getContentSize();
        // The ends of the picture are converted to world space, so the element's own scale and
        // that of its parents are included. The bounds below allow one unit of rounding: 319 for
        // 320 and 39 for 40.
        const vl::Vec2 left = image->convertToWorldSpace({0.f, size.height * 0.5f});
        const vl::Vec2 right = image->convertToWorldSpace({size.width, size.height * 0.5f});
        EXPECT_GE(left.x, 319.f) << "clear of the gauge";
        EXPECT_LE(right.x, 2048.f - 39.f) << "inside the screen";
        xs.push_back(left.x);
    }
    // Elements are in creation order while their places are shuffled, so the left edges are sorted
    // before neighbours are compared. The very low starting value lets the first one pass.
    std::sort(xs.begin(), xs.end());
    for (float x : xs) {
        EXPECT_GT(x, previous + 200.f) << "the columns keep apart";
        previous = x;
    }
}

TEST_F(RoundDifTest, RandomFacesPullAGrimaceAndGoBackToIdle) {
    skipDemonstrations();
    openFive();
    ASSERT_TRUE(waitUntilPlayable());
    m_audio->clearEvents();
    // Just past the first 2-second tick, so exactly one face has changed.
    advance(2.05f);
    EXPECT_EQ(countFaces(round(), "guilian"), 1);
    EXPECT_EQ(plays("/audio/guilian/"), 1);
    // Now at 3.95 s, shortly before the second tick at 4 s. No new grimace has begun, and each of
    // the five faces must be in one of the two states.
    advance(1.9f);  // the grimace is shorter than the 2 s between two
    EXPECT_EQ(countFaces(round(), "daiji") + countFaces(round(), "guilian"), 5);
}

TEST_F(RoundDifTest, TheOddElementIsRightAndTheGaugeRisesAfterTheExplosionsFlight) {
    skipDemonstrations();
    openFive(2);
    RoundDif* r = round();
    ASSERT_TRUE(waitUntilPlayable());
    Actor* tomko = scene()->getProgressActor();
    ASSERT_NE(tomko, nullptr);
    // The height before the answer, against which the single progress step is measured.
    const float tomkoY = tomko->getPosition().y;
    m_audio->clearEvents();

    tap(centreOf(r, 4));
    EXPECT_TRUE(r->isAnswerRight());
    EXPECT_FALSE(scene()->isClockRunning());
    EXPECT_FALSE(r->getElement(4)->getParentNode()->isVisible()) << "the explosion takes its place";
    EXPECT_EQ(countFaces(r, "chenggong"), 5);
    EXPECT_EQ(plays("daui.mp3"), 1);
    EXPECT_EQ(plays("PPB.mp3"), 1);
    EXPECT_GE(plays("/audio/gaoxing/"), 1);
    EXPECT_EQ(scene()->getErrorTimes(), 0);

    // Touch is gone: another tap changes nothing.
    tap(centreOf(r, 0));
    EXPECT_EQ(scene()->getErrorTimes(), 0);

    // Explosion, flight, arrival: Tomko rises by one step over 2 s.
    ASSERT_TRUE(stepUntil([&] { return plays("yetishangsheng2.mp3") == 1; }, 5.f));
    // The rise takes 2 s; the extra 0.1 s lets it come to rest before the height is read.
    advance(2.1f);
    EXPECT_NEAR(tomko->getPosition().y, tomkoY + scene()->getProgressStep(), 0.01f);
    // Fly-away with stars, then the next round.
    EXPECT_GT(countParticles(r), 0);
    vl::RefPtr<RoundBase> first(r);
    ASSERT_TRUE(stepUntil([&] { return scene()->getCurRound() != first.get(); }, 6.f));
    EXPECT_EQ(scene()->getRoundIndex(), 1u);
    EXPECT_EQ(first->getParent(), nullptr) << "the finished round is taken out";
    EXPECT_EQ(plays("win_chongwu.mp3"), 1);
}

TEST_F(RoundDifTest, AnyOtherElementIsWrongAndCountsOneError) {
    skipDemonstrations();
    // The first and the last of the four alike, so being next to the odd one in creation order
    // makes no difference.
    for (std::size_t wrong : {0u, 3u}) {
        openFive(2);
        RoundDif* r = round();
        ASSERT_TRUE(waitUntilPlayable());
        m_audio->clearEvents();
        tap(centreOf(r, wrong));
        EXPECT_FALSE(r->isAnswerRight());
        EXPECT_EQ(scene()->getErrorTimes(), 1);
        EXPECT_FALSE(scene()->isClockRunning());
        EXPECT_EQ(countFaces(r, "shibai"), 5);
        EXPECT_EQ(plays("dacuo.mp3"), 1);
        EXPECT_EQ(plays("/audio/jusang/"), 1);
        // Read after the wrong tap and compared once the round has changed, so movement at any
        // time in between would be caught.
        const float tomkoY = scene()->getProgressActor()->getPosition().y;
        vl::RefPtr<RoundBase> first(r);
        ASSERT_TRUE(stepUntil([&] { return scene()->getCurRound() != first.get(); }, 6.f));
        EXPECT_EQ(countParticles(first.get()), 0);
        EXPECT_EQ(plays("yetishangsheng2.mp3"), 0) << "no progress after a wrong answer";
        EXPECT_FLOAT_EQ(scene()->getProgressActor()->getPosition().y, tomkoY);
    }
}

TEST_F(RoundDifTest, ATimeOutMakesTheFacesSulkAndTheElementsFlyWithoutStars) {
    skipDemonstrations();
    openFive(2, "8");  // 4 s a round
    RoundDif* r = round();
    ASSERT_TRUE(waitUntilPlayable());
    ASSERT_TRUE(stepUntil([&] { return scene()->isOverTime(); }, 5.f));
    EXPECT_EQ(countFaces(r, "shibai"), 5);
    EXPECT_FALSE(scene()->isClockRunning());
    // This is the right element, so an accepted tap would set the answer to right.
    tap(centreOf(r, 4));
    EXPECT_FALSE(r->isAnswerRight()) << "no touch is accepted after the time-out";
    EXPECT_EQ(scene()->getErrorTimes(), 0);
    vl::RefPtr<RoundBase> first(r);
    ASSERT_TRUE(stepUntil([&] { return scene()->getCurRound() != first.get(); }, 6.f));
    EXPECT_EQ(countParticles(first.get()), 0);
}

TEST_F(RoundDifTest, OnlyFullScaleElementsPulseButEveryTouchStopsTheGrimaces) {
    skipDemonstrations();
    // Sizes [1, 1, 1] give elements 0, 1 and 2 the scales 1.0, 0.8 and 0.6, and colours [2, 1]
    // make element 2 the odd one.
    StageData* data = writeStage("sizes.json", difStage(1, "30", "[[2, 1], [3], [1, 1, 1], []]", "[" + row(3) + "]"));
    openStage(data);
    RoundDif* r = round();
    ASSERT_TRUE(waitUntilPlayable());
    for (std::size_t i : {1u, 2u}) {  // 0.8 and 0.6
        ASSERT_TRUE(r->isScheduled("guilian"));
        touchBegin(centreOf(r, i), static_cast<std::intptr_t>(i));
        EXPECT_EQ(r->getElement(i)->getImage()->getNumberOfRunningActions(), 0u) << i;
        EXPECT_FALSE(r->isScheduled("guilian"));
        touchEnd(centreOf(r, i) + vl::Vec2{2000.f, 0.f}, static_cast<std::intptr_t>(i));  // released outside
        // The touch has stopped the grimaces, so they are scheduled again by hand; otherwise the
        // check at the top of the next pass would fail.
        r->schedule([r](float dt) { r->changeFactorState(dt); }, 2.f, "guilian");
    }
    touchBegin(centreOf(r, 0), 7);
    EXPECT_EQ(r->getElement(0)->getImage()->getNumberOfRunningActions(), 1u) << "1.0 pulses";
    advance(0.42f);  // 1.1 at 0.1 s, back to 1.0 at 0.3 s, 1.06 at 0.4 s
    EXPECT_NEAR(r->getElement(0)->getImage()->getScale(), 1.06f, 0.02f);
    // Released outside the picture: ignored, the element stays touchable.
    touchEnd(centreOf(r, 0) + vl::Vec2{0.f, 1000.f}, 7);
    EXPECT_FALSE(r->isAnswered());
    EXPECT_TRUE(r->isTouchOpen());
    // The answer is the smallest element: it does not pulse, but it can still be tapped as the
    // right one.
    tap(centreOf(r, 2));
    EXPECT_TRUE(r->isAnswerRight());
}

// The right and a wrong element are released in the same call. Either may win, so the test does
// not fix which; it requires that the error count agrees with the result and that just one of the
// two answer sounds was played.
TEST_F(RoundDifTest, TwoFingersLiftedInOneEventGiveOneAnswer) {
    skipDemonstrations();
    openFive();
    RoundDif* r = round();
    ASSERT_TRUE(waitUntilPlayable());
    const std::intptr_t ids[2] = {1, 2};
    const vl::Vec2 points[2] = {centreOf(r, 4), centreOf(r, 0)};
    vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
    input.touchesBegan(ids, points);
    input.touchesEnded(ids, points);
    EXPECT_TRUE(r->isAnswered());
    const bool right = r->isAnswerRight();
    EXPECT_EQ(scene()->getErrorTimes(), right ? 0 : 1) << "right and wrong at once";
    EXPECT_EQ(plays("daui.mp3") + plays("dacuo.mp3"), 1);
}

TEST_F(RoundDifTest, TheDemonstrationRunsOnceAndTheClockWaitsForTheHand) {
    openFive(2);
    RoundDif* r = round();
    ASSERT_TRUE(stepUntil([&] { return plays("TS-ZBT.mp3") == 1; }, 3.f)) << "the hand appears";
    vl::Node* odd = r->getElement(4)->getImage();
    Actor* hand = nullptr;
    // The picture can have several children, so the hand is recognised by being an Actor with that
    // animation file.
    for (vl::Node* child : odd->getChildren()) {
        if (auto* a = dynamic_cast<Actor*>(child); a && a->getGafFile().find("YS-shouzhi01") != std::string::npos)
            hand = a;
    }
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(scene()->isClockRunning());
    EXPECT_FALSE(r->isTouchOpen());
    // Holds the hand after the round removes it, so that its parent can still be asked for.
    const vl::RefPtr<Actor> keep(hand);
    ASSERT_TRUE(waitUntilPlayable(10.f));
    EXPECT_EQ(hand->getParent(), nullptr) << "the hand is gone before play starts";
    EXPECT_TRUE(scene()->isClockRunning());
    // The log line would mean that play was started by the fallback for a hand that never ends,
    // not by the hand.
    EXPECT_FALSE(log().contains("did not finish")) << "the hand's own end started play";

    // The next round of the same type has no hand.
    tap(centreOf(r, 4));
    vl::RefPtr<RoundBase> first(r);
    ASSERT_TRUE(stepUntil([&] { return scene()->getCurRound() != first.get(); }, 8.f));
    ASSERT_TRUE(waitUntilPlayable());
    // The count still includes the first round's sound, so 1 means the second round added none.
    EXPECT_EQ(plays("TS-ZBT.mp3"), 1);
}

// Animation files that are missing: every wait that needs one still goes on.
class RoundDifMissingArtTest : public RoundDifTest {
protected:
    void SetUp() override {
        RoundDifTest::SetUp();
        // Empty files of the same names shadow the content pack's.
        tempDir().write("assets/res/stage/common/YS-shouzhi01/YS-shouzhi01.gaf", "");
        for (int c = 1; c <= 3; ++c) {
            tempDir().write("assets/res/stage/common/GD-TX-baozha-0" + std::to_string(c) + ".json", "{}");
        }
    }
};

// Demonstrations are deliberately not skipped, so the round does try to show the hand.
TEST_F(RoundDifMissingArtTest, NoHandStartsPlayAtOnceAndNoExplosionStillRaisesTheGauge) {
    openFive(2);
    RoundDif* r = round();
    ASSERT_TRUE(waitUntilPlayable(4.f));
    EXPECT_TRUE(scene()->isClockRunning());
    const float tomkoY = scene()->getProgressActor()->getPosition().y;
    tap(centreOf(r, 4));
    // The sound of the gauge rising normally follows the explosion's flight; with no explosion it
    // must still come, here within 3 s.
    EXPECT_TRUE(stepUntil([&] { return plays("yetishangsheng2.mp3") == 1; }, 3.f));
    advance(2.1f);
    EXPECT_NEAR(scene()->getProgressActor()->getPosition().y, tomkoY + scene()->getProgressStep(), 0.01f);
    vl::RefPtr<RoundBase> first(r);
    EXPECT_TRUE(stepUntil([&] { return scene()->getCurRound() != first.get(); }, 6.f));
}

// Three rounds are needed: with the index at 1 there is still a round 2 to move to, so a report
// counted twice would show as index 2.
TEST_F(RoundDifTest, CompletionIsReportedOnceAndOnlyForTheCurrentRound) {
    skipDemonstrations();
    openFive(3);
    RoundDif* r = round();
    // The scene drops the round on the first report, and it is called again and inspected after
    // that.
    vl::RefPtr<RoundBase> first(r);
    r->endRoundComplete();
    EXPECT_EQ(scene()->getRoundIndex(), 1u);
    r->endRoundComplete();  // a second report of the same round
    EXPECT_EQ(scene()->getRoundIndex(), 1u);
    EXPECT_TRUE(log().contains("already reported complete"));
    // The old round's callbacks no longer reach the scene.
    EXPECT_NE(scene()->getCurRound(), first.get());
    EXPECT_TRUE(first->isCompleteReported());
    // Two more frames give anything still pending from the old round a chance to run before the
    // index is checked again.
    step(2);
    EXPECT_EQ(scene()->getRoundIndex(), 1u);
}

}  // namespace

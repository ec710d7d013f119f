// Idle hints in spot the difference (an option, off by default): after 8 s
// without a touch the odd element pulses, again every 8 s, the wait starts
// anew with each touch, and nothing shows after the answer; the clock and
// the answer's outcome stay as they are without hints.
#include <gtest/gtest.h>

#include "../stage/StagePlayFixture.h"

namespace {

using vl::test::StagePlayFixture;

class IdleHintDifTest : public StagePlayFixture {
protected:
    void TearDown() override {
        AppData::getInstance()->setGameOptions(GameOptions{});
        StagePlayFixture::TearDown();
    }
    static void setHints(bool on) {
        GameOptions options;
        options.idleHints = on;
        AppData::getInstance()->setGameOptions(options);
    }
    // Five elements, the last the odd one, 60 s for the round.
    RoundDif* openFive() {
        skipDemonstrations();
        StageData* data = writeStage("five.json", difStage(1, "60", "[[4, 1], [4, 1], [], []]", "[" + row(5) + "]"));
        openStage(data);
        EXPECT_TRUE(waitUntilPlayable());
        return round();
    }
    // How far the element's picture is scaled beyond its rest.
    static float swell(const RoundBase* r, std::size_t i) {
        return r->getElement(i)->getImage()->getScale() - r->getElement(i)->getScale();
    }
};

TEST_F(IdleHintDifTest, TheOddElementPulsesAfterEightQuietSecondsAndAgainEveryEight) {
    struct Outcome {
        int hints = 0;
        float clock = 0.f;
        float oddSwell = 0.f;
        float othersSwell = 0.f;
        bool right = false;
        int errors = -1;
    };
    Outcome with;
    Outcome without;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "hints on" : "hints off");
        setHints(on);
        vl::RefPtr<RoundDif> r(openFive());  // held: it may be done with before the last check
        ASSERT_NE(r, nullptr);
        Outcome& out = on ? with : without;
        advance(RoundBase::kIdleHintSeconds - 0.1f);
        EXPECT_EQ(r->getIdleHintCount(), 0);
        EXPECT_FLOAT_EQ(swell(r.get(), 4), 0.f);
        advance(0.15f);
        out.oddSwell = swell(r.get(), 4);
        for (std::size_t i = 0; i < 4; ++i) out.othersSwell = std::max(out.othersSwell, std::fabs(swell(r.get(), i)));
        advance(RoundBase::kIdleHintSeconds);
        EXPECT_EQ(r->getIdleHintCount(), on ? 2 : 0);
        // A touch anywhere (here on nothing) starts the wait anew.
        tap({1365.f, 1450.f});
        advance(RoundBase::kIdleHintSeconds - 0.5f);
        EXPECT_EQ(r->getIdleHintCount(), on ? 2 : 0);
        advance(0.6f);
        out.hints = r->getIdleHintCount();
        out.clock = scene()->getRoundTime();
        tap(centreOf(r.get(), 4));
        out.right = r->isAnswerRight();
        out.errors = scene()->getErrorTimes();
        // Nothing more once answered.
        advance(2.f * RoundBase::kIdleHintSeconds);
        EXPECT_EQ(r->getIdleHintCount(), out.hints);
        m_scene.reset();
        vl::Director::destroyInstance();
        setFrameSize(2730.f, 1536.f);
    }
    EXPECT_EQ(with.hints, 3);
    EXPECT_GT(with.oddSwell, 0.02f) << "the odd element swells";
    EXPECT_FLOAT_EQ(with.othersSwell, 0.f) << "only the odd one";
    EXPECT_EQ(without.hints, 0);
    EXPECT_FLOAT_EQ(without.oddSwell, 0.f);
    EXPECT_FLOAT_EQ(with.clock, without.clock) << "the clock runs as without hints";
    EXPECT_TRUE(with.right);
    EXPECT_EQ(with.right, without.right);
    EXPECT_EQ(with.errors, without.errors);
}

TEST_F(IdleHintDifTest, NoHintAfterAWrongAnswerNorBeforePlayStarts) {
    setHints(true);
    skipDemonstrations();
    StageData* data = writeStage("five.json", difStage(1, "60", "[[4, 1], [4, 1], [], []]", "[" + row(5) + "]"));
    openStage(data);
    // The elements rise for a while before the round can be played: that time doesn't count.
    ASSERT_TRUE(waitUntilPlayable());
    RoundDif* r = round();
    advance(RoundBase::kIdleHintSeconds - 0.5f);
    EXPECT_EQ(r->getIdleHintCount(), 0);
    tap(centreOf(r, 0));
    EXPECT_FALSE(r->isAnswerRight());
    vl::RefPtr<RoundBase> held(r);
    advance(2.f * RoundBase::kIdleHintSeconds);
    EXPECT_EQ(held->getIdleHintCount(), 0);
}

}  // namespace

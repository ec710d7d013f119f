// Idle hints in shape sorting (an option, off by default): after 8 s without
// a touch the bottle of the first free element (or of the one in hand) nods
// (its label wobbles, the bottle plays its "trigger" animation), again every
// 8 s; the glass front with the walls stays, and the clock and the answers
// are as without hints.
#include <gtest/gtest.h>

#include "RoundSortFixture.h"

namespace vl::test {
namespace {

class IdleHintSortTest : public RoundSortFixture {
protected:
    void TearDown() override {
        AppData::getInstance()->setGameOptions(GameOptions{});
        RoundSortFixture::TearDown();
    }
    static void setHints(bool on) {
        GameOptions options;
        options.idleHints = on;
        AppData::getInstance()->setGameOptions(options);
    }
    // Bottles (by index) nodding now: the label wobbling, the bottle in "trigger".
    [[nodiscard]] std::vector<int> nodding() const {
        std::vector<int> out;
        const RoundSort* r = round();
        for (std::size_t i = 0; i < r->getBottles().size(); ++i) {
            const bool label = r->getLabels()[i]->getActionByTag(RoundSort::kIdleHintNodTag) != nullptr;
            const bool bottle = r->getBottles()[i]->getCurAnimName() == "trigger";
            EXPECT_EQ(bottle, label) << "the bottle nods with its label";
            if (label) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    [[nodiscard]] float glassTurn() const {
        float most = 0.f;
        for (const Sprite* glass : round()->getGlasses()) most = std::max(most, std::fabs(glass->getRotation()));
        return most;
    }
};

TEST_F(IdleHintSortTest, TheMatchingBottleNodsAfterEightQuietSeconds) {
    struct Outcome {
        int hints = 0;
        float clock = 0.f;
        int answered = -1;
        int errors = -1;
    };
    Outcome with;
    Outcome without;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "hints on" : "hints off");
        setHints(on);
        openCustomStage(90, {});
        untilPlayable();
        RoundSort* r = round();
        ASSERT_NE(r, nullptr);
        Outcome& out = on ? with : without;

        seconds(RoundBase::kIdleHintSeconds - 0.1f);
        EXPECT_TRUE(nodding().empty());
        seconds(0.3f);
        const std::vector<_ElementSortUnit*> free = touchable();
        ASSERT_GE(free.size(), 2u);
        if (on) {
            EXPECT_EQ(nodding(), (std::vector<int>{bottleWithKey(free[0]->getImage()->getUserData())}));
            EXPECT_GT(std::fabs(r->getLabels()[static_cast<std::size_t>(nodding().front())]->getRotation()), 1.f);
        } else {
            EXPECT_TRUE(nodding().empty());
        }
        EXPECT_FLOAT_EQ(glassTurn(), 0.f) << "the walls stay";
        seconds(2.f);
        EXPECT_TRUE(nodding().empty()) << "over, the bottle back in \"standby\"";
        for (const Sprite* label : r->getLabels()) EXPECT_NEAR(label->getRotation(), 0.f, 1e-3f) << "upright again";

        // The second element in hand, held still: its bottle nods.
        const _ElementSortUnit* held = free[1];
        const int heldBottle = bottleWithKey(held->getImage()->getUserData());
        ASSERT_GE(heldBottle, 0);
        touchBegin(at(held));
        seconds(RoundBase::kIdleHintSeconds - 0.5f);
        EXPECT_EQ(r->getIdleHintCount(), on ? 1 : 0) << "the touch started the wait anew";
        seconds(0.7f);
        if (on) {
            EXPECT_EQ(nodding(), (std::vector<int>{heldBottle}));
        }
        touchEnd(at(held));
        seconds(1.f);
        ASSERT_TRUE(dropCorrect(held));
        seconds(2.f);
        out.hints = r->getIdleHintCount();
        out.clock = m_stage->getRoundTime();
        out.answered = r->getAnsweredCount();
        out.errors = m_stage->getErrorTimes();
        Director::destroyInstance();
        m_stage = nullptr;
        setFrameSize(2730.f, 1536.f);
    }
    EXPECT_EQ(with.hints, 2);
    EXPECT_EQ(without.hints, 0);
    EXPECT_FLOAT_EQ(with.clock, without.clock);
    EXPECT_EQ(with.answered, 1);
    EXPECT_EQ(without.answered, 1);
    EXPECT_EQ(with.errors, without.errors);
}

TEST_F(IdleHintSortTest, NoNodOnceTheTimeIsUp) {
    setHints(true);
    Custom c;
    c.seconds = 10.f;
    openCustomStage(91, c);
    untilPlayable();
    RefPtr<RoundSort> r(round());
    ASSERT_TRUE(until([&] { return !r->isPlayable(); }, 15.f)) << "the time runs out";
    const int shown = r->getIdleHintCount();
    EXPECT_EQ(shown, 1) << "one at 8 s of the 10";
    seconds(2.f * RoundBase::kIdleHintSeconds);
    EXPECT_EQ(r->getIdleHintCount(), shown);
}

}  // namespace
}  // namespace vl::test

// Idle hints in connect the dots (an option, off by default): after 8 s
// without a touch the next element to join glows (of the first group, or of
// the line a finger holds open), again every 8 s, never after the last
// answer; the clock and the answers are as without hints.
#include <gtest/gtest.h>

#include "RoundLineFixture.h"

namespace {

using vl::test::RoundLineFixture;

class IdleHintLineTest : public RoundLineFixture {
protected:
    void TearDown() override {
        AppData::getInstance()->setGameOptions(GameOptions{});
        RoundLineFixture::TearDown();
    }
    static void setHints(bool on) {
        GameOptions options;
        options.idleHints = on;
        AppData::getInstance()->setGameOptions(options);
    }
    static vl::Sprite* glowOf(const _ElementLineUnit* e) {
        return dynamic_cast<vl::Sprite*>(e->getParentNode()->getChildByName(RoundLine::kIdleHintGlow));
    }
    // Elements of the round with a hint glow on them.
    [[nodiscard]] std::vector<const _ElementLineUnit*> glowing() const {
        std::vector<const _ElementLineUnit*> out;
        for (const auto& e : round()->getElements()) {
            const auto* line = static_cast<const _ElementLineUnit*>(e.get());
            if (glowOf(line) != nullptr) out.push_back(line);
        }
        return out;
    }
};

TEST_F(IdleHintLineTest, TheNextElementToJoinGlowsAfterEightQuietSeconds) {
    struct Outcome {
        int hints = 0;
        float clock = 0.f;
        int errors = -1;
        std::size_t groupsLeft = 99;
    };
    Outcome with;
    Outcome without;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "hints on" : "hints off");
        setHints(on);
        openStage(0);
        untilPlayable();
        // Held: the round may be gone (its stage over) by the end of the checks.
        vl::RefPtr<RoundLine> r(round());
        ASSERT_NE(r, nullptr);
        const std::vector<Group> all = groups();
        ASSERT_EQ(all.size(), 2u);
        Outcome& out = on ? with : without;

        seconds(RoundBase::kIdleHintSeconds - 0.1f);
        EXPECT_TRUE(glowing().empty());
        seconds(0.3f);
        if (on) {
            ASSERT_EQ(glowing(), (std::vector<const _ElementLineUnit*>{all[0][0]}))
                << "the first group's first element";
            EXPECT_GT(glowOf(all[0][0])->getOpacity(), 0) << "fading in";
        }
        seconds(2.f);
        EXPECT_TRUE(glowing().empty()) << "the glow goes again";
        // A finger rests on an element of the second group: its other element is next.
        touchBegin(at(all[1][0]));
        seconds(RoundBase::kIdleHintSeconds - 0.5f);
        EXPECT_EQ(r->getIdleHintCount(), on ? 1 : 0) << "the touch started the wait anew";
        seconds(0.7f);
        if (on) {
            EXPECT_EQ(glowing(), (std::vector<const _ElementLineUnit*>{all[1][1]}));
        }
        touchMove(at(all[1][1]));
        touchEnd(at(all[1][1]));
        seconds(1.f);
        drawLine(all[0]);
        seconds(1.f);
        out.groupsLeft = r->getGroups().size();
        out.hints = r->getIdleHintCount();
        out.clock = m_stage->getRoundTime();
        out.errors = m_stage->getErrorTimes();
        seconds(2.f * RoundBase::kIdleHintSeconds);
        EXPECT_EQ(r->getIdleHintCount(), out.hints) << "nothing after the last answer";
        vl::Director::destroyInstance();
        m_stage = nullptr;
        setFrameSize(2730.f, 1536.f);
    }
    EXPECT_EQ(with.hints, 2);
    EXPECT_EQ(without.hints, 0);
    EXPECT_EQ(with.groupsLeft, 0u);
    EXPECT_EQ(without.groupsLeft, 0u);
    EXPECT_FLOAT_EQ(with.clock, without.clock);
    EXPECT_EQ(with.errors, 0);
    EXPECT_EQ(without.errors, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "RoundLineFixture.h"
#include "vl/media/DrawNode.h"
#include "vl/ui/ImageView.h"

namespace {

using vl::test::RoundLineFixture;

// Six spots of the night sky, enough for every layout below.
constexpr const char* kSpots =
    R"([{"posx": 620, "posy": 1080}, {"posx": 1100, "posy": 1180}, {"posx": 1650, "posy": 1120},
        {"posx": 2120, "posy": 1050}, {"posx": 820, "posy": 620}, {"posx": 1900, "posy": 600}])";
constexpr float kLimit = 6.f;
constexpr float kSlack = 3.f * (1.f / 60.f);

class RoundLineTimeTest : public RoundLineFixture {
protected:
    static float shibaiSeconds() { return sequenceSeconds("res/stage/common/BQ-face/BQ-face.gaf", "shibai"); }
    static float bompSeconds() {
        return sequenceSeconds("res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf", "bomp");
    }
    static float moveSeconds() {
        return sequenceSeconds("res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf", "move");
    }
};

TEST_F(RoundLineTimeTest, TimeRunningOutWithAnOpenLineRemovesItAtOnceAndFailsEveryGroup) {
    openCustomStage(90, "[3, 3]", "[6]", kSpots, kLimit);
    untilPlayable();
    countReports();
    RoundLine* r = round();
    const Group a = groups().at(0);
    ASSERT_EQ(a.size(), 3u);

    // A line of two, the finger still down.
    touchBegin(at(a[0]));
    touchMove(at(a[1]));
    ASSERT_TRUE(until([r] { return !r->isSegmentGrowing(); }, 1.f));
    std::vector<vl::RefPtr<vl::Node>> graphics(r->getLineSegments().begin(), r->getLineSegments().end());
    graphics.insert(graphics.end(), r->getLineParticles().begin(), r->getLineParticles().end());
    graphics.emplace_back(r->getDotLayer());
    ASSERT_GE(graphics.size(), 3u);
    const vl::RefPtr<vl::Node> highlight(a[0]->getHighedLight());

    ASSERT_TRUE(until([this] { return m_stage->isOverTime(); }, kLimit + 1.f));
    const float timeUp = m_clock;
    for (const auto& node : graphics) EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(highlight->getParent(), nullptr);
    EXPECT_EQ(r->getRetiredLineCount(), 0u);
    EXPECT_TRUE(r->getLineElements().empty());
    EXPECT_EQ(r->getRoundState(), 0);
    EXPECT_FALSE(isPlayable());
    for (const Group& g : groups()) {
        for (const _ElementLineUnit* e : g) EXPECT_TRUE(e->getFace()->getAnimRunning("shibai"));
    }
    EXPECT_EQ(played("win_chongwu.mp3"), 1u);
    // At most one element voice sounds at a time: each sulk stopped the one before.
    EXPECT_EQ(played("jusang"), 6u);
    EXPECT_GE(std::count_if(m_audio->getEvents().begin(), m_audio->getEvents().end(),
                            [](const std::string& e) { return e.rfind("stop ", 0) == 0; }),
              5);

    seconds(0.3f);
    EXPECT_FALSE(r->getAssistLine()->isVisible()) << "the assist line shrank away";
    touchEnd(at(a[1]));  // the finger comes up after the end: nothing happens
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 5.f));
    EXPECT_NEAR(m_completeAt - timeUp, shibaiSeconds() + bompSeconds() + 0.5f, kSlack);
    for (const Group& g : {a}) {
        for (const _ElementLineUnit* e : g) EXPECT_FALSE(e->getParentNode()->isVisible());
    }
    EXPECT_TRUE(r->getGroups().empty());
    EXPECT_EQ(m_progressCount, 0);
    EXPECT_EQ(m_stage->getErrorTimes(), 0) << "running out of time is not a wrong answer";
}

// The time runs out after a correct answer: before its explosions start, or
// while they fly. With explosions that fly off longer than the elements sulk,
// the time-limit end and the spoiled-finish end both come; the stage scene
// still hears of the end once.
TEST_F(RoundLineTimeTest, TimeRunningOutAfterACorrectAnswerEndsTheRoundOnce) {
    // Explosions made of the face animation: "bomp" 1 s, "move" 2 s.
    for (int colour = 1; colour <= 3; ++colour) {
        tempDir().write("override/res/stage/common/GD-TX-baozha-0" + std::to_string(colour) + ".json",
                        R"({"gafFile": "res/stage/common/BQ-face/BQ-face.gaf",
                            "sequenceAlias": [{"alias": "bomp", "sequence": "guilian"},
                                              {"alias": "move", "sequence": "daiji"}],
                            "scaleFactor": 1, "posX": 0, "posY": 0})");
    }
    const float bomp = sequenceSeconds("res/stage/common/BQ-face/BQ-face.gaf", "guilian");
    const float move = sequenceSeconds("res/stage/common/BQ-face/BQ-face.gaf", "daiji");
    const float explosionStep = 0.5f;
    const float flownOff = explosionStep + bomp + move;
    // The answer's explosions arrive after the time-limit end when
    // answer + flownOff > time up + shibai + bomp + 0.5, i.e. lead < move - shibai.
    const float crossing = move - shibaiSeconds();
    ASSERT_GT(crossing, explosionStep + 0.2f);
    const struct {
        const char* name;
        float lead;      // seconds between the answer and the time running out
        float from, to;  // the window that lead must fall in
    } cases[] = {{"before the explosions", 0.2f, 0.f, explosionStep},
                 {"while the explosions fly", explosionStep + 0.1f, explosionStep, crossing}};
    int stageIndex = 91;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_completeCount = 0;
        openCustomStage(stageIndex++, "[2, 2]", "[4]", kSpots, kLimit);
        untilPlayable();
        const float opened = m_clock;
        countReports();
        const Group a = groups().at(0);
        seconds(kLimit - c.lead - 0.15f);
        drawLine(a);
        ASSERT_TRUE(until([this, &a] { return !inGroups(a[0]); }, 0.5f));
        const float answered = m_clock;
        ASSERT_TRUE(until([this] { return m_stage->isOverTime(); }, 2.f));
        const float lead = m_clock - answered;
        EXPECT_NEAR(m_clock - opened, kLimit, 2.f * kSlack);
        EXPECT_GT(lead, c.from);
        EXPECT_LT(lead, c.to);
        log().clear();
        seconds(flownOff + 1.f);
        EXPECT_EQ(m_completeCount, 1);
        EXPECT_TRUE(log().contains("already reported")) << "both ends came";
        EXPECT_EQ(m_progressCount, 0);
        EXPECT_EQ(round()->getFlyingCount(), 0);
    }
}

}  // namespace

/*
 * Checks the limits of shape sorting. The first two tests call SortPhysics directly with tables of
 * positions; the others write a stage record with openCustomStage, wait in untilPlayable and then
 * drag elements as a finger would. Override files and the reset of the demonstration come before
 * the stage is opened, and countReports before the reports a test wants counted. Elements and
 * images belong to the running round, so a test that looks at an image after the round has let it
 * go holds a RefPtr to it.
 */
#include <algorithm>
#include <set>

#include "RoundSortFixture.h"

namespace vl::test {
namespace {

using SortEdge = RoundSortFixture;

// The table fixes the rule: x moves at 25 towards the centre and y follows the line home, -25 * dy
// / |dx|. For (970, 500) dx is 50 and dy is -500, which gives (-25, 250). With dx at or close to 0
// that quotient would be infinite or huge, so the speed becomes 25 straight up or down, and 0 at
// the centre itself.
TEST_F(SortEdge, DriftIsTwentyFiveAlongXOnTheLineHomeAndCappedOnlyStraightAboveOrBelow) {
    struct Case {
        const char* name;
        Vec2 pos;
        Vec2 velocity;
    };
    const Vec2 centre{920.f, 1000.f};
    const Case cases[] = {
        {"right of the centre", {1120.f, 1100.f}, {-25.f, -12.5f}},
        {"left of the centre", {720.f, 900.f}, {25.f, 12.5f}},
        {"level", {1320.f, 1000.f}, {-25.f, 0.f}},
        {"mostly below, right", {970.f, 500.f}, {-25.f, 250.f}},
        {"mostly above, left", {900.f, 1600.f}, {25.f, -750.f}},
        {"two units off the vertical", {922.f, 400.f}, {-25.f, 7500.f}},
        {"straight below (dx = 0)", {920.f, 500.f}, {0.f, 25.f}},
        {"straight above (dx = 0)", {920.f, 1500.f}, {0.f, -25.f}},
        {"a hair off the vertical", {920.001f, 400.f}, {0.f, 25.f}},
        {"at the centre", {920.f, 1000.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 v = SortPhysics::driftVelocity(c.pos, centre);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        // The tolerance grows with the value as float rounding does: 7500 is allowed about 0.076,
        // an expected 0 just 0.001.
        EXPECT_NEAR(v.y, c.velocity.y, std::fabs(c.velocity.y) * 1e-5f + 1e-3f);
    }
}

// The position is the element's centre. At x = 765 a width of 240 reaches down to 645, the
// column's left edge, and still counts; at 764 it reaches 644 and doesn't. An element larger than
// the 550 x 800 column can't fit on that axis, so being centred there counts instead; without this
// its drift home would have no end.
TEST_F(SortEdge, ContainTestIncludesEdgesAndLetsOversizedElementsHome) {
    const Rect column{645.f, 600.f, 550.f, 800.f};
    struct Case {
        const char* name;
        Vec2 pos;
        Size size;
        bool contained;
    };
    const Case cases[] = {
        {"centred", {920.f, 1000.f}, {240.f, 240.f}, true},
        {"touching the left edge", {765.f, 1000.f}, {240.f, 240.f}, true},
        {"one unit over the left edge", {764.f, 1000.f}, {240.f, 240.f}, false},
        {"one corner out at the top", {1070.f, 1281.f}, {240.f, 240.f}, false},
        {"wider than the column, centred", {920.f, 1000.f}, {700.f, 240.f}, true},
        {"wider than the column, off centre", {930.f, 1000.f}, {700.f, 240.f}, false},
        {"taller than the column, centred", {920.f, 1000.f}, {240.f, 900.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortPhysics::isContained(column, c.pos, c.size), c.contained);
    }
}

TEST_F(SortEdge, OddStageRecordsPlayWhatCanBePlayed) {
    struct Case {
        const char* name;
        std::string colours, shapes, decorations;
        int passType, elementNum;
        std::size_t bottles;
        const char* logged;
    };
    const Case cases[] = {
        {"two starting elements", "[1, 1]", "[2]", "[]", 1, 4, 2, "gives 2 starting elements"},
        {"five starting elements", "[3, 2]", "[5]", "[]", 2, 6, 3, "gives 5 starting elements"},
        {"element count 0", "[1, 1, 1]", "[3]", "[]", 1, 0, 3, "element count 0 is below"},
        {"decoration sorting without decorations", "[3]", "[3]", "[]", 4, 5, 3, ""},
        {"pass type 3", "[1, 1, 1]", "[3]", "[]", 3, 4, 3, "pass type 3 is none of 1, 2, 4"},
    };
    // Records are cached under their stage index, so each case takes a new one, 92 to 96.
    int index = 92;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        Custom custom;
        custom.colours = c.colours;
        custom.shapes = c.shapes;
        custom.decorations = c.decorations;
        custom.passType = c.passType;
        custom.elementNum = c.elementNum;
        openCustomStage(index++, custom);
        untilPlayable();
        // playToTheEnd stops once the count is above 0, so a completion left from the case before
        // would end this one unplayed.
        m_completeCount = 0;
        countReports();
        EXPECT_EQ(round()->getBottles().size(), c.bottles);
        // An empty text marks a case with no message to look for; the log isn't checked then.
        if (c.logged[0] != '\0') {
            // Named with the stage file it comes from.
            const std::string file = "res/json/stage/sort" + std::to_string(index - 1) + ".json";
            // The index was already raised when the stage was opened, hence the minus 1 in the
            // file name. Message and file name must stand in the same line.
            const auto& lines = log().lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(c.logged) != std::string::npos && line.find(file) != std::string::npos;
            })) << c.logged;
        }
        // An ordinary round shares 670 among its elements (670 / 6 for six), so dividing by a
        // count of 0 would give infinity.
        EXPECT_TRUE(std::isfinite(m_stage->getProgressStep()));
        ASSERT_TRUE(playToTheEnd()) << "the round stalled";
        EXPECT_EQ(m_completeCount, 1);
        // The count can't go below one element per bottle: count 0 with 3 bottles creates 3, count
        // 4 with 2 bottles creates 4.
        EXPECT_EQ(round()->getCreatedCount(), std::max<int>(c.elementNum, static_cast<int>(c.bottles)));
    }
}

TEST_F(SortEdge, TwoArrivalsInOneBottleWithinAShrinkLeaveTheNewest) {
    Custom c;
    c.colours = "[3]";  // every bottle takes every element
    c.shapes = "[1, 1, 1]";
    c.elementNum = 9;
    openCustomStage(91, c);
    untilPlayable();
    const int slot = slotOf(0);
    _ElementSortUnit* first = inColumn(0);
    ASSERT_TRUE(dropCorrect(first));
    // Leaving the live list marks the arrival, so the first element is in the bottle before the
    // other two are dropped.
    ASSERT_TRUE(until([&] { return !isLive(first); }, 2.f));
    // Two more into the same bottle, arriving 0.1 s apart: the second arrival
    // comes while the first one's predecessor is still shrinking.
    _ElementSortUnit* a = inColumn(1);
    _ElementSortUnit* b = inColumn(2);
    std::vector<RefPtr<Node>> images{RefPtr<Node>(first->getImage()), RefPtr<Node>(a->getImage()),
                                     RefPtr<Node>(b->getImage())};
    drag(a, bottlePoint(0));
    drag(b, bottlePoint(0));
    ASSERT_TRUE(until([&] { return !isLive(a) && !isLive(b); }, 2.f));
    // Longer than the 0.2 s shrink, so both older images have had time to go.
    seconds(0.5f);
    ASSERT_EQ(round()->getBottleContents(slot).size(), 1u);
    EXPECT_EQ(round()->getBottleContents(slot)[0], b);
    EXPECT_EQ(images[0]->getParent(), nullptr);
    EXPECT_EQ(images[1]->getParent(), nullptr);
    EXPECT_NE(images[2]->getParent(), nullptr);
    EXPECT_NE(b->getImage()->getPhysicsBody(), nullptr);
}

// The slow element is dropped first but explodes last, so a round that took the exploding element
// by order of dropping would hide the wrong image.
TEST_F(SortEdge, EachExplosionIsTheElementThatWasAnswered) {
    // Colour 1's faces are surprised for longer than the others.
    for (int shape = 1; shape <= 3; ++shape) {
        // The longest path built in these tests has 46 characters, so 64 leaves room for the
        // closing zero.
        char name[64];
        std::snprintf(name, sizeof name, "override/res/stage/common/BQ-%02d-01.json", shape);
        tempDir().write(name, R"({"key": "slow", "gafFile": "res/stage/common/BQ-face/BQ-face.gaf",
            "sequenceAlias": [{"alias": "daiji", "sequence": "daiji"}, {"alias": "shibai", "sequence": "shibai"},
                              {"alias": "jingya", "sequence": "daiji"}, {"alias": "tuodong", "sequence": "tuodong"}],
            "size": {"w": 240, "h": 240}})");
    }
    openCustomStage(90, {});
    untilPlayable();
    _ElementSortUnit* slow = nullptr;
    _ElementSortUnit* quick = nullptr;
    // The conditional picks the pointer that is assigned. File number 01 is getColor() 0, which
    // goes to slow; of the other two elements the later one stays in quick.
    for (_ElementSortUnit* e : live()) (e->getColor() == 0 ? slow : quick) = e;
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(dropWrong(slow));
    ASSERT_TRUE(dropWrong(quick));
    ASSERT_TRUE(until([&] { return !quick->getImage()->isVisible(); }, 5.f));
    EXPECT_TRUE(slow->getImage()->isVisible()) << "the slow one is still surprised";
    EXPECT_TRUE(isLive(slow));
    ASSERT_TRUE(until([&] { return !isLive(slow); }, 5.f));
    EXPECT_EQ(m_stage->getErrorTimes(), 2);
}

TEST_F(SortEdge, MissingSequencesDoNotStallTheRound) {
    AppData::getInstance()->resetShowOperate();  // the demonstration runs
    tempDir().write("override/res/stage/common/YS-shouzhi02.json",
                    R"({"key": "finger", "gafFile": "res/stage/common/YS-shouzhi02/YS-shouzhi02.gaf",
                        "sequenceAlias": [{"alias": "statetwo", "sequence": "statetwo"}]})");
    // All nine faces keep "daiji" alone and the three explosions have no alias at all.
    for (int colour = 1; colour <= 3; ++colour) {
        char name[64];
        std::snprintf(name, sizeof name, "override/res/stage/common/GD-TX-baozha-%02d.json", colour);
        tempDir().write(name, R"({"key": "quiet", "gafFile": "res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf"})");
        for (int shape = 1; shape <= 3; ++shape) {
            std::snprintf(name, sizeof name, "override/res/stage/common/BQ-%02d-%02d.json", shape, colour);
            tempDir().write(name, R"({"key": "mute", "gafFile": "res/stage/common/BQ-face/BQ-face.gaf",
                "sequenceAlias": [{"alias": "daiji", "sequence": "daiji"}], "size": {"w": 240, "h": 240}})");
        }
    }
    Custom c;
    c.elementNum = 4;
    openCustomStage(90, c);
    countReports();
    untilPlayable();  // the demonstration got through without "chuxian" and "xiaoshi"
    EXPECT_EQ(round()->getAnsweredCount(), 1);
    EXPECT_TRUE(log().contains("no \"chuxian\" to play"));
    // A wrong drop needs both "jingya" and "bomp", so waiting for the end of either missing
    // sequence would stall the round here.
    ASSERT_TRUE(dropWrong(live()[0]));
    ASSERT_TRUE(playToTheEnd());
    EXPECT_TRUE(log().contains("no \"jingya\" to play"));
    EXPECT_TRUE(log().contains("no \"bomp\" to play"));
    EXPECT_EQ(m_completeCount, 1);
}

TEST_F(SortEdge, PausingBodiesSkipsElementsWithoutOne) {
    AppData::getInstance()->resetShowOperate();  // the demonstrated element is listed before it has a body
    Custom c;
    c.elementNum = 3;
    openCustomStage(90, c);
    // Stops on the first frame on which a bottle lists the demonstrated element, while it is still
    // on its way and has no body. The pause and resume that follow must pass over it.
    ASSERT_TRUE(until(
        [&] {
            for (int s = 0; s < 3; ++s) {
                if (!round()->getBottleContents(s).empty()) return true;
            }
            return false;
        },
        6.f));
    round()->pauseEnabledPhysicsBodyBottlesElement();
    round()->resumeEnabledPhysicsbodyBottleElement();
    untilPlayable();
    countReports();
    ASSERT_TRUE(playToTheEnd());
    // After the finish the resting elements have lost their bodies.
    round()->pauseEnabledPhysicsBodyBottlesElement();
    round()->resumeEnabledPhysicsbodyBottleElement();
    EXPECT_EQ(m_completeCount, 1);
}

TEST_F(SortEdge, CelebrationFiguresDiffer) {
    Custom c;
    c.colours = "[1, 1, 1]";
    c.shapes = "[1, 1, 1]";
    c.elementNum = 3;
    openCustomStage(90, c);
    untilPlayable();
    // A dropped element loses its floating body at once and so leaves touchable(); at(0) is
    // another element each time.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(dropCorrect(touchable().at(0)));
    ASSERT_TRUE(until([&] { return round()->getCelebrationCount() == 45u; }, 5.f));
    seconds(4.f);  // every figure has jumped
    std::set<int> xs;
    for (Node* child : round()->getChildren()) {
        // Elements resting in bottles have z order 5 and scale 0.3, so these conditions leave them
        // out. Rounding x to whole units keeps tiny differences from counting as separate places.
        if (child->getChildByTag(200) != nullptr && child->getLocalZOrder() == 10 && child->getScale() > 0.5f) {
            xs.insert(static_cast<int>(std::lround(child->getPositionX())));
        }
    }
    EXPECT_GE(xs.size(), 10u) << "figures land at many places";
}

}  // namespace
}  // namespace vl::test

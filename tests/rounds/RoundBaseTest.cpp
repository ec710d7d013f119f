// The round framework: random draws that end, element records, and the
// layout of a round from stage records of the test's own on the content
// pack's sprite sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "../stage/StagePlayFixture.h"
#include "rounds/ElementFactory.h"
#include "rounds/RoundBase.h"
#include "rounds/_ElementUnit.h"
#include "vl/media/SpriteFrameCache.h"

namespace {

using vl::test::StagePlayFixture;

// Covers round building at three levels: the draw helpers on a bare round, element records by
// themselves, and whole rounds that a stage scene lays out from JSON. The layout tests follow one
// path: a stage file is written, the stage is opened and the finished round is read back, its
// elements existing as soon as the call returns. Where draws matter, the random engine is seeded
// before the stage opens, because colours, shapes and places are settled during that call. Damaged
// input is judged by its log line, by the number of elements left, and by the stage still coming
// to an end.
class RoundDrawTest : public vl::test::EngineFixture {
protected:
    // getRandomNumber is a member; the draws need no state of the round.
    class Probe : public RoundBase {
    public:
        Probe() = default;
    };
    vl::RefPtr<Probe> m_round = vl::RefPtr<Probe>::adopt(new Probe());
    // Refers to the object held by m_round, so it must stay declared after it: members are
    // initialised in declaration order.
    Probe& round = *m_round;
};

// The result runs against the name: true means the number is absent from the list. With {1, 3} in
// use, 3 gives false and 2 gives true.
TEST_F(RoundDrawTest, NumberIsRepeatMeansNotYetUsed) {
    std::vector<int> empty;
    EXPECT_TRUE(RoundBase::numberIsRepeat(empty, 3));
    std::vector<int> used{1, 3};
    EXPECT_FALSE(RoundBase::numberIsRepeat(used, 3));
    EXPECT_TRUE(RoundBase::numberIsRepeat(used, 2));
}

// Both ends of the range belong to it, and each successful draw appends its value to the caller's
// list. Three draws from [0, 2] therefore fill the list, and the fourth returns -1, which lies
// outside the range and cannot be mistaken for a value.
TEST_F(RoundDrawTest, ThreeDrawsFromZeroToTwoGiveEachValueOnceThenNoneIsLeft) {
    for (int seed = 0; seed < 20; ++seed) {
        vl::RandomEngine::seed(static_cast<std::uint32_t>(seed));
        std::vector<int> used;
        std::set<int> got;
        // A set drops duplicates, so it can only reach three values if no draw repeated one.
        for (int i = 0; i < 3; ++i) got.insert(round.getRandomNumber(used, 0, 2));
        EXPECT_EQ(got, (std::set<int>{0, 1, 2}));
        EXPECT_EQ(round.getRandomNumber(used, 0, 2), -1) << "no undrawn value: no endless loop";
        EXPECT_EQ(used.size(), 3u) << "nothing appended for a failed draw";
    }
    EXPECT_TRUE(log().contains("RoundBase: no undrawn value left in [0, 2]"));
}

// The lower and upper bound may come in either order: randomIndex(5, 2) draws from 2 to 5, and
// equal bounds give that one value.
TEST_F(RoundDrawTest, ReversedAndSingleRangesAreDefined) {
    for (int i = 0; i < 50; ++i) {
        const int v = RoundBase::randomIndex(5, 2);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 5);
        EXPECT_EQ(RoundBase::randomIndex(7, 7), 7);
    }
    std::vector<int> used;
    // This draw also leaves 2 in the list, which is what narrows the reversed range below to 1 and
    // 3.
    EXPECT_EQ(round.getRandomNumber(used, 2, 2), 2);
    const int v = round.getRandomNumber(used, 3, 1);  // reversed: [1, 3] without 2
    EXPECT_TRUE(v == 1 || v == 3);
}

TEST(ElementUnitTest, EqualComparesAllFourFieldsWithAScaleTolerance) {
    struct Case {
        const char* name;
        int color, shape, decotate;
        float scale;
        bool equal;
    };
    // The scale rows sit on both sides of the tolerance: 0.80005 is off by 0.00005 and still
    // equal, 0.801 is off by 0.001 and is not. The last row uses -1, the value of a fresh record,
    // so an undecorated element differs from one with decoration 0.
    const Case cases[] = {
        {"same", 1, 2, 0, 0.8f, true},
        {"scale within 0.0001", 1, 2, 0, 0.80005f, true},
        {"scale off by 0.001", 1, 2, 0, 0.801f, false},
        {"colour", 0, 2, 0, 0.8f, false},
        {"shape", 1, 1, 0, 0.8f, false},
        {"decoration", 1, 2, -1, 0.8f, false},
    };
    _ElementUnit a;
    a.setColor(1);
    a.setShape(2);
    a.setDecotate(0);
    a.setScale(0.8f);
    for (const Case& c : cases) {
        _ElementUnit b;
        b.setColor(c.color);
        b.setShape(c.shape);
        b.setDecotate(c.decotate);
        b.setScale(c.scale);
        // Compared in both directions, so that the result cannot depend on which record is asked.
        EXPECT_EQ(a.Equal(&b), c.equal) << c.name;
        EXPECT_EQ(b.Equal(&a), c.equal) << c.name;
    }
    EXPECT_FALSE(a.Equal(nullptr));
}

// Fresh records hold -1 for colour, shape and decoration, so 0 stays a real value for each of
// them. The factory knows game types 0 to 2 and returns null for the neighbours -1 and 3.
TEST(ElementUnitTest, FreshRecordsAndTheFactoryByGameType) {
    _ElementUnit fresh;
    EXPECT_EQ(fresh.getColor(), -1);
    EXPECT_EQ(fresh.getShape(), -1);
    EXPECT_FLOAT_EQ(fresh.getScale(), 1.f);
    EXPECT_EQ(fresh.getDecotate(), -1);
    EXPECT_EQ(fresh.getParentNode(), nullptr);
    EXPECT_EQ(fresh.getImage(), nullptr);
    EXPECT_EQ(fresh.getFace(), nullptr);

    ElementFactory* factory = ElementFactory::getInstance();
    EXPECT_EQ(factory, ElementFactory::getInstance());
    for (int type : {0, 1, 2}) EXPECT_NE(factory->createElementUnit(type), nullptr) << type;
    for (int type : {-1, 3}) EXPECT_EQ(factory->createElementUnit(type), nullptr) << type;
    // Without an argument the factory goes by the current game type in AppData, so the same call
    // gives a record for 2 and null for -1.
    AppData::getInstance()->setCurrentGameType(2);
    EXPECT_NE(factory->createElementUnit(), nullptr);
    AppData::getInstance()->setCurrentGameType(-1);
    EXPECT_EQ(factory->createElementUnit(), nullptr);
}

// Deleting a derived object through a base pointer is only defined if the base destructor is
// virtual. The override on ~Counted makes the compiler insist on that, and the counter shows that
// the derived destructor ran exactly once.
TEST(ElementUnitTest, ASubclassRecordIsDestroyedThroughTheBase) {
    struct Counted : _ElementUnit {
        explicit Counted(int& n) : count(n) {}
        ~Counted() override { ++count; }
        int& count;
    };
    int destroyed = 0;
    { std::unique_ptr<_ElementUnit> record = std::make_unique<Counted>(destroyed); }
    EXPECT_EQ(destroyed, 1);
}

// --- layout on the content pack ------------------------------------------------------

class RoundLayoutTest : public StagePlayFixture {
protected:
    // A one-round stage built and entered; the round's elements exist at once.
    RoundDif* layOut(const std::string& variant, const std::string& positions) {
        // The variant holds four lists of class counts, in the order colours, shapes, sizes,
        // decorations. [4, 1] means four elements of one class followed by one of another, and an
        // empty list leaves that property out. The limit is 30 seconds for the single round.
        StageData* data = writeStage("layout.json", difStage(1, "30", variant, positions));
        openStage(data);
        return round();
    }
};

TEST_F(RoundLayoutTest, FourAndOneGiveFourAlikeAndAnOddFifthOnTheFirstFivePositions) {
    for (int seed = 1; seed <= 5; ++seed) {
        vl::RandomEngine::seed(static_cast<std::uint32_t>(seed));
        // Seven positions for five elements: the surplus shows that only indices 0 to 4 are handed
        // out.
        RoundDif* r = layOut("[[4, 1], [4, 1], [], []]", "[" + row(7) + "]");
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->getElementCount(), 5);
        const _ElementUnit* first = r->getElement(0);
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(r->getElement(i)->getColor(), first->getColor());
            EXPECT_EQ(r->getElement(i)->getShape(), first->getShape());
        }
        const _ElementUnit* odd = r->getElement(4);
        EXPECT_NE(odd->getColor(), first->getColor());
        EXPECT_NE(odd->getShape(), first->getShape());

        // Sorting a copy turns the shuffled order into 0 to 4 only if each index occurs exactly
        // once, so no two elements share a place.
        std::vector<int> order = r->getPositionOrder();
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
        for (std::size_t i = 0; i < 5; ++i) {
            // Two steps of indexing: element i stands at positions[order[i]], not at positions[i].
            // If the order began with 3, element 0 would stand at position 3.
            const vl::Vec2 expected = r->getPositions()[static_cast<std::size_t>(r->getPositionOrder()[i])];
            const vl::Vec2 at = r->getElement(i)->getParentNode()->getPosition();
            EXPECT_NEAR(at.x, expected.x, 1e-3f);
            // The rise may have begun on the frame the scene entered.
            EXPECT_LT(std::fabs(at.y - expected.y), 200.f);
        }
        // Every element has a picture from the sheet and a face playing its idle.
        for (const auto& element : r->getElements()) {
            EXPECT_GT(element->getImage()->getContentSize().width, 0.f);
            ASSERT_NE(element->getFace(), nullptr);
            EXPECT_TRUE(element->getFace()->getAnimRunning("daiji"));
        }
    }
    EXPECT_GT(plays("/audio/daiji/"), 0) << "the idle voice once all are made";
}

// The size classes have fixed scales of 1.0, 0.8 and 0.6. Counts [2, 1, 1] give elements 0 and 1
// full size, element 2 0.8 and element 3 0.6. The record and its picture must carry the same
// scale.
TEST_F(RoundLayoutTest, SizeCountsTwoOneOneScaleTheElementsInCreationOrder) {
    RoundDif* r = layOut("[[3, 1], [4], [2, 1, 1], []]", "[" + row(4) + "]");
    ASSERT_EQ(r->getElementCount(), 4);
    const float expected[] = {1.f, 1.f, 0.8f, 0.6f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(r->getElement(i)->getScale(), expected[i]) << i;
        EXPECT_FLOAT_EQ(r->getElement(i)->getImage()->getScale(), expected[i]) << i;
    }
}

TEST_F(RoundLayoutTest, DecorationsSitWhereTheirKindSays) {
    // Three classes of decoration use all three kinds once.
    RoundDif* r = layOut("[[2, 1], [3], [], [1, 1, 1]]", "[" + row(3) + "]");
    ASSERT_EQ(r->getElementCount(), 3);
    std::set<int> kinds;
    for (const auto& element : r->getElements()) {
        const int kind = element->getDecotate();
        kinds.insert(kind);
        vl::Sprite* image = element->getImage();
        const vl::Size size = image->getContentSize();
        vl::Node* decoration = nullptr;
        // The picture can have children that are not sprites, so the cast picks out the
        // decoration.
        for (vl::Node* child : image->getChildren()) {
            if (dynamic_cast<vl::Sprite*>(child) != nullptr) decoration = child;
        }
        ASSERT_NE(decoration, nullptr);
        const vl::Vec2 at = decoration->getPosition();
        EXPECT_FLOAT_EQ(at.x, size.width * 0.5f);
        // Which element gets which kind is drawn at random, so the expected place is chosen by the
        // kind found. Kind 0 sits 60 below the middle at 0.8 scale, kind 1 sits 20 under the top
        // edge, and kind 2 on the edge itself.
        switch (kind) {
            case 0:
                EXPECT_FLOAT_EQ(at.y, size.height * 0.5f - 60.f);
                EXPECT_FLOAT_EQ(decoration->getScale(), 0.8f);
                break;
            case 1:
                EXPECT_FLOAT_EQ(at.y, size.height - 20.f);
                EXPECT_FLOAT_EQ(decoration->getScale(), 1.f);
                break;
            case 2:
                EXPECT_FLOAT_EQ(at.y, size.height);
                break;
            default:
                ADD_FAILURE() << "kind " << kind;
        }
    }
    // Three classes of one element each must have drawn three different kinds; a repeated kind
    // would leave the set short.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

// One damaged layout: `positions` is how many places the stage offers, `elements` how many should
// remain in the round. The name becomes part of the test's name, so it must be unique and free of
// spaces and punctuation.
struct BadLayout {
    const char* name;
    const char* variant;
    int positions;
    int elements;
    const char* logLine;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadLayout. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoundBadLayoutTest : public RoundLayoutTest, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(RoundBadLayoutTest, IsLoggedAndStillGivesARoundThatEnds) {
    skipDemonstrations();
    const BadLayout& c = GetParam();
    RoundDif* r = layOut(c.variant, "[" + row(c.positions) + "]");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getElementCount(), c.elements);
    EXPECT_TRUE(log().contains(c.logLine)) << c.logLine;
    // The line names the stage file, so that the damaged file can be found.
    const auto& lines = log().lines();
    // Both texts must be in the same line; two separate lines, each with one of them, would not
    // do.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(c.logLine) != std::string::npos && line.find("res/test/layout.json") != std::string::npos;
    })) << c.logLine;
    // The round can still be answered or ends by itself.
    if (c.elements > 0) {
        ASSERT_TRUE(waitUntilPlayable());
        tap(centreOf(r, static_cast<std::size_t>(c.elements - 1)));
    }
    // Twelve seconds is well under the 30-second limit, so the end has to come from the tap or
    // from the empty round completing, not from the clock.
    EXPECT_TRUE(stepUntil([&] { return scene()->isStageEnded(); }, 12.f));
}

// Expected counts follow from how each layout is cut. Three positions hold 3 of 5 elements, 4
// colours against 2 shapes leave the smaller number, and a fourth colour class is dropped, leaving
// 1 + 1 + 1 = 3. Short or surplus size and decoration lists do not change the count: sizesShort
// keeps its 4 elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundBadLayoutTest,
    ::testing::Values(
        BadLayout{"tooFewPositions", "[[4, 1], [4, 1], [], []]", 3, 3, "has 3 positions for 5 elements"},
        BadLayout{"coloursAndShapesDiffer", "[[3, 1], [2], [], []]", 5, 2, "lists 4 colours but 2 shapes"},
        BadLayout{"fourColourClasses", "[[1, 1, 1, 1], [4], [], []]", 5, 3, "more than 3 colour classes"},
        BadLayout{"fourDecorationClasses", "[[3], [3], [], [1, 1, 1, 1]]", 5, 3, "more than 3 decoration classes"},
        BadLayout{"sizesShort", "[[3, 1], [4], [1], []]", 5, 4, "sizes only 1 of 4 elements"},
        BadLayout{"decorationsShort", "[[3, 1], [4], [], [2]]", 5, 4, "decorates only 2 of 4 elements"},
        BadLayout{"noColours", "[[], [4], [], []]", 5, 0, "round without elements"},
        BadLayout{"noPositions", "[[3, 1], [4], [], []]", 0, 0, "has 0 positions for 4 elements"}),
    [](const ::testing::TestParamInfo<BadLayout>& param) { return std::string(param.param.name); });

// Two rounds are asked for, so the first empty one must hand over to the second. The one-second
// bound is far below the 20-second limit, which rules out the clock as the cause.
TEST_F(RoundLayoutTest, AStageWithoutLayoutVariantsGivesAnEmptyRoundThatCompletes) {
    StageData* data = writeStage("novariant.json", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": 2,
        "csb": "res/stage/stage_01/StageScene.csb", "passStageLimitTime": 20})");
    openStage(data);
    ASSERT_NE(round(), nullptr);
    EXPECT_EQ(round()->getElementCount(), 0);
    EXPECT_TRUE(log().contains("res/test/novariant.json has no layout variant"));
    EXPECT_TRUE(stepUntil([&] { return scene()->isStageEnded(); }, 1.f)) << "both empty rounds complete at once";
}

TEST_F(RoundLayoutTest, AMissingSpriteSheetLeavesBlankElementsAndTheClockStillEndsTheStage) {
    skipDemonstrations();
    StageData* data = writeStage("nosheet.json", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": 1,
        "csb": "res/stage/stage_01/StageScene.csb", "plistsFile": ["res/stage/common/missing.plist"],
        "factorInfoes": [[[2, 1], [3], [], [1]]], "factorsPos": [)" +
                                                     row(3) + R"(], "passStageLimitTime": 20})");
    // The frame cache is shared, and frames of the common sheet already in it could still be found
    // by name. They have to go before the stage opens, since the elements get their pictures then.
    vl::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/stage/common/yuansu.plist");
    openStage(data);
    EXPECT_TRUE(log().contains("res/stage/common/missing.plist"));
    EXPECT_TRUE(log().contains("RoundBase: no sprite frame"));
    ASSERT_EQ(round()->getElementCount(), 3);
    ASSERT_TRUE(waitUntilPlayable());
    // No element is tapped here, so the 20-second limit has to end the round; 30 seconds leaves
    // room for it.
    EXPECT_TRUE(stepUntil([&] { return scene()->isStageEnded(); }, 30.f)) << "the clock still ends it";
}

}  // namespace

namespace {

// Every layout of every spot-the-difference stage of the content gives a
// round whose last element, and only it, differs from the others.
TEST_F(RoundLayoutTest, EveryContentStageHasExactlyOneOddElementLast) {
    for (int stage = 0; stage < StageDataManager::getTypeStageNumber(0); ++stage) {
        const std::string file = StageDataManager::getInstance()->getStageConfigFile(0, stage);
        StageData* data = StageDataManager::getInstance()->loadStageDataWithJson(file);
        ASSERT_NE(data, nullptr);
        // The seed is set before each opening, so a failure can be repeated from its stage and
        // seed.
        for (int seed = 1; seed <= 6; ++seed) {  // both layout variants, several draws
            vl::RandomEngine::seed(static_cast<std::uint32_t>(seed));
            openStage(data);
            const RoundBase* r = round();
            ASSERT_NE(r, nullptr) << file;
            EXPECT_EQ(r->getElementCount(), data->getElementNum()) << file;
            const int n = r->getElementCount();
            ASSERT_GE(n, 2) << file;
            const _ElementUnit* odd = r->getElement(static_cast<std::size_t>(n - 1));
            // Stops one short of n because the last element is the odd one. The others are all
            // compared with element 0, which makes them equal to each other, and the odd one is
            // compared with each of them.
            for (int i = 0; i + 1 < n; ++i) {
                EXPECT_TRUE(r->getElement(static_cast<std::size_t>(i))->Equal(r->getElement(0))) << file << " " << i;
                EXPECT_FALSE(odd->Equal(r->getElement(static_cast<std::size_t>(i)))) << file << " " << i;
            }
        }
    }
    // The log gathers lines from the whole loop, so one check at the end covers every stage and
    // seed.
    EXPECT_FALSE(log().contains("RoundBase: variant")) << "no layout of the content is cut short";
}

}  // namespace

// The rolling number: digits of the start and target, the row's layout, the
// step rules, the two phases and their callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "WidgetTestFiles.h"

#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Scene.h"
#include "widgets/ScrollNumber.h"

namespace {

// The fixture writes the sheet under this path and the numbers are created from the same path. It
// is relative, so it is found through the search path set in SetUp.
const char* kSheet = "res/common/number.plist";

// Gives each test a running scene and a digit sheet in the temp dir. A test makes a number, sets
// its rule and callbacks, starts it, then drives it tick by tick with step() or advance().
class ScrollNumberTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path()});
        widgettest::writeDigitSheet(tempDir(), kSheet);
        m_scene = vl::Scene::create();
        runScene(m_scene);
    }
    void TearDown() override {
        // Both caches are process-wide, so without this the frames and textures of one test would
        // still be there for the next.
        vl::SpriteFrameCache::destroyInstance();
        vl::TextureCache::destroyInstance();
        EngineFixture::TearDown();
    }

    // EXPECT rather than ASSERT, because a gtest ASSERT can't be used in a function that returns a
    // value. Callers therefore check the pointer again before they use it.
    ScrollNumber* make(int init, int target) {
        ScrollNumber* number = ScrollNumber::create(init, target, kSheet);
        EXPECT_NE(number, nullptr);
        if (number) m_scene->addChild(number);
        return number;
    }

    // The digits the sprites show, read back from their frames.
    static std::string shown(const std::vector<vl::Sprite*>& sprites) {
        std::string out;
        for (vl::Sprite* sprite : sprites) {
            // Stays '?' when no digit frame matches, so a wrong picture shows up in the compared
            // string instead of shortening it.
            char digit = '?';
            for (int d = 0; d < 10; ++d) {
                // Compares with the frames named 0.png to 9.png, so it works once a number has
                // loaded the sheet into the frame cache.
                if (sprite->isFrameDisplayed(
                        vl::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::to_string(d) + ".png"))) {
                    digit = static_cast<char>('0' + d);
                }
            }
            out += digit;
        }
        return out;
    }
    // Turns digit values into text, leftmost digit first. It assumes values from 0 to 9.
    static std::string digits(const std::vector<std::int8_t>& values) {
        std::string out;
        for (const std::int8_t d : values) out += static_cast<char>('0' + d);
        return out;
    }

    vl::Scene* m_scene = nullptr;
};

struct StartCase {
    int init;
    int target;
    // As long as the target, whatever the start's own length: 34 is padded to "034" for 600, and
    // 987 loses its leading digit and becomes "87" for 30.
    const char* start;   // the digits shown at creation
    const char* digits;  // the target's digits
};

TEST_F(ScrollNumberTest, StartShowsAsManyDigitsAsTheTarget) {
    const StartCase cases[] = {
        {34, 600, "034", "600"},
        {987, 30, "87", "30"},
        {1734, 3000, "1734", "3000"},
        {0, 7, "0", "7"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.init) + " -> " + std::to_string(c.target));
        ScrollNumber* number = make(c.init, c.target);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(digits(number->getCurDigits()), c.start);
        EXPECT_EQ(digits(number->getTargetDigits()), c.digits);
        // The values and the sprites are checked separately, since a right value could still be
        // drawn with the wrong frame.
        EXPECT_EQ(shown(number->getDynamicNumbers()), c.start);
        EXPECT_EQ(number->getAllNumbers().size(), std::string(c.start).size());
        // Each digit takes a cell of 40 x 60, so "034" makes a row of 120 x 60.
        EXPECT_EQ(number->getContentSize(), vl::Size(40.f * static_cast<float>(std::string(c.start).size()), 60.f));
    }
}

TEST_F(ScrollNumberTest, EmptySheetNameFailsAndTargetZeroHasNoDigits) {
    // Calls create directly, because make() would record a failure for the null that is expected
    // here.
    EXPECT_EQ(ScrollNumber::create(1, 2, ""), nullptr);
    // The target alone sets the number of digits, so the start value 5 isn't shown either.
    ScrollNumber* zero = make(5, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->getCurDigits().empty());
    EXPECT_EQ(zero->getChildrenCount(), 0u);
}

TEST_F(ScrollNumberTest, RowIsLaidOutByAlignment) {
    struct Case {
        int alignment;
        // Expected centres of four digits 40 wide. From the left, the first centre is at 20 and
        // the rest follow 40 apart. Centring shifts the row by half its 160, so 20 becomes -60,
        // and right alignment shifts it by the full 160, to -140. The unknown value 7 leaves each
        // digit at 0.
        std::vector<float> xs;
    };
    const Case cases[] = {
        {ScrollNumber::ALIGN_LEFT, {20, 60, 100, 140}},
        {ScrollNumber::ALIGN_CENTER, {-60, -20, 20, 60}},
        {ScrollNumber::ALIGN_RIGHT, {-140, -100, -60, -20}},
        {7, {0, 0, 0, 0}},
    };
    ScrollNumber* number = make(1234, 5678);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getHAlignment(), ScrollNumber::ALIGN_CENTER) << "centred by default";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // One number goes through all the cases, so each change must lay the row out afresh and
        // not shift it from where it was.
        number->setHAlignment(c.alignment);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(number->getAllNumbers()[i]->getPositionX(), c.xs[i]) << i;
            EXPECT_FLOAT_EQ(number->getAllNumbers()[i]->getPositionY(), 0.f);
        }
    }
}

TEST_F(ScrollNumberTest, StaticDigitsJoinTheRowButNeverChange) {
    ScrollNumber* number = make(123, 456);
    ASSERT_NE(number, nullptr);
    number->appendStaticNumber(0);
    number->appendStaticNumber(0);
    ASSERT_EQ(number->getAllNumbers().size(), 5u);
    EXPECT_EQ(number->getDynamicNumbers().size(), 3u);
    // Five digits make a row 200 wide, so the first centre is at -100 + 20 = -80. Appending has to
    // lay out the whole row again, not just place the new digit.
    const float xs[] = {-80, -40, 0, 40, 80};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(number->getAllNumbers()[i]->getPositionX(), xs[i]) << i;

    number->setScrollType(ScrollNumber::SCROLL_UP);
    // Long enough to keep all seven ticks below in the free phase.
    number->setScrollTime(10.f);
    number->startScroll(kFrame);
    // Three steps up turn 123 into 456. That happens to be the target, but the free phase doesn't
    // look at the target and rolls on: four more steps give 8, 9 and, from 6, a wrap to 0.
    step(3);
    EXPECT_EQ(shown(number->getAllNumbers()), "45600");
    step(4);
    EXPECT_EQ(shown(number->getAllNumbers()), "89000") << "the dynamic digits wrap, the static ones stay";
}

TEST_F(ScrollNumberTest, ScrollTimeZeroLastsOneTick) {
    ScrollNumber* number = make(12, 34);
    ASSERT_NE(number, nullptr);
    int started = 0;
    number->setScrollType(ScrollNumber::SCROLL_UP);
    number->setStartFinishScrollCallback([&] { ++started; });
    // No scroll time is set, so this runs on the default of zero.
    number->startScroll(kFrame);
    EXPECT_FALSE(number->getAutoStopScroll());
    step();
    EXPECT_TRUE(number->getAutoStopScroll());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(digits(number->getCurDigits()), "23") << "the one free tick stepped every digit";
    // Digit indices in the order they will stop: the rightmost, 1, goes first.
    EXPECT_EQ(number->getStopOrder(), (std::deque<int>{1, 0}));
    step(30);
    EXPECT_EQ(started, 1) << "one-shot";
}

TEST_F(ScrollNumberTest, RuleUpStepsToTheTargetAndStopsOnTheNextTick) {
    ScrollNumber* number = make(5, 3);
    ASSERT_NE(number, nullptr);
    int ended = 0;
    number->setScrollType(ScrollNumber::SCROLL_UP);
    number->setAutoStopScroll(true);  // no free phase
    number->setEndFinishScrollCallback([&] { ++ended; });
    number->startScroll(kFrame);
    std::string seen;
    for (int tick = 0; tick < 8; ++tick) {
        step();
        seen += shown(number->getDynamicNumbers());
    }
    // Rolling up from 5 to 3 passes through 0 and takes (3 - 5 + 10) % 10 = 8 steps.
    EXPECT_EQ(seen, "67890123");
    EXPECT_EQ(ended, 0) << "showing 3 is not yet stopping";
    EXPECT_TRUE(number->isScrolling());
    // The ninth tick finds the digit already on its target, stops it and, as it is the last one,
    // ends the roll.
    step();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(number->isScrolling());
    EXPECT_EQ(shown(number->getDynamicNumbers()), "3");
    step(20);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollNumberTest, RulesDownAndTowardTheTarget) {
    struct Case {
        int rule;
        int init;
        int target;
        // Down from 2 to 8 wraps below 0 and takes four steps. The third rule goes straight up or
        // down by comparing the two digits, so 9 reaches 6 through 8 and 7 without wrapping.
        const char* ticks;  // what one digit shows tick after tick until it stops
    };
    const Case cases[] = {
        {ScrollNumber::SCROLL_DOWN, 2, 8, "1098"},
        {ScrollNumber::SCROLL_TOWARD_TARGET, 2, 6, "3456"},
        {ScrollNumber::SCROLL_TOWARD_TARGET, 9, 6, "876"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ScrollNumber* number = make(c.init, c.target);
        ASSERT_NE(number, nullptr);
        bool ended = false;
        number->setScrollType(c.rule);
        number->setAutoStopScroll(true);
        number->setEndFinishScrollCallback([&] { ended = true; });
        number->startScroll(kFrame);
        std::string seen;
        // The limit keeps a roll that doesn't end from hanging the test.
        for (int tick = 0; tick < 20 && !ended; ++tick) {
            step();
            // The tick that ends the roll still shows the target digit. Adding it would record
            // that digit twice, as "10988" for the first case.
            if (!ended) seen += shown(number->getDynamicNumbers());
        }
        EXPECT_EQ(seen, c.ticks);
        EXPECT_TRUE(ended);
        // The callback refers to this pass's own flag, so the number leaves the scene before the
        // flag goes out of scope.
        number->removeFromParent();
    }
}

TEST_F(ScrollNumberTest, TowardTheTargetIsNotAFreePhaseRule) {
    ScrollNumber* number = make(12, 34);
    ASSERT_NE(number, nullptr);
    number->setScrollType(ScrollNumber::SCROLL_TOWARD_TARGET);
    // Keeps the first tick inside the free phase, where this rule has no step: each digit logs a
    // line and keeps its value.
    number->setScrollTime(1.f);
    number->startScroll(kFrame);
    step();
    EXPECT_EQ(log().count("no this type implementation"), 2u) << "one line per digit";
    EXPECT_EQ(digits(number->getCurDigits()), "12");
}

TEST_F(ScrollNumberTest, ResultRollSettlesRightToLeftOnTheTarget) {
    ScrollNumber* number = make(1734, 3000);
    ASSERT_NE(number, nullptr);
    number->setScrollType(ScrollNumber::SCROLL_UP);
    number->setAutoStopScroll(false);
    number->setScrollTime(2.5f);
    number->setHAlignment(ScrollNumber::ALIGN_CENTER);
    number->startScroll(1.f / 60.f);
    float startedAt = -1.f;
    float endedAt = -1.f;
    float now = 0.f;
    number->setStartFinishScrollCallback([&] {
        startedAt = now;
        // Starts again from inside the number's own callback, at half the rate. The settling phase
        // then runs on the new interval, and the number has to cope with being restarted in the
        // middle of a tick.
        number->startScroll(1.f / 30.f);
    });
    number->setEndFinishScrollCallback([&] { endedAt = now; });
    std::vector<std::size_t> stillSpinning;
    while (endedAt < 0.f && now < 10.f) {
        step();
        // The clock moves after the step, so a callback records the time at which its tick began.
        // The tolerance of one and a half frames below allows for this.
        now += kFrame;
        stillSpinning.push_back(number->getStopOrder().size());
    }
    EXPECT_NEAR(startedAt, 2.5f, 1.5f * kFrame);
    // Also catches a roll that ran into the ten-second limit, since endedAt is then still -1.
    ASSERT_GT(endedAt, startedAt);
    // Each digit spins at most ten more steps at 30 a second before it stops.
    EXPECT_LT(endedAt - startedAt, 4 * 10 / 30.f + kFrame);
    EXPECT_EQ(shown(number->getDynamicNumbers()), "3000");
    for (std::size_t i = 1; i < stillSpinning.size(); ++i) {
        // The queue fills once, when the free phase ends; after that it only shrinks.
        if (stillSpinning[i] > stillSpinning[i - 1]) continue;
        EXPECT_LE(stillSpinning[i - 1] - stillSpinning[i], 1u) << "at most one digit stops per tick";
    }
}

TEST_F(ScrollNumberTest, TargetZeroStillReportsItsEnd) {
    // A screen waiting for the roll to end must go on even without digits.
    ScrollNumber* number = make(42, 0);
    ASSERT_NE(number, nullptr);
    int started = 0;
    int ended = 0;
    number->setScrollType(ScrollNumber::SCROLL_UP);
    number->setScrollTime(0.5f);
    number->setStartFinishScrollCallback([&] { ++started; });
    number->setEndFinishScrollCallback([&] { ++ended; });
    number->startScroll(kFrame);
    // Covers the half second of the free phase and leaves time for the end, which must follow with
    // no digit to stop.
    advance(1.f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(number->isScrolling());
}

TEST_F(ScrollNumberTest, StopScrollEndsOnceAndOnlyWhenRolling) {
    ScrollNumber* number = make(1, 2);
    ASSERT_NE(number, nullptr);
    int ended = 0;
    number->setEndFinishScrollCallback([&] { ++ended; });
    number->stopScroll();
    EXPECT_EQ(ended, 0) << "not rolling yet";
    number->startScroll(kFrame);
    // No tick has run since the start, so the end callback must come from stopScroll itself. The
    // second call finds nothing rolling and stays silent.
    number->stopScroll();
    number->stopScroll();
    EXPECT_EQ(ended, 1);
}

}  // namespace

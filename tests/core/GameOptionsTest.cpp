// The options beyond the designed game are off unless their setting is 1.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/GameOptions.h"
#include "vl/platform/UserDefault.h"

namespace {

using GameOptionsTest = vl::test::EngineFixture;

// Only exactly 1 turns an option on: the case 2, -1, 2 would pass a test for non-zero, yet leaves
// all three off.
TEST_F(GameOptionsTest, EachOptionIsOnOnlyWhenItsSettingIsOne) {
    // Read before the test stores anything, so this shows what settings that were never written
    // give.
    const GameOptions fresh = GameOptions::readSettings();
    EXPECT_FALSE(fresh.parentalGate);
    EXPECT_FALSE(fresh.idleHints);
    EXPECT_FALSE(fresh.gentle);
    struct Case {
        int gate;
        int hints;
        int gentle;
        bool gateOn;
        bool hintsOn;
        bool gentleOn;
    };
    for (const Case c :
         {Case{1, 0, 0, true, false, false}, Case{0, 1, 0, false, true, false}, Case{0, 0, 1, false, false, true},
          Case{2, -1, 2, false, false, false}, Case{1, 1, 1, true, true, true}}) {
        // All three keys are written on each pass, as a value left by the case before would
        // otherwise show up in this one. The settings are read again after that, since the options
        // are a copy taken at the time of reading.
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::PARENTAL_GATE_KEY, c.gate);
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::IDLE_HINTS_KEY, c.hints);
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::GENTLE_MODE_KEY, c.gentle);
        const GameOptions read = GameOptions::readSettings();
        EXPECT_EQ(read.parentalGate, c.gateOn) << c.gate;
        EXPECT_EQ(read.idleHints, c.hintsOn) << c.hints;
        EXPECT_EQ(read.gentle, c.gentleOn) << c.gentle;
    }
}

}  // namespace

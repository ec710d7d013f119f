// The options beyond the designed game are off unless their setting is 1.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/GameOptions.h"
#include "vl/platform/UserDefault.h"

namespace {

using GameOptionsTest = vl::test::EngineFixture;

TEST_F(GameOptionsTest, EachOptionIsOnOnlyWhenItsSettingIsOne) {
    const GameOptions fresh = GameOptions::readSettings();
    EXPECT_FALSE(fresh.parentalGate);
    EXPECT_FALSE(fresh.idleHints);
    struct Case {
        int gate;
        int hints;
        bool gateOn;
        bool hintsOn;
    };
    for (const Case c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{2, -1, false, false}, Case{1, 1, true, true}}) {
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::PARENTAL_GATE_KEY, c.gate);
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::IDLE_HINTS_KEY, c.hints);
        const GameOptions read = GameOptions::readSettings();
        EXPECT_EQ(read.parentalGate, c.gateOn) << c.gate;
        EXPECT_EQ(read.idleHints, c.hintsOn) << c.hints;
    }
}

}  // namespace

/*
 * Turns three integer settings into flags: only a stored 1 switches an option on, and a missing
 * key reads as 0.
 */
#include "core/GameOptions.h"

#include "vl/platform/UserDefault.h"

GameOptions GameOptions::readSettings() {
    const vl::UserDefault* settings = vl::UserDefault::getInstance();
    GameOptions options;
    options.parentalGate = settings->getIntegerForKey(PARENTAL_GATE_KEY, 0) == 1;
    options.idleHints = settings->getIntegerForKey(IDLE_HINTS_KEY, 0) == 1;
    options.gentle = settings->getIntegerForKey(GENTLE_MODE_KEY, 0) == 1;
    return options;
}

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "LogCapture.h"
#include "TempDir.h"
#include "vl/events/KeyCode.h"
#include "vl/math/Vec2.h"

namespace vl {
class Scene;
}

namespace vl::test {

// Boots the engine headless for one test: a fresh director with a headless
// view of the given frame size and the 2730 x 1536 fixed-height design
// resolution, a temporary writable folder, and a log capture. Frames advance
// on a virtual clock of 1/60 s; touches and keys go through the input router
// in design coordinates. Everything is torn down after the test.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    // Call in SetUp of a derived fixture before anything touches the director.
    void setFrameSize(float widthPx, float heightPx);

    // Runs `scene` as the first scene (or replaces the running one) and
    // advances one frame so that it has entered.
    void runScene(Scene* scene);
    // Advances `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = kFrame);
    // Advances whole frames of 1/60 s until at least `seconds` have passed.
    void advance(float seconds);

    void touchBegin(const Vec2& point, std::intptr_t id = 0);
    void touchMove(const Vec2& point, std::intptr_t id = 0);
    void touchEnd(const Vec2& point, std::intptr_t id = 0);
    void touchCancel(const Vec2& point, std::intptr_t id = 0);
    // Began, then ended at the same point.
    void tap(const Vec2& point, std::intptr_t id = 0);
    // Two fingers (ids 1 and 2) put down in one event and lifted in one event.
    void tapWithTwoFingers(const Vec2& first, const Vec2& second);
    void pressKey(KeyCode code);
    void pressBack() { pressKey(KeyCode::BACK); }

    [[nodiscard]] LogCapture& log() { return *m_log; }
    [[nodiscard]] const TempDir& tempDir() const { return *m_temp; }

private:
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<TempDir> m_temp;
};

}  // namespace vl::test

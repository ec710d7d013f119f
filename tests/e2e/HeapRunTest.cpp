// Whole runs played back to back off screen with the engine's own silent
// audio backend, the one the headless shell and the browser get without a
// sound device: once the first run has filled the caches, the heap in use is
// the same at every return to the mode choice. Anything recorded per sound,
// per stage or per touch and never let go adds tens of kilobytes a run.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RunFixture.h"
#include "vl/media/TextureCache.h"

namespace {

using Strategy = AutoPlayPlan::Strategy;

// The bridge stand-in keeps its calls for tests to read (a few hundred bytes
// a run), a sound first played in this run adds
// its duration to the audio engine's cache, and a queue may grow its
// capacity once. Such a one-time step can fall in any run (when depends on
// how far the worker threads have got), so of the two steps after the
// second run the smaller must stay within the slack: what is kept every run
// shows in both.
constexpr long long kSlackBytes = 8 << 10;

std::size_t heapInUse() { return mallinfo2().uordblks; }

class HeapRunTest : public vl::test::RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HeapRunTest, HeapInUseIsFlatAtEveryReturnToTheModeChoiceAfterTheFirst) {
    // No backend of the test's own: the engine picks its fallback.
    vl::AudioEngine::getInstance()->setBackend(nullptr);
    m_backend = nullptr;
    launch();
    AutoPlayPlan plan;
    plan.mode = GetParam();
    plan.strategy = Strategy::Clean;
    std::vector<std::size_t> returns;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        AutoPlayer bot(plan);
        ASSERT_TRUE(play(bot, 3600.f));
        step(5);  // the result's last frames go
        // Pictures and animations still loading on their worker threads hold
        // buffers of their own; how far they have got depends on how busy the
        // machine is, so the figure is taken once they are delivered.
        for (int i = 0; i < 600 && (vl::TextureCache::getInstance()->getPendingAsyncCount() > 0 ||
                                    GafAssetCache::getInstance()->getPendingAsyncCount() > 0);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        // The test's own record of the log, and the analytics stand-in's of
        // its events (kept for tests to read, a vector doubling now and then).
        log().clear();
        umeng::MobClickCpp::reset();
        returns.push_back(heapInUse());
    }
    const auto step = [&returns](std::size_t run) {
        return static_cast<long long>(returns[run]) - static_cast<long long>(returns[run - 1]);
    };
    std::string figures;
    for (const std::size_t bytes : returns) figures += std::to_string(bytes >> 10) + " KB ";
    EXPECT_LE(std::min(step(2), step(3)), kSlackBytes) << "heap in use at the returns: " << figures;
}

INSTANTIATE_TEST_SUITE_P(Modes, HeapRunTest, ::testing::Values(0, 1, 2));

}  // namespace

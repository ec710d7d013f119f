// Whole runs of every mode drawn by the real OpenGL renderer (OSMesa, on a
// small surface): what the renderer holds, and the heap where the GL library
// keeps its storage, come back to the same level at every return to the mode
// choice, and the renderer never holds more than the largest scene needs.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

using Strategy = AutoPlayPlan::Strategy;

// The largest moment is a transition between two stages, both scenes'
// pictures held at once: about 60 MB. A scene that kept its predecessor's
// pictures would pass it.
constexpr std::size_t kBudgetBytes = 72u << 20;
// What the stage keeps between stages: the element sheet and the digits.
constexpr std::size_t kKeptBytes = 12u << 20;
// Allocator bookkeeping and the caches' small change from run to run.
constexpr std::size_t kHeapSlackBytes = 4u << 20;

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Level {
    vl::GpuMemoryStats gpu;
    std::size_t heap = 0;
};

class GpuMemoryRunTest : public vl::test::RunFixture, public ::testing::WithParamInterface<int> {
protected:
    // Once GL has run every frame submitted. llvmpipe rasterises a flushed
    // frame on threads of its own, which let go of the storage of the
    // textures it drew with when they get to it: without waiting, the heap
    // would hold a busy machine's frames in flight. (Running without those
    // threads would be steadier still, but then the frames that a missing
    // flush leaves queued no longer show here.)
    Level measure() {
        m_renderer->finish();
        return {m_renderer->getMemoryStats(), heapInUse()};
    }
};

TEST_P(GpuMemoryRunTest, ComesBackToOneLevelAtEveryReturnToTheModeChoice) {
    attachRenderer(160, 90);
    launch();
    AutoPlayPlan plan;
    plan.mode = GetParam();
    plan.strategy = Strategy::Mistakes;

    Level first;
    std::vector<Level> returns;
    std::size_t peak = 0;
    std::string peakScene;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        AutoPlayer bot(plan);
        if (run == 0) bot.setOnModeChoice([&] { first = measure(); });
        const long frames = 3600L * 60;
        for (long i = 0; i < frames && !bot.isDone() && !bot.hasFailed(); ++i) {
            frame(bot);
            const std::size_t held = m_renderer->getMemoryStats().totalBytes();
            if (held > peak) {
                peak = held;
                peakScene = AutoPlayer::sceneName();
            }
        }
        ASSERT_TRUE(bot.isDone()) << (bot.hasFailed() ? bot.getFailure() : bot.describe());
        // The bot is done on the mode choice; the result's last frames go.
        step(5);
        returns.push_back(measure());
    }
    const auto show = [](const char* what, const Level& l) {
        return std::string(what) + ": " + std::to_string(l.gpu.textures) + " textures of " +
               std::to_string(l.gpu.textureBytes >> 10) + " KB, " + std::to_string(l.gpu.renderbuffers) +
               " depth-stencil buffers of " + std::to_string(l.gpu.renderbufferBytes >> 10) + " KB, heap " +
               std::to_string(l.heap >> 20) + " MB";
    };
    ASSERT_EQ(returns.size(), 2u);
    SCOPED_TRACE(show("first mode choice", first));
    SCOPED_TRACE(show("first return", returns[0]));
    SCOPED_TRACE(show("second return", returns[1]));
    EXPECT_LE(peak, kBudgetBytes) << "the renderer held " << (peak >> 20) << " MB in " << peakScene;
    // The stage keeps its element sheet and digits for the stages to come, so
    // the first return may hold more than the first visit; from then on the
    // level is the same.
    EXPECT_EQ(returns[1].gpu, returns[0].gpu);
    EXPECT_LE(returns[0].gpu.totalBytes(), first.gpu.totalBytes() + kKeptBytes);
    EXPECT_EQ(returns[0].gpu.framebuffers, 0u) << "no off-screen pass outlives its transition";
    // The GL library's storage (and anything else) lives on the heap: a run
    // that left one scene's pictures behind would add tens of megabytes.
    EXPECT_LE(returns[1].heap, returns[0].heap + kHeapSlackBytes);
}

INSTANTIATE_TEST_SUITE_P(Modes, GpuMemoryRunTest, ::testing::Values(0, 1, 2));

}  // namespace

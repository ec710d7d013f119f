// The shell's frame-time summary: percentiles read back from its histogram
// within one step above the true figure, long frames kept exactly, and the
// frames that missed a 60 Hz frame counted.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "FrameTimes.h"

namespace {

using Us = std::chrono::microseconds;

FrameTimes timesOf(const std::vector<std::pair<int, Us>>& runs) {
    FrameTimes t;
    for (const auto& [count, took] : runs) {
        for (int i = 0; i < count; ++i) t.add(took);
    }
    return t;
}

TEST(FrameTimesTest, PercentilesLongestAndMissedFrames) {
    const struct {
        const char* what;
        std::vector<std::pair<int, Us>> frames;
        double median, p99, longest;
        long over;
    } cases[] = {
        {"steady", {{100, Us(2050)}}, 2.05, 2.05, 2.05, 0},
        {"one hitch among 99", {{99, Us(2050)}, {1, Us(40000)}}, 2.05, 2.05, 40.0, 1},
        {"two hitches among 98", {{98, Us(2050)}, {2, Us(40000)}}, 2.05, 40.0, 40.0, 2},
        {"just inside and just over a 60 Hz frame", {{50, Us(16600)}, {50, Us(16700)}}, 16.6, 16.7, 16.7, 50},
        {"a stall beyond the histogram", {{60, Us(1000)}, {40, Us(250000)}}, 1.0, 250.0, 250.0, 40},
    };
    for (const auto& c : cases) {
        const FrameTimes t = timesOf(c.frames);
        EXPECT_EQ(t.getCount(), 100) << c.what;
        // Never below the true figure, at most one 0.1 ms step above it.
        EXPECT_GE(t.percentileMs(0.5), c.median - 1e-9) << c.what;
        EXPECT_LE(t.percentileMs(0.5), c.median + 0.1 + 1e-9) << c.what;
        EXPECT_GE(t.percentileMs(0.99), c.p99 - 1e-9) << c.what;
        EXPECT_LE(t.percentileMs(0.99), c.p99 + 0.1 + 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(t.maxMs(), c.longest) << c.what;
        EXPECT_DOUBLE_EQ(t.percentileMs(1.0), c.longest) << c.what;
        EXPECT_EQ(t.getCountOverBudget(), c.over) << c.what;
    }
}

TEST(FrameTimesTest, ClearStartsAfresh) {
    FrameTimes t = timesOf({{10, Us(30000)}});
    t.clear();
    EXPECT_EQ(t.getCount(), 0);
    EXPECT_EQ(t.percentileMs(0.5), 0.0);
    EXPECT_EQ(t.getCountOverBudget(), 0);
    t.add(Us(3000));
    EXPECT_DOUBLE_EQ(t.maxMs(), 3.0);
    EXPECT_LE(t.percentileMs(0.99), 3.1);
    EXPECT_EQ(t.summary(), "1 frames: median 3.0 ms, 99 % under 3.0 ms, longest 3.0 ms, 0 over 16.7 ms");
}

}  // namespace

// The per-scene frame costs of --frame-costs: which frame counts as a
// visit's first, and which as the costliest of the rest.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameCostLog.h"

namespace {

// Feeds FrameCostLog one frame at a time, each with a scene's name and its cost in seconds, and
// checks the figures it keeps per scene. Nothing opens or closes a visit: a frame whose name
// differs from the one before it starts a new one. The frame that starts a visit counts towards
// worstFirst alone, and the others compete for worstOther.
TEST(FrameCostLogTest, FirstFramesOfEachVisitAreKeptApartFromTheRest) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, double>> frames;
        const char* scene;
        int visits;
        // Adds up all visits, first frames included: A's two visits of two frames make 4.
        long frames_;
        double worstFirst;
        double worstOther;
        // Counted from 0 over the frames of every scene, not within the visit: in the last case
        // B's 0.012 is its second frame but number 2 in the log, after A's frame 0. It is -1 while
        // no visit has a second frame.
        long worstOtherFrame;
    };
    const Case cases[] = {
        {"one frame only: its first", {{"A", 0.020}}, "A", 1, 1, 0.020, 0.0, -1},
        {"a costly first frame is not among the others",
         {{"A", 0.030}, {"A", 0.002}, {"A", 0.005}, {"A", 0.001}},
         "A",
         1,
         4,
         0.030,
         0.005,
         2},
        {"a second visit's first frame counts as a first",
         {{"A", 0.004}, {"A", 0.003}, {"B", 0.001}, {"A", 0.025}, {"A", 0.002}},
         "A",
         2,
         4,
         0.025,
         0.003,
         1},
        {"the scene between visits keeps its own figures",
         {{"A", 0.004}, {"B", 0.009}, {"B", 0.012}, {"A", 0.001}},
         "B",
         1,
         2,
         0.009,
         0.012,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameCostLog log;
        for (const auto& [scene, seconds] : c.frames) log.frameDone(scene, seconds);
        const auto it = log.getScenes().find(c.scene);
        ASSERT_NE(it, log.getScenes().end());
        EXPECT_EQ(it->second.visits, c.visits);
        EXPECT_EQ(it->second.frames, c.frames_);
        EXPECT_DOUBLE_EQ(it->second.worstFirst, c.worstFirst);
        EXPECT_DOUBLE_EQ(it->second.worstOther, c.worstOther);
        EXPECT_EQ(it->second.worstOtherFrame, c.worstOtherFrame);
    }
}

TEST(FrameCostLogTest, TheReportHasOneLinePerSceneInMilliseconds) {
    FrameCostLog log;
    log.frameDone("StageScene", 0.0183);
    log.frameDone("StageScene", 0.0041);
    log.frameDone("StageScene", 0.0019);
    log.frameDone("EndScene", 0.0125);
    // The scenes come in order of name, not of logging. The average leaves the first frame out:
    // (4.1 + 1.9) / 2 = 3.0 ms.
    EXPECT_EQ(log.report(),
              "frame costs: EndScene: 1 visits, 1 frames, first frame 12.5 ms, other frames 0.0 ms on average, up to "
              "0.0 ms (frame -1)\n"
              "frame costs: StageScene: 1 visits, 3 frames, first frame 18.3 ms, other frames 3.0 ms on average, up to "
              "4.1 ms (frame 1)\n");
}

}  // namespace

/*
 * Adds each frame's cost to its scene's record and prints the records as text. frameDone sees a
 * new visit when the name differs from the previous frame's, so frames must arrive in drawing
 * order; m_frame numbers them across all scenes, from 0.
 */
#include "FrameCostLog.h"

#include <algorithm>
#include <cstdio>

void FrameCostLog::frameDone(const std::string& scene, double seconds) {
    SceneCosts& costs = m_scenes[scene];
    if (scene != m_current || m_frame == 0) {
        m_current = scene;
        ++costs.visits;
        costs.worstFirst = std::max(costs.worstFirst, seconds);
    } else {
        costs.totalOther += seconds;
        if (seconds > costs.worstOther) {
            costs.worstOther = seconds;
            costs.worstOtherFrame = m_frame;
        }
    }
    ++costs.frames;
    ++m_frame;
}

std::string FrameCostLog::report() const {
    std::string out;
    for (const auto& [name, costs] : m_scenes) {
        // Each visit has exactly one first frame: 2 visits in 100 frames leave 98 others for the
        // mean.
        const long others = costs.frames - costs.visits;
        char line[256];
        std::snprintf(line, sizeof line,
                      "frame costs: %s: %d visits, %ld frames, first frame %.1f ms, other frames %.1f ms on average, "
                      "up to %.1f ms (frame %ld)\n",
                      name.c_str(), costs.visits, costs.frames, costs.worstFirst * 1000.0,
                      others > 0 ? costs.totalOther * 1000.0 / static_cast<double>(others) : 0.0,
                      costs.worstOther * 1000.0, costs.worstOtherFrame);
        out += line;
    }
    return out;
}

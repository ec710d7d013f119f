#pragma once

#include <map>
#include <string>

// --frame-costs: what each scene's frames cost the drawing thread, for
// finding the frames that miss 16 ms. A visit is a run of frames under one
// scene name; its first frame is the one that built or first drew the scene.
class FrameCostLog {
public:
    struct SceneCosts {
        int visits = 0;
        long frames = 0;
        double worstFirst = 0.0;  // seconds, the costliest first frame of any visit
        double worstOther = 0.0;  // seconds, the costliest of the other frames
        long worstOtherFrame = -1;
        double totalOther = 0.0;  // seconds, for the mean of the other frames
    };

    // One frame of `scene` that cost `seconds` of CPU time.
    void frameDone(const std::string& scene, double seconds);
    [[nodiscard]] const std::map<std::string, SceneCosts>& getScenes() const { return m_scenes; }
    // One line per scene name, in name order: "frame costs: NAME: V visits,
    // F frames, first frame X ms, other frames M ms on average, up to Y ms
    // (frame N)".
    [[nodiscard]] std::string report() const;

private:
    std::map<std::string, SceneCosts> m_scenes;
    std::string m_current;
    long m_frame = 0;
};

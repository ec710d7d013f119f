#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Painter.h"

namespace contentgen {

class OutputTree;

// One placement of a part on a frame, in stage units with y up. Rotation in
// degrees clockwise, as node rotations are.
struct Placement {
    int part = 0;
    double x = 0.0;
    double y = 0.0;
    double rotation = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double alpha = 1.0;
};

// Authors a timeline animation: picture parts packed into one embedded atlas,
// frames as display lists of placements, and named sequences. Writes the
// project's .gaf files through vl::GafWriter and renders frames for previews.
class AnimationBuilder {
public:
    using FrameFunction = std::function<std::vector<Placement>(int index, double t)>;

    AnimationBuilder(double frameRate, double stageWidth, double stageHeight);

    // A picture part; pivot in picture pixels from its lower-left corner
    // (default: the centre). Returns the part index for placements.
    int addPart(const std::string& name, Canvas picture);
    int addPart(const std::string& name, Canvas picture, Point pivot);

    // Appends one frame and returns its index.
    int addFrame(std::vector<Placement> parts);
    // Appends count frames made by fn(index, t) with t running 0..1 over the
    // range, and names them as a sequence. Returns the first frame.
    int addSequence(const std::string& name, int count, const FrameFunction& fn);
    // Names an existing range of frames (both ends included).
    void nameRange(const std::string& name, int start, int end);

    [[nodiscard]] int frameCount() const { return static_cast<int>(m_frames.size()); }
    [[nodiscard]] double frameRate() const { return m_frameRate; }
    struct Range {
        std::string name;
        int start = 0;
        int end = 0;
    };
    [[nodiscard]] const std::vector<Range>& sequences() const { return m_sequences; }

    void write(OutputTree& out, const std::string& path) const;
    // The frame drawn on a canvas covering the stage and every part of the
    // animation, on a light checker so transparent areas show.
    [[nodiscard]] Canvas renderFrame(int frame) const;

private:
    struct Part {
        std::string name;
        Canvas picture;
        Point pivot;
    };
    double m_frameRate;
    double m_stageWidth;
    double m_stageHeight;
    std::vector<Part> m_parts;
    std::vector<std::vector<Placement>> m_frames;
    std::vector<Range> m_sequences;
};

}  // namespace contentgen

#pragma once

#include <string>
#include <vector>

#include "ContentContext.h"
#include "Painter.h"

namespace contentgen {

// The design of every stage: rounds, time, layout variants (colour, shape,
// size and decoration counts with the candidate positions) and the sorting
// rule, written as the stage files and their index.
struct StageDesign {
    int type = 0;
    int stage = 0;
    int rounds = 1;
    double secondsPerRound = 20.0;
    int elementNum = 0;
    int passType = 0;
    int passFactor = -1;
    struct Variant {
        std::vector<unsigned> colours, shapes, sizes, decorations;
        std::vector<Point> positions;
    };
    std::vector<Variant> variants;
};

class StageDataWriter {
public:
    // The stages of one mode (0, 1, 2).
    [[nodiscard]] static std::vector<StageDesign> designs(int type);
    [[nodiscard]] static std::string stageFile(int type, int stage);
    static void write(ContentContext& ctx);
};

}  // namespace contentgen

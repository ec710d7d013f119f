#pragma once

#include "Canvas.h"

namespace contentgen {

// Pictures of the puzzle elements and what belongs to them: the coloured
// shapes, their highlight halos, the three decorations, the bottle labels
// and the bottle front.
class ElementArt {
public:
    // "%02d-%02d.png": shape and colour, 240 x 240, without a face (the face
    // is an animation placed on top).
    [[nodiscard]] static Canvas element(int shape, int colour);
    // "%02d-04.png": a glowing halo of the shape, drawn behind an element on a line.
    [[nodiscard]] static Canvas highlight(int shape);
    // "sp-%02d.png": 0 bow tie, 1 flower, 2 crown.
    [[nodiscard]] static Canvas decoration(int kind);
    // "00-%02d-%02d.png" (shape and colour) or, with shape -1, "00-00-%02d.png".
    [[nodiscard]] static Canvas label(int shape, int colour);
    // A label without colour, for decoration-sorting bottles (the decoration is
    // added on top by the round).
    [[nodiscard]] static Canvas blankLabel();
    // "SP-boliping-qian.png": the glass in front of a bottle's contents.
    [[nodiscard]] static Canvas bottleFront();
    // Draws an element figure centred at (cx, cy) with the given pixel size
    // onto any painter (used by previews, the map and the title).
    static void drawFigure(Canvas& canvas, int shape, int colour, double cx, double cy, double size);

    static constexpr int kBottleFrontWidth = 360;
    static constexpr int kBottleFrontHeight = 460;
};

}  // namespace contentgen

#pragma once

#include <cstdint>

#include "vl/math/Color4B.h"
#include "vl/media/Image.h"

// Pictures the demo draws, made in code so that the demo needs no asset files.
class DemoArt {
public:
    // A round face: filled disc with an outline, two eyes and a smile.
    [[nodiscard]] static vl::Image face(int size, vl::Color4B skin);
    // A soft white dot fading to transparent at the rim (particles).
    [[nodiscard]] static vl::Image softDot(int size);
    // A rounded panel with a dark border, for nine-slice stretching.
    [[nodiscard]] static vl::Image panel(int size, vl::Color4B fill);
    // Diagonal stripes of two colours.
    [[nodiscard]] static vl::Image stripes(int size, vl::Color4B a, vl::Color4B b);
    // A five-pointed star, opaque inside, with a half-transparent halo that an
    // alpha threshold cuts off.
    [[nodiscard]] static vl::Image star(int size);
    // The image turned 90 degrees clockwise (how sprite sheets store rotated frames).
    [[nodiscard]] static vl::Image rotatedClockwise(const vl::Image& image);
    // Copies `source` into `target` with its top-left corner at (x, y).
    static void blit(const vl::Image& source, vl::Image& target, int x, int y);
};

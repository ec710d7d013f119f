#pragma once

#include <vector>

namespace contentgen {

// Places rectangles on a texture with shelf packing (tallest first): good
// enough for the few dozen pictures of a sheet, and deterministic.
class RectPacker {
public:
    struct Placement {
        int x = 0;
        int y = 0;
    };

    // Sizes in, positions out (same order), and the texture size through the
    // out parameters: the width is fixed from the largest item and the total
    // area, the height is what the shelves need. padding pixels between items.
    static std::vector<Placement> pack(const std::vector<std::pair<int, int>>& sizes, int padding, int& width,
                                       int& height);
};

}  // namespace contentgen

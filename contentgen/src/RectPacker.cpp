/*
 * Chooses the texture width first, then fills shelves from left to right and top to bottom, and
 * reads the height off the last shelf. An empty input gives width 1 and a height of twice the
 * padding.
 */
#include "RectPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace contentgen {

std::vector<RectPacker::Placement> RectPacker::pack(const std::vector<std::pair<int, int>>& sizes, int padding,
                                                    int& width, int& height) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not sizes, so results can be stored in input order; equal heights keep that
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a].second > sizes[b].second; });
    long long area = 0;
    int widest = 1;
    for (const auto& [w, h] : sizes) {
        area += static_cast<long long>(w + padding) * (h + padding);
        widest = std::max(widest, w + 2 * padding);
    }
    // Aims at a square with 10% spare: four 100 by 100 items with padding 2 give 225, hence two
    // per shelf.
    width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.1)));
    width = std::min(std::max(width, widest), 4096);

    std::vector<Placement> out(sizes.size());
    int x = padding, y = padding, shelf = 0;
    for (const std::size_t i : order) {
        const auto [w, h] = sizes[i];
        if (x + w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        out[i] = {x, y};
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    height = y + shelf + padding;
    return out;
}

}  // namespace contentgen

#include "vl/base/RandomEngine.h"

#include <cmath>
#include <utility>

namespace vl {

std::mt19937& RandomEngine::engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void RandomEngine::seed(std::uint32_t value) { engine().seed(value); }

// Drawn by hand rather than through the standard distributions, whose
// algorithms differ between standard libraries: a seeded run must give the
// same choices with every toolchain.
int RandomEngine::uniformInt(int min, int max) {
    if (max < min) std::swap(min, max);
    // Split the 32-bit outputs into `count` equal buckets; an output beyond the
    // last whole bucket is drawn again.
    const std::uint64_t count = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1u;
    const std::uint64_t bucket = (std::uint64_t{1} << 32) / count;
    const std::uint64_t limit = bucket * count;
    std::uint64_t u = 0;
    do {
        u = engine()();
    } while (u >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(u / bucket));
}

float RandomEngine::uniformReal(float min, float max) {
    if (max <= min) return min;
    // One 32-bit output scaled onto [min, max).
    const double u = static_cast<double>(engine()()) * 0x1p-32;
    const auto value = static_cast<float>(min + u * (static_cast<double>(max) - min));
    // Rounding to float may land on max itself.
    return value < max ? value : std::nextafter(max, min);
}

}  // namespace vl

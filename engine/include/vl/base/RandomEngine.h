#pragma once

#include <cstdint>
#include <random>

namespace vl {

// The one shared 32-bit Mersenne Twister the game draws its choices from.
class RandomEngine {
public:
    static std::mt19937& engine();
    static void seed(std::uint32_t value);

    // Uniform integer in [min, max] (both included), by rejection over equal
    // buckets of the 32-bit output.
    static int uniformInt(int min, int max);
    // Uniform real in [min, max): one 32-bit output u gives min + u / 2^32 x (max - min).
    static float uniformReal(float min, float max);
};

}  // namespace vl

#pragma once

#include <cstdint>
#include <random>

namespace vl {

// The one shared 32-bit Mersenne Twister the game draws its choices from.
class RandomEngine {
public:
    static std::mt19937& engine();
    static void seed(std::uint32_t value);

    // Uniform integer in [min, max] (both included).
    static int uniformInt(int min, int max);
    // Uniform real in [min, max).
    static float uniformReal(float min, float max);
};

}  // namespace vl

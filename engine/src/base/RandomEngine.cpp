#include "vl/base/RandomEngine.h"

namespace vl {

std::mt19937& RandomEngine::engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void RandomEngine::seed(std::uint32_t value) { engine().seed(value); }

int RandomEngine::uniformInt(int min, int max) {
    if (max < min) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(engine());
}

float RandomEngine::uniformReal(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
}

}  // namespace vl

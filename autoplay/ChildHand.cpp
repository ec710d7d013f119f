#include "ChildHand.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

ChildHand::ChildHand(std::uint32_t seed) : m_random(seed) {}

// Drawn by hand from the 32-bit outputs, not with the standard distributions,
// whose results may differ between standard libraries: a seed plays the same
// run everywhere.
double ChildHand::unit() { return static_cast<double>(m_random()) / 4294967296.0; }

bool ChildHand::chance(double p) { return unit() < p; }

int ChildHand::below(int n) { return n <= 0 ? 0 : static_cast<int>(unit() * n); }

int ChildHand::thinkFrames() {
    const double seconds = chance(0.1) ? 12.0 + 18.0 * unit() : 2.0 + 3.0 * unit();
    return static_cast<int>(seconds * kFramesPerSecond);
}

ChildHand::Act ChildHand::nextAct() {
    // The back key is rare enough that a child gets through a whole run now
    // and then; the music button is a favourite.
    const double r = unit();
    if (r < 0.006) return Act::Back;
    if (r < 0.04) return Act::Music;
    if (r < 0.10) return Act::TwoFingers;
    if (r < 0.20) return Act::Stray;
    return Act::Aim;
}

vl::Vec2 ChildHand::anywhere(const vl::Vec2& origin, const vl::Vec2& size) {
    return {origin.x + static_cast<float>(unit()) * size.x, origin.y + static_cast<float>(unit()) * size.y};
}

vl::Vec2 ChildHand::land(const vl::Vec2& target, float reach) {
    // Within the target most of the time (the middle more often than the
    // rim), beside it one time in five.
    const double distance = chance(0.2) ? reach * (1.2 + 1.3 * unit()) : reach * 0.8 * unit();
    const double angle = 2.0 * std::numbers::pi * unit();
    return target +
           vl::Vec2{static_cast<float>(distance * std::cos(angle)), static_cast<float>(distance * std::sin(angle))};
}

int ChildHand::taps() { return chance(0.2) ? 2 + below(3) : 1; }

std::vector<vl::Vec2> ChildHand::drag(const std::vector<vl::Vec2>& points, float reach) {
    std::vector<vl::Vec2> path;
    for (const vl::Vec2& p : points) {
        const double angle = 2.0 * std::numbers::pi * unit();
        const double off = reach * 0.5 * unit();
        path.push_back(p +
                       vl::Vec2{static_cast<float>(off * std::cos(angle)), static_cast<float>(off * std::sin(angle))});
    }
    if (path.size() >= 2 && chance(0.25)) {
        // Wanders: a detour between two points, up to three reaches aside.
        const std::size_t leg = static_cast<std::size_t>(below(static_cast<int>(path.size()) - 1));
        const vl::Vec2 middle = (path[leg] + path[leg + 1]) * 0.5f;
        const double angle = 2.0 * std::numbers::pi * unit();
        const double off = reach * 3.0 * unit();
        path.insert(
            path.begin() + static_cast<std::ptrdiff_t>(leg) + 1,
            middle + vl::Vec2{static_cast<float>(off * std::cos(angle)), static_cast<float>(off * std::sin(angle))});
    }
    if (path.size() >= 2 && chance(0.25)) {
        // Stops short: the last leg ends a third to two thirds of the way.
        const vl::Vec2 from = path[path.size() - 2];
        path.back() = from + (path.back() - from) * static_cast<float>(0.33 + 0.33 * unit());
    }
    return path;
}

bool ChildHand::pressesAgain() { return chance(0.5); }

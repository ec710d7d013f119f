#pragma once

#include <vl/math/Vec2.h>

#include <cstdint>
#include <random>
#include <vector>

// How a young child's hand behaves, drawn from one seeded generator so that a
// run comes back the same from its seed: how long the child waits before the
// next touch (several seconds, now and then a long pause), what it does next
// (what it means to touch, a stray touch, two fingers at once, the back key,
// the music button), how far a touch lands from what it aims at, how often a
// tap is repeated, and drags that stop short or wander. It decides nothing
// about the game: AutoPlayer aims, the hand spoils the aim.
class ChildHand {
public:
    enum class Act {
        Aim,         // touch what the screen asks for (and maybe miss it)
        Stray,       // touch anywhere
        TwoFingers,  // the aimed touch with a second finger down somewhere
        Music,       // the music button
        Back,        // the back key
    };

    explicit ChildHand(std::uint32_t seed);

    // Frames to wait before the next touch: 2 to 5 s, one time in ten a long
    // pause of 12 to 30 s (at 60 frames a second).
    [[nodiscard]] int thinkFrames();
    [[nodiscard]] Act nextAct();
    // Whether something with probability p happens.
    [[nodiscard]] bool chance(double p);
    // An integer in [0, n), 0 for n <= 0.
    [[nodiscard]] int below(int n);
    // A point in the rectangle (origin, size).
    [[nodiscard]] vl::Vec2 anywhere(const vl::Vec2& origin, const vl::Vec2& size);
    // Where a touch aimed at `target` lands: usually within `reach` of it
    // (the half size of what it aims at), one time in five well beside it.
    [[nodiscard]] vl::Vec2 land(const vl::Vec2& target, float reach);
    // How many times a tap is given: 1, or 2 to 4 one time in five.
    [[nodiscard]] int taps();
    // A drag through `points` as the child makes it: every point lands a
    // little off, one time in four it stops short of the last point, one time
    // in four it wanders off between two points.
    [[nodiscard]] std::vector<vl::Vec2> drag(const std::vector<vl::Vec2>& points, float reach);
    // Whether a second press of the back key follows at once (the home's two
    // presses that quit the app).
    [[nodiscard]] bool pressesAgain();

private:
    [[nodiscard]] double unit();  // [0, 1)

    std::mt19937 m_random;
};

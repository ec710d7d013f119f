/*
 * Builds the named sequences for a character by turning each frame's progress t into a
 * CharacterRig pose. Each builder first creates the animation and a rig that adds the character's
 * parts to it, then the frame functions fill in a pose and rig.place() turns it into placements.
 * Movement comes from sine waves that are zero at both ends of t, which lets a sequence start and
 * finish near its resting pose.
 */
#include "CharacterAnimations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CharacterRig.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;

// Height of a row of hops between 0 and 1: with times = 4 it touches the ground at t = 0, 0.25,
// 0.5, 0.75 and 1.
double bounce(double t, double times) { return std::fabs(std::sin(t * kPi * times)); }

}  // namespace

AnimationBuilder CharacterAnimations::visitor(Character who, double fromX) {
    AnimationBuilder a(24, 420, 460);
    CharacterRig rig(a, who);
    const auto pose = [](double x, double y) {
        CharacterRig::Pose p;
        p.x = x;
        p.y = y;
        return p;
    };
    a.addSequence("enterScene", 24, [&](int, double t) {
        // Slides in to x = 210: with fromX = -300 the feet are at -90 for t = 0, at 60 for t = 0.5
        // and at 210 for t = 1.
        auto p = pose(210 + fromX * (1 - t), 20 * bounce(t, 4));
        p.rotation = 6 * std::sin(t * 8 * kPi);
        // Fades in over the first third, then min() holds the alpha at 1.
        p.alpha = std::min(1.0, t * 3);
        return rig.place(p);
    });
    a.addSequence("standby", 48, [&](int i, double t) {
        auto p = pose(210, 0);
        p.squash = 1.0 + 0.02 * std::sin(t * 2 * kPi);
        // The eyes close for four frames, 30 to 33, of the 48.
        p.expression = i >= 30 && i <= 33 ? Expression::Blink : Expression::Idle;
        p.armLeft = 8 * std::sin(t * 2 * kPi);
        p.armRight = 8 * std::sin(t * 2 * kPi);
        return rig.place(p);
    });
    a.addSequence("trigger", 24, [&](int, double t) {
        auto p = pose(210, 0);
        p.expression = Expression::Happy;
        // The raised arm waves between 125 and 175 degrees.
        p.armRight = 150 + 25 * std::sin(t * 6 * kPi);
        return rig.place(p);
    });
    a.addSequence("trigger2", 24, [&](int, double t) {
        auto p = pose(210, 120 * std::sin(t * kPi));
        p.expression = Expression::Happy;
        p.squash = 1.0 + 0.06 * std::sin(t * kPi);
        p.armLeft = 140;
        p.armRight = 140;
        return rig.place(p);
    });
    a.addSequence("exitScene", 24, [&](int, double t) {
        auto p = pose(210 + fromX * t, 20 * bounce(t, 4));
        p.rotation = -6 * std::sin(t * 8 * kPi);
        // Stays opaque until t = 2/3, then fades to 0 at t = 1, the reverse of the entrance.
        p.alpha = 1.0 - std::max(0.0, t * 3 - 2);
        return rig.place(p);
    });
    return a;
}

AnimationBuilder CharacterAnimations::cheering(Character who, double feetX) {
    AnimationBuilder a(24, 2730, 1536);
    CharacterRig rig(a, who);
    const auto base = [&]() {
        CharacterRig::Pose p;
        p.x = feetX;
        p.y = 70;
        p.scale = 1.2;
        return p;
    };
    a.addSequence("standby", 48, [&](int i, double t) {
        auto p = base();
        p.squash = 1.0 + 0.02 * std::sin(t * 2 * kPi);
        p.expression = i >= 30 && i <= 33 ? Expression::Blink : Expression::Idle;
        return rig.place(p);
    });
    a.addSequence("oneStar", 24, [&](int, double t) {
        auto p = base();
        p.rotation = 5 * std::sin(t * 2 * kPi);
        p.armRight = 60 * std::sin(t * kPi);
        p.expression = Expression::Idle;
        return rig.place(p);
    });
    a.addSequence("twoStar", 24, [&](int, double t) {
        auto p = base();
        p.y += 60 * std::sin(t * kPi);
        p.armLeft = p.armRight = 120 * std::sin(t * kPi);
        p.expression = Expression::Happy;
        return rig.place(p);
    });
    a.addSequence("threeStar", 36, [&](int, double t) {
        auto p = base();
        // Two jumps, since fabs() folds the lower half of the wave upwards: y peaks at 70 + 160 =
        // 230 for t = 0.25 and 0.75.
        p.y += 160 * std::fabs(std::sin(t * 2 * kPi));
        p.armLeft = p.armRight = 150;
        p.expression = Expression::Happy;
        return rig.place(p);
    });
    a.addSequence("threeStar2", 24, [&](int, double t) {
        auto p = base();
        // One whole turn about the feet, so the last angle matches the first and the body ends
        // upright.
        p.rotation = 360 * t;
        p.y += 80 * std::sin(t * kPi);
        p.expression = Expression::Happy;
        p.armLeft = p.armRight = 140;
        return rig.place(p);
    });
    return a;
}

}  // namespace contentgen

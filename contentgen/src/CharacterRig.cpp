/*
 * Stands a two-armed character on an animation's stage. The constructor adds the pictures once and
 * keeps their part numbers; place() then turns a Pose into the placements for one frame, without
 * changing the rig.
 */
#include "CharacterRig.h"

#include <cmath>
#include <numbers>

namespace contentgen {

CharacterRig::CharacterRig(AnimationBuilder& animation, Character who) : m_who(who) {
    // Same order as the Expression enum, because place() uses the enum value as the index into
    // m_figures.
    const Expression all[] = {Expression::Idle, Expression::Blink, Expression::Happy, Expression::Sad,
                              Expression::Surprised};
    for (int i = 0; i < 5; ++i) {
        m_figures[static_cast<std::size_t>(i)] =
            animation.addPart("figure", CharacterArt::figure(who, all[i]), {CharacterArt::kWidth / 2.0, 0});
    }
    m_arm = animation.addPart("arm", CharacterArt::arm(who), {35, 140});
}

std::vector<Placement> CharacterRig::place(const Pose& pose) const {
    const double r = pose.rotation * std::numbers::pi / 180.0;
    // Stretches first and rotates after, so the squash follows the body's own axis. At scale 0.5,
    // unrotated, the shoulder (86, 190) lands 43 to the right of the feet and 95 above them.
    const auto toStage = [&](double lx, double ly) {
        const double sx = lx * pose.scale, sy = ly * pose.scale * pose.squash;
        return Point{pose.x + sx * std::cos(r) + sy * std::sin(r), pose.y - sx * std::sin(r) + sy * std::cos(r)};
    };
    double shoulderX = 86;
    switch (m_who) {
        case Character::Jiqi:
        case Character::Biscuit:
            shoulderX = 150;
            break;
        case Character::Corn:
            shoulderX = 96;
            break;
        case Character::Mole:
            shoulderX = 120;
            break;
        default:
            break;
    }
    const double shoulderY = 190;
    std::vector<Placement> parts;
    const Point left = toStage(-shoulderX, shoulderY);
    const Point right = toStage(shoulderX, shoulderY);
    parts.push_back(
        {m_arm, left.x, left.y, pose.rotation + pose.armLeft, pose.scale, pose.scale * pose.squash, pose.alpha});
    // The negative x scale mirrors the one arm picture, and armRight is subtracted so that
    // positive angles lift outwards on this side too.
    parts.push_back(
        {m_arm, right.x, right.y, pose.rotation - pose.armRight, -pose.scale, pose.scale * pose.squash, pose.alpha});
    parts.push_back({m_figures[static_cast<std::size_t>(pose.expression)], pose.x, pose.y, pose.rotation, pose.scale,
                     pose.scale * pose.squash, pose.alpha});
    return parts;
}

}  // namespace contentgen

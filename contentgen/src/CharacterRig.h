#pragma once

#include <array>
#include <vector>

#include "AnimationBuilder.h"
#include "CharacterArt.h"

namespace contentgen {

// A character's parts added to an animation and a pose function that places
// them: the figure (one picture per expression) with two arms behind it.
class CharacterRig {
public:
    struct Pose {
        double x = 0.0;  // feet, stage units
        double y = 0.0;
        double scale = 1.0;
        double squash = 1.0;    // vertical stretch around the feet
        double rotation = 0.0;  // whole body, degrees clockwise, around the feet
        double armLeft = 0.0;   // degrees, 0 hanging down, positive raises the arm outwards
        double armRight = 0.0;
        Expression expression = Expression::Idle;
        double alpha = 1.0;
    };

    CharacterRig(AnimationBuilder& animation, Character who);
    [[nodiscard]] std::vector<Placement> place(const Pose& pose) const;

private:
    Character m_who;
    std::array<int, 5> m_figures{};
    int m_arm = 0;
};

}  // namespace contentgen

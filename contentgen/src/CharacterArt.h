#pragma once

#include "Canvas.h"

namespace contentgen {

enum class Character { Tomko, Aimi, Beibei, Jiqi, Biscuit, Corn, Mole };
enum class Expression { Idle, Blink, Happy, Sad, Surprised };

// The four characters, drawn whole (body, head and face) in one picture per
// expression, plus a waving arm drawn apart so animations can move it.
// Tomko is an orange fox cub in a blue scarf, Aimi a pink bunny girl, Beibei
// a panda boy in green dungarees, Jiqi a round flying robot with a screen.
// The themed screens add a chocolate-chip biscuit, a corn cob in its husk
// and a mole in a yellow hard hat.
class CharacterArt {
public:
    // Picture of the character standing, feet at the bottom centre.
    [[nodiscard]] static Canvas figure(Character who, Expression expression);
    // The arm, hanging down, shoulder at the top centre of the picture.
    [[nodiscard]] static Canvas arm(Character who);
    // Height of the figure picture in pixels (the width is 0.8 of it).
    static constexpr int kHeight = 420;
    static constexpr int kWidth = 340;
};

}  // namespace contentgen

#pragma once

#include "Canvas.h"

namespace contentgen {

// Pictures of the two themed home and result screens: a bakery where a
// biscuit lives in a cookie jar, and a corn field full of moles.
class ThemeArt {
public:
    // Biscuit theme.
    [[nodiscard]] static Canvas bakery();            // 2730 x 1536, shelf at the top right
    [[nodiscard]] static Canvas cookieJar();         // 380 x 440, rocks on its base
    [[nodiscard]] static Canvas cupcake();           // 260 x 300
    [[nodiscard]] static Canvas milkBottle();        // 200 x 340
    [[nodiscard]] static Canvas bunting(int width);  // width x 200
    [[nodiscard]] static Canvas bakeryWindow();      // 520 x 440
    [[nodiscard]] static Canvas bakeryParty();       // 2730 x 1536 result stage
    [[nodiscard]] static Canvas biscuitTin();        // 2730 x 1536 result intro, one screen above
    [[nodiscard]] static Canvas cookieStar(int size);
    // A plate of biscuits, more of them (and a ribbon) for a higher level 0..2.
    [[nodiscard]] static Canvas cookiePlate(int level);

    // Corn theme.
    [[nodiscard]] static Canvas cornField();  // 2730 x 1536
    [[nodiscard]] static Canvas startButton();
    [[nodiscard]] static Canvas cornStalk();   // 220 x 700, roots at the bottom centre
    [[nodiscard]] static Canvas moundBack();   // 460 x 170, the hole's dark inside
    [[nodiscard]] static Canvas moundFront();  // 520 x 200, the soil lip in front of the mole
    [[nodiscard]] static Canvas cornParty();   // 2730 x 1536 result stage
    [[nodiscard]] static Canvas cornStar(int size);
    // A basket of corn cobs, fuller for a higher level 0..2.
    [[nodiscard]] static Canvas cornBasket(int level);

    // Soft light rays behind a reward, fading out to the edge.
    [[nodiscard]] static Canvas lightRays(int size);
};

}  // namespace contentgen

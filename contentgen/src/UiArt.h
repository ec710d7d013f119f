#pragma once

#include <string>

#include "Canvas.h"

namespace contentgen {

// Buttons, panels, digits, stars and the other flat pictures of the screens.
class UiArt {
public:
    [[nodiscard]] static Canvas backButton();
    [[nodiscard]] static Canvas musicButton(bool on);
    [[nodiscard]] static Canvas arrowDown();
    // A chunky digit 0..9 for countdowns and scores.
    [[nodiscard]] static Canvas digit(int value);
    [[nodiscard]] static Canvas star(int size, bool filled);
    [[nodiscard]] static Canvas roundButton(const std::string& kind, int size);
    [[nodiscard]] static Canvas panel(int width, int height);
    [[nodiscard]] static Canvas closeButton();
    [[nodiscard]] static Canvas textBanner(const std::string& text, int width, int height);
    // Nine-slice line pictures of the dots game: the thin guide and a glowing
    // bar in an element colour.
    [[nodiscard]] static Canvas guideLine();
    [[nodiscard]] static Canvas colourLine(int colour);
    // The progress tube Tomko climbs and its base.
    [[nodiscard]] static Canvas gaugeTube();
    [[nodiscard]] static Canvas gaugeBase();
    // Loading screen pieces.
    [[nodiscard]] static Canvas loadingPicture();
    [[nodiscard]] static Canvas loadingCaption();
    [[nodiscard]] static Canvas loadingMask();
    [[nodiscard]] static Canvas sparkle(int size);
};

}  // namespace contentgen

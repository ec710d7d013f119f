/*
 * Fits a fixed frame size into a drawable once, in the constructor, and then answers from the
 * stored result. drawableToFrame and isInPicture read the picture rectangle kept there, so a
 * drawable of a new size needs a new object. fitWindow is static and uses none of that state.
 */
#include "WindowLetterbox.h"

#include <algorithm>
#include <cmath>

WindowLetterbox::WindowLetterbox(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight)
    : m_frameWidth(std::max(frameWidth, 1)), m_frameHeight(std::max(frameHeight, 1)) {
    // With a zero or negative size the picture takes the whole drawable and the scale stays 1,
    // which keeps the divisions below away from zero.
    if (frameWidth <= 0 || frameHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        m_picture = {0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
        return;
    }
    // The smaller ratio wins so that neither side overflows: a 2048 x 1536 frame in 1920 x 1080
    // gets min(0.9375, 0.703125), a 1440 x 1080 picture at x = 240.
    const double scale =
        std::min(static_cast<double>(drawableWidth) / frameWidth, static_cast<double>(drawableHeight) / frameHeight);
    // The fitting side fills the drawable exactly; the other is rounded.
    const int width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, drawableWidth);
    const int height = std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, drawableHeight);
    m_picture = {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
    m_scale = static_cast<float>(scale);
}

vl::Vec2 WindowLetterbox::drawableToFrame(const vl::Vec2& drawablePixel) const {
    // Through the picture's rounded size, so its edges map to the frame's.
    const float sx = static_cast<float>(m_frameWidth) / static_cast<float>(std::max(m_picture.width, 1));
    const float sy = static_cast<float>(m_frameHeight) / static_cast<float>(std::max(m_picture.height, 1));
    return {(drawablePixel.x - static_cast<float>(m_picture.x)) * sx,
            (drawablePixel.y - static_cast<float>(m_picture.y)) * sy};
}

bool WindowLetterbox::isInPicture(const vl::Vec2& p) const {
    // Half-open on the right and bottom, so the first bar pixel after the picture is outside.
    return p.x >= static_cast<float>(m_picture.x) && p.y >= static_cast<float>(m_picture.y) &&
           p.x < static_cast<float>(m_picture.x + m_picture.width) &&
           p.y < static_cast<float>(m_picture.y + m_picture.height);
}

WindowLetterbox::Rect WindowLetterbox::fitWindow(int width, int height, int maxWidth, int maxHeight) {
    if (width <= maxWidth && height <= maxHeight) return {0, 0, width, height};
    const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    // Rounds down so the result cannot exceed the limits, but keeps at least one pixel.
    return {0, 0, std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

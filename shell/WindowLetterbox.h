#pragma once

#include "vl/math/Vec2.h"

// How the picture of a fixed frame size (the size the shell launched with)
// sits in a window drawable of any size: scaled uniformly to fit, centred,
// with black bars on the two sides that are left over (letterbox above and
// below, pillarbox left and right). The game keeps the layout of its launch,
// and touches map back through the same transform.
class WindowLetterbox {
public:
    struct Rect {
        int x = 0;  // from the drawable's top-left corner, pixels
        int y = 0;
        int width = 0;
        int height = 0;
    };

    WindowLetterbox() = default;
    WindowLetterbox(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight);

    // Where the picture goes in the drawable.
    [[nodiscard]] const Rect& getPicture() const { return m_picture; }
    [[nodiscard]] float getScale() const { return m_scale; }
    // A drawable pixel (top-left origin) as a frame pixel; points on the
    // bars land outside 0..frame size.
    [[nodiscard]] vl::Vec2 drawableToFrame(const vl::Vec2& drawablePixel) const;
    [[nodiscard]] bool isInPicture(const vl::Vec2& drawablePixel) const;

    // A window size that fits within `maxWidth` x `maxHeight` with the aspect
    // ratio of `width` x `height`: the size itself when it fits.
    [[nodiscard]] static Rect fitWindow(int width, int height, int maxWidth, int maxHeight);

private:
    int m_frameWidth = 1;
    int m_frameHeight = 1;
    Rect m_picture{0, 0, 1, 1};
    float m_scale = 1.f;
};

/*
 * Computes small RGBA pictures pixel by pixel from distances and angles, with no state kept
 * between calls. The shape functions visit the pixels of a square image, derive a colour and often
 * an alpha from the position, and store it through put; pixels outside the shape are skipped and
 * stay as the new image had them. rotatedClockwise and blit instead move finished four-byte pixels
 * between images, which is how a sprite sheet is put together.
 */
#include "DemoArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void put(vl::Image& image, int x, int y, vl::Color4B c) {
    // Positions outside the image are dropped, since the index below would otherwise land in
    // another row or past the buffer.
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.getWidth()) + static_cast<std::size_t>(x)) * 4u;
    auto& d = image.getData();
    d[i] = c.r;
    d[i + 1] = c.g;
    d[i + 2] = c.b;
    d[i + 3] = c.a;
}

// Coverage of a disc edge over one pixel, for smooth rims.
std::uint8_t edge(float distance, float radius) {
    // Ramps over one pixel centred on the radius: half a pixel inside gives 255, exactly on it
    // 127, half a pixel outside 0.
    return static_cast<std::uint8_t>(std::clamp(radius - distance + 0.5f, 0.f, 1.f) * 255.f);
}

}  // namespace

vl::Image DemoArt::face(int size, vl::Color4B skin) {
    vl::Image image(size, size);
    const float c = static_cast<float>(size) / 2.f;
    // One pixel smaller than the half size, which leaves room for the smoothed rim inside the
    // image.
    const float r = c - 1.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half moves the sample to the pixel's centre, so the shape is symmetric for even
            // and odd sizes.
            const float dx = static_cast<float>(x) + 0.5f - c;
            const float dy = static_cast<float>(y) + 0.5f - c;
            const float d = std::hypot(dx, dy);
            if (d > r + 1.f) continue;
            vl::Color4B px = d > r * 0.9f ? vl::Color4B{60, 40, 30, 255} : skin;
            // Eyes at a third of the way down, the smile below the centre.
            const float eye =
                std::min(std::hypot(dx + r * 0.35f, dy + r * 0.3f), std::hypot(dx - r * 0.35f, dy + r * 0.3f));
            // Rows run downwards, so the eyes' centres at dy = -0.3 r are above the middle. Later
            // features overwrite earlier ones, in the order rim, eyes, smile.
            if (eye < r * 0.12f) px = {30, 30, 40, 255};
            const float smile = std::hypot(dx, dy + r * 0.05f);
            // The smile is the part of a ring, 0.45 r to 0.55 r wide, that lies below dy = 0.15 r.
            if (dy > r * 0.15f && smile > r * 0.45f && smile < r * 0.55f) px = {150, 30, 40, 255};
            // Replaces whatever alpha the chosen colour had, so the skin's own alpha has no
            // effect.
            px.a = edge(d, r);
            put(image, x, y, px);
        }
    }
    return image;
}

vl::Image DemoArt::softDot(int size) {
    vl::Image image(size, size);
    const float c = static_cast<float>(size) / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) / c;
            const float a = std::clamp(1.f - d, 0.f, 1.f);
            // Squaring makes the falloff steeper than linear: halfway to the rim the alpha is 63
            // rather than 127.
            put(image, x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255.f)});
        }
    }
    return image;
}

vl::Image DemoArt::panel(int size, vl::Color4B fill) {
    vl::Image image(size, size);
    const float radius = static_cast<float>(size) * 0.3f;
    const float last = static_cast<float>(size - 1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded rectangle's inner core.
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Zero inside the core, else the distance to it along this axis. For size 96 the
            // radius is 28.8, so x = 10 gives 18.8; where both axes are non-zero, hypot rounds the
            // corner.
            const float qx = std::max({radius - fx, fx - (last - radius), 0.f});
            const float qy = std::max({radius - fy, fy - (last - radius), 0.f});
            const float d = std::hypot(qx, qy);
            if (d > radius) continue;
            vl::Color4B px = d > radius - 4.f ? vl::Color4B{40, 30, 80, 255} : fill;
            px.a = edge(d, radius);
            put(image, x, y, px);
        }
    }
    return image;
}

vl::Image DemoArt::stripes(int size, vl::Color4B a, vl::Color4B b) {
    vl::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // x + y is constant along a diagonal, so sums 0 to 7 take the first colour, 8 to 15
            // the second, and so on.
            put(image, x, y, ((x + y) / 8) % 2 == 0 ? a : b);
        }
    }
    return image;
}

vl::Image DemoArt::star(int size) {
    vl::Image image(size, size);
    const float c = static_cast<float>(size) / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c;
            // Flipped so that up is positive, which puts one point of the star at the top.
            const float dy = c - (static_cast<float>(y) + 0.5f);
            const float angle = std::atan2(dx, dy);  // 0 = up
            const float d = std::hypot(dx, dy) / c;
            // Radius of the star outline in this direction: five points.
            const float phase =
                std::fmod(angle + 2.f * std::numbers::pi_v<float>, 2.f * std::numbers::pi_v<float> / 5.f) /
                (2.f * std::numbers::pi_v<float> / 5.f);
            // Phase runs from 0 to 1 between neighbouring points. At a point the outline is 0.45 +
            // 0.475 = 0.925 of the half size, and midway, at phase 0.5, it drops to 0.45.
            const float outline = 0.45f + 0.5f * std::abs(phase - 0.5f) * 2.f * 0.95f;
            if (d < outline) {
                put(image, x, y, {255, 220, 60, 255});
            } else if (d < outline + 0.12f) {
                put(image, x, y, {255, 220, 60, 90});
            }
        }
    }
    return image;
}

vl::Image DemoArt::rotatedClockwise(const vl::Image& image) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    // Width and height swap places; pixel (x, y) goes to column h - 1 - y of row x.
    vl::Image out(h, w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t from =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
            // The top row becomes the right column.
            const std::size_t to =
                (static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(h - 1 - y)) * 4u;
            std::copy_n(image.getData().begin() + static_cast<std::ptrdiff_t>(from), 4,
                        out.getData().begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}

void DemoArt::blit(const vl::Image& source, vl::Image& target, int x, int y) {
    for (int row = 0; row < source.getHeight(); ++row) {
        const int ty = y + row;
        // Rows and columns that fall outside the target are clipped, so x and y may be negative.
        if (ty < 0 || ty >= target.getHeight()) continue;
        for (int col = 0; col < source.getWidth(); ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target.getWidth()) continue;
            const std::size_t from = (static_cast<std::size_t>(row) * static_cast<std::size_t>(source.getWidth()) +
                                      static_cast<std::size_t>(col)) *
                                     4u;
            const std::size_t to = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.getWidth()) +
                                    static_cast<std::size_t>(tx)) *
                                   4u;
            // Overwrites all four channels without blending, so transparent source pixels erase
            // what was there.
            std::copy_n(source.getData().begin() + static_cast<std::ptrdiff_t>(from), 4,
                        target.getData().begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
}

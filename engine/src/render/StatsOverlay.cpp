/*
 * Turns frame statistics into a short line of text, and text into coloured quads. Each lit font
 * cell becomes a quad of its own, looked up in a small glyph table. Quads are added to the
 * caller's lists, so they can follow geometry already there.
 */
#include "render/StatsOverlay.h"

#include <cstdio>

namespace vl {

namespace {

// Rows top to bottom, three bits each (4 = left column).
struct Glyph {
    char c;
    std::uint8_t rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'F', {7, 4, 6, 4, 4}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {'D', {6, 5, 5, 5, 6}}, {'C', {7, 4, 4, 4, 7}},
};

const Glyph* findGlyph(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

void appendQuad(float x, float y, float w, float h, const Color4B& color, std::vector<Vertex>& vertices,
                std::vector<std::uint16_t>& indices) {
    // Indices count from the vertices already present: with 8 in the list, the triangles are 8, 9,
    // 10 and 8, 10, 11. The 16-bit type needs every index to stay within 65535.
    const auto base = static_cast<std::uint16_t>(vertices.size());
    vertices.push_back({{x, y}, color, 0.f, 0.f});
    vertices.push_back({{x + w, y}, color, 0.f, 0.f});
    vertices.push_back({{x + w, y + h}, color, 0.f, 0.f});
    vertices.push_back({{x, y + h}, color, 0.f, 0.f});
    for (const std::uint16_t i : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(static_cast<std::uint16_t>(base + i));
    }
}

}  // namespace

std::string StatsOverlay::formatLine(float framesPerSecond, unsigned drawCalls) {
    char line[48];
    std::snprintf(line, sizeof line, "%.1f FPS  %u DC", static_cast<double>(framesPerSecond), drawCalls);
    return line;
}

void StatsOverlay::appendText(const std::string& text, const Vec2& origin, float pixel, std::vector<Vertex>& vertices,
                              std::vector<std::uint16_t>& indices) {
    const float advance = pixel * 4.f;
    const Color4B backing{0, 0, 0, 170};
    const Color4B ink{255, 255, 255, 255};
    // The box goes in first so that the glyphs, later in the index order, draw over it. For two
    // characters it spans -1 to 8 pixels around the origin while the glyphs end at 7, leaving a
    // one-pixel margin.
    appendQuad(origin.x - pixel, origin.y - pixel, advance * static_cast<float>(text.size()) + pixel, pixel * 7.f,
               backing, vertices, indices);
    float x = origin.x;
    for (const char c : text) {
        if (const Glyph* g = findGlyph(c)) {
            for (int row = 0; row < 5; ++row) {
                // Row 0 is the top of the glyph and y grows upwards, so it sits four pixels above
                // the origin.
                const float y = origin.y + pixel * static_cast<float>(4 - row);
                for (int col = 0; col < 3; ++col) {
                    // Bit 2 is the left column: a row value of 6 lights columns 0 and 1.
                    if ((g->rows[row] >> (2 - col)) & 1u) {
                        appendQuad(x + pixel * static_cast<float>(col), y, pixel, pixel, ink, vertices, indices);
                    }
                }
            }
        }
        x += advance;
    }
}

}  // namespace vl

/*
 * Composes preview pictures in memory and writes them as PNG files into one flat folder. Both
 * public calls return early when no folder is set; otherwise they build a canvas and pass it to
 * save. Only the file write holds the mutex, so threads can compose and encode side by side.
 */
#include "Previews.h"

#include <algorithm>
#include <fstream>

#include "AnimationBuilder.h"
#include "Painter.h"

namespace contentgen {

Previews::Previews(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::filesystem::create_directories(m_folder);
}

// Slashes become underscores, so "a/b" is saved as "a_b.png" and no subfolders are needed. An
// existing file of that name is replaced.
void Previews::save(const std::string& name, const Canvas& picture) {
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    const auto bytes = picture.encodePng();
    const std::lock_guard lock(m_mutex);
    std::ofstream out(m_folder / (file + ".png"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Previews::sheet(const std::string& name, const Canvas& picture) {
    if (!enabled()) {
        return;
    }
    // A checker behind the sheet so transparent pixels read as transparent.
    Canvas out(picture.width(), picture.height());
    {
        // The inner block ends this painter before the sheet is drawn over the checker.
        Painter p(out);
        for (int y = 0; y < out.height(); y += 32) {
            for (int x = 0; x < out.width(); x += 32) {
                p.roundedRect(x, y, 32, 32, 0);
                // Neighbouring squares differ in parity: column 1 of row 0 sums to 1 and gets the
                // darker 0.84.
                const double v = ((x / 32 + y / 32) % 2 == 0) ? 0.92 : 0.84;
                p.fill({v, v, v, 1});
            }
        }
    }
    out.draw(picture, 0, 0);
    save(name, out);
}

// Lays out one row per sequence and three frames per row.
void Previews::animation(const std::string& name, const AnimationBuilder& animation) {
    if (!enabled()) {
        return;
    }
    const auto& sequences = animation.sequences();
    if (sequences.empty()) {
        return;
    }
    const Canvas probe = animation.renderFrame(0);
    // Frame 0 sets the cell size for all frames; the extra 30 pixels hold the caption above each
    // row.
    const int cellW = probe.width(), cellH = probe.height() + 30;
    Canvas sheetCanvas(cellW * 3, cellH * static_cast<int>(sequences.size()));
    for (std::size_t row = 0; row < sequences.size(); ++row) {
        const auto& s = sequences[row];
        // A sequence from 0 to 9 shows frames 0, 4 and 9; a single-frame one shows the same frame
        // three times.
        const int frames[3] = {s.start, (s.start + s.end) / 2, s.end};
        for (int col = 0; col < 3; ++col) {
            const Canvas cell = animation.renderFrame(frames[col]);
            sheetCanvas.draw(cell, col * cellW, static_cast<double>(row) * cellH + 30);
        }
        Painter p(sheetCanvas);
        // The end frame is inclusive, hence the + 1.
        p.text(s.name + " (" + std::to_string(s.end - s.start + 1) + " frames)", cellW * 1.5,
               static_cast<double>(row) * cellH + 24, 22, Rgb::hex(0x202020), Rgb::hex(0xffffff), 4);
    }
    save(name, sheetCanvas);
}

}  // namespace contentgen

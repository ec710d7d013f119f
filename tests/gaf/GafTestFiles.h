#pragma once

// Small animation files for tests, written with the project's own writer.

#include <cstdint>
#include <string>
#include <vector>

#include "vl/gaf/GafWriter.h"
#include "vl/media/Image.h"

namespace gaftest {

// A w x h image of one colour.
inline vl::Image solidImage(int w, int h, std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255,
                            std::uint8_t a = 255) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return vl::Image(w, h, std::move(rgba));
}

// `frames` frames at `fps`, each showing one 8 x 8 part at x = 10 * frame, so
// the drawn geometry tells which frame is shown. Stage 100 x 50.
inline vl::GafWriter timeline(float fps, std::uint32_t frames, const std::vector<vl::GafSequence>& sequences = {}) {
    vl::GafWriter w;
    w.setFrameRate(fps);
    w.setStageSize({100.f, 50.f});
    const std::uint32_t atlas = w.addAtlasImage(solidImage(8, 8));
    const std::uint32_t region = w.addRegion(atlas, "box", 0, 0, 8, 8);
    for (std::uint32_t f = 0; f < frames; ++f)
        w.addFrame({{region, vl::AffineTransform::translation(10.f * static_cast<float>(f), 0.f), 1.f}});
    for (const auto& s : sequences) w.addSequence(s.name, s.start, s.end);
    return w;
}

}  // namespace gaftest

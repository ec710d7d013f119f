#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vl/gaf/GafTypes.h"
#include "vl/math/Size.h"

namespace vl {

class Image;

// Builds a .gaf file (docs/formats/gaf.md) in memory and writes it out.
//
// The writer stores what it is given without checking it against the format's
// rules, so tests can also make broken files; the loader does the checking.
// Indices returned by the add... functions are what parts and regions refer to.
//
//     vl::GafWriter w;
//     w.setFrameRate(30.f);
//     w.setStageSize({200, 300});
//     const auto atlas = w.addAtlasImage(image);           // embedded PNG
//     const auto head = w.addRegion(atlas, "head", 0, 0, 64, 64, {32, 0});
//     w.addFrame({{head, vl::AffineTransform::translation(100, 200), 1.f}});
//     w.addSequence("wait", 0, 0);
//     if (!w.writeToFile(path)) { ... }
class GafWriter {
public:
    GafWriter() = default;

    // Frames per second (default 30).
    void setFrameRate(float framesPerSecond) { m_frameRate = framesPerSecond; }
    // Stage size in design units (default 0 x 0).
    void setStageSize(const Size& size) { m_stageSize = size; }

    // An atlas stored inside the file, encoded as PNG. Returns the atlas index.
    std::uint32_t addAtlasImage(const Image& image);
    // An atlas stored inside the file from PNG bytes as they are.
    std::uint32_t addAtlasPng(std::vector<std::uint8_t> pngBytes);
    // An atlas read from a PNG next to the .gaf file (path relative to its folder).
    std::uint32_t addAtlasFile(const std::string& relativePath);

    // A region of an atlas: pixels from the image's top-left; pivot in region
    // pixels from its lower-left. Returns the region index.
    std::uint32_t addRegion(std::uint32_t atlas, const std::string& name, int x, int y, int width, int height,
                            const Vec2& pivot = {});

    // Both frames included, numbered from 0.
    void addSequence(const std::string& name, std::uint32_t startFrame, std::uint32_t endFrame);

    // Appends a frame with its display list (first part drawn at the bottom).
    // Returns the frame index.
    std::uint32_t addFrame(std::vector<GafPart> parts = {});
    // Appends a part on top of an existing frame's display list.
    void addPart(std::uint32_t frame, const GafPart& part);
    [[nodiscard]] std::uint32_t getFrameCount() const { return static_cast<std::uint32_t>(m_frames.size()); }

    // Overrides the frame count written in the header (default: the number of
    // frames added). Only useful to make inconsistent files for tests.
    void setDeclaredFrameCount(std::uint32_t count) {
        m_declaredFrameCount = count;
        m_hasDeclaredFrameCount = true;
    }

    // The whole file.
    [[nodiscard]] std::vector<std::uint8_t> encode() const;
    // The JSON header alone (what encode() embeds).
    [[nodiscard]] std::string encodeHeader() const;
    // A container around any header text and blobs, for tools and tests that
    // write the JSON themselves.
    [[nodiscard]] static std::vector<std::uint8_t> encodeContainer(const std::string& header,
                                                                   const std::vector<std::vector<std::uint8_t>>& blobs);
    // Writes encode() to path. Logs one line and returns false on failure.
    [[nodiscard]] bool writeToFile(const std::string& path) const;

private:
    struct Atlas {
        std::string file;  // empty for an embedded atlas
        std::uint32_t blob = 0;
    };

    float m_frameRate = 30.f;
    Size m_stageSize;
    std::vector<Atlas> m_atlases;
    std::vector<std::vector<std::uint8_t>> m_blobs;
    std::vector<GafRegion> m_regions;
    std::vector<GafSequence> m_sequences;
    std::vector<std::vector<GafPart>> m_frames;
    std::uint32_t m_declaredFrameCount = 0;
    bool m_hasDeclaredFrameCount = false;
};

}  // namespace vl

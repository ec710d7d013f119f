#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vl/base/Ref.h"
#include "vl/base/RefPtr.h"
#include "vl/gaf/GafTypes.h"
#include "vl/math/Size.h"
#include "vl/media/Image.h"

namespace vl {

class Texture2D;

// A loaded timeline animation: atlases, regions, sequences and the display
// list of every frame (docs/formats/gaf.md). Shared, read-only, by every
// animation object made from it; each live object holds a reference.
//
// Loading is two-step so that it can run off the main thread:
//  - load() / loadFromData() read the file, check and parse it and decode the
//    atlas PNGs into memory. They touch no engine state (no log other than the
//    thread-safe vlLog, no director, no autorelease pool), so a worker thread
//    may call them. The result is owned by the returned handle.
//  - The textures are made on the main thread when first needed
//    (prepareTextures(), called by GafObject), because textures belong to the
//    renderer.
// The reference count itself is not thread-safe: hand an asset from a worker
// to the main thread through a queue under a mutex, and retain or release it
// on the main thread only from then on.
class GafAsset : public Ref {
public:
    // Loads a file synchronously on the main thread; the result is in the
    // frame's autorelease pool. Null (and one log line) on failure.
    [[nodiscard]] static GafAsset* create(const std::string& path);
    // Loads a file; safe on any thread. Null (and one log line) on failure.
    [[nodiscard]] static RefPtr<GafAsset> load(const std::string& path);
    // Parses a file image from memory; safe on any thread. File atlases are
    // resolved against baseDir, and refused when baseDir is empty.
    // nameForLog names the data in the log line of a failure.
    [[nodiscard]] static RefPtr<GafAsset> loadFromData(const std::uint8_t* data, std::size_t size,
                                                       const std::string& nameForLog, const std::string& baseDir = {});
    ~GafAsset() override;

    // Path the asset was loaded from (the name given to loadFromData).
    [[nodiscard]] const std::string& getPath() const { return m_path; }
    [[nodiscard]] float getFrameRate() const { return m_frameRate; }
    [[nodiscard]] std::uint32_t getFrameCount() const { return static_cast<std::uint32_t>(m_frameOffsets.size()) - 1; }
    [[nodiscard]] const Size& getStageSize() const { return m_stageSize; }
    [[nodiscard]] const std::vector<GafRegion>& getRegions() const { return m_regions; }
    [[nodiscard]] const std::vector<GafSequence>& getSequences() const { return m_sequences; }
    // Null when there is no sequence of that name.
    [[nodiscard]] const GafSequence* findSequence(const std::string& name) const;

    // The display list of a frame (frame < getFrameCount()), bottom part first.
    [[nodiscard]] const GafPart* getFrameParts(std::uint32_t frame) const {
        return m_parts.data() + m_frameOffsets[frame];
    }
    [[nodiscard]] std::size_t getFramePartCount(std::uint32_t frame) const {
        return m_frameOffsets[frame + 1] - m_frameOffsets[frame];
    }
    // Bounding box of a frame's parts in stage space; zero for an empty frame.
    [[nodiscard]] Rect getFrameBounds(std::uint32_t frame) const;

    [[nodiscard]] std::size_t getAtlasCount() const { return m_atlasSizes.size(); }
    // Size of an atlas image in pixels.
    [[nodiscard]] Size getAtlasSize(std::size_t atlas) const { return m_atlasSizes[atlas]; }
    // Makes the atlas textures if they aren't made yet. Main thread only.
    void prepareTextures();
    [[nodiscard]] bool hasTextures() const { return !m_textures.empty() || m_atlasSizes.empty(); }
    // The atlas's texture; null before prepareTextures().
    [[nodiscard]] Texture2D* getTexture(std::size_t atlas) const;

    // Bytes of pixel memory of the atlases (width x height x 4 each), the same
    // before and after the textures are made.
    [[nodiscard]] std::size_t getTextureMemoryBytes() const { return m_textureMemoryBytes; }

private:
    friend class GafAssetParser;
    GafAsset() = default;

    std::string m_path;
    float m_frameRate = 30.f;
    Size m_stageSize;
    std::vector<GafRegion> m_regions;
    std::vector<GafSequence> m_sequences;
    std::vector<GafPart> m_parts;                // every frame's parts, frame after frame
    std::vector<std::size_t> m_frameOffsets{0};  // frame i is [m_frameOffsets[i], m_frameOffsets[i + 1])
    std::vector<Size> m_atlasSizes;
    std::vector<Image> m_images;  // decoded atlases until the textures take them
    std::vector<RefPtr<Texture2D>> m_textures;
    std::size_t m_textureMemoryBytes = 0;
};

}  // namespace vl

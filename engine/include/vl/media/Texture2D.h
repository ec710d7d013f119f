#pragma once

#include <cstdint>
#include <string>

#include "vl/base/Ref.h"
#include "vl/math/Size.h"
#include "vl/media/Image.h"

namespace vl {

// An image the renderer can draw. One texel is one design unit.
//
// Made on the main thread. It keeps its CPU pixels (the renderer uploads them
// lazily) unless it releases them on upload: pictures read from files (the
// texture cache's, animation atlases) then cost their pixels once, in the
// renderer, instead of twice. A texture produced by an off-screen pass may hold
// only GPU pixels. On destruction it tells the director's renderer, if any, to
// drop its GPU copy.
class Texture2D : public Ref {
public:
    [[nodiscard]] static Texture2D* create(Image image, const std::string& key = {});
    // A texture whose pixels live only in the renderer (size in pixels).
    [[nodiscard]] static Texture2D* createGpuOnly(int widthPx, int heightPx, std::uintptr_t backendHandle);
    ~Texture2D() override;

    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }
    [[nodiscard]] Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    [[nodiscard]] const std::string& getKey() const { return m_key; }
    [[nodiscard]] const Image& getImage() const { return m_image; }
    [[nodiscard]] bool hasImage() const { return !m_image.empty(); }
    void setImage(Image image);  // replaces the pixels; bumps the generation
    // Whether the renderer may drop the CPU pixels once it has its copy (off by
    // default). Size, key and generation stay; hasImage() turns false.
    void setReleasesImageOnUpload(bool releases) { m_releasesImageOnUpload = releases; }
    [[nodiscard]] bool releasesImageOnUpload() const { return m_releasesImageOnUpload; }
    // Called by the renderer once the pixels are uploaded, if the texture allows it.
    void releaseUploadedImage() const;
    // Changes whenever the CPU pixels change, so the backend knows to re-upload.
    [[nodiscard]] std::uint64_t getGeneration() const { return m_generation; }
    [[nodiscard]] std::uintptr_t getBackendHandle() const { return m_backendHandle; }
    void setBackendHandle(std::uintptr_t handle) { m_backendHandle = handle; }
    // Bytes of pixel memory (width x height x 4).
    [[nodiscard]] std::size_t getMemoryBytes() const {
        return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u;
    }

private:
    Texture2D() = default;

    // Mutable: the renderer, which sees textures as const, lets go of it.
    mutable Image m_image;
    std::string m_key;
    int m_width = 0;
    int m_height = 0;
    std::uint64_t m_generation = 1;
    std::uintptr_t m_backendHandle = 0;
    bool m_releasesImageOnUpload = false;
};

}  // namespace vl

#pragma once

#include <string>
#include <vector>

#include "vl/render/Renderer.h"

namespace vl::test {

// A renderer that draws nothing and records what it was asked to draw, so
// tests can check geometry, colours, masks and off-screen passes.
class RecordingRenderer : public Renderer {
public:
    struct Draw {
        const Texture2D* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        BlendFunc blend;
        int maskDepth = 0;
        int offscreenDepth = 0;
    };

    void beginFrame(const Color4F& clear) override;
    void endFrame() override { ++m_frames; }
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const BlendFunc& blend) override;
    void pushMask(float alphaThreshold, bool inverted) override;
    void beginMaskedContent() override;
    void popMask() override;
    void pushOffscreen(int widthPx, int heightPx, const Rect& worldRect, const Color4F& clear) override;
    RefPtr<Texture2D> popOffscreen(bool readBack) override;
    void forgetTexture(const Texture2D& texture) override;

    // Everything drawn since the last beginFrame.
    [[nodiscard]] const std::vector<Draw>& draws() const { return m_draws; }
    // Calls in order as short words ("draw", "pushMask 0.5 inverted", ...).
    [[nodiscard]] const std::vector<std::string>& calls() const { return m_calls; }
    [[nodiscard]] int frames() const { return m_frames; }
    [[nodiscard]] const std::vector<const Texture2D*>& forgotten() const { return m_forgotten; }

private:
    std::vector<Draw> m_draws;
    std::vector<std::string> m_calls;
    std::vector<const Texture2D*> m_forgotten;
    int m_frames = 0;
    int m_maskDepth = 0;
    int m_offscreenDepth = 0;
};

}  // namespace vl::test

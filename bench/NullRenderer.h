/*
 * Adds up the vertices, triangles and draw submissions passed to drawTriangles; the other
 * overrides have no effect. The totals are never reset here, so a caller that wants the figures of
 * one frame subtracts a reading taken before it.
 */
#pragma once

#include <cstddef>

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"

// A renderer that only counts what it is given: the cost of the scene
// traversal without any rasterising.
class NullRenderer : public vl::Renderer {
public:
    void beginFrame(const vl::Color4F&) override {}
    void endFrame() override {}
    void drawTriangles(const vl::Texture2D*, const vl::Vertex*, std::size_t vertexCount, const std::uint16_t*,
                       std::size_t indexCount, const vl::BlendFunc&) override {
        vertices += vertexCount;
        // Three indices make a triangle: 12 indices add 4.
        triangles += indexCount / 3;
        ++draws;
    }
    void pushMask(float, bool) override {}
    void beginMaskedContent() override {}
    void popMask() override {}
    void pushOffscreen(int, int, const vl::Rect&, const vl::Color4F&) override {}
    // Nothing was drawn, so there is no picture to return.
    vl::RefPtr<vl::Texture2D> popOffscreen(bool) override { return nullptr; }
    void forgetTexture(const vl::Texture2D&) override {}

    std::size_t vertices = 0;
    std::size_t triangles = 0;
    std::size_t draws = 0;
};

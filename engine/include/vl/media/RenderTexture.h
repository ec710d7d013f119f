#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/math/Color4F.h"
#include "vl/scene/Node.h"

namespace vl {

class Texture2D;

// An off-screen image that nodes are drawn into, shown as a sprite-like quad
// and savable as a PNG file.
//
//   rt->beginWithClear(0, 0, 0, 0);
//   rt->visitNode(layer);   // the layer's subtree, in world coordinates
//   rt->end();              // pixels read back into the texture's image
//   rt->saveToFile("screenshot.png", [](RenderTexture*, const std::string& path) { ... });
//
// The target shows world rectangle (0, 0, width, height), one texel per unit;
// every begin clears it (to transparent black unless beginWithClear says
// otherwise). Anchor (0.5, 0.5), content size width x height. Drawing needs
// the director's renderer; without one begin/end draw nothing and saveToFile
// reports the failure through its callback (empty path).
//
// saveToFile encodes and writes on a worker thread; the callback runs on the
// main thread in a later frame. The render texture stays alive until then
// (the director's scheduler holds it).
class RenderTexture : public Node {
public:
    // fullPath is the written file, or "" when nothing could be saved.
    using SaveCallback = std::function<void(RenderTexture* target, const std::string& fullPath)>;

    // Size in texels (>= 1 each); null with a log line otherwise.
    [[nodiscard]] static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` and its subtree with its current world transform.
    void visitNode(Node* node);
    void end();
    [[nodiscard]] bool isDrawing() const { return m_drawing; }

    // The texture of the last end() (null before one, or headless).
    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }

    // Writes a PNG with alpha to the writable folder + `fileName` (a name
    // containing '/' is used as a path as it is). Returns false, after
    // scheduling the failure callback, when there are no pixels to save.
    bool saveToFile(const std::string& fileName, SaveCallback callback);
    [[nodiscard]] bool isSaving() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    RenderTexture() = default;

private:
    struct SaveJob;
    void queueSave(std::unique_ptr<SaveJob> job);
    void deliverSaves();

    int m_width = 0;
    int m_height = 0;
    bool m_drawing = false;
    bool m_began = false;  // begin() reached a renderer
    Color4F m_clear{0.f, 0.f, 0.f, 0.f};
    RefPtr<Texture2D> m_texture;
    std::vector<std::unique_ptr<SaveJob>> m_saves;  // in request order
};

}  // namespace vl

#pragma once

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "vl/media/Image.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"

namespace vl::test {

// The headless engine plus a real OpenGL renderer on an OSMesa context of a
// small frame (320 x 180 by default, the 16:9 design area scaled down). The
// renderer is attached to the director, so mainLoop draws.
class OffscreenRenderFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] GLRenderer& renderer() { return *m_renderer; }
    [[nodiscard]] OffscreenContext& context() { return *m_context; }
    // Advances one frame (which draws) and returns the screen.
    [[nodiscard]] Image renderFrame(float dt = kFrame);
    // Compares with tests/fixtures/golden/<name>.png (see GoldenImage).
    void expectGolden(const Image& image, const std::string& name, int tolerance = 24,
                      double allowedBadFraction = 0.002);

private:
    std::unique_ptr<OffscreenContext> m_context;
    std::unique_ptr<GLRenderer> m_renderer;
};

}  // namespace vl::test

/*
 * Gives a test a real renderer that draws into an offscreen context. Setup creates the context,
 * then the renderer on it, and hands the director a plain pointer; teardown undoes this in
 * reverse.
 */
#include "OffscreenRenderFixture.h"

#include "GoldenImage.h"
#include "vl/scene/Director.h"

namespace vl::test {

void OffscreenRenderFixture::SetUp() {
    EngineFixture::SetUp();
    setFrameSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    m_context = OffscreenContext::create(kWidth, kHeight);
    // ASSERT_NE leaves SetUp at once, so no renderer is made without a context. TearDown still
    // runs then, and resetting an empty unique_ptr does nothing.
    ASSERT_NE(m_context, nullptr);
    m_renderer = GLRenderer::create(&OffscreenContext::getProcAddress);
    ASSERT_NE(m_renderer, nullptr);
    m_renderer->setSurfaceSize(kWidth, kHeight);
    Director::getInstance()->setRenderer(m_renderer.get());
}

void OffscreenRenderFixture::TearDown() {
    // The scene goes first, while the renderer can still forget its textures.
    Director::destroyInstance();
    m_renderer.reset();
    m_context.reset();
    EngineFixture::TearDown();
}

Image OffscreenRenderFixture::renderFrame(float dt) {
    step(1, dt);
    return m_renderer->captureScreen();
}

void OffscreenRenderFixture::expectGolden(const Image& image, const std::string& name, int tolerance,
                                          double allowedBadFraction) {
    const GoldenResult result = GoldenImage::compare(image, name, tolerance, allowedBadFraction);
    EXPECT_TRUE(result.matches) << result.message;
}

}  // namespace vl::test

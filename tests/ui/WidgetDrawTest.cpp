// What panels and buttons hand to the renderer: masks around clipped
// children, background colours, and the pressed zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RecordingRenderer.h"
#include "vl/media/TextureCache.h"
#include "vl/ui/Button.h"
#include "vl/ui/ImageView.h"
#include "vl/ui/Layout.h"

namespace {

using vl::Rect;
using vl::Vec2;

// Visits a panel and a button with a RecordingRenderer and checks the order, colour and place of
// what they draw. This helper reduces a recorded draw to the rectangle around its vertices, so the
// tests can compare positions without knowing the vertex order. Every visit gets a new recorder,
// which keeps its calls apart from those of earlier visits.
Rect worldBounds(const vl::test::RecordingRenderer::Draw& draw) {
    // The limits start inside out so that the first vertex replaces all four. A draw without
    // vertices would give a width of -2e9, which no expected rectangle matches.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const vl::Vertex& v : draw.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

using WidgetDrawTest = vl::test::EngineFixture;

TEST_F(WidgetDrawTest, ClippingPanelMasksItsBackgroundAndChildren) {
    // The texture is registered under a key, and the image view below asks for that same key, so
    // no picture file is needed.
    vl::TextureCache::getInstance()->addImage(vl::Image(8, 8), "pic");
    vl::ui::Layout* panel = vl::ui::Layout::create();
    panel->setContentSize({100.f, 50.f});
    panel->setPosition(10.f, 20.f);
    panel->setBackgroundColor({200, 100, 50, 255});
    panel->setBackgroundColorEnabled(true);
    panel->setOpacity(128);
    panel->addChild(vl::ui::ImageView::create("pic"));

    vl::test::RecordingRenderer renderer;
    panel->visit(renderer, vl::AffineTransform::IDENTITY);
    EXPECT_EQ(renderer.calls(), (std::vector<std::string>{"draw", "draw"})) << "no mask without clipping";
    ASSERT_EQ(renderer.draws().size(), 2u);
    // The background comes first and is a plain coloured draw without a texture; the second draw
    // is the child's picture.
    EXPECT_EQ(renderer.draws()[0].texture, nullptr);
    // The colour's own alpha is scaled by the panel's opacity: 255 * 128 / 255 = 128.
    EXPECT_EQ(renderer.draws()[0].vertices[0].color, (vl::Color4B{200, 100, 50, 128})) << "opacity applies";

    panel->setClippingEnabled(true);
    vl::test::RecordingRenderer clipped;
    panel->visit(clipped, vl::AffineTransform::IDENTITY);
    // The first draw supplies the mask's shape. The background and the child follow between
    // beginMaskedContent and popMask, so the background is draw 1 and the child draw 2.
    EXPECT_EQ(clipped.calls(),
              (std::vector<std::string>{"pushMask 1.00", "draw", "beginMaskedContent", "draw", "draw", "popMask"}));
    ASSERT_EQ(clipped.draws().size(), 3u);
    EXPECT_EQ(worldBounds(clipped.draws()[0]), (Rect{10.f, 20.f, 100.f, 50.f})) << "the mask is the panel";
    EXPECT_EQ(clipped.draws()[2].maskDepth, 1) << "the child draws inside the mask";

    panel->setVisible(false);
    vl::test::RecordingRenderer hidden;
    panel->visit(hidden, vl::AffineTransform::IDENTITY);
    // Checks the calls and not just the draws, so a hidden panel may not leave even an empty mask
    // push and pop behind.
    EXPECT_TRUE(hidden.calls().empty());
}

TEST_F(WidgetDrawTest, PressedButtonDrawsZoomedAboutItsCentre) {
    vl::TextureCache::getInstance()->addImage(vl::Image(100, 40), "btn");
    vl::ui::Button* button = vl::ui::Button::create("btn");
    button->setPosition(500.f, 300.f);  // centred: x 450..550, y 280..320

    vl::test::RecordingRenderer renderer;
    button->visit(renderer, vl::AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(worldBounds(renderer.draws()[0]), (Rect{450.f, 280.f, 100.f, 40.f}));

    // The button was created with a normal picture only, so the pressed state still has to draw
    // that one, enlarged.
    button->setHighlighted(true);
    vl::test::RecordingRenderer pressed;
    button->visit(pressed, vl::AffineTransform::IDENTITY);
    ASSERT_EQ(pressed.draws().size(), 1u);
    const Rect zoomed = worldBounds(pressed.draws()[0]);
    // The zoom is a tenth, making 100x40 into 110x44. Around the fixed centre (500, 300) this puts
    // the corner at 500 - 55 = 445 and 300 - 22 = 278.
    EXPECT_NEAR(zoomed.origin.x, 445.f, 1e-3f);
    EXPECT_NEAR(zoomed.origin.y, 278.f, 1e-3f);
    EXPECT_NEAR(zoomed.size.width, 110.f, 1e-3f);
    EXPECT_NEAR(zoomed.size.height, 44.f, 1e-3f);

    // The button is still highlighted here, so the return to the normal rectangle comes from
    // switching off the action alone.
    button->setPressedActionEnabled(false);
    vl::test::RecordingRenderer flat;
    button->visit(flat, vl::AffineTransform::IDENTITY);
    EXPECT_EQ(worldBounds(flat.draws()[0]), (Rect{450.f, 280.f, 100.f, 40.f}));
}

}  // namespace

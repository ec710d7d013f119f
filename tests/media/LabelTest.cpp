/*
 * Renders text with real fonts and checks the resulting pictures, sizes and log lines. Glyph
 * shapes are not compared with stored images: the tests count inked pixels, find the outermost
 * inked columns, or check that different text gives a different picture. The expected path and log
 * text name DejaVuSans, so that font has to be installed along with one that covers Chinese.
 */
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/media/Label.h"

namespace vl::test {
namespace {

class LabelTest : public MediaFixture {
protected:
    static int inkedPixels(const Image& image) {
        int n = 0;
        // Index 3 is the alpha byte of the first pixel, and only pixels more than half opaque
        // count, so faint glyph edges are ignored.
        for (std::size_t i = 3; i < image.getData().size(); i += 4) n += image.getData()[i] > 128 ? 1 : 0;
        return n;
    }
    // Leftmost and rightmost columns with ink.
    static std::pair<int, int> inkColumns(const Image& image) {
        // An image without ink returns its width and -1, a left column greater than the right one.
        int left = image.getWidth(), right = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if ((image.getPixelRgba(x, y) & 0xffu) > 64) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

TEST_F(LabelTest, ChineseTextRendersRealGlyphs) {
    RefPtr<Label> label = Label::createWithSystemFont("再次按下返回键退出程序", "Arial", 50);
    ASSERT_TRUE(label);
    // The Latin default font has no Chinese glyphs; they come from the CJK fallback.
    EXPECT_EQ(label->getResolvedFontPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(label->getContentSize().width, 11 * 40.f);  // eleven wide glyphs
    EXPECT_GE(label->getContentSize().height, 50.f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_GT(inkedPixels(texture->getImage()), 1500);

    // Different characters give different pictures (not one missing-glyph box).
    RefPtr<Label> other = Label::createWithSystemFont("一二三四五六七八九十百", "Arial", 50);
    ASSERT_TRUE(other && other->getTexture());
    EXPECT_NE(other->getTexture()->getImage().getData(), texture->getImage().getData());
    // Replacing Arial and borrowing glyphs from another font are normal here and must not be
    // logged.
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(LabelTest, MixedLatinAndChineseTextUsesAGlyphForEveryCharacter) {
    // Each character is drawn by the first font that has it, so neither half
    // comes out as missing-glyph boxes: changing one character of either
    // script changes the picture.
    auto picture = [](const std::string& text) {
        RefPtr<Label> label = Label::createWithSystemFont(text, "", 40);
        // A label without a texture gives an empty vector. The check on base below catches that
        // before the comparisons.
        return label->getTexture() ? label->getTexture()->getImage().getData() : std::vector<std::uint8_t>{};
    };
    const auto base = picture("Stage 3 关卡");
    ASSERT_FALSE(base.empty());
    EXPECT_NE(picture("Stage 8 关卡"), base);
    EXPECT_NE(picture("Stage 3 关门"), base);
}

TEST_F(LabelTest, StringChangesResizeAndEmptyTextShowsNothing) {
    RefPtr<Label> label = Label::createWithSystemFont("ab", "", 30);
    const float narrow = label->getContentSize().width;
    label->setString("abcdefgh");
    // Four times as many letters must be more than twice as wide, which leaves room for letters of
    // different widths.
    EXPECT_GT(label->getContentSize().width, narrow * 2.f);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.draws().empty());
}

TEST_F(LabelTest, FixedWidthWrapsAndAligns) {
    RefPtr<Label> label =
        Label::createWithSystemFont("再次按下返回键退出程序", "Arial", 40, Size(200, 0), TextHAlignment::RIGHT);
    // The width stays at the 200 asked for, while the height of 0 lets the label grow. At about 40
    // units per character five fit on a line, so eleven need three lines.
    EXPECT_EQ(label->getContentSize().width, 200.f);
    EXPECT_GE(label->getContentSize().height, 3 * 40.f);  // at least three lines
    auto [left, right] = inkColumns(label->getTexture()->getImage());
    EXPECT_GT(right, 190);

    label->setHorizontalAlignment(TextHAlignment::LEFT);
    // Changing the alignment draws the text again, so the image is fetched anew from the label.
    std::tie(left, right) = inkColumns(label->getTexture()->getImage());
    EXPECT_LT(left, 8);

    RefPtr<Label> lines = Label::createWithSystemFont("one\ntwo", "", 30);
    RefPtr<Label> line = Label::createWithSystemFont("one", "", 30);
    // A line break adds exactly one more line height, give or take a unit of rounding.
    EXPECT_NEAR(lines->getContentSize().height, 2.f * line->getContentSize().height, 1.f);
}

TEST_F(LabelTest, DrawsAQuadTintedByTextAndNodeColour) {
    RefPtr<Label> label = Label::createWithSystemFont("Hi", "", 20);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->setColor(Color3B{0, 255, 0});
    label->setOpacity(51);
    label->setPosition(100, 100);
    RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    const auto& v = renderer.draws()[0].vertices;
    // White text times the green node colour gives green, and alpha 255 scaled by opacity 51 gives
    // 51.
    EXPECT_EQ(v[0].color, Color4B(0, 255, 0, 51));
    const Size size = label->getContentSize();
    // The anchor is the middle, so the first vertex lies half the size to the left of and below
    // the position.
    EXPECT_EQ(v[0].position, Vec2(100 - size.width / 2, 100 - size.height / 2));
    EXPECT_EQ(v[0].v, 1.f);  // bottom row of the text image
}

TEST_F(LabelTest, TextTooLargeForATextureIsRefusedWithOneLine) {
    RefPtr<Label> label = Label::createWithSystemFont(std::string(400, 'W'), "", 100);
    EXPECT_EQ(label->getTexture(), nullptr);
    // The measured size is still reported although no texture was made. 400 letters pass 8192 once
    // each is wider than about 20.5 units.
    EXPECT_GT(label->getContentSize().width, 8192.f);
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("larger than 8192"), std::string::npos);
}

TEST_F(LabelTest, AnUnreadableFontFileFallsBackToTheDefault) {
    tempDir().write("broken.ttf", "not a font");
    RefPtr<Label> label = Label::createWithSystemFont("abc", "broken.ttf", 20);
    // The named file exists but cannot be opened: one line, then the default font.
    EXPECT_NE(label->getTexture(), nullptr);
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("broken.ttf"), std::string::npos);
    // The same line must name both the broken file and the font used instead.
    EXPECT_NE(log().lines()[0].find("DejaVuSans"), std::string::npos);
    label->setString("abcd");  // reported once per label, not per change
    EXPECT_EQ(log().lines().size(), 1u);
}

}  // namespace
}  // namespace vl::test

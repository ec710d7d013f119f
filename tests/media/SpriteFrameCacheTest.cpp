/*
 * Builds property-list text for the same few frames in four sheet formats, writes it with a
 * matching PNG into a temporary directory and loads it through SpriteFrameCache. The frames are
 * then looked up by name to check their geometry, the mesh or quad a Sprite draws from them, and
 * which of them survive when sheets or unused frames are removed. A table of damaged sheets checks
 * that loading reports exactly one log line and keeps the good frames where it can. Where a sheet
 * is meant to load cleanly, its texture must be on disk first, since adding the sheet also loads
 * the texture.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/media/Sprite.h"

namespace vl::test {
namespace {

// The frames every format below describes, on a 64 x 32 texture:
//   plain: untrimmed 10x20 at (0, 0)
//   rot:   12x8 image stored turned clockwise (8 wide, 12 high) at (10, 0),
//          trimmed from 16x14 with its centre offset by (1, -2)
//   trim:  6x4 at (20, 0), trimmed from 12x12, offset (2, 3)
struct FormatCase {
    const char* name;
    int format;
    // Only the entries that go inside the frames dictionary; sheet() wraps them in a root with
    // metadata.
    std::string frames;
    // False for formats 0 and 1, whose text has no rot.png entry to look up.
    bool hasRotation;
};

// Each number has its own key here. The original height of trim.png is written as -12 on purpose:
// the shared test expects a source size of 12 x 12, so the loader has to take the magnitude.
std::string format0() {
    return R"(<key>plain.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
<key>width</key><integer>10</integer><key>height</key><integer>20</integer><key>offsetX</key><real>0</real>
<key>offsetY</key><real>0</real><key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>20</integer></dict>
<key>trim.png</key><dict><key>x</key><integer>20</integer><key>y</key><integer>0</integer>
<key>width</key><integer>6</integer><key>height</key><integer>4</integer><key>offsetX</key><real>2</real>
<key>offsetY</key><real>3</real><key>originalWidth</key><integer>12</integer><key>originalHeight</key><integer>-12</integer></dict>)";
}

// Rectangles, points and sizes are strings in braces. The sourceColorRect of trim.png repeats what
// its offset says, measured from the top: the image starts (12 - 6) / 2 + 2 = 5 from the left and
// 12 - 7 - 4 = 1 from the top, where 7 is its distance from the bottom.
std::string format1() {
    return R"(<key>plain.png</key><dict><key>frame</key><string>{{0,0},{10,20}}</string><key>offset</key><string>{0,0}</string>
<key>sourceSize</key><string>{10,20}</string></dict>
<key>trim.png</key><dict><key>frame</key><string>{{20,0},{6,4}}</string><key>offset</key><string>{2,3}</string>
<key>sourceColorRect</key><string>{{5,1},{6,4}}</string><key>sourceSize</key><string>{12,12}</string></dict>)";
}

// Adds the rotated flag. The frame of rot.png gives the unturned size, 12 x 8, although on the
// texture it covers 8 x 12 texels, x 10 to 18 and y 0 to 12. That leaves it clear of trim.png,
// which starts at x 20.
std::string format2() {
    return R"(<key>plain.png</key><dict><key>frame</key><string>{{0,0},{10,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{10,20}</string></dict>
<key>rot.png</key><dict><key>frame</key><string>{{10,0},{12,8}}</string><key>offset</key><string>{1,-2}</string>
<key>rotated</key><true/><key>sourceSize</key><string>{16,14}</string></dict>
<key>trim.png</key><dict><key>frame</key><string>{{20,0},{6,4}}</string><key>offset</key><string>{2,3}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{12,12}</string></dict>)";
}

// The same data under different keys, plus aliases. The three entries cover the three ways aliases
// can appear: plain.png has one, rot.png has an empty array and trim.png has no such key.
std::string format3() {
    return R"(<key>plain.png</key><dict><key>textureRect</key><string>{{0,0},{10,20}}</string><key>spriteOffset</key><string>{0,0}</string>
<key>textureRotated</key><false/><key>spriteSourceSize</key><string>{10,20}</string><key>spriteSize</key><string>{10,20}</string>
<key>aliases</key><array><string>plain-alias.png</string></array></dict>
<key>rot.png</key><dict><key>textureRect</key><string>{{10,0},{12,8}}</string><key>spriteOffset</key><string>{1,-2}</string>
<key>textureRotated</key><true/><key>spriteSourceSize</key><string>{16,14}</string><key>aliases</key><array/></dict>
<key>trim.png</key><dict><key>textureRect</key><string>{{20,0},{6,4}}</string><key>spriteOffset</key><string>{2,3}</string>
<key>textureRotated</key><false/><key>spriteSourceSize</key><string>{12,12}</string></dict>)";
}

// Returns the root dictionary only, so callers still pass it through plist(). The frames text is
// pasted in as it is, which lets tests append extra entries to a format's frames. The declared
// size is fixed at 64 x 32, so the PNG written beside the sheet should have that size too.
std::string sheet(int format, const std::string& frames, const std::string& texture = "sheet.png") {
    return "<dict><key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
           std::to_string(format) + "</integer><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{64,32}</string></dict></dict>";
}

class SpriteSheetFormatTest : public MediaFixture, public ::testing::WithParamInterface<FormatCase> {};

// Runs the same expectations against each format, so a difference between two parsers shows up as
// a failure in one instance only.
TEST_P(SpriteSheetFormatTest, FramesGetTheirRectangleOffsetAndSourceSize) {
    const FormatCase& c = GetParam();
    // The metadata names just sheet.png, while the file lies in sheets/, so the texture has to be
    // found relative to the sheet's own folder.
    writePng("sheets/sheet.png", 64, 32);
    tempDir().write("sheets/s.plist", plist(sheet(c.format, c.frames)));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/s.plist"));
    // Indexing the first line is fine here because gtest evaluates the streamed message only on
    // failure, which means there is at least one line.
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/s.plist"));

    SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 10, 20));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOffset(), Vec2::ZERO);
    EXPECT_EQ(plain->getOriginalSize(), Size(10, 20));
    ASSERT_NE(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 64);

    SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getRect(), Rect(20, 0, 6, 4));
    EXPECT_EQ(trim->getOffset(), Vec2(2, 3));
    EXPECT_EQ(trim->getOriginalSize(), Size(12, 12));
    // The offset runs from the centre of the source image to the centre of the trimmed one, with y
    // up: x = (12 - 6) / 2 + 2 = 5 and y = (12 - 4) / 2 + 3 = 7.
    EXPECT_EQ(trim->getTrimmedRectInNode(), Rect(5, 7, 6, 4));
    // Frames of one sheet share a single texture object; the pointers are compared, not the
    // contents.
    EXPECT_EQ(trim->getTexture(), plain->getTexture());

    if (c.hasRotation) {
        SpriteFrame* rot = cache->getSpriteFrameByName("rot.png");
        ASSERT_NE(rot, nullptr);
        EXPECT_TRUE(rot->isRotated());
        // The rectangle keeps the unturned 12 x 8 size; only isRotated() tells that the texels lie
        // on their side.
        EXPECT_EQ(rot->getRect(), Rect(10, 0, 12, 8));
        EXPECT_EQ(rot->getOffset(), Vec2(1, -2));
        EXPECT_EQ(rot->getOriginalSize(), Size(16, 14));
    }
    // An alias must lead to the very same frame object, not to an equal copy.
    if (c.format == 3) {
        EXPECT_EQ(cache->getSpriteFrameByName("plain-alias.png"), plain);
    }
}

// The case name becomes the test's suffix, so it has to be unique within the table and made of
// characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Formats, SpriteSheetFormatTest,
                         ::testing::Values(FormatCase{"format0", 0, format0(), false},
                                           FormatCase{"format1", 1, format1(), false},
                                           FormatCase{"format2", 2, format2(), true},
                                           FormatCase{"format3", 3, format3(), true}),
                         [](const auto& param) { return std::string(param.param.name); });

class SpriteFrameCacheTest : public MediaFixture {};

// A polygon-packed frame: a 16 x 16 image whose visible part is a triangle
// (y down in the file), its texels at (30..40, 0..10) of the texture.
std::string polygonFrame(const std::string& mesh) {
    // The mesh keys are left to the caller, so a test can supply a complete mesh or one with
    // missing or inconsistent parts.
    return "<key>poly.png</key><dict><key>textureRect</key><string>{{30,0},{10,10}}</string>"
           "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><false/>"
           "<key>spriteSourceSize</key><string>{16,16}</string>" +
           mesh + "</dict>";
}
// Both lists are flat x y pairs and correspond by position. The vertices are pixels of the 16 x 16
// source image, while verticesUV are pixels of the whole texture: vertex 2 is (8, 0) in the image
// and takes its texel from (35, 0).
const std::string kTriangle =
    "<key>triangles</key><string>0 1 2</string>"
    "<key>vertices</key><string>0 16 16 16 8 0</string>"
    "<key>verticesUV</key><string>30 10 40 10 35 0</string>";

// A frame with a mesh must be drawn with its own vertices and indices instead of a quad, while its
// neighbours in the sheet keep the quad.
TEST_F(SpriteFrameCacheTest, PolygonPackedFramesAreDrawnAsTheirMesh) {
    writePng("sheet.png", 64, 32);
    tempDir().write("s.plist", plist(sheet(3, format3() + polygonFrame(kTriangle))));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
    RefPtr<Sprite> sprite(Sprite::createWithSpriteFrameName("poly.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    // Expected node positions, with y turned up: file vertex (8, 0) becomes (8, 16 - 0) and (0,
    // 16) becomes (0, 0). Flipping replaces x by 16 - x, so the two base corners swap and the tip
    // at 8 stays.
    struct Case {
        bool flipX;
        std::vector<Vec2> positions;
    };
    for (const Case& c : {Case{false, {{0, 0}, {16, 0}, {8, 16}}}, Case{true, {{16, 0}, {0, 0}, {8, 16}}}}) {
        SCOPED_TRACE(c.flipX ? "flipped" : "as packed");
        sprite->setFlippedX(c.flipX);
        // A fresh renderer for each pass, since draws accumulate and the test expects exactly one.
        RecordingRenderer renderer;
        sprite->draw(renderer, AffineTransform{});
        ASSERT_EQ(renderer.draws().size(), 1u);
        const RecordingRenderer::Draw& draw = renderer.draws()[0];
        // The index order is the same in both passes, so flipping moves the vertices and reverses
        // the triangle's winding.
        EXPECT_EQ(draw.indices, (std::vector<std::uint16_t>{0, 1, 2}));
        ASSERT_EQ(draw.vertices.size(), 3u);
        // Texture pixels divided by the 64 x 32 texture size. Flipping leaves these alone: the
        // image is mirrored by moving the positions, not by changing the texels.
        const std::vector<std::pair<float, float>> uv = {
            {30.f / 64, 10.f / 32}, {40.f / 64, 10.f / 32}, {35.f / 64, 0.f}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(draw.vertices[i].position, c.positions[i]) << i;
            EXPECT_FLOAT_EQ(draw.vertices[i].u, uv[i].first) << i;
            EXPECT_FLOAT_EQ(draw.vertices[i].v, uv[i].second) << i;
        }
    }
    // A plain frame of the same sheet is still its rectangle.
    RefPtr<Sprite> plain(Sprite::createWithSpriteFrameName("plain.png"));
    RecordingRenderer renderer;
    plain->draw(renderer, AffineTransform{});
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].vertices.size(), 4u);
}

// Two sheets define a frame called "shared". Ownership passes to the sheet loaded last, so
// removing the first must not take the name away from the second.
TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesExactlyTheFramesItStillOwns) {
    writePng("a.png", 64, 32);
    writePng("b.png", 64, 32);
    // Makes a 4 x 4 frame whose x tells the sheets apart: "shared" sits at 4 in a.plist and at 12
    // in b.plist. The offset and rotated keys are left out, which the loader accepts.
    auto frame = [](const char* name, int x) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    };
    tempDir().write("a.plist", plist(sheet(2, frame("a1", 0) + frame("shared", 4), "a.png")));
    tempDir().write("b.plist", plist(sheet(2, frame("b1", 8) + frame("shared", 12), "b.png")));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("b.plist"));
    // Uses the texture of a.png but belongs to no sheet, so neither removal below may touch it.
    cache->addSpriteFrame(SpriteFrame::create(cache->getSpriteFrameByName("a1")->getTexture(), Rect(0, 0, 1, 1)),
                          "loose");
    EXPECT_EQ(cache->getSpriteFrameByName("shared")->getRect().origin.x, 12.f);  // the later sheet wins

    cache->removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("a1"), nullptr);
    // Checked before it is dereferenced: had a.plist still owned the name, the lookup would now
    // give null.
    ASSERT_NE(cache->getSpriteFrameByName("shared"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("shared")->getRect().origin.x, 12.f);
    EXPECT_NE(cache->getSpriteFrameByName("b1"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("loose"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("a.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("b.plist"));

    cache->removeSpriteFramesFromFile("b.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("shared"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("b1"), nullptr);
    // Only "loose" is left.
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);

    // A removed sheet can be added again.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("a.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("a1"), nullptr);
}

// With neither a format nor a texture name, the entry is read with separate x, y, width and height
// keys, and digits.plist leads to digits.png.
TEST_F(SpriteFrameCacheTest, WithoutMetadataTheTextureIsTheSheetNameWithPng) {
    writePng("digits.png", 16, 16);
    tempDir().write("digits.plist",
                    plist("<dict><key>frames</key><dict><key>1.png</key><dict><key>x</key><integer>0</integer>"
                          "<key>y</key><integer>0</integer><key>width</key><integer>8</integer>"
                          "<key>height</key><integer>8</integer></dict></dict></dict>"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("digits.plist"));
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOriginalSize(), Size(8, 8));  // untrimmed frames may leave the source size out
    // The texture is registered in the shared cache under the derived file name, so other users of
    // digits.png get the same object.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("digits.png"), frame->getTexture());
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAreRemovedOnlyWhenNothingElseHoldsThem) {
    writePng("sheet.png", 64, 32);
    tempDir().write("s.plist", plist(sheet(3, format3())));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("s.plist"));
    step();  // drain the pool: the cache is the only owner now
    // The sprite keeps trim.png in use and is the only holder besides the cache.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_TRUE(sprite);
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("trim.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    // plain.png and its alias are two names for one frame. The cache's own references under both
    // names must not count as use from outside, or the pair would never be released.
    EXPECT_EQ(cache->getSpriteFrameByName("plain-alias.png"), nullptr);
}

// One damaged input with the result expected from loading it. Name becomes the test's suffix.
struct BadSheet {
    const char* name;
    std::string plistText;  // empty: no file at all
    bool writeTexture;
    std::string textureBytes;  // when writeTexture: raw bytes ("" = a valid PNG)
    // Text that the single log line must contain.
    const char* reason;
    bool loads;  // the sheet loads, minus the bad frame
};

class SpriteSheetBadInputTest : public MediaFixture, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(SpriteSheetBadInputTest, LogsOneLineNamingTheFile) {
    const BadSheet& c = GetParam();
    // Nothing is written for an empty text, so that row loads a path that does not exist.
    if (!c.plistText.empty()) tempDir().write("bad.plist", c.plistText);
    if (c.writeTexture) {
        if (c.textureBytes.empty())
            writePng("sheet.png", 64, 32);
        else
            tempDir().write("sheet.png", c.textureBytes);
    }
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bad.plist"), c.loads);
    // On failure there are either no lines or at least two, so the message shows the unexpected
    // second line, or says that there was none.
    ASSERT_EQ(log().lines().size(), 1u) << (log().lines().empty() ? "no line" : log().lines()[1]);
    const std::string& line = log().lines()[0];
    // Damaged texture bytes are reported under the texture's name. The other rows, including the
    // one whose texture is missing, must name the sheet.
    EXPECT_NE(line.find(c.textureBytes.empty() ? "bad.plist" : "sheet.png"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("bad.plist"), c.loads);
    if (c.loads) {
        // trim.png is part of the good frames in each row that loads, so it shows that one bad
        // entry does not cost the others.
        EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("trim.png"), nullptr);
    }
}

// Rows up to corruptTexture reject the whole sheet; the later ones drop only the bad entries. In
// frameOutsideTexture the right edge is 60 + 10 = 70 on a texture 64 wide, and meshOutsideTexture
// has a texel at x 90. In meshIndexPastItsVertices index 3 is used with vertices 0 to 2, and
// meshOddCount lists five numbers, which do not form pairs. In frameWithBadRect two entries are
// bad, yet there must be one line that gives the count and the first name.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteSheetBadInputTest,
    ::testing::Values(
        BadSheet{"missingFile", "", false, "", "not found", false},
        BadSheet{"malformedXml", "<plist><dict><key>frames</key>", true, "", "malformed XML", false},
        BadSheet{"noFrames", MediaFixture::plist("<dict><key>metadata</key><dict/></dict>"), true, "", "'frames'",
                 false},
        BadSheet{"unknownFormat", MediaFixture::plist(sheet(7, format2())), true, "", "format 7", false},
        BadSheet{"missingTexture", MediaFixture::plist(sheet(2, format2())), false, "", "texture 'sheet.png' not found",
                 false},
        BadSheet{"corruptTexture", MediaFixture::plist(sheet(2, format2())), true, "not a png at all", "not a PNG",
                 false},
        BadSheet{"frameOutsideTexture",
                 MediaFixture::plist(sheet(2, format2() + "<key>big.png</key><dict><key>frame</key>"
                                                          "<string>{{60,0},{10,10}}</string></dict>")),
                 true, "", "'big.png': rectangle outside", true},
        BadSheet{"frameWithBadRect",
                 MediaFixture::plist(sheet(2, format2() + "<key>odd.png</key><dict><key>frame</key>"
                                                          "<string>{{1,2},{3}}</string></dict>"
                                                          "<key>worse.png</key><string>x</string>")),
                 true, "", "skipped 2 malformed frame(s), first 'odd.png': bad or missing 'frame'", true},
        BadSheet{"meshWithoutTexels",
                 MediaFixture::plist(sheet(3, format3() +
                                                  polygonFrame("<key>triangles</key><string>0 1 2</string>"
                                                               "<key>vertices</key><string>0 16 16 16 8 0</string>"))),
                 true, "", "'poly.png': a polygon mesh needs 'triangles', 'vertices' and 'verticesUV'", true},
        BadSheet{"meshIndexPastItsVertices",
                 MediaFixture::plist(
                     sheet(3, format3() + polygonFrame("<key>triangles</key><string>0 1 3</string>"
                                                       "<key>vertices</key><string>0 16 16 16 8 0</string>"
                                                       "<key>verticesUV</key><string>30 10 40 10 35 0</string>"))),
                 true, "", "'poly.png': a polygon mesh's triangle names a vertex it does not have", true},
        BadSheet{"meshOddCount",
                 MediaFixture::plist(
                     sheet(3, format3() + polygonFrame("<key>triangles</key><string>0 1 2</string>"
                                                       "<key>vertices</key><string>0 16 16 16 8</string>"
                                                       "<key>verticesUV</key><string>30 10 40 10 35</string>"))),
                 true, "", "as many 'verticesUV' as 'vertices' pairs", true},
        BadSheet{"meshOutsideTexture",
                 MediaFixture::plist(
                     sheet(3, format3() + polygonFrame("<key>triangles</key><string>0 1 2</string>"
                                                       "<key>vertices</key><string>0 16 16 16 8 0</string>"
                                                       "<key>verticesUV</key><string>30 10 90 10 35 0</string>"))),
                 true, "", "'poly.png': rectangle or mesh outside the 64x32 texture", true},
        BadSheet{"negativeRect",
                 MediaFixture::plist(sheet(3, format3() + "<key>neg.png</key><dict><key>textureRect</key>"
                                                          "<string>{{-5,0},{3,3}}</string></dict>")),
                 true, "", "negative", true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vl::test

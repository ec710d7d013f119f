// Loading .gaf files: what the writer writes comes back unchanged, and every
// broken file gives no asset and one log line naming it and the problem.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GafTestFiles.h"

#include "vl/gaf/GafAsset.h"
#include "vl/gaf/GafWriter.h"
#include "vl/media/Texture2D.h"

namespace {

using vl::GafAsset;
using vl::GafWriter;

using Bytes = std::vector<std::uint8_t>;

// Exercises the .gaf reader from both ends. Round-trip tests build an asset with GafWriter, load
// it and compare frames, regions, sequences, atlases and bounds with what went in. The failure
// tests damage a valid file, either in its encoded bytes or by pairing an edited JSON header with
// chosen blobs, then expect a null asset and exactly one line in the fixture's log. Because that
// log gathers lines across loads, a test that loads repeatedly clears it before each load it
// counts.
class GafAssetTest : public vl::test::EngineFixture {
protected:
    // Loads from memory under the fixed name "test.gaf", which the failure tests look for in the
    // log line. With the default empty baseDir there is no folder to find atlas files in; the
    // "file atlas without a folder" case depends on that.
    vl::RefPtr<GafAsset> fromBytes(const Bytes& bytes, const std::string& baseDir = {}) {
        return GafAsset::loadFromData(bytes.data(), bytes.size(), "test.gaf", baseDir);
    }
};

Bytes pngOf(const vl::Image& image) { return image.encodePng(); }

// A header that the writer would make for a 2-frame timeline with one 8 x 8
// region, with `replace` substituted into it (raw JSON edits for broken cases).
std::string headerWith(const std::string& from, const std::string& to) {
    // The edit is plain text replacement of the first match only, so `from` must be spelled
    // exactly as the encoder writes it, without spaces. For example "frameRate":30 becomes
    // "frameRate":0, and the pattern [[0,1,0,0,1,0,0,1]] hits the part list of frame 0.
    std::string header = gaftest::timeline(30.f, 2, {{"a", 0, 1}}).encodeHeader();
    const auto at = header.find(from);
    // If the encoder's formatting changes, the pattern is no longer found. This check then fails
    // and prints the pattern, so the case cannot go on quietly with an undamaged header.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) header.replace(at, from.size(), to);
    return header;
}

TEST_F(GafAssetTest, WriterOutputLoadsBackUnchanged) {
    // An atlas file beside the .gaf, in a subfolder, plus an embedded one.
    const std::string png = tempDir().file("anim/img/body.png");
    tempDir().write("anim/img/.keep", "");
    ASSERT_TRUE(gaftest::solidImage(32, 16, 10, 20, 30).savePng(png));

    GafWriter w;
    w.setFrameRate(24.f);
    w.setStageSize({320.f, 240.5f});
    // Atlases and regions are numbered in the order they are added: the embedded atlas is 0 and
    // the file 1, "head" is region 0 and "body" region 1. The checks below index by these numbers.
    const auto embedded = w.addAtlasImage(gaftest::solidImage(16, 8));
    const auto file = w.addAtlasFile("img/body.png");
    // Both regions end exactly on an atlas edge, the largest fit allowed: 4 + 12 = 16 across the
    // embedded image, and 2 + 14 = 16 down the file image.
    const auto head = w.addRegion(embedded, "head", 4, 0, 12, 8, {6.f, 0.5f});
    const auto body = w.addRegion(file, "body", 0, 2, 32, 14);
    // These values are exact in binary floating point, so the loaded transform can be compared
    // with EXPECT_EQ. The alpha of 0.3 is not exact and gets EXPECT_FLOAT_EQ.
    const vl::AffineTransform skew{0.75f, 0.25f, -0.125f, 1.5f, 100.25f, -3.f};
    w.addFrame({{body, vl::AffineTransform::IDENTITY, 1.f}, {head, skew, 0.3f}});
    // A frame without parts must survive as a frame with a part count of 0; dropping it would
    // shift the frame after it and break "pose", which sits on frame 2.
    w.addFrame();
    w.addFrame({{head, vl::AffineTransform::translation(1.f, 2.f), 0.f}});
    w.addSequence("walk", 0, 1);
    w.addSequence("pose", 2, 2);
    const std::string path = tempDir().file("anim/a.gaf");
    ASSERT_TRUE(w.writeToFile(path));

    const vl::RefPtr<GafAsset> asset = GafAsset::load(path);
    ASSERT_TRUE(asset);
    EXPECT_TRUE(log().lines().empty());
    EXPECT_EQ(asset->getFrameRate(), 24.f);
    EXPECT_EQ(asset->getFrameCount(), 3u);
    EXPECT_EQ(asset->getStageSize(), vl::Size(320.f, 240.5f));

    ASSERT_EQ(asset->getRegions().size(), 2u);
    const vl::GafRegion& r0 = asset->getRegions()[0];
    EXPECT_EQ(r0.name, "head");
    EXPECT_EQ(r0.atlas, 0u);
    EXPECT_EQ(r0.x, 4);
    EXPECT_EQ(r0.width, 12);
    EXPECT_EQ(r0.pivot, vl::Vec2(6.f, 0.5f));
    EXPECT_EQ(asset->getRegions()[1].atlas, 1u);
    EXPECT_EQ(asset->getRegions()[1].y, 2);

    ASSERT_EQ(asset->getSequences().size(), 2u);
    ASSERT_NE(asset->findSequence("pose"), nullptr);
    EXPECT_EQ(asset->findSequence("pose")->start, 2u);
    EXPECT_EQ(asset->findSequence("walk")->end, 1u);
    // Sequence names are matched with case, so "Walk" does not find "walk".
    EXPECT_EQ(asset->findSequence("Walk"), nullptr);

    ASSERT_EQ(asset->getFramePartCount(0), 2u);
    EXPECT_EQ(asset->getFramePartCount(1), 0u);
    ASSERT_EQ(asset->getFramePartCount(2), 1u);
    // Parts keep the order they were given in, so index 1 of frame 0 is "head", listed after
    // "body".
    const vl::GafPart& p = asset->getFrameParts(0)[1];
    EXPECT_EQ(p.region, head);
    EXPECT_EQ(p.transform, skew);
    EXPECT_FLOAT_EQ(p.alpha, 0.3f);
    EXPECT_EQ(asset->getFrameParts(2)[0].alpha, 0.f);

    ASSERT_EQ(asset->getAtlasCount(), 2u);
    EXPECT_EQ(asset->getAtlasSize(1), vl::Size(32.f, 16.f));
    // Four bytes per pixel: (128 + 512) * 4 = 2560. The figure is already known before a texture
    // exists, and the last check of this test expects the same number afterwards.
    EXPECT_EQ(asset->getTextureMemoryBytes(), (16u * 8u + 32u * 16u) * 4u);

    // Textures are made on demand, on the main thread, with the decoded pixels.
    EXPECT_EQ(asset->getTexture(1), nullptr);
    asset->prepareTextures();
    ASSERT_NE(asset->getTexture(1), nullptr);
    EXPECT_EQ(asset->getTexture(1)->getPixelsWide(), 32);
    const auto& pixels = asset->getTexture(1)->getImage().getData();
    ASSERT_GE(pixels.size(), 4u);
    // Bytes 0 and 2 are red and blue of the first pixel. They differ in the source image, 10
    // against 30, so swapped channels would show.
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[2], 30);
    EXPECT_EQ(asset->getTextureMemoryBytes(), (16u * 8u + 32u * 16u) * 4u);
}

TEST_F(GafAssetTest, FrameBoundsFollowPivotAndTransform) {
    GafWriter w;
    const auto atlas = w.addAtlasImage(gaftest::solidImage(20, 10));
    // The pivot (10, 0) is the region's local origin, so untransformed the part covers x -10..10
    // and y 0..10.
    const auto region = w.addRegion(atlas, "r", 0, 0, 20, 10, {10.f, 0.f});
    // Scaled by 2 around the pivot, placed at (100, 50); a second part at the origin.
    w.addFrame({{region, {2.f, 0.f, 0.f, 2.f, 100.f, 50.f}, 1.f}});
    w.addFrame({{region, {2.f, 0.f, 0.f, 2.f, 100.f, 50.f}, 1.f}, {region, vl::AffineTransform::IDENTITY, 1.f}});
    w.addFrame();
    const auto asset = fromBytes(w.encode());
    ASSERT_TRUE(asset);
    // Doubling gives x -20..20 and y 0..20; moving by (100, 50) gives x 80..120 and y 50..70,
    // hence a 40 x 20 rectangle.
    EXPECT_EQ(asset->getFrameBounds(0), vl::Rect(80.f, 50.f, 40.f, 20.f));
    // The union with the untransformed part at x -10..10, y 0..10 runs from -10 to 120 and from 0
    // to 70.
    EXPECT_EQ(asset->getFrameBounds(1), vl::Rect(-10.f, 0.f, 130.f, 70.f));
    EXPECT_EQ(asset->getFrameBounds(2), vl::Rect::ZERO);
}

TEST_F(GafAssetTest, MissingFileIsOneLogLine) {
    const std::string path = tempDir().file("nothing.gaf");
    EXPECT_FALSE(GafAsset::load(path));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find(path), std::string::npos);
}

// One row of the table below. `make` is a function so that the bytes are built while the test
// runs, where a failed check in headerWith is reported under the case's name.
struct BrokenCase {
    const char* name;
    std::function<Bytes()> make;
    const char* problem;  // part of the log line
};

Bytes validFile() { return gaftest::timeline(30.f, 2, {{"a", 0, 1}}).encode(); }

// Packs header and blobs without checking that they agree, which lets a case break one of them
// while the container around them stays well formed. The default single 8 x 8 PNG fits the one
// atlas described by headerWith.
Bytes withHeader(const std::string& header, const std::vector<Bytes>& blobs = {pngOf(gaftest::solidImage(8, 8))}) {
    return GafWriter::encodeContainer(header, blobs);
}

// A PNG signature and header chunk claiming the given size, and nothing else.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = pngOf(gaftest::solidImage(8, 8));
    for (int i = 0; i < 4; ++i) {
        // In a PNG the width starts at byte 16 and the height at byte 20, after the 8-byte
        // signature and the header chunk's length and type. Both are big-endian: 100000 is written
        // as 00 01 86 a0.
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

const BrokenCase kBroken[] = {
    {"empty", [] { return Bytes{}; }, "bad signature"},
    {"text file",
     [] {
         const std::string t = "{\"frameRate\": 30}";
         return Bytes(t.begin(), t.end());
     },
     "bad signature"},
    {"other version",
     [] {
         Bytes b = validFile();
         // The version follows the 8-byte signature; changing its low byte to 2 leaves the
         // signature intact, so the version check is the one that refuses the file.
         b[8] = 2;
         return b;
     },
     "unsupported version 2"},
    {"header longer than the file",
     [] {
         Bytes b = validFile();
         // This byte belongs to the header length, so the file now claims a header larger than the
         // bytes it has.
         b[14] = 0x7f;
         return b;
     },
     "truncated"},
    {"trailing bytes",
     [] {
         Bytes b = validFile();
         b.push_back(0);
         return b;
     },
     "1 trailing bytes"},
    {"header not JSON", [] { return withHeader("{\"frameRate\": 30,"); }, "header JSON"},
    {"header an array", [] { return withHeader("[1, 2]"); }, "not a JSON object"},
    {"deeply nested header", [] { return withHeader(std::string(200000, '[') + std::string(200000, ']')); },
     "Nesting deeper than 512 levels"},
    {"frame rate zero", [] { return withHeader(headerWith("\"frameRate\":30", "\"frameRate\":0")); }, "\"frameRate\""},
    {"frame rate text", [] { return withHeader(headerWith("\"frameRate\":30", "\"frameRate\":\"30\"")); },
     "\"frameRate\""},
    {"frame rate too high", [] { return withHeader(headerWith("\"frameRate\":30", "\"frameRate\":5000")); },
     "\"frameRate\""},
    {"no frames",
     [] {
         GafWriter w = gaftest::timeline(30.f, 0);
         return w.encode();
     },
     "\"frameCount\""},
    {"frame count disagrees",
     [] {
         GafWriter w = gaftest::timeline(30.f, 3);
         // Overrides the count written to the header while three frames are still stored, so the
         // two disagree.
         w.setDeclaredFrameCount(5);
         return w.encode();
     },
     "\"frames\" has 3 entries, \"frameCount\" says 5"},
    {"sequence past the end",
     [] {
         // Three frames have the indices 0 to 2, so the start of 1 is valid and only the end of 9
         // is out of range.
         return gaftest::timeline(30.f, 3, {{"jump", 1, 9}}).encode();
     },
     "end frame 9 is past the last frame 2"},
    {"sequence backwards",
     [] {
         // Both frames exist; only their order is wrong.
         return gaftest::timeline(30.f, 3, {{"b", 2, 1}}).encode();
     },
     "start 2 is after end 1"},
    {"sequence name twice",
     [] {
         // The two ranges are valid and do not overlap, leaving the repeated name as the only
         // problem.
         return gaftest::timeline(30.f, 3, {{"a", 0, 0}, {"a", 1, 2}}).encode();
     },
     "\"a\" is used twice"},
    {"sequence without name", [] { return withHeader(headerWith("\"name\":\"a\",\"start\"", "\"start\"")); },
     "sequence 0"},
    {"region outside its atlas", [] { return withHeader(headerWith("\"w\":8,\"h\":8}", "\"w\":9,\"h\":8}")); },
     "outside its 8x8 atlas"},
    {"region of a missing atlas", [] { return withHeader(headerWith("\"atlas\":0", "\"atlas\":3")); },
     "\"atlas\" must be an atlas index"},
    {"region of negative size", [] { return withHeader(headerWith("\"w\":8,\"h\":8}", "\"w\":-8,\"h\":8}")); },
     "empty or negative"},
    {"region with fractional size", [] { return withHeader(headerWith("\"w\":8,\"h\":8}", "\"w\":8.5,\"h\":8}")); },
     "must be integers"},
    {"part of a missing region", [] { return withHeader(headerWith("[[0,1,0,0,1,0,0,1]]", "[[1,1,0,0,1,0,0,1]]")); },
     "region must be an index below 1"},
    {"part too short", [] { return withHeader(headerWith("[[0,1,0,0,1,0,0,1]]", "[[0,1,0,0,1,0,0]]")); },
     "array of 8 numbers"},
    {"part with text", [] { return withHeader(headerWith("[[0,1,0,0,1,0,0,1]]", "[[0,1,0,\"0\",1,0,0,1]]")); },
     "value 3 is not a finite number"},
    {"part out of float range", [] { return withHeader(headerWith("[[0,1,0,0,1,0,0,1]]", "[[0,1,0,0,1,1e300,0,1]]")); },
     "value 5 is not a finite number"},
    {"alpha above one", [] { return withHeader(headerWith("[[0,1,0,0,1,0,0,1]]", "[[0,1,0,0,1,0,0,1.5]]")); },
     "alpha 1.5 is outside 0..1"},
    {"frame not a list", [] { return withHeader(headerWith("[[0,1,0,0,1,0,0,1]]", "7")); }, "frame 0: not an array"},
    {"blob not a PNG",
     [] {
         return withHeader(gaftest::timeline(30.f, 1).encodeHeader(), {Bytes{1, 2, 3, 4}});
     },
     "atlas 0: not a PNG"},
    {"blob missing", [] { return withHeader(gaftest::timeline(30.f, 1).encodeHeader(), {}); }, "atlas 0: no blob"},
    {"blob unused",
     [] {
         // The header refers to blob 0 alone, so the second image is left over.
         return withHeader(gaftest::timeline(30.f, 1).encodeHeader(),
                           {pngOf(gaftest::solidImage(8, 8)), pngOf(gaftest::solidImage(8, 8))});
     },
     "blob 1 is not used"},
    {"one blob for two atlases", [] { return withHeader(headerWith("[{\"blob\":0}]", "[{\"blob\":0},{\"blob\":0}]")); },
     "already used"},
    {"blob and file at once", [] { return withHeader(headerWith("{\"blob\":0}", "{\"blob\":0,\"file\":\"a.png\"}")); },
     "exactly one of"},
    {"file atlas climbing out",
     [] { return withHeader(headerWith("{\"blob\":0}", "{\"file\":\"img/../../secret.png\"}"), {}); },
     "not a relative path inside"},
    {"file atlas absolute", [] { return withHeader(headerWith("{\"blob\":0}", "{\"file\":\"/etc/passwd\"}"), {}); },
     "not a relative path inside"},
    {"file atlas without a folder", [] { return withHeader(headerWith("{\"blob\":0}", "{\"file\":\"a.png\"}"), {}); },
     "without a folder"},
    {"huge image", [] { return withHeader(gaftest::timeline(30.f, 1).encodeHeader(), {pngClaiming(100000, 8)}); },
     "at most 8192x8192"},
};

TEST_F(GafAssetTest, BrokenFilesGiveNoAssetAndOneLogLine) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.name);
        log().clear();
        const Bytes bytes = c.make();
        EXPECT_FALSE(fromBytes(bytes));
        // Fatal on purpose: the next line reads entry 0, which would not exist if nothing had been
        // logged. A wrong count therefore ends the whole table run at this case.
        ASSERT_EQ(log().lines().size(), 1u);
        const std::string& line = log().lines()[0];
        EXPECT_NE(line.find("test.gaf"), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

TEST_F(GafAssetTest, CorruptPngIsReportedOnceWithTheAtlas) {
    Bytes png = pngOf(gaftest::solidImage(8, 8));
    // The signature and the size fields stay whole, so the blob still looks like a PNG and fails
    // only when decoded. The container is built after the cut, so its blob length matches the
    // shortened data.
    png.resize(png.size() - 20);  // cut into the image data
    EXPECT_FALSE(fromBytes(withHeader(gaftest::timeline(30.f, 1).encodeHeader(), {png})));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("test.gaf (atlas 0)"), std::string::npos) << log().lines()[0];
}

TEST_F(GafAssetTest, EveryTruncationIsRefused) {
    const Bytes full = gaftest::timeline(30.f, 3, {{"a", 0, 2}}).encode();
    // Shows that the complete file loads, so the refusals below can only come from the missing
    // bytes.
    ASSERT_TRUE(fromBytes(full));
    // Covers the cut at every byte, from an empty file to one byte short, and so inside each field
    // as well as between them.
    for (std::size_t size = 0; size < full.size(); ++size) {
        log().clear();
        EXPECT_FALSE(GafAsset::loadFromData(full.data(), size, "test.gaf")) << size;
        EXPECT_EQ(log().lines().size(), 1u) << size;
    }
}

TEST_F(GafAssetTest, FileAtlasMissingBesideTheFile) {
    GafWriter other;
    // The writer only records the name; writeToFile succeeds although no such image exists, and
    // the problem appears on loading.
    other.addAtlasFile("gone.png");
    other.addRegion(0, "r", 0, 0, 1, 1);
    other.addFrame();
    const std::string path = tempDir().file("x.gaf");
    ASSERT_TRUE(other.writeToFile(path));
    EXPECT_FALSE(GafAsset::load(path));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("gone.png"), std::string::npos) << log().lines()[0];
}

TEST_F(GafAssetTest, CreateIsAutoreleased) {
    const std::string path = tempDir().file("a.gaf");
    ASSERT_TRUE(gaftest::timeline(30.f, 2).writeToFile(path));
    GafAsset* asset = GafAsset::create(path);
    ASSERT_NE(asset, nullptr);
    const vl::RefPtr<GafAsset> held(asset);
    // One reference belongs to the autorelease pool and one to `held`. Without `held` the asset
    // would be destroyed by the step below and the last count would read freed memory.
    EXPECT_EQ(asset->getReferenceCount(), 2u);
    step();  // the pool lets go at the end of the frame
    EXPECT_EQ(asset->getReferenceCount(), 1u);
    EXPECT_EQ(GafAsset::create(tempDir().file("none.gaf")), nullptr);
}

}  // namespace

/*
 * Checks particle emitters built from dictionaries and property list files: emission counts,
 * motion, colours, drawing, textures, file caching and error reports. Many tests copy
 * baseDictionary, change a few keys, build a system with make and step it with run, so the
 * expected numbers follow by hand from a fixed frame time. tiffRgba, gzip and base64 build texture
 * data in memory, nested in that order, for the textureImageData key. Later tests go through
 * ParticleSystem::create with files in the temporary folder, ending in a table of bad files. The
 * texture cache and the log are shared within a test, so loops that load several textures empty
 * the cache between rounds.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/media/ParticleFileCache.h"
#include "vl/media/ParticleSystem.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace vl::test {
namespace {

// Expected values below count in these steps: 12 frames are 0.2 s, 30 are 0.5 s and 60 are one
// second.
constexpr float FRAME = 1.f / 60.f;

// A gravity emitter with no randomness unless a test adds some.
ValueMap baseDictionary() {
    // With no emissionRate key the rate is maxParticles / particleLifespan = 100 / 2 = 50 per
    // second, so the 0.5 s duration yields 25 particles. Over its life a particle grows from 10 to
    // 30 and turns from opaque red to fully transparent blue. The blend pair is the one the
    // drawing test expects to equal BlendFunc::additive(). Changing a value here shifts the
    // numbers in many tests.
    return ValueMap{
        {"maxParticles", Value(100)},
        {"particleLifespan", Value(2.0)},
        {"duration", Value(0.5)},
        {"emitterType", Value(0)},
        {"angle", Value(90.0)},
        {"speed", Value(100.0)},
        {"startParticleSize", Value(10.0)},
        {"finishParticleSize", Value(30.0)},
        {"startColorRed", Value(1.0)},
        {"startColorAlpha", Value(1.0)},
        {"finishColorBlue", Value(1.0)},
        {"finishColorAlpha", Value(0.0)},
        {"blendFuncSource", Value(770)},
        {"blendFuncDestination", Value(1)},
    };
}

// The folder argument is empty, so a test that wants a texture found beside the particle file
// calls createWithDictionary itself with a real folder.
RefPtr<ParticleSystem> make(const ValueMap& d) {
    return RefPtr<ParticleSystem>(ParticleSystem::createWithDictionary(d, "", "test.plist"));
}

// Calls update directly instead of going through a running scene, so exactly this many equal steps
// happen, whatever the real time.
void run(ParticleSystem& system, int frames) {
    for (int i = 0; i < frames; ++i) system.update(FRAME);
}

// Compresses everything in one deflate call, which works because the output buffer is sized for
// the worst case beforehand and cut to the real length afterwards.
std::string gzip(const std::string& data) {
    z_stream s{};
    // 15 selects the largest window, and adding 16 makes zlib write a gzip header and trailer
    // instead of its own zlib wrapper.
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&s, data.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END means that all input was consumed and the trailer written; Z_OK here would mean
    // that the buffer was too small and the data incomplete.
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Turns each three bytes into four characters and pads the tail with '='. For example "Man" gives
// "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==". An empty input gives an empty string.
std::string base64(const std::string& data) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round to a huge unsigned value for
    // inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) | static_cast<unsigned char>(data[i + 2]);
        // Takes the 24 bits as four groups of six, highest first, with shifts of 18, 12, 6 and 0.
        for (int k = 3; k >= 0; --k) out += table[(v >> (6 * k)) & 63];
    }
    // One or two bytes are left. They are placed at the top of the 24 bits with zeros below, so
    // the same shifts apply; the third character is real only when there was a second byte.
    if (i < data.size()) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < data.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// An uncompressed little-endian RGBA TIFF (one strip, unassociated alpha),
// the layout particle designers embed.
std::string tiffRgba(int w, int h, const std::vector<std::uint8_t>& rgba) {
    // "II" marks little-endian order and '*' is 42, the low byte of the TIFF magic number. Its
    // high byte is zero and has to be appended separately, since a C string literal would end
    // there.
    std::string t = "II*";
    t += '\0';
    // Low byte first, to match the "II" mark; u32 builds on it by writing the low half before the
    // high half.
    auto u16 = [&t](unsigned v) {
        t += static_cast<char>(v & 0xff);
        t += static_cast<char>((v >> 8) & 0xff);
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    // The offsets must match the order of the appends below. The header takes 8 bytes, four for
    // the mark and four for the directory offset. For a 2 x 2 image the 16 pixel bytes run from 8
    // to 23, the four 16-bit sample depths from 24 to 31, and the directory starts at 32.
    const unsigned pixels = 8;                                          // pixel data right after the header
    const unsigned bits = pixels + static_cast<unsigned>(rgba.size());  // BitsPerSample values
    const unsigned ifd = bits + 8;
    u32(ifd);
    t.append(rgba.begin(), rgba.end());
    for (int i = 0; i < 4; ++i) u16(8);
    // Each row is tag, type (3 = 16-bit, 4 = 32-bit), count, and value or offset. TIFF wants the
    // tags in ascending order, so a new row must go in at its sorted place. Row 258 holds four
    // 16-bit values, which do not fit the four-byte value field, so it gives their offset instead.
    const unsigned entries[][4] = {
        {256, 3, 1, static_cast<unsigned>(w)},
        {257, 3, 1, static_cast<unsigned>(h)},
        {258, 3, 4, bits},
        {259, 3, 1, 1},
        {262, 3, 1, 2},
        {273, 4, 1, pixels},
        {277, 3, 1, 4},
        {278, 3, 1, static_cast<unsigned>(h)},
        {279, 4, 1, static_cast<unsigned>(rgba.size())},
        {284, 3, 1, 1},
        {338, 3, 1, 2},
    };
    u16(static_cast<unsigned>(std::size(entries)));
    for (const auto& e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(e[2]);
        // A single 16-bit value fills the first two bytes of the four-byte field, and the other
        // two are padding. Leaving the padding out would shift every entry that follows.
        if (e[1] == 3 && e[2] == 1) {
            u16(e[3]);
            u16(0);
        } else {
            u32(e[3]);
        }
    }
    u32(0);  // no next image
    return t;
}

// Each test gets a freshly set up MediaFixture, so cached textures do not carry over from one test
// to the next.
class ParticleSystemTest : public MediaFixture {};

TEST_F(ParticleSystemTest, EmbeddedTiffTexturesAreDecoded) {
    if (!VL_HAVE_TIFF) GTEST_SKIP() << "this build reads no TIFF";
    // Opaque red, half-transparent green, clear, and grey at a quarter: colour
    // comes back straight (not premultiplied), rows top to bottom.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 200, 0, 128, 0, 0, 0, 0, 100, 100, 100, 64};
    const std::string tiff = tiffRgba(2, 2, rgba);
    // The same image is embedded once plain and once gzipped, and both forms must decode to the
    // same pixels.
    for (const std::string& data : {base64(tiff), base64(gzip(tiff))}) {
        ValueMap d = baseDictionary();
        d["textureFileName"] = Value("spark.tiff");
        d["textureImageData"] = Value(data);
        RefPtr<ParticleSystem> system = make(d);
        ASSERT_TRUE(system && system->getTexture()) << (log().lines().empty() ? "" : log().lines()[0]);
        const Image& image = system->getTexture()->getImage();
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 2);
        // i | 3 is the index of the alpha sample in the same pixel: samples 4 to 7 all give 7.
        // Opaque pixels must therefore match exactly, while samples of the others may be off by up
        // to 2.
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Premultiplying and back costs at most a step of rounding.
            EXPECT_NEAR(image.getData()[i], rgba[i], rgba[i | 3] == 255 ? 0 : 2) << "sample " << i;
        }
        // Both rounds use the name spark.tiff, so the cache is emptied to keep the first round's
        // texture from standing in for the second decode.
        TextureCache::getInstance()->removeAllTextures();
    }
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // line to index.
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];

    // A TIFF texture file beside the particle file loads the same way.
    tempDir().write("fx/spark.tiff", tiff);
    ValueMap beside = baseDictionary();
    beside["textureFileName"] = Value("spark.tiff");
    RefPtr<ParticleSystem> fromFile = ParticleSystem::createWithDictionary(beside, tempDir().path() + "fx/", "p.plist");
    ASSERT_TRUE(fromFile && fromFile->getTexture()) << (log().lines().empty() ? "" : log().lines()[0]);
    EXPECT_EQ(fromFile->getTexture()->getImage().getData()[0], 255);

    // A broken TIFF is reported as one, not as "not a PNG".
    ValueMap broken = baseDictionary();
    // The first 20 bytes hold the 8-byte header and 12 of the 16 pixel bytes. The header still
    // points to a directory at offset 32, which is cut off, so the data is recognisable as TIFF
    // but cannot be read.
    broken["textureImageData"] = Value(base64(tiff.substr(0, 20)));
    RefPtr<ParticleSystem> system = make(broken);
    ASSERT_TRUE(system);
    // An unusable texture does not stop the system from being created; it just has none.
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(log().contains("TIFF")) << log().lines()[0];
    EXPECT_FALSE(log().contains("PNG"));
}

TEST_F(ParticleSystemTest, EmitsWhatTheRateAndDurationImply) {
    RefPtr<ParticleSystem> system = make(baseDictionary());
    ASSERT_TRUE(system);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.f);  // maxParticles / lifespan
    run(*system, 12);                                  // 0.2 s
    EXPECT_EQ(system->getEmittedCount(), 10u);
    EXPECT_TRUE(system->isActive());
    run(*system, 18);  // 0.5 s: the emission window closes
    EXPECT_EQ(system->getEmittedCount(), 25u);
    EXPECT_FALSE(system->isActive());
    // 1.5 s have now passed, so even the oldest particle is within its 2 s life and all 25 are
    // still there.
    run(*system, 60);
    EXPECT_EQ(system->getEmittedCount(), 25u);
    EXPECT_EQ(system->getParticleCount(), 25);  // alive for 2 s each
    // At 3 s the last particle, born at about 0.5 s, has been dead for half a second.
    run(*system, 90);
    EXPECT_EQ(system->getParticleCount(), 0);

    // A reset reopens the emission window and restarts the count: another 0.5 s gives 25 again,
    // not 50.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(*system, 30);
    EXPECT_EQ(system->getEmittedCount(), 25u);
}

TEST_F(ParticleSystemTest, AnEndlessSystemNeverHoldsMoreThanItsMaximum) {
    ValueMap d = baseDictionary();
    // A duration of -1 means no end, the value the property list test compares with
    // DURATION_INFINITY.
    d["duration"] = Value(-1.0);
    d["maxParticles"] = Value(10);
    d["particleLifespan"] = Value(1.0);
    d["particleLifespanVariance"] = Value(0.5);
    RefPtr<ParticleSystem> system = make(d);
    int most = 0;
    // 600 frames are 10 s. At 10 / 1.0 = 10 particles per second with uneven lifetimes the system
    // keeps running into its limit of 10. The peak must be exactly 10, which shows that the limit
    // is both reached and kept.
    for (int i = 0; i < 600; ++i) {
        system->update(FRAME);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(most, 10);
    EXPECT_GT(system->getEmittedCount(), 40u);
    // Stopping ends emission but lets living particles finish. The 2 s that follow outlast the
    // longest life, 1.0 + 0.5 = 1.5 s.
    system->stopSystem();
    run(*system, 120);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AbsurdRatesStayBoundedPerStep) {
    // Trillions of particles per second, some born dead: each step does at
    // most maxParticles emissions instead of looping for hours.
    for (double life : {0.1, 0.0}) {
        ValueMap d = baseDictionary();
        d["maxParticles"] = Value(3);
        d["particleLifespan"] = Value(life);
        // An explicit emissionRate replaces the one derived from the maximum and the lifespan.
        // This one asks for 2.5e11 particles per 1/60 s frame.
        d["emissionRate"] = Value(1.5e13);
        RefPtr<ParticleSystem> system = make(d);
        run(*system, 30);
        EXPECT_LE(system->getParticleCount(), 3);
        // Three emissions at most in each of 30 steps makes 90. Those 30 steps also use up the 0.5
        // s duration, so the system must be inactive afterwards.
        EXPECT_LE(system->getEmittedCount(), 3u * 30u);
        EXPECT_FALSE(system->isActive());
    }
}

TEST_F(ParticleSystemTest, OneSeedGivesTheSameParticles) {
    ValueMap d = baseDictionary();
    d["angleVariance"] = Value(180.0);
    d["speedVariance"] = Value(50.0);
    d["sourcePositionVariancex"] = Value(20.0);
    d["startColorVarianceGreen"] = Value(0.5);
    // a and b keep the seed they were created with, which must be the same for both. c gets
    // another one before its first update, because particles already emitted would have used the
    // old seed.
    RefPtr<ParticleSystem> a = make(d), b = make(d), c = make(d);
    c->setRandomSeed(1234);
    run(*a, 40);
    run(*b, 40);
    run(*c, 40);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    ASSERT_GT(a->getParticleCount(), 0);
    bool differsFromOtherSeed = false;
    // Neither lifespan nor rate varies, so all three systems hold the same number of particles and
    // one index fits them all.
    for (std::size_t i = 0; i < a->getParticles().size(); ++i) {
        const auto& pa = a->getParticles()[i];
        const auto& pb = b->getParticles()[i];
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.color, pb.color);
        if (!(pa.position == c->getParticles()[i].position)) differsFromOtherSeed = true;
    }
    EXPECT_TRUE(differsFromOtherSeed);
}

TEST_F(ParticleSystemTest, GravityParticlesFollowTheirVelocityAndColoursAndSizesBlend) {
    ValueMap d = baseDictionary();
    d["maxParticles"] = Value(1);
    // 1000 per second makes about 16 particles due in the first frame, so one is born at once, and
    // the maximum of 1 keeps it the only one. Other tests use the same pair of values to follow a
    // single particle.
    d["emissionRate"] = Value(1000.0);
    d["particleLifespan"] = Value(2.0);
    d["gravityy"] = Value(-100.0);
    RefPtr<ParticleSystem> system = make(d);
    run(*system, 1);
    ASSERT_EQ(system->getParticleCount(), 1);
    run(*system, 60);  // one second later
    const auto& p = system->getParticles()[0];
    EXPECT_NEAR(p.position.x, 0.f, 1e-3f);
    // 100 * 1 - 100 * 1 / 2 = 50. The tolerance of 2 leaves room for moving in discrete steps
    // instead of along the exact curve.
    EXPECT_NEAR(p.position.y, 100.f - 50.f, 2.f);  // v t - g t^2 / 2
    EXPECT_NEAR(p.size, 20.f, 0.5f);               // halfway from 10 to 30
    // One second is half of the 2 s life, so red has fallen from 1 to 0.5, blue has risen from 0
    // to 0.5 and alpha has fallen from 1 to 0.5.
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, RadialParticlesOrbitWhileTheirRadiusShrinks) {
    ValueMap d = baseDictionary();
    d["emitterType"] = Value(1);
    d["maxParticles"] = Value(1);
    d["emissionRate"] = Value(1000.0);
    d["angle"] = Value(0.0);
    d["maxRadius"] = Value(100.0);
    d["minRadius"] = Value(0.0);
    d["rotatePerSecond"] = Value(90.0);
    RefPtr<ParticleSystem> system = make(d);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    run(*system, 1);
    ASSERT_EQ(system->getParticleCount(), 1);
    // The radius shrinks from 100 to 0 in 2 s, which is 50 per second, and the angle starts at 0,
    // so after one frame x is about 99.2.
    EXPECT_NEAR(system->getParticles()[0].position.x, 100.f - 50.f * FRAME, 1.f);
    run(*system, 60);
    const auto& p = system->getParticles()[0];
    // 61 frames have run, not 60, hence the extra FRAME term: the radius is about 49.2 and the
    // angle about 91.5 degrees.
    EXPECT_NEAR(p.radius, 50.f - 50.f * FRAME, 0.5f);
    EXPECT_NEAR(std::atan2(p.position.y, p.position.x) * 180.f / 3.14159265f, 90.f + 90.f * FRAME, 1.f);
}

TEST_F(ParticleSystemTest, RunsInASceneAndRemovesItselfWhenDone) {
    ValueMap d = baseDictionary();
    d["duration"] = Value(0.1);
    d["particleLifespan"] = Value(0.2);
    RefPtr<Scene> scene = Scene::create();
    RefPtr<ParticleSystem> system = make(d);
    // Emission ends at 0.1 s and the last particle dies at about 0.3 s, well within the second
    // that is advanced below. The RefPtr keeps the system alive after it has left the scene, so
    // its parent can still be read.
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    runScene(scene.get());
    advance(0.05f);
    EXPECT_GT(system->getParticleCount(), 0);
    advance(1.f);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhatParticlesFollow) {
    ValueMap d = baseDictionary();
    // With no speed the particle stays where it was born, so any change in its drawn position
    // comes from the emitter or its parent.
    d["speed"] = Value(0.0);
    d["maxParticles"] = Value(1);
    d["emissionRate"] = Value(1000.0);
    using Type = ParticleSystem::PositionType;
    struct Case {
        Type type;
        float afterEmitterMoves;  // world x of the particle after the emitter moves by +200
        float afterParentMoves;   // and then after its parent moves by +50
    };
    // The particle is born at x = 100. FREE ignores both moves, RELATIVE follows only the parent
    // (100 + 50), and GROUPED follows the emitter to 300 and then the parent to 350.
    for (const Case& c :
         {Case{Type::FREE, 100.f, 100.f}, Case{Type::RELATIVE, 100.f, 150.f}, Case{Type::GROUPED, 300.f, 350.f}}) {
        RefPtr<Node> parent = Node::create();
        RefPtr<ParticleSystem> system = make(d);
        parent->addChild(system.get());
        system->setPositionType(c.type);
        system->setPosition(100, 100);
        run(*system, 1);
        // Measures the particle as drawn: visiting from the identity transform gives world
        // coordinates, and vertices 0 and 3 lie on opposite sides of the quad, so their mean is
        // its centre. Each call uses a new renderer, so exactly one draw is expected.
        auto centreX = [&] {
            RecordingRenderer renderer;
            parent->visit(renderer, AffineTransform::IDENTITY);
            EXPECT_EQ(renderer.draws().size(), 1u);
            if (renderer.draws().empty()) return 0.f;
            const auto& v = renderer.draws()[0].vertices;
            EXPECT_NEAR(v[3].position.x - v[0].position.x, 10.f, 0.5f);  // the start size
            EXPECT_EQ(renderer.draws()[0].blend, BlendFunc::additive());
            return (v[0].position.x + v[3].position.x) / 2.f;
        };
        // No update runs between the moves, so the differences come from the transforms alone.
        system->setPosition(300, 100);
        EXPECT_NEAR(centreX(), c.afterEmitterMoves, 1e-3f) << static_cast<int>(c.type);
        parent->setPosition(50, 0);
        EXPECT_NEAR(centreX(), c.afterParentMoves, 1e-3f) << static_cast<int>(c.type);
    }
}

TEST_F(ParticleSystemTest, TexturesComeFromBesideTheFileOrFromEmbeddedData) {
    // The embedded image is 3 pixels wide and the file beside the particle file is 8, so the width
    // tells which source was used.
    const std::string png = [&] {
        const auto bytes = makeImage(3, 3, [](int, int) { return 0xffffffffu; }).encodePng();
        return std::string(bytes.begin(), bytes.end());
    }();
    writePng("fx/spark.png", 8, 8);
    ValueMap d = baseDictionary();
    d["textureFileName"] = Value("spark.png");
    tempDir().write("fx/star.plist", "");  // only its folder matters here
    RefPtr<ParticleSystem> fromFile = ParticleSystem::createWithDictionary(d, tempDir().path() + "fx/", "star.plist");
    ASSERT_TRUE(fromFile && fromFile->getTexture());
    EXPECT_EQ(fromFile->getTexture()->getPixelsWide(), 8);

    for (const std::string& data : {base64(gzip(png)), base64(png)}) {
        ValueMap e = baseDictionary();
        // No such file exists, yet nothing may be logged: the embedded data has to be enough by
        // itself.
        e["textureFileName"] = Value("not-shipped.png");
        e["textureImageData"] = Value(data);
        RefPtr<ParticleSystem> embedded = make(e);
        ASSERT_TRUE(embedded && embedded->getTexture());
        EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 3);
        TextureCache::getInstance()->removeAllTextures();
    }
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
}

TEST_F(ParticleSystemTest, CreatesFromAPropertyListFile) {
    tempDir().write("p.plist", plist(R"(<dict><key>maxParticles</key><integer>20</integer>
        <key>particleLifespan</key><real>1</real><key>duration</key><real>-1</real>
        <key>emitterType</key><integer>0</integer><key>sourcePositionx</key><real>12</real>
        <key>sourcePositiony</key><real>34</real><key>gravityx</key><real>5</real></dict>)"));
    RefPtr<ParticleSystem> system = ParticleSystem::create("p.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 20);
    // The remaining checks also cover defaults: gravityy is not in the file and reads as 0, and
    // without blend keys the blend is alphaNonPremultiplied.
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(system->getPosition(), Vec2(12, 34));
    EXPECT_EQ(system->getGravity(), Vec2(5, 0));
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
}

// A round makes a system from one file at every step of a line: the file is
// read once and what was read is shared, texture included.
TEST_F(ParticleSystemTest, ReadsAFileOnceForEverySystemMadeFromIt) {
    const auto write = [&](int particles) {
        tempDir().write("again.plist", plist("<dict><key>maxParticles</key><integer>" + std::to_string(particles) +
                                             "</integer><key>textureFileName</key><string>dot.png</string></dict>"));
    };
    write(20);
    writePng("dot.png", 2, 2);
    RefPtr<ParticleSystem> first = ParticleSystem::create("again.plist");
    // The file now says 30, so a second system that reports 20 must come from the cached contents.
    write(30);  // not read again
    RefPtr<ParticleSystem> second = ParticleSystem::create("again.plist");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->getTotalParticles(), 20);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(Director::getInstance()->getParticleFileCache().size(), 1u);

    // A scene that released the texture gets it back from the cached path.
    first.reset();
    second.reset();
    // The pool may still hold the systems after both pointers are reset, so it is drained before
    // the textures are removed; otherwise the old texture could stay in use.
    Director::getInstance()->getAutoreleasePool().drain();
    TextureCache::getInstance()->removeAllTextures();
    RefPtr<ParticleSystem> third = ParticleSystem::create("again.plist");
    ASSERT_TRUE(third);
    EXPECT_NE(third->getTexture(), nullptr);
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
}

// One table row. The name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores. The reason is text that must occur in the log line.
struct BadParticleFile {
    const char* name;
    std::string body;  // "" = no file
    bool created;      // a bad texture still gives a working, untextured system
    const char* reason;
};

class ParticleBadInputTest : public MediaFixture, public ::testing::WithParamInterface<BadParticleFile> {};

TEST_P(ParticleBadInputTest, LogsOneLineNamingTheFile) {
    const BadParticleFile& c = GetParam();
    if (!c.body.empty()) tempDir().write("bad.plist", c.body);
    RefPtr<ParticleSystem> system = ParticleSystem::create("bad.plist");
    EXPECT_EQ(static_cast<bool>(system), c.created);
    // Made again and again (as a round does), the file is still logged once.
    for (int i = 0; i < 3; ++i) {
        RefPtr<ParticleSystem> again = ParticleSystem::create("bad.plist");
        EXPECT_EQ(static_cast<bool>(again), c.created);
    }
    // Four creations must leave one line in total, so a failure has to be remembered as well as a
    // success. ASSERT stops the test here if there is none, which keeps the indexing below valid.
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("bad.plist"), std::string::npos) << log().lines()[0];
    EXPECT_NE(log().lines()[0].find(c.reason), std::string::npos) << log().lines()[0];
    if (system) {
        EXPECT_EQ(system->getTexture(), nullptr);
        // A system without a texture must still get through an update.
        system->update(FRAME);
    }
}

// The first five rows have an unusable particle file and give no system; the last four have only a
// texture problem and still give one. The rows are built outside any test object, which is why
// plist is public and static in MediaFixture.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleBadInputTest,
    ::testing::Values(
        BadParticleFile{"missing", "", false, "not found"},
        BadParticleFile{"malformed", "<plist><dict><key>maxParticles", false, "malformed XML"},
        BadParticleFile{"noMaxParticles", MediaFixture::plist("<dict><key>angle</key><real>3</real></dict>"), false,
                        "maxParticles missing"},
        BadParticleFile{"tooManyParticles",
                        MediaFixture::plist("<dict><key>maxParticles</key><integer>900000000</integer></dict>"), false,
                        "maxParticles 900000000"},
        BadParticleFile{"unknownEmitter",
                        MediaFixture::plist("<dict><key>maxParticles</key><integer>5</integer>"
                                            "<key>emitterType</key><integer>4</integer></dict>"),
                        false, "emitterType 4"},
        BadParticleFile{"noTexture", MediaFixture::plist("<dict><key>maxParticles</key><integer>5</integer></dict>"),
                        true, "no texture (neither textureFileName nor textureImageData)"},
        BadParticleFile{"missingTexture",
                        MediaFixture::plist("<dict><key>maxParticles</key><integer>5</integer>"
                                            "<key>textureFileName</key><string>gone.png</string></dict>"),
                        true, "'gone.png' not found"},
        BadParticleFile{
            "corruptEmbeddedTexture",
            MediaFixture::plist("<dict><key>maxParticles</key><integer>5</integer>"
                                "<key>textureImageData</key><string>H4sIAAAAAAAAA2NkYGBgBAAA</string></dict>"),
            true, "embedded texture unusable"},
        BadParticleFile{"embeddedNotBase64",
                        MediaFixture::plist("<dict><key>maxParticles</key><integer>5</integer>"
                                            "<key>textureImageData</key><string>%%%</string></dict>"),
                        true, "not base64"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vl::test

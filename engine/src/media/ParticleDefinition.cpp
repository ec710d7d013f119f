/*
 * Builds a particle definition from a parsed dictionary, with its numbers checked and its texture
 * located or decoded. An unusable maxParticles or emitterType makes it return nothing; other
 * missing or non-finite numbers fall back to defaults. A texture file that can be found wins;
 * otherwise embedded data goes through base64, optional decompression and image decoding. Texture
 * trouble is logged, and the definition is still returned, without a texture.
 */
#include "vl/media/ParticleDefinition.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/platform/FileUtils.h"

namespace vl {

namespace {

// Embedded textures are small images; anything inflating past this is refused.
constexpr std::size_t MAX_INFLATED_BYTES = 64u * 1024u * 1024u;

// Looks a key up without inserting it. The pointer refers into the map, so it is good only while
// that entry exists.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// NaN and infinity are treated like a missing key, so that they can't spread through later
// arithmetic.
float number(const ValueMap& map, const char* key, float fallback = 0.f) {
    const Value* v = find(map, key);
    if (!v) return fallback;
    const float f = v->asFloat();
    return std::isfinite(f) ? f : fallback;
}

// The prefix "startColor" reads startColorRed, startColorGreen and so on. A missing channel is 0,
// alpha included.
Color4F color(const ValueMap& map, const char* prefix) {
    const std::string p(prefix);
    return {number(map, (p + "Red").c_str()), number(map, (p + "Green").c_str()), number(map, (p + "Blue").c_str()),
            number(map, (p + "Alpha").c_str())};
}

// Zero and one lie apart from the other factors, which form one unbroken range. The -1 that the
// caller uses for a missing key is refused.
bool knownBlendFactor(int f) {
    return f == 0 || f == 1 ||
           (f >= static_cast<int>(BlendFunc::SRC_COLOR) && f <= static_cast<int>(BlendFunc::ONE_MINUS_DST_COLOR));
}

// gzip or zlib streams (auto-detected); the bytes as they are otherwise.
std::optional<std::string> inflateIfCompressed(const std::string& data, std::string& error) {
    const bool gzip =
        data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f && static_cast<unsigned char>(data[1]) == 0x8b;
    // A zlib header has method 8 in its low four bits, and its first two bytes, read as one
    // big-endian number, are a multiple of 31: 78 9C is 30876 = 31 * 996. PNG and TIFF data start
    // with 0x89, 'I' or 'M', whose low bits are not 8, so they pass through as they are.
    const bool zlib = data.size() >= 2 && (static_cast<unsigned char>(data[0]) & 0x0f) == 8 &&
                      ((static_cast<unsigned char>(data[0]) << 8) | static_cast<unsigned char>(data[1])) % 31 == 0;
    if (!gzip && !zlib) return data;
    z_stream stream{};
    // 15 is the largest window size, and adding 32 makes zlib detect a gzip or zlib header by
    // itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start zlib";
        return std::nullopt;
    }
    std::string out;
    std::string chunk(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        // What zlib left unused is subtracted, so only the bytes made in this round are added:
        // with 60000 of 65536 still free, that is 5536.
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Tested in every round, so a small input that expands enormously is stopped at most one
        // chunk past the limit. This return must release the zlib state itself.
        if (out.size() > MAX_INFLATED_BYTES) {
            inflateEnd(&stream);
            error = "embedded texture inflates past 64 MiB";
            return std::nullopt;
        }
        // With the input used up and room left in the chunk, zlib has nothing more to give, so the
        // data is cut short. A full chunk is different: more output may be waiting, and the loop
        // goes on.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&stream);
    // Only Z_STREAM_END means that the stream was complete and its checksum matched.
    if (status != Z_STREAM_END) {
        error = "truncated or corrupt compressed texture data";
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<ParticleDefinition> ParticleDefinition::fromDictionary(const ValueMap& d,
                                                                     const std::string& textureDirectory,
                                                                     const std::string& nameForLog) {
    const char* name = nameForLog.c_str();
    const Value* maxValue = find(d, "maxParticles");
    const double maxParticles = maxValue ? maxValue->asDouble() : 0.0;
    // Written as a negated comparison so that NaN is refused too. The range is tested on the
    // double before the cast to int: 0.5 is refused, while 1.5 passes and becomes 1.
    if (!(maxParticles >= 1.0) || maxParticles > ParticleSystem::MAX_PARTICLES_LIMIT) {
        vlLog("ParticleSystem: %s: maxParticles %s (1 to %d expected)", name,
              maxValue ? maxValue->asString().c_str() : "missing", ParticleSystem::MAX_PARTICLES_LIMIT);
        return std::nullopt;
    }
    const int emitterType = find(d, "emitterType") ? find(d, "emitterType")->asInt() : 0;
    if (emitterType != 0 && emitterType != 1) {
        vlLog("ParticleSystem: %s: unknown emitterType %d (0 gravity, 1 radial)", name, emitterType);
        return std::nullopt;
    }
    ParticleDefinition def;
    def.name = nameForLog;
    def.maxParticles = static_cast<int>(maxParticles);
    def.mode = emitterType == 0 ? ParticleSystem::Mode::GRAVITY : ParticleSystem::Mode::RADIUS;

    def.duration = number(d, "duration", ParticleSystem::DURATION_INFINITY);
    // A negative duration, whatever its size, becomes the one constant that stands for endless
    // emission.
    if (def.duration < 0.f) def.duration = ParticleSystem::DURATION_INFINITY;
    def.life = std::max(0.f, number(d, "particleLifespan"));
    def.lifeVar = number(d, "particleLifespanVariance");
    def.angle = number(d, "angle");
    def.angleVar = number(d, "angleVariance");
    def.startColor = color(d, "startColor");
    def.startColorVar = color(d, "startColorVariance");
    def.endColor = color(d, "finishColor");
    def.endColorVar = color(d, "finishColorVariance");
    def.startSize = number(d, "startParticleSize");
    def.startSizeVar = number(d, "startParticleSizeVariance");
    def.endSize = number(d, "finishParticleSize", ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    def.endSizeVar = number(d, "finishParticleSizeVariance");
    def.startSpin = number(d, "rotationStart");
    def.startSpinVar = number(d, "rotationStartVariance");
    def.endSpin = number(d, "rotationEnd");
    def.endSpinVar = number(d, "rotationEndVariance");
    def.posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    def.sourcePosition = Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony"));

    def.gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    def.speed = number(d, "speed");
    def.speedVar = number(d, "speedVariance");
    // Keys are matched exactly and don't follow one pattern: radialAcceleration goes with
    // radialAccelVariance. Making the spelling regular would quietly read 0.
    def.radialAccel = number(d, "radialAcceleration");
    def.radialAccelVar = number(d, "radialAccelVariance");
    def.tangentialAccel = number(d, "tangentialAcceleration");
    def.tangentialAccelVar = number(d, "tangentialAccelVariance");
    if (const Value* v = find(d, "rotationIsDir")) def.rotationIsDir = v->asBool();
    // The keys name the extremes and the fields the order in time: a particle starts at maxRadius
    // and ends at minRadius.
    def.startRadius = number(d, "maxRadius");
    def.startRadiusVar = number(d, "maxRadiusVariance");
    def.endRadius = number(d, "minRadius", ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    def.endRadiusVar = number(d, "minRadiusVariance");
    def.rotatePerSecond = number(d, "rotatePerSecond");
    def.rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    if (const Value* v = find(d, "positionType")) {
        const int type = v->asInt();
        // A number outside the range leaves the definition's default in place instead of being
        // cast to an enum value that doesn't exist.
        if (type >= 0 && type <= 2) def.positionType = static_cast<ParticleSystem::PositionType>(type);
    }
    const float rate = number(d, "emissionRate", -1.f);
    // Without a positive rate, one is chosen that emits maxParticles in one lifetime: 200
    // particles living 4 seconds give 50 a second. A life of 0 gives a rate of 0, which avoids
    // dividing by zero.
    def.emissionRate = rate > 0.f ? rate : (def.life > 0.f ? static_cast<float>(def.maxParticles) / def.life : 0.f);

    const int src = find(d, "blendFuncSource") ? find(d, "blendFuncSource")->asInt() : -1;
    const int dst = find(d, "blendFuncDestination") ? find(d, "blendFuncDestination")->asInt() : -1;
    // The two factors are taken as a pair; if either is missing or unknown, the default blend
    // stays.
    if (knownBlendFactor(src) && knownBlendFactor(dst))
        def.blend = BlendFunc{static_cast<std::uint32_t>(src), static_cast<std::uint32_t>(dst)};

    // The texture, found or decoded here once.
    FileUtils* files = FileUtils::getInstance();
    const std::string fileName = find(d, "textureFileName") ? find(d, "textureFileName")->asString() : std::string();
    if (!fileName.empty()) {
        // The directory and the name are joined as they stand, so textureDirectory must end with
        // its separator. An absolute name skips this step.
        if (fileName.front() != '/' && !textureDirectory.empty())
            def.texturePath = files->fullPathForFilename(textureDirectory + fileName);
        // Second try with the name alone. Once a path is found the function returns, and embedded
        // data is not decoded.
        if (def.texturePath.empty()) def.texturePath = files->fullPathForFilename(fileName);
        if (!def.texturePath.empty()) return def;
    }
    const std::string data = find(d, "textureImageData") ? find(d, "textureImageData")->asString() : std::string();
    if (data.empty()) {
        if (!fileName.empty())
            vlLog("ParticleSystem: %s: texture '%s' not found and no textureImageData", name, fileName.c_str());
        else
            vlLog(
                "ParticleSystem: %s: no texture (neither textureFileName nor textureImageData); particles draw "
                "as plain squares",
                name);
        return def;
    }
    std::string error;
    // Each step makes a new buffer; the image is decoded from the last one,
    // which stays put while it is read.
    std::optional<std::string> image;
    // Data that isn't compressed comes back from inflateIfCompressed() unchanged, so both kinds go
    // on to the same image decoder.
    if (const std::optional<std::string> compressed = PlistReader::decodeBase64(data))
        image = inflateIfCompressed(*compressed, error);
    else
        error = "textureImageData is not base64";
    if (image) {
        // Particle designers embed either a PNG or a TIFF.
        const std::string& bytes = *image;
        def.embeddedImage =
            Image::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
    }
    // One test covers a failure in whichever step, since the image then stays empty and error
    // holds that step's message.
    if (!def.embeddedImage) {
        vlLog("ParticleSystem: %s: embedded texture unusable (%s)", name, error.c_str());
        return def;
    }
    // Cached under the file's name, so that the systems made from one file
    // share one texture.
    def.embeddedKey = nameForLog + "#" + (fileName.empty() ? std::string("textureImageData") : fileName);
    return def;
}

}  // namespace vl

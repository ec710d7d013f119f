/*
 * Builds particle emitters from a designer's property list or a plain particle count, then emits,
 * ages and draws their particles as textured quads. The create functions run an init function and
 * hand the object out only if that succeeds; init fills the emitter settings and schedules update.
 * Each update step first emits new particles from those settings, then ages the live ones and
 * drops the dead, and draw turns what is left into vertices without changing any particle. Birth
 * values mix a setting with a random variance, so the order of the random draws is part of the
 * behaviour and has to stay fixed.
 */
#include "vl/media/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/media/Texture2D.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/render/Renderer.h"

namespace vl {

namespace {

// Multiplying turns degrees into radians; dividing by it, as addParticle does for rotationIsDir,
// goes the other way.
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.f;
// Embedded textures are small images; anything inflating past this is refused.
constexpr std::size_t MAX_INFLATED_BYTES = 64u * 1024u * 1024u;

// The pointer refers into the map, so it must not outlive the map or a change to that entry. A
// missing key gives null.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A stored NaN or infinity counts as missing. Let through, it would spread from the settings into
// every position and colour computed from them.
float number(const ValueMap& map, const char* key, float fallback = 0.f) {
    const Value* v = find(map, key);
    if (!v) return fallback;
    const float f = v->asFloat();
    return std::isfinite(f) ? f : fallback;
}

// Builds the four keys from the prefix, so "startColor" reads "startColorRed" and so on. A missing
// channel is 0, alpha included, which makes a colour without an alpha key transparent unless its
// variance raises it.
Color4F color(const ValueMap& map, const char* prefix) {
    const std::string p(prefix);
    return {number(map, (p + "Red").c_str()), number(map, (p + "Green").c_str()), number(map, (p + "Blue").c_str()),
            number(map, (p + "Alpha").c_str())};
}

bool knownBlendFactor(int f) {
    return f == 0 || f == 1 || (f >= static_cast<int>(BlendFunc::SRC_COLOR) && f <= static_cast<int>(BlendFunc::ONE_MINUS_DST_COLOR));
}

// The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// gzip or zlib streams (auto-detected); the bytes as they are otherwise.
std::optional<std::string> inflateIfCompressed(const std::string& data, std::string& error) {
    // Every gzip stream starts with these two bytes.
    const bool gzip = data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
                      static_cast<unsigned char>(data[1]) == 0x8b;
    // A zlib header has 8 (deflate) in the low four bits of its first byte, and its two bytes read
    // as one big-endian number divide by 31: 0x78 0x9c is 30876, or 31 * 996. PNG starts with 0x89
    // and TIFF with 'I' or 'M', whose low four bits are 9 or 13, so a plain image is not mistaken
    // for a stream.
    const bool zlib = data.size() >= 2 && (static_cast<unsigned char>(data[0]) & 0x0f) == 8 &&
                      ((static_cast<unsigned char>(data[0]) << 8) | static_cast<unsigned char>(data[1])) % 31 == 0;
    if (!gzip && !zlib) return data;
    z_stream stream{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself,
    // so both kinds share this path.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start zlib";
        return std::nullopt;
    }
    std::string out;
    std::string chunk(64 * 1024, '\0');
    // zlib declares its input pointer without const by default but only reads through it, so the
    // caller's string stays unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    // Each round inflates into the same 64 KiB chunk and appends the part that was filled.
    // Z_STREAM_END ends the loop after its last bytes have been appended.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Tested after every chunk, so a small input that expands enormously is stopped at most
        // one chunk past the limit instead of filling memory.
        if (out.size() > MAX_INFLATED_BYTES) {
            inflateEnd(&stream);
            error = "embedded texture inflates past 64 MiB";
            return std::nullopt;
        }
        // Both conditions are needed: with the input used up but the chunk completely full, zlib
        // may still hold output, and another round has to fetch it.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&stream);
    // Only a stream that reached its end marker counts. Partial output is thrown away rather than
    // passed on as an image.
    if (status != Z_STREAM_END) {
        error = "truncated or corrupt compressed texture data";
        return std::nullopt;
    }
    return out;
}

}  // namespace

// The resolved path serves three purposes: reading the file, finding textures beside it, and
// naming the emitter in logs and in the cache key of an embedded texture.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        vlLog("ParticleSystem: %s: file not found", plistFile.c_str());
        return nullptr;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    auto dictionary = PlistReader::readFromData(text.data(), text.size(), path);
    if (!dictionary) return nullptr;
    return createWithDictionary(*dictionary, directoryOf(path), path);
}

// A failed init deletes the object directly, which is right only because autorelease has not been
// called yet.
ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    auto* system = new ParticleSystem();
    if (!system->initWithTotalParticles(count)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary, const std::string& textureDirectory,
                                                     const std::string& nameForLog) {
    auto* system = new ParticleSystem();
    if (!system->initWithDictionary(dictionary, textureDirectory, nameForLog)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() = default;

// Sets just the capacity and leaves all emission settings at their initial values. A count of 0 is
// refused here, although setTotalParticles accepts it.
bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    if (count < 1 || count > MAX_PARTICLES_LIMIT) {
        vlLog("ParticleSystem: particle count %d out of range (1 to %d)", count, MAX_PARTICLES_LIMIT);
        return false;
    }
    setTotalParticles(count);
    scheduleUpdate();
    return true;
}

// Only a bad maxParticles, a bad emitterType or a failing Node::init rejects the dictionary. Other
// missing or odd values fall back to defaults, and the first two are checked before the node is
// touched.
bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& textureDirectory,
                                        const std::string& nameForLog) {
    const char* name = nameForLog.c_str();
    const Value* maxValue = find(d, "maxParticles");
    const double maxParticles = maxValue ? maxValue->asDouble() : 0.0;
    // The negated comparison also refuses NaN. Comparing as double before the cast to int keeps a
    // huge value from overflowing; a fraction is cut off afterwards, so 10.9 gives 10 and 0.5 is
    // refused.
    if (!(maxParticles >= 1.0) || maxParticles > MAX_PARTICLES_LIMIT) {
        vlLog("ParticleSystem: %s: maxParticles %s (1 to %d expected)", name,
              maxValue ? maxValue->asString().c_str() : "missing", MAX_PARTICLES_LIMIT);
        return false;
    }
    const int emitterType = find(d, "emitterType") ? find(d, "emitterType")->asInt() : 0;
    if (emitterType != 0 && emitterType != 1) {
        vlLog("ParticleSystem: %s: unknown emitterType %d (0 gravity, 1 radial)", name, emitterType);
        return false;
    }
    if (!Node::init()) return false;
    setTotalParticles(static_cast<int>(maxParticles));
    m_mode = emitterType == 0 ? Mode::GRAVITY : Mode::RADIUS;

    // A missing duration and a negative one both mean endless emission.
    m_duration = number(d, "duration", DURATION_INFINITY);
    if (m_duration < 0.f) m_duration = DURATION_INFINITY;
    m_life = std::max(0.f, number(d, "particleLifespan"));
    m_lifeVar = number(d, "particleLifespanVariance");
    m_angle = number(d, "angle");
    m_angleVar = number(d, "angleVariance");
    m_startColor = color(d, "startColor");
    m_startColorVar = color(d, "startColorVariance");
    m_endColor = color(d, "finishColor");
    m_endColorVar = color(d, "finishColorVariance");
    m_startSize = number(d, "startParticleSize");
    m_startSizeVar = number(d, "startParticleSizeVariance");
    // Without this key the marker value stays, and addParticle then gives the particle no size
    // change.
    m_endSize = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    m_endSizeVar = number(d, "finishParticleSizeVariance");
    m_startSpin = number(d, "rotationStart");
    m_startSpinVar = number(d, "rotationStartVariance");
    m_endSpin = number(d, "rotationEnd");
    m_endSpinVar = number(d, "rotationEndVariance");
    m_posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    // The designer's emitter position; game code usually moves it anyway.
    setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));

    // The settings of both modes are read whatever the mode is; addParticle picks the ones that
    // apply.
    m_gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    m_speed = number(d, "speed");
    m_speedVar = number(d, "speedVariance");
    m_radialAccel = number(d, "radialAcceleration");
    m_radialAccelVar = number(d, "radialAccelVariance");
    m_tangentialAccel = number(d, "tangentialAcceleration");
    m_tangentialAccelVar = number(d, "tangentialAccelVariance");
    if (const Value* v = find(d, "rotationIsDir")) m_rotationIsDir = v->asBool();
    // Radial particles travel from maxRadius to minRadius, so the larger key is the start and the
    // smaller the end. Without minRadius the orbit keeps its starting radius.
    m_startRadius = number(d, "maxRadius");
    m_startRadiusVar = number(d, "maxRadiusVariance");
    m_endRadius = number(d, "minRadius", START_RADIUS_EQUAL_TO_END_RADIUS);
    m_endRadiusVar = number(d, "minRadiusVariance");
    m_rotatePerSecond = number(d, "rotatePerSecond");
    m_rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    if (const Value* v = find(d, "positionType")) {
        const int type = v->asInt();
        // An unknown type leaves the current position type in place, since casting it would
        // produce an enum value that no case handles.
        if (type >= 0 && type <= 2) m_positionType = static_cast<PositionType>(type);
    }
    const float rate = number(d, "emissionRate", -1.f);
    // Without a positive rate, one is derived that keeps the system about full: 250 particles
    // living 2 s give 125 per second. With no lifespan either, the rate is 0 and update emits
    // nothing.
    m_emissionRate = rate > 0.f ? rate : (m_life > 0.f ? static_cast<float>(m_totalParticles) / m_life : 0.f);

    const int src = find(d, "blendFuncSource") ? find(d, "blendFuncSource")->asInt() : -1;
    const int dst = find(d, "blendFuncDestination") ? find(d, "blendFuncDestination")->asInt() : -1;
    // Both factors have to be known, otherwise the previous blend stays whole; half a pair would
    // mix two unrelated settings.
    if (knownBlendFactor(src) && knownBlendFactor(dst))
        m_blend = BlendFunc{static_cast<std::uint32_t>(src), static_cast<std::uint32_t>(dst)};

    // The result is ignored on purpose of the flow: an emitter without a texture still initialises
    // and draws.
    loadTexture(d, textureDirectory, nameForLog);
    scheduleUpdate();
    return true;
}

// Tries the named file beside the property list, then the name as given, then the embedded image.
// m_texture is assigned only on success, so a failure keeps the earlier texture.
bool ParticleSystem::loadTexture(const ValueMap& d, const std::string& textureDirectory, const std::string& nameForLog) {
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    const std::string fileName = find(d, "textureFileName") ? find(d, "textureFileName")->asString() : std::string();
    if (!fileName.empty()) {
        std::string path;
        if (fileName.front() != '/' && !textureDirectory.empty())
            path = files->fullPathForFilename(textureDirectory + fileName);
        if (path.empty()) path = files->fullPathForFilename(fileName);
        if (!path.empty()) {
            // Once a file has been found, its failure to load is final; the embedded image is used
            // only when no file was found.
            if (Texture2D* texture = cache->addImage(path)) {
                m_texture = texture;
                return true;
            }
            return false;  // the cache logged why
        }
    }
    const std::string data = find(d, "textureImageData") ? find(d, "textureImageData")->asString() : std::string();
    if (data.empty()) {
        if (!fileName.empty())
            vlLog("ParticleSystem: %s: texture '%s' not found and no textureImageData", nameForLog.c_str(),
                  fileName.c_str());
        else
            vlLog("ParticleSystem: %s: no texture (neither textureFileName nor textureImageData); particles draw "
                  "as plain squares",
                  nameForLog.c_str());
        return false;
    }
    // Embedded images are cached under the file's name, so the many systems
    // made from one file decode it once.
    const std::string key = nameForLog + "#" + (fileName.empty() ? std::string("textureImageData") : fileName);
    // Looked up before the costly decoding. The key combines log name and texture name, as in
    // "fx/fire.plist#fire.png", so dictionaries passed with the same two names share one texture
    // even if their embedded data differ.
    if (Texture2D* cached = cache->getTextureForKey(key)) {
        m_texture = cached;
        return true;
    }
    std::string error;
    // Each failing step leaves its reason in error and no image, so the single log call below
    // covers base64, decompression and decoding alike.
    std::optional<std::string> bytes = PlistReader::decodeBase64(data);
    if (!bytes) error = "textureImageData is not base64";
    else bytes = inflateIfCompressed(*bytes, error);
    std::optional<Image> image;
    if (bytes) {
        // Particle designers embed either a PNG or a TIFF.
        const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes->data());
        image = Image::decodeImage(raw, bytes->size(), error);
    }
    if (!image) {
        vlLog("ParticleSystem: %s: embedded texture unusable (%s)", nameForLog.c_str(), error.c_str());
        return false;
    }
    m_texture = cache->addImage(std::move(*image), key);
    return true;
}

// Lowering the count drops live particles from the end of the list at once. Reserving the full
// count up front means emission up to that count does not reallocate.
void ParticleSystem::setTotalParticles(int count) {
    m_totalParticles = std::clamp(count, 0, MAX_PARTICLES_LIMIT);
    if (static_cast<int>(m_particles.size()) > m_totalParticles)
        m_particles.resize(static_cast<std::size_t>(m_totalParticles));
    m_particles.reserve(static_cast<std::size_t>(m_totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) { m_texture = texture; }

// Maps a raw 0 to -1 and 4294967295 to 1. The arithmetic is done in double because a float cannot
// hold all 32 bits.
float ParticleSystem::randomMinus1To1() {
    // From the raw generator output, so the sequence is the same with every
    // standard library.
    return static_cast<float>(static_cast<double>(m_random()) / 4294967295.0 * 2.0 - 1.0);
}

// Ends emission only: particles already alive go on moving and fading in update until their time
// runs out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
}

// m_emitTime and m_emitOwed must be cleared together. Update compares a total derived from the
// time with the count already settled, so a leftover count would hold back emission until the time
// caught up. The random generator is not reseeded, so a replay differs from the first run.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0;
    m_emitTime = 0.0;
    m_emitOwed = 0;
    m_emittedCount = 0;
    m_particles.clear();
}

// Does not check for room; update does that before each call. m_emittedCount also counts particles
// that turn out to have no life and are not stored.
void ParticleSystem::addParticle() {
    ++m_emittedCount;
    Particle p;
    p.timeToLive = std::max(0.f, m_life + m_lifeVar * randomMinus1To1());
    // Two statements: the order of evaluation of call arguments differs between
    // compilers, and the stream of random numbers must not.
    const float offsetX = m_posVar.x * randomMinus1To1();
    const float offsetY = m_posVar.y * randomMinus1To1();
    const Vec2 offset(offsetX, offsetY);
    p.position = offset;
    // Records where the emitter was at birth, in the space draw needs: world coordinates for FREE,
    // the parent's for RELATIVE. GROUPED particles follow the node and need no record.
    switch (m_positionType) {
        case PositionType::FREE: p.startPosition = convertToWorldSpace(Vec2::ZERO); break;
        case PositionType::RELATIVE: p.startPosition = getPosition(); break;
        case PositionType::GROUPED: break;
    }

    auto channel = [this](float start, float var) { return std::clamp(start + var * randomMinus1To1(), 0.f, 1.f); };
    // Braced initialisers are evaluated left to right, so the draws always come in the order red,
    // green, blue, alpha. An ordinary function call would not promise that.
    const Color4F start{channel(m_startColor.r, m_startColorVar.r), channel(m_startColor.g, m_startColorVar.g),
                        channel(m_startColor.b, m_startColorVar.b), channel(m_startColor.a, m_startColorVar.a)};
    const Color4F end{channel(m_endColor.r, m_endColorVar.r), channel(m_endColor.g, m_endColorVar.g),
                      channel(m_endColor.b, m_endColorVar.b), channel(m_endColor.a, m_endColorVar.a)};
    // A particle without life still consumes its random numbers, so later
    // particles do not depend on the lifespan variance.
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.color = start;
    // Changes are stored per second, so updateParticle only multiplies by dt: alpha going from 1
    // to 0 over 2 s gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.f, m_startSize + m_startSizeVar * randomMinus1To1());
    // With the marker set, the random number for the end size is not drawn, so this setting shifts
    // the sequence for everything after it.
    if (m_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.f, m_endSize + m_endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    const float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
    const float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (m_angle + m_angleVar * randomMinus1To1()) * DEG_TO_RAD;
    if (m_mode == Mode::GRAVITY) {
        const float speed = m_speed + m_speedVar * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
        // Replaces the start spin with the direction of flight. The sign flips because angles grow
        // anticlockwise while draw rotates clockwise: flying straight up, at 90 degrees, gives
        // -90. It is set at birth only and does not follow later turns.
        if (m_rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / DEG_TO_RAD;
    } else {
        const float startRadius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        const float endRadius = m_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS
                                    ? startRadius
                                    : m_endRadius + m_endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1();
        // Radial particles start on their orbit, where the angle points.
        p.position = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    if (p.timeToLive > 0.f) m_particles.push_back(p);
}

void ParticleSystem::updateParticle(Particle& p, float dt) const {
    if (m_mode == Mode::GRAVITY) {
        // Positions are relative to the emitter, so the normalised position points directly away
        // from it. A negative radialAccel therefore pulls particles back.
        const Vec2 radial = p.position.normalized();
        // The radial direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
        // Velocity changes before position, so this step's acceleration already moves the
        // particle. Swapping the two lines would alter every path.
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
    } else {
        // Angle and radius are the real state here; the position is recomputed from them each
        // step, so rounding errors do not push it off the orbit.
        p.angle += p.degreesPerSecond * DEG_TO_RAD * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Channels may drift slightly outside 0 to 1 through rounding; draw clamps them when it
    // converts to bytes.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    // Written this way so that NaN is refused along with negative steps.
    if (!(dt >= 0.f)) return;
    if (m_active && m_emissionRate > 0.f) {
        // Only the part of this step inside the emission window emits.
        double window = dt;
        // With a duration of 1 s, 0.95 s elapsed and a step of 0.1 s, only 0.05 s emits. Past the
        // end the window is 0.
        if (m_duration != DURATION_INFINITY) window = std::clamp(m_duration - m_elapsed, 0.0, window);
        m_emitTime += window;
        // The small slack keeps 30 steps of 1/60 s at 50 per second at 25, not 24.
        const double owedNow = std::floor(m_emitTime * m_emissionRate + 1e-6);
        // Converting a double too large for the integer type is undefined, so the count is capped
        // well below that point first.
        const std::uint64_t owed = owedNow >= 1e18 ? std::uint64_t{1000000000000000000u}
                                                   : static_cast<std::uint64_t>(owedNow);
        // One step emits at most maxParticles (more could not live together
        // anyway); a full system drops what it cannot hold rather than
        // bursting later. This bounds the work of absurd rates too.
        std::uint64_t attempts = static_cast<std::uint64_t>(m_totalParticles);
        // Attempts are counted separately because a particle without life is never stored, so
        // isFull alone would not end the loop.
        while (m_emitOwed < owed && attempts > 0 && !isFull()) {
            ++m_emitOwed;
            --attempts;
            addParticle();
        }
        // Settles the whole debt, including what was not emitted: with 100 owed and 10 free
        // places, 10 are born and 90 are forgotten.
        m_emitOwed = owed;
    }
    // Advanced after emission, because the window above is measured from the start of the step.
    m_elapsed += dt;
    if (m_active && m_duration != DURATION_INFINITY && m_elapsed >= m_duration) stopSystem();

    // Particles born in this step are aged by the full dt too, so one whose life is no longer than
    // dt disappears before it is drawn.
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            updateParticle(p, dt);
            ++i;
        } else {
            // Order is not meaningful; swap-remove keeps this linear.
            p = m_particles.back();
            // The index stays put, so the particle moved into this slot is aged in the same pass.
            m_particles.pop_back();
        }
    }

    // Kept last, with no member used after removeFromParent, since the parent may hold the last
    // reference to this object.
    if (m_autoRemoveOnFinish && !m_active && m_particles.empty() && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_particles.empty()) return;
    const Color3B tint = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.f;
    auto toByte = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); };
    const Vec2 here = getPosition();

    // Indices are 16 bits wide: 16383 quads use 65532 vertices, so the highest index, 65531, still
    // fits.
    constexpr std::size_t PER_CALL = 65535 / 4;
    // Scratch kept between frames: drawing allocates nothing once it has grown.
    std::vector<Vertex>& vertices = m_drawVertices;
    std::vector<std::uint16_t>& indices = m_drawIndices;
    vertices.clear();
    indices.clear();
    // Room for the most particles the system holds, once: a system filling
    // up does not reallocate frame after frame.
    const std::size_t most = std::min(std::max(m_particles.size(), static_cast<std::size_t>(std::max(m_totalParticles, 0))),
                                      PER_CALL);
    // Checks the live count but reserves for the maximum. Both buffers grow together, four
    // vertices and six indices per quad, so testing one is enough.
    if (vertices.capacity() < std::min(m_particles.size(), PER_CALL) * 4) {
        vertices.reserve(most * 4);
        indices.reserve(most * 6);
    }
    // Clearing keeps the capacity for the next batch. The empty check matters when the last
    // particle exactly filled a batch, as the final flush then has nothing to send.
    auto flush = [&] {
        if (vertices.empty()) return;
        renderer.drawTriangles(m_texture.get(), vertices.data(), vertices.size(), indices.data(), indices.size(),
                               m_blend);
        vertices.clear();
        indices.clear();
    };
    for (const Particle& p : m_particles) {
        // FREE particles hang in the world where they were born: only the
        // node's rotation and scale apply, around that birth point.
        AffineTransform t = transform;
        Vec2 centre = p.position;
        if (m_positionType == PositionType::FREE) {
            t.tx = p.startPosition.x;
            t.ty = p.startPosition.y;
        } else if (m_positionType == PositionType::RELATIVE) {
            // Cancels the emitter's own movement: born with the node at x = 10 and drawn with it
            // at x = 30, the particle is shifted by -20. GROUPED particles get no shift and move
            // with the node.
            centre += p.startPosition - here;
        }
        const float half = p.size * 0.5f;
        const float r = p.rotation * DEG_TO_RAD;
        const float c = std::cos(r), s = std::sin(r);
        // Clockwise rotation of the corner offsets.
        auto corner = [&](float x, float y) { return t.apply(centre + Vec2(x * c + y * s, -x * s + y * c)); };
        // Node tint and opacity are applied only to the vertex colour, so changing them affects
        // live particles at once.
        const Color4B colour(toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                             toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity));
        // Taken before the four corners are added, so it is the index of this quad's first one.
        const auto base = static_cast<std::uint16_t>(vertices.size());
        // The corners run bottom left, bottom right, top left, top right. The v coordinate is 1 at
        // the bottom and 0 at the top.
        vertices.push_back({corner(-half, -half), colour, 0.f, 1.f});
        vertices.push_back({corner(half, -half), colour, 1.f, 1.f});
        vertices.push_back({corner(-half, half), colour, 0.f, 0.f});
        vertices.push_back({corner(half, half), colour, 1.f, 0.f});
        // Two triangles share the diagonal between corners 1 and 2, and this order gives both the
        // same winding.
        for (std::uint16_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(base + k));
        // Flushing as soon as the batch is full keeps the next base index within 16 bits.
        if (vertices.size() >= PER_CALL * 4) flush();
    }
    flush();
}

}  // namespace vl

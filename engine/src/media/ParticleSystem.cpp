/*
 * Simulates a particle emitter as a scene node and draws its particles as textured quads. The
 * factories fill the settings from a definition, a dictionary or a bare count, and init schedules
 * update(). A step of update() first emits what the rate owes, with addParticle() rolling start
 * values and changes per second, then ages the live particles through updateParticle(). draw()
 * turns m_particles into vertex batches. Randomness comes from the single generator m_random, so
 * the order and number of rolls in addParticle() affect the particles that follow.
 */
#include "vl/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vl/base/Log.h"
#include "vl/media/ParticleDefinition.h"
#include "vl/media/ParticleFileCache.h"
#include "vl/media/Texture2D.h"
#include "vl/media/TextureCache.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace vl {

namespace {

constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.f;

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const ParticleDefinition* def = Director::getInstance()->getParticleFileCache().get(plistFile);
    return def ? createWithDefinition(*def) : nullptr;
}

// On failure the system is deleted directly, which is correct only because autorelease() is not
// reached until init has succeeded.
ParticleSystem* ParticleSystem::createWithDefinition(const ParticleDefinition& definition) {
    auto* system = new ParticleSystem();
    if (!system->initWithDefinition(definition)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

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

// Refuses a count out of range, where setTotalParticles() would clamp it: a count of 0 would
// otherwise give a system that never emits.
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

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& textureDirectory,
                                        const std::string& nameForLog) {
    const auto def = ParticleDefinition::fromDictionary(d, textureDirectory, nameForLog);
    return def && initWithDefinition(*def);
}

// Copies the settings, so later changes to this system leave the definition as it was. A texture
// that cannot be loaded is not a failure: the result is still true, with m_texture null.
bool ParticleSystem::initWithDefinition(const ParticleDefinition& def) {
    if (!Node::init()) return false;
    setTotalParticles(def.maxParticles);
    m_mode = def.mode;
    m_positionType = def.positionType;
    m_duration = def.duration;
    m_emissionRate = def.emissionRate;
    m_life = def.life;
    m_lifeVar = def.lifeVar;
    m_angle = def.angle;
    m_angleVar = def.angleVar;
    m_speed = def.speed;
    m_speedVar = def.speedVar;
    m_gravity = def.gravity;
    m_radialAccel = def.radialAccel;
    m_radialAccelVar = def.radialAccelVar;
    m_tangentialAccel = def.tangentialAccel;
    m_tangentialAccelVar = def.tangentialAccelVar;
    m_rotationIsDir = def.rotationIsDir;
    m_startRadius = def.startRadius;
    m_startRadiusVar = def.startRadiusVar;
    m_endRadius = def.endRadius;
    m_endRadiusVar = def.endRadiusVar;
    m_rotatePerSecond = def.rotatePerSecond;
    m_rotatePerSecondVar = def.rotatePerSecondVar;
    m_startSize = def.startSize;
    m_startSizeVar = def.startSizeVar;
    m_endSize = def.endSize;
    m_endSizeVar = def.endSizeVar;
    m_startSpin = def.startSpin;
    m_startSpinVar = def.startSpinVar;
    m_endSpin = def.endSpin;
    m_endSpinVar = def.endSpinVar;
    m_startColor = def.startColor;
    m_startColorVar = def.startColorVar;
    m_endColor = def.endColor;
    m_endColorVar = def.endColorVar;
    m_posVar = def.posVar;
    m_blend = def.blend;
    // The designer's emitter position; game code usually moves it anyway.
    setPosition(def.sourcePosition);

    TextureCache* cache = TextureCache::getInstance();
    if (!def.texturePath.empty()) {
        m_texture = cache->addImage(def.texturePath);  // null: the cache logged why
    } else if (def.embeddedImage) {
        // Looking up the key first lets systems with the same embedded image share one texture;
        // the image is copied only on a miss.
        m_texture = cache->getTextureForKey(def.embeddedKey);
        if (!m_texture) m_texture = cache->addImage(Image(*def.embeddedImage), def.embeddedKey);
    }
    scheduleUpdate();
    return true;
}

// Shrinking drops particles from the tail of the vector at once. Reserving the full count here
// means that addParticle() does not reallocate while the limit is kept.
void ParticleSystem::setTotalParticles(int count) {
    m_totalParticles = std::clamp(count, 0, MAX_PARTICLES_LIMIT);
    if (static_cast<int>(m_particles.size()) > m_totalParticles)
        m_particles.resize(static_cast<std::size_t>(m_totalParticles));
    m_particles.reserve(static_cast<std::size_t>(m_totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) { m_texture = texture; }

// Both ends are included: 0 gives -1 and 4294967295 gives 1. The division is done in double
// because a float cannot hold 4294967295 exactly.
float ParticleSystem::randomMinus1To1() {
    // From the raw generator output, so the sequence is the same with every
    // standard library.
    return static_cast<float>(static_cast<double>(m_random()) / 4294967295.0 * 2.0 - 1.0);
}

// Ends emission only. Particles already alive keep moving and ageing in update() until their time
// runs out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
}

// m_emitTime and m_emitOwed must go back to zero together: an old m_emitOwed would lie above the
// fresh total and hold emission back until the clock caught up. m_random is not reseeded, so a
// replay rolls different particles.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0;
    m_emitTime = 0.0;
    m_emitOwed = 0;
    m_emittedCount = 0;
    m_particles.clear();
}

// Does not check for room; update() does so before each call. m_emittedCount also counts particles
// that roll no life and are never stored.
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
    // Records the birth place in the space that draw() needs: world space for FREE, the parent's
    // space for RELATIVE. GROUPED particles simply follow the node, so they need none.
    switch (m_positionType) {
        case PositionType::FREE:
            p.startPosition = convertToWorldSpace(Vec2::ZERO);
            break;
        case PositionType::RELATIVE:
            p.startPosition = getPosition();
            break;
        case PositionType::GROUPED:
            break;
    }

    // The clamp keeps a rolled channel valid: 0.9 with variance 0.3 can reach 1.2 and becomes 1.
    // The braces below matter too, as a braced list is evaluated left to right, which fixes the
    // order of the rolls.
    auto channel = [this](float start, float var) { return std::clamp(start + var * randomMinus1To1(), 0.f, 1.f); };
    const Color4F start{channel(m_startColor.r, m_startColorVar.r), channel(m_startColor.g, m_startColorVar.g),
                        channel(m_startColor.b, m_startColorVar.b), channel(m_startColor.a, m_startColorVar.a)};
    const Color4F end{channel(m_endColor.r, m_endColorVar.r), channel(m_endColor.g, m_endColorVar.g),
                      channel(m_endColor.b, m_endColorVar.b), channel(m_endColor.a, m_endColorVar.a)};
    // A particle without life still consumes its random numbers, so later
    // particles do not depend on the lifespan variance.
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.color = start;
    // Changes are stored per second of the particle's own life: red going from 0.2 to 1.0 over 2
    // seconds gives 0.4. The substitute life of 1 avoids a division by zero.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.f, m_startSize + m_startSizeVar * randomMinus1To1());
    // With the sentinel no end size is rolled, so each particle takes one random number fewer from
    // the stream.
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
        // Degrees, negated because draw() turns clockwise: a particle flying straight up has an
        // atan2 of 90 degrees and gets -90. This sets only the starting rotation; deltaRotation
        // still applies, and later changes of direction are not followed.
        if (m_rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / DEG_TO_RAD;
    } else {
        const float startRadius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        // The sentinel reuses the start radius already rolled, variance included, so deltaRadius
        // comes out as 0 and the orbit keeps its size.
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
    // Dropped only here, after the rolls are done, so m_particles holds only particles with time
    // left.
    if (p.timeToLive > 0.f) m_particles.push_back(p);
}

void ParticleSystem::updateParticle(Particle& p, float dt) const {
    if (m_mode == Mode::GRAVITY) {
        // Positions are relative to the emitter, so this points from the emitter's centre to the
        // particle, not from its birth offset. The tangential axis is the same vector turned 90
        // degrees counter-clockwise: (1, 0) gives (0, 1).
        const Vec2 radial = p.position.normalized();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
        // Velocity changes first and the new value moves the particle: from rest, gravity (0, -10)
        // over 0.1 s gives velocity (0, -1) and a move of (0, -0.1).
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
    } else {
        // The angle is kept in radians but its rate in degrees, hence the conversion. The position
        // is rebuilt from angle and radius, so whatever it held before has no effect in this mode.
        p.angle += p.degreesPerSecond * DEG_TO_RAD * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is refused along with negative steps; a NaN would
    // otherwise stay in the clocks for good.
    if (!(dt >= 0.f)) return;
    if (m_active && m_emissionRate > 0.f) {
        // Only the part of this step inside the emission window emits.
        double window = dt;
        // With a duration of 1 s, 0.95 s elapsed and a step of 0.1 s, only 0.05 s counts. Once the
        // duration has passed, the clamp gives 0.
        if (m_duration != DURATION_INFINITY) window = std::clamp(m_duration - m_elapsed, 0.0, window);
        // The debt is worked out from the total emission time rather than step by step, so
        // fractions of a particle carry over and rounding does not build up.
        m_emitTime += window;
        // The small slack keeps 30 steps of 1/60 s at 50 per second at 25, not 24.
        const double owedNow = std::floor(m_emitTime * m_emissionRate + 1e-6);
        // Converting a double too large for the integer type is undefined behaviour, so huge
        // totals are capped before the cast.
        const std::uint64_t owed =
            owedNow >= 1e18 ? std::uint64_t{1000000000000000000u} : static_cast<std::uint64_t>(owedNow);
        // One step emits at most maxParticles (more could not live together
        // anyway); a full system drops what it cannot hold rather than
        // bursting later. This bounds the work of absurd rates too.
        std::uint64_t attempts = static_cast<std::uint64_t>(m_totalParticles);
        while (m_emitOwed < owed && attempts > 0 && !isFull()) {
            ++m_emitOwed;
            --attempts;
            addParticle();
        }
        // Marks the whole debt as settled, including what was not emitted: if 5 are owed and there
        // is room for 3, the other 2 are never made up.
        m_emitOwed = owed;
    }
    m_elapsed += dt;
    if (m_active && m_duration != DURATION_INFINITY && m_elapsed >= m_duration) stopSystem();

    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        // Particles emitted in this same step are aged by the full dt as well, so one whose life
        // is no longer than the step is removed before it is drawn.
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            updateParticle(p, dt);
            ++i;
        } else {
            // Order is not meaningful; swap-remove keeps this linear.
            p = m_particles.back();
            // The index stays put, because the particle moved into this slot still has to be aged.
            // If the dead one was last, it is copied onto itself and the loop ends.
            m_particles.pop_back();
        }
    }

    // Leaving the parent may release the last reference to this node, so it comes last and no
    // member is touched afterwards.
    if (m_autoRemoveOnFinish && !m_active && m_particles.empty() && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_particles.empty()) return;
    const Color3B tint = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.f;
    // Clamps before converting, as channels can drift slightly out of range while being stepped,
    // then rounds to nearest: 0.5 becomes 128.
    auto toByte = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); };
    const Vec2 here = getPosition();

    // Indices have 16 bits and a quad takes 4 vertices, so a batch holds 16383 quads: 65532
    // vertices, with 65531 as the highest index.
    constexpr std::size_t PER_CALL = 65535 / 4;
    // Scratch kept between frames: drawing allocates nothing once it has grown.
    std::vector<Vertex>& vertices = m_drawVertices;
    std::vector<std::uint16_t>& indices = m_drawIndices;
    vertices.clear();
    indices.clear();
    // Room for the most particles the system holds, once: a system filling
    // up does not reallocate frame after frame.
    const std::size_t most =
        std::min(std::max(m_particles.size(), static_cast<std::size_t>(std::max(m_totalParticles, 0))), PER_CALL);
    // Tested against the live count but reserved for the full one, so growth normally happens
    // once. Indices need 6 entries per quad against 4 vertices.
    if (vertices.capacity() < std::min(m_particles.size(), PER_CALL) * 4) {
        vertices.reserve(most * 4);
        indices.reserve(most * 6);
    }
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
            // Takes back the node's own movement since the birth: born with the node at x 10 and
            // drawn with it at x 30, the particle is shifted by -20. Movement of the parent still
            // carries it along.
            centre += p.startPosition - here;
        }
        const float half = p.size * 0.5f;
        const float r = p.rotation * DEG_TO_RAD;
        const float c = std::cos(r), s = std::sin(r);
        // Clockwise rotation of the corner offsets.
        auto corner = [&](float x, float y) { return t.apply(centre + Vec2(x * c + y * s, -x * s + y * c)); };
        const Color4B colour(toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                             toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity));
        // Taken before the corners are added, as it is the index of this quad's first vertex.
        // flush() empties the list, so numbering restarts at 0 in each batch.
        const auto base = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back({corner(-half, -half), colour, 0.f, 1.f});
        vertices.push_back({corner(half, -half), colour, 1.f, 1.f});
        vertices.push_back({corner(-half, half), colour, 0.f, 0.f});
        vertices.push_back({corner(half, half), colour, 1.f, 0.f});
        for (std::uint16_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(base + k));
        if (vertices.size() >= PER_CALL * 4) flush();
    }
    // Sends the last, partly filled batch; it does nothing if the loop has just flushed.
    flush();
}

}  // namespace vl

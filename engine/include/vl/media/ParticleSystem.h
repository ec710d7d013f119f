#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/data/Value.h"
#include "vl/math/Color4F.h"
#include "vl/render/BlendFunc.h"
#include "vl/render/Vertex.h"
#include "vl/scene/Node.h"

namespace vl {

class Texture2D;
struct ParticleDefinition;

// A particle emitter configured from a particle-designer property list.
//
// Two emitters: GRAVITY (particles leave at an angle and speed, pulled by
// gravity and radial/tangential accelerations) and RADIUS (particles orbit
// the emitter, their radius moving from start to end over their life).
// Angles in degrees, counter-clockwise from +x (90 = up); speeds in units per
// second; the emission rate defaults to maxParticles / particleLifespan.
// duration -1 emits until stopSystem(); otherwise emission stops after
// `duration` seconds and the system becomes inactive.
//
// Randomness comes from the system's own generator (seedable), so one file
// and one seed give the same particles every run. The system advances in
// update(dt), scheduled as soon as it is made: a system never added to a
// tree must be cleaned up (cleanup()) before it is dropped, or the scheduler
// keeps it (see Node::scheduleUpdate). Position types: FREE particles stay
// where they were emitted in the world; RELATIVE ones follow the emitter's
// parent but not the emitter's own moves; GROUPED ones move with the emitter.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.f;
    // End size / end radius equal to the start value.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;
    // Largest particle count accepted from a file.
    static constexpr int MAX_PARTICLES_LIMIT = 100000;

    struct Particle {
        Vec2 position;       // emitter space (see the position type)
        Vec2 startPosition;  // where the emitter was at birth (FREE: world, RELATIVE: parent space)
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;  // degrees clockwise
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 direction;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // radius mode
        float angle = 0.f;  // radians
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    // Null, after one log line naming the file, when it is missing or malformed.
    // The file is read once (the director's ParticleFileCache); later systems
    // from it share what was read, and a bad file is not logged again.
    [[nodiscard]] static ParticleSystem* create(const std::string& plistFile);
    [[nodiscard]] static ParticleSystem* createWithDefinition(const ParticleDefinition& definition);
    // An empty gravity system with room for `count` particles, configured in code.
    [[nodiscard]] static ParticleSystem* createWithTotalParticles(int count);
    // `textureDirectory` resolves textureFileName ("" = search paths only).
    [[nodiscard]] static ParticleSystem* createWithDictionary(const ValueMap& dictionary,
                                                              const std::string& textureDirectory,
                                                              const std::string& nameForLog);
    ~ParticleSystem() override;

    bool initWithTotalParticles(int count);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& textureDirectory,
                            const std::string& nameForLog);
    bool initWithDefinition(const ParticleDefinition& definition);

    // --- running ---------------------------------------------------------------
    void update(float dt) override;
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Removes every particle and starts emitting again from time 0.
    void resetSystem();
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isFull() const { return static_cast<int>(m_particles.size()) >= m_totalParticles; }
    [[nodiscard]] int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    // Particles emitted since the last reset.
    [[nodiscard]] std::uint64_t getEmittedCount() const { return m_emittedCount; }
    [[nodiscard]] const std::vector<Particle>& getParticles() const { return m_particles; }
    // Removes the system from its parent once it is inactive and empty.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setRandomSeed(std::uint32_t seed) { m_random.seed(seed); }

    // --- configuration -----------------------------------------------------------
    void setEmitterMode(Mode mode) { m_mode = mode; }
    [[nodiscard]] Mode getEmitterMode() const { return m_mode; }
    void setPositionType(PositionType type) { m_positionType = type; }
    [[nodiscard]] PositionType getPositionType() const { return m_positionType; }
    void setTotalParticles(int count);
    [[nodiscard]] int getTotalParticles() const { return m_totalParticles; }
    void setDuration(float seconds) { m_duration = seconds; }
    [[nodiscard]] float getDuration() const { return m_duration; }
    // Particles per second.
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    [[nodiscard]] float getEmissionRate() const { return m_emissionRate; }
    void setLife(float seconds) { m_life = seconds; }
    [[nodiscard]] float getLife() const { return m_life; }
    void setLifeVar(float seconds) { m_lifeVar = seconds; }
    void setAngle(float degrees) { m_angle = degrees; }
    [[nodiscard]] float getAngle() const { return m_angle; }
    void setAngleVar(float degrees) { m_angleVar = degrees; }
    void setSpeed(float speed) { m_speed = speed; }
    [[nodiscard]] float getSpeed() const { return m_speed; }
    void setSpeedVar(float speed) { m_speedVar = speed; }
    void setGravity(const Vec2& gravity) { m_gravity = gravity; }
    [[nodiscard]] const Vec2& getGravity() const { return m_gravity; }
    void setRadialAccel(float accel) { m_radialAccel = accel; }
    void setRadialAccelVar(float accel) { m_radialAccelVar = accel; }
    void setTangentialAccel(float accel) { m_tangentialAccel = accel; }
    void setTangentialAccelVar(float accel) { m_tangentialAccelVar = accel; }
    void setRotationIsDir(bool enabled) { m_rotationIsDir = enabled; }
    void setStartRadius(float radius) { m_startRadius = radius; }
    void setStartRadiusVar(float radius) { m_startRadiusVar = radius; }
    void setEndRadius(float radius) { m_endRadius = radius; }
    void setEndRadiusVar(float radius) { m_endRadiusVar = radius; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    void setRotatePerSecondVar(float degrees) { m_rotatePerSecondVar = degrees; }
    void setStartSize(float size) { m_startSize = size; }
    [[nodiscard]] float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float size) { m_startSizeVar = size; }
    void setEndSize(float size) { m_endSize = size; }
    [[nodiscard]] float getEndSize() const { return m_endSize; }
    void setEndSizeVar(float size) { m_endSizeVar = size; }
    void setStartSpin(float degrees) { m_startSpin = degrees; }
    void setStartSpinVar(float degrees) { m_startSpinVar = degrees; }
    void setEndSpin(float degrees) { m_endSpin = degrees; }
    void setEndSpinVar(float degrees) { m_endSpinVar = degrees; }
    void setStartColor(const Color4F& color) { m_startColor = color; }
    [[nodiscard]] const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& color) { m_startColorVar = color; }
    void setEndColor(const Color4F& color) { m_endColor = color; }
    [[nodiscard]] const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& color) { m_endColorVar = color; }
    // Emitter-space offset range of new particles (each axis +-).
    void setPosVar(const Vec2& variance) { m_posVar = variance; }
    [[nodiscard]] const Vec2& getPosVar() const { return m_posVar; }
    void setTexture(Texture2D* texture);
    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ParticleSystem() = default;

private:
    void addParticle();
    void updateParticle(Particle& p, float dt) const;
    float randomMinus1To1();

    std::vector<Particle> m_particles;
    std::vector<Vertex> m_drawVertices;  // draw scratch
    std::vector<std::uint16_t> m_drawIndices;
    std::mt19937 m_random{0x5eedu};
    int m_totalParticles = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    double m_elapsed = 0.0;
    // Emission is owed per unit of active time: floor(m_emitTime x rate)
    // particles since the reset, m_emitOwed of them already handled.
    double m_emitTime = 0.0;
    std::uint64_t m_emitOwed = 0;
    std::uint64_t m_emittedCount = 0;

    Mode m_mode = Mode::GRAVITY;
    PositionType m_positionType = PositionType::FREE;
    float m_duration = DURATION_INFINITY;
    float m_emissionRate = 0.f;
    float m_life = 0.f, m_lifeVar = 0.f;
    float m_angle = 0.f, m_angleVar = 0.f;
    float m_speed = 0.f, m_speedVar = 0.f;
    Vec2 m_gravity;
    float m_radialAccel = 0.f, m_radialAccelVar = 0.f;
    float m_tangentialAccel = 0.f, m_tangentialAccelVar = 0.f;
    bool m_rotationIsDir = false;
    float m_startRadius = 0.f, m_startRadiusVar = 0.f;
    float m_endRadius = START_RADIUS_EQUAL_TO_END_RADIUS, m_endRadiusVar = 0.f;
    float m_rotatePerSecond = 0.f, m_rotatePerSecondVar = 0.f;
    float m_startSize = 0.f, m_startSizeVar = 0.f;
    float m_endSize = START_SIZE_EQUAL_TO_END_SIZE, m_endSizeVar = 0.f;
    float m_startSpin = 0.f, m_startSpinVar = 0.f;
    float m_endSpin = 0.f, m_endSpinVar = 0.f;
    Color4F m_startColor, m_startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F m_endColor, m_endColorVar{0.f, 0.f, 0.f, 0.f};
    Vec2 m_posVar;
    RefPtr<Texture2D> m_texture;
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

}  // namespace vl

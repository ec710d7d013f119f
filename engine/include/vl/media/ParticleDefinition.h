#pragma once

#include <optional>
#include <string>

#include "vl/data/Value.h"
#include "vl/media/Image.h"
#include "vl/media/ParticleSystem.h"

namespace vl {

// What a particle-designer property list configures, read once and shared by
// every system made from the file (see ParticleFileCache). Units and defaults
// are ParticleSystem's.
struct ParticleDefinition {
    std::string name;  // the file, for the log
    int maxParticles = 0;
    ParticleSystem::Mode mode = ParticleSystem::Mode::GRAVITY;
    ParticleSystem::PositionType positionType = ParticleSystem::PositionType::FREE;
    float duration = ParticleSystem::DURATION_INFINITY;
    float emissionRate = 0.f;
    float life = 0.f, lifeVar = 0.f;
    float angle = 0.f, angleVar = 0.f;
    float speed = 0.f, speedVar = 0.f;
    Vec2 gravity;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    bool rotationIsDir = false;
    float startRadius = 0.f, startRadiusVar = 0.f;
    float endRadius = ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;
    float startSize = 0.f, startSizeVar = 0.f;
    float endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, endSizeVar = 0.f;
    float startSpin = 0.f, startSpinVar = 0.f;
    float endSpin = 0.f, endSpinVar = 0.f;
    Color4F startColor, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor, endColorVar{0.f, 0.f, 0.f, 0.f};
    Vec2 posVar;
    Vec2 sourcePosition;
    BlendFunc blend = BlendFunc::alphaNonPremultiplied();

    // The texture: a file (full path) taken through the texture cache, or an
    // image embedded in the file, cached under `embeddedKey` while a scene
    // holds it. Neither: the particles draw as plain squares.
    std::string texturePath;
    std::string embeddedKey;
    std::optional<Image> embeddedImage;

    // Null, after one log line naming the file, when the dictionary can't make
    // a system; an unusable texture is logged here too and leaves none.
    // `textureDirectory` resolves textureFileName ("" = search paths only).
    [[nodiscard]] static std::optional<ParticleDefinition> fromDictionary(const ValueMap& dictionary,
                                                                          const std::string& textureDirectory,
                                                                          const std::string& nameForLog);
};

}  // namespace vl

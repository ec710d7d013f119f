/*
 * Describes an emitter as plain numbers with ready defaults, so a caller sets only what differs,
 * and passes it to a stateless writer.
 */
#pragma once

#include <string>

#include "Rgb.h"

namespace contentgen {

class OutputTree;

// A particle-designer emitter (gravity mode) and its property-list form.
struct ParticleEmitter {
    int maxParticles = 30;
    double duration = 0.5;  // seconds, -1 for ever
    double angle = 90.0;
    // Variances spread a value both ways, so 180 around any angle covers every direction.
    double angleVariance = 180.0;
    double speed = 300.0;
    double speedVariance = 100.0;
    double gravityX = 0.0;
    double gravityY = -400.0;
    double lifespan = 0.8;
    // With the default lifespan this gives 0.5 to 1.1 seconds.
    double lifespanVariance = 0.3;
    double startSize = 60.0;
    double startSizeVariance = 20.0;
    double finishSize = 10.0;
    double positionVarianceX = 40.0;
    double positionVarianceY = 40.0;
    double rotationStart = 0.0;
    double rotationStartVariance = 180.0;
    double rotationEnd = 360.0;
    Rgb startColour = Rgb::hex(0xffffff);
    // Alpha 0 makes particles fade out by default.
    Rgb finishColour = Rgb::hex(0xffffff, 0.0);
    bool additive = true;
    std::string textureFileName;  // next to the property list
};

class ParticleWriter {
public:
    static void write(OutputTree& out, const std::string& path, const ParticleEmitter& emitter);
};

}  // namespace contentgen

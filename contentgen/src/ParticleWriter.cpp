/*
 * Flattens an emitter into one dictionary under the key names of the particle-designer format and
 * hands it to the output tree as a property list. Settings that the emitter struct does not offer,
 * such as radial acceleration, colour variance and the radius-mode values, are written as zeros,
 * so the dictionary carries the full set of keys listed here.
 */
#include "ParticleWriter.h"

#include "OutputTree.h"
#include "Value.h"

namespace contentgen {

// The path serves twice: it is where the file goes and where configName comes from. Nothing is
// kept between calls.
void ParticleWriter::write(OutputTree& out, const std::string& path, const ParticleEmitter& e) {
    Value v = Value::object();
    // Takes the part after the last slash, so "res/fx/star.plist" gives "star.plist". Without a
    // slash the search returns npos, adding 1 wraps it to 0, and the whole path is used.
    v.set("configName", path.substr(path.find_last_of('/') + 1))
        .set("emitterType", 0)
        .set("maxParticles", e.maxParticles)
        .set("duration", e.duration)
        .set("angle", e.angle)
        .set("angleVariance", e.angleVariance)
        .set("speed", e.speed)
        .set("speedVariance", e.speedVariance)
        .set("gravityx", e.gravityX)
        .set("gravityy", e.gravityY)
        .set("radialAcceleration", 0.0)
        .set("radialAccelVariance", 0.0)
        .set("tangentialAcceleration", 0.0)
        .set("tangentialAccelVariance", 0.0)
        .set("particleLifespan", e.lifespan)
        .set("particleLifespanVariance", e.lifespanVariance)
        .set("startParticleSize", e.startSize)
        .set("startParticleSizeVariance", e.startSizeVariance)
        .set("finishParticleSize", e.finishSize)
        .set("finishParticleSizeVariance", 0.0)
        .set("sourcePositionx", 0.0)
        .set("sourcePositiony", 0.0)
        .set("sourcePositionVariancex", e.positionVarianceX)
        .set("sourcePositionVariancey", e.positionVarianceY)
        .set("rotationStart", e.rotationStart)
        .set("rotationStartVariance", e.rotationStartVariance)
        .set("rotationEnd", e.rotationEnd)
        .set("rotationEndVariance", 0.0)
        .set("startColorRed", e.startColour.r)
        .set("startColorGreen", e.startColour.g)
        .set("startColorBlue", e.startColour.b)
        .set("startColorAlpha", e.startColour.a)
        .set("startColorVarianceRed", 0.0)
        .set("startColorVarianceGreen", 0.0)
        .set("startColorVarianceBlue", 0.0)
        .set("startColorVarianceAlpha", 0.0)
        .set("finishColorRed", e.finishColour.r)
        .set("finishColorGreen", e.finishColour.g)
        .set("finishColorBlue", e.finishColour.b)
        .set("finishColorAlpha", e.finishColour.a)
        .set("finishColorVarianceRed", 0.0)
        .set("finishColorVarianceGreen", 0.0)
        .set("finishColorVarianceBlue", 0.0)
        .set("finishColorVarianceAlpha", 0.0)
        .set("maxRadius", 0.0)
        .set("maxRadiusVariance", 0.0)
        .set("minRadius", 0.0)
        .set("rotatePerSecond", 0.0)
        .set("rotatePerSecondVariance", 0.0)
        // GL_SRC_ALPHA with GL_ONE (additive glow) or GL_ONE_MINUS_SRC_ALPHA.
        .set("blendFuncSource", 770)
        .set("blendFuncDestination", e.additive ? 1 : 771)
        .set("textureFileName", e.textureFileName);
    // Written in one go after the dictionary is complete; the output tree also records the file
    // for the manifest.
    out.writePlist(path, v);
}

}  // namespace contentgen

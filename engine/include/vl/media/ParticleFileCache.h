#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "vl/media/ParticleDefinition.h"

namespace vl {

// Particle files read and parsed once each, owned by the director: a round
// that makes a system at every step of a line reads nothing from disk. A file
// that is missing or damaged is logged the first time and remembered as such.
// Definitions are small (a texture path, or a small embedded image) and stay
// until the director goes; the textures they name live in the texture cache.
class ParticleFileCache {
public:
    // The definition of `plistFile` (a name for FileUtils), or null. Valid
    // until clear() or the cache's end. Main thread.
    [[nodiscard]] const ParticleDefinition* get(const std::string& plistFile);
    [[nodiscard]] std::size_t size() const { return m_definitions.size(); }
    void clear() { m_definitions.clear(); }

private:
    std::unordered_map<std::string, std::unique_ptr<const ParticleDefinition>> m_definitions;
};

}  // namespace vl

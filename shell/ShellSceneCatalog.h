#pragma once

#include <string>
#include <vector>

namespace vl {
class Scene;
}

// Scenes the shell can open straight after launch with --scene NAME[:ARG], so a
// developer can look at one scene or round without playing up to it. Each entry
// builds its scene through the game's own create operations; ARG is the entry's
// own (for example a game type and a stage index).
class ShellSceneCatalog {
public:
    // The scene, or null with `error` filled for an unknown name or a bad ARG.
    [[nodiscard]] static vl::Scene* create(const std::string& spec, std::string& error);
    [[nodiscard]] static std::vector<std::string> names();
};

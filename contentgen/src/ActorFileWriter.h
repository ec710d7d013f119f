#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Value.h"

namespace contentgen {

class AnimationBuilder;
class OutputTree;
struct ContentContext;

// An actor file: the JSON that names an animation, maps the game's sequence
// aliases onto its sequences and places it ("key", "gafFile",
// "sequenceAlias", "scaleFactor", "posX", "posY", "size", "offset").
struct ActorFile {
    std::string key;
    std::string gafFile;
    std::vector<std::pair<std::string, std::string>> aliases;  // alias -> sequence
    double scaleFactor = 1.0;
    int posX = 0;
    int posY = 0;
    std::optional<std::pair<int, int>> size;
    std::optional<std::pair<int, int>> offset;

    // Maps every sequence of the animation to an alias of the same name.
    void aliasAll(const AnimationBuilder& animation);
    [[nodiscard]] Value toValue() const;
};

class ActorFileWriter {
public:
    static void write(OutputTree& out, const std::string& path, const ActorFile& file);
    // Writes the animation to gafPath, its preview, and an actor file at
    // jsonPath that names it, aliases every sequence by its own name and
    // gives the actor its size and the animation's position inside it.
    static void writeAnimated(ContentContext& ctx, const AnimationBuilder& animation, const std::string& gafPath,
                              const std::string& jsonPath, const std::string& key, std::pair<int, int> size,
                              int posX = 0, int posY = 0);
};

}  // namespace contentgen

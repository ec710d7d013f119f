#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Value.h"

namespace contentgen {

class AnimationBuilder;
class OutputTree;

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
};

}  // namespace contentgen

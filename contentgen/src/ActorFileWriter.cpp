/*
 * Turns an actor's description into JSON and writes it to the output tree. writeAnimated goes the
 * whole way from an animation: it writes the animation and its preview, fills an ActorFile and
 * passes it to write, which serialises it through toValue.
 */
#include "ActorFileWriter.h"

#include "AnimationBuilder.h"
#include "ContentContext.h"
#include "OutputTree.h"

namespace contentgen {

void ActorFile::aliasAll(const AnimationBuilder& animation) {
    // Each sequence is its own alias; a second call would append the pairs again.
    for (const auto& s : animation.sequences()) {
        aliases.emplace_back(s.name, s.name);
    }
}

Value ActorFile::toValue() const {
    Value v = Value::object();
    v.set("key", key).set("gafFile", gafFile);
    Value list = Value::array();
    for (const auto& [alias, sequence] : aliases) {
        list.push(Value::object().set("alias", alias).set("sequence", sequence));
    }
    // With no aliases the key is left out, not written as an empty list.
    if (!aliases.empty()) {
        v.set("sequenceAlias", list);
    }
    v.set("scaleFactor", scaleFactor).set("posX", posX).set("posY", posY);
    if (size) {
        v.set("size", Value::object().set("w", size->first).set("h", size->second));
    }
    if (offset) {
        v.set("offset", Value::object().set("x", offset->first).set("y", offset->second));
    }
    return v;
}

void ActorFileWriter::write(OutputTree& out, const std::string& path, const ActorFile& file) {
    out.writeJson(path, file.toValue());
}

void ActorFileWriter::writeAnimated(ContentContext& ctx, const AnimationBuilder& animation, const std::string& gafPath,
                                    const std::string& jsonPath, const std::string& key, std::pair<int, int> size,
                                    int posX, int posY) {
    animation.write(ctx.out, gafPath);
    // Drops a four-character ending to name the preview: "a/b.gaf" becomes "a/b".
    ctx.previews.animation(gafPath.substr(0, gafPath.size() - 4), animation);
    ActorFile file;
    file.key = key;
    file.gafFile = gafPath;
    file.aliasAll(animation);
    file.size = size;
    file.posX = posX;
    file.posY = posY;
    write(ctx.out, jsonPath, file);
}

}  // namespace contentgen

/*
 * Gathers pictures in memory, then packs them into one texture and describes each one's place in a
 * property list saved beside it. Frames keep the order in which they were added, and write leaves
 * them untouched.
 */
#include "SpriteSheetWriter.h"

#include "OutputTree.h"
#include "PlistWriter.h"
#include "RectPacker.h"
#include "Value.h"

namespace contentgen {

void SpriteSheetWriter::add(std::string frameName, Canvas picture) {
    m_frames.push_back({std::move(frameName), std::move(picture)});
}

Canvas SpriteSheetWriter::write(OutputTree& out, const std::string& plistPath) const {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& f : m_frames) {
        sizes.emplace_back(f.picture.width(), f.picture.height());
    }
    int width = 0, height = 0;
    // Sizes go in by frame order and placements[i] is read back for m_frames[i], so the two lists
    // must stay in step.
    const auto placements = RectPacker::pack(sizes, 2, width, height);

    Canvas texture(width, height);
    Value frames = Value::object();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const auto& f = m_frames[i];
        const auto& at = placements[i];
        texture.draw(f.picture, at.x, at.y);
        const int w = f.picture.width(), h = f.picture.height();
        frames.set(f.name, Value::object()
                               .set("frame", PlistWriter::rect(at.x, at.y, w, h))
                               .set("offset", PlistWriter::point(0, 0))
                               .set("rotated", false)
                               .set("sourceColorRect", PlistWriter::rect(0, 0, w, h))
                               .set("sourceSize", PlistWriter::point(w, h)));
    }
    // Cuts the six characters of ".plist", so the path must end in that: "res/common/number.plist"
    // gives "res/common/number.png". The metadata holds just "number.png"; for a path without a
    // slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string pngPath = plistPath.substr(0, plistPath.size() - 6) + ".png";
    const std::string pngName = pngPath.substr(pngPath.find_last_of('/') + 1);
    const Value metadata = Value::object()
                               .set("format", 2)
                               .set("realTextureFileName", pngName)
                               .set("size", PlistWriter::point(width, height))
                               .set("textureFileName", pngName);
    out.writePlist(plistPath, Value::object().set("frames", frames).set("metadata", metadata));
    texture.save(out, pngPath);
    return texture;
}

}  // namespace contentgen

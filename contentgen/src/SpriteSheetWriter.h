#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace contentgen {

class OutputTree;

// Collects named pictures and writes them as one texture plus a sprite-sheet
// property list in the format sprite-packing tools write (format 2: frame,
// offset, rotated, sourceColorRect, sourceSize; metadata with the texture's
// file name and size). Frames are neither rotated nor trimmed.
class SpriteSheetWriter {
public:
    void add(std::string frameName, Canvas picture);
    [[nodiscard]] std::size_t size() const { return m_frames.size(); }

    // plistPath like "res/common/number.plist"; the texture is written next to
    // it with the same name and ".png". Returns the packed texture (for previews).
    Canvas write(OutputTree& out, const std::string& plistPath) const;

private:
    struct Frame {
        std::string name;
        Canvas picture;
    };
    std::vector<Frame> m_frames;
};

}  // namespace contentgen

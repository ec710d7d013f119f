#pragma once

#include <memory>
#include <string>

#include "vl/data/Value.h"
#include "vl/media/SpriteFrame.h"

namespace vl {

class Texture2D;

// Sprite frames by name (singleton), filled from sprite-sheet property lists.
//
// Sheets: a "frames" dictionary of frame dictionaries and an optional
// "metadata" dictionary whose "format" (0 to 3, default 0) selects the keys:
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1, 2: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}",
//         rotated (2 only); sourceColorRect is accepted and not needed
//   3: textureRect, textureRotated, spriteOffset, spriteSourceSize, aliases,
//      and for polygon packing "vertices" (x y pairs in the untrimmed image,
//      y down), "verticesUV" (texels) and "triangles" (vertex indices), all
//      strings of numbers: the frame is then drawn as that mesh
// The texture is metadata/textureFileName (or realTextureFileName), looked up
// next to the sheet first, else the sheet's name with ".png".
//
// A frame name added by a later sheet replaces the earlier frame; removing a
// sheet removes the frames it still owns and no others. Failures (missing or
// malformed sheet, missing texture, an unknown format) log one line naming the
// file and add nothing; a malformed frame entry is skipped with one log line.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;
    ~SpriteFrameCache();

    // Returns whether the sheet was loaded (adding a loaded sheet again is a no-op).
    bool addSpriteFramesWithFile(const std::string& plist);
    // With an explicit texture file or texture instead of the sheet's own.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // From a sheet already read; `sheetKey` names it for removal and logs.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sheetKey);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Removes the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();

    // Null when there is no such frame (no log: callers often probe).
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    [[nodiscard]] std::size_t getSpriteFrameCount() const;

private:
    SpriteFrameCache();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl

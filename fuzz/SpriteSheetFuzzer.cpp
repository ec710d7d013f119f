// Feeds arbitrary bytes to the sprite-sheet loader (on a 64 x 64 texture),
// then shows and removes every frame it accepted.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vl/base/AutoreleasePool.h"
#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/Texture2D.h"
#include "vl/scene/Director.h"

// Nothing may carry over from one input to the next, since the frame cache is shared by the whole
// process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const auto sheet = vl::PlistReader::readFromData(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    if (!sheet) return 0;
    vl::SpriteFrameCache* cache = vl::SpriteFrameCache::getInstance();
    {
        vl::RefPtr<vl::Texture2D> texture = vl::Texture2D::create(vl::Image(64, 64), "fuzz.png");
        if (cache->addSpriteFramesWithDictionary(*sheet, texture.get(), "fuzz.plist")) {
            const auto& frames = sheet->at("frames").asValueMap();
            for (const auto& [name, entry] : frames) {
                vl::SpriteFrame* frame = cache->getSpriteFrameByName(name);
                // A sheet can be accepted while a name in it has no frame in the cache; such names
                // are skipped.
                if (!frame) continue;
                // Accepted frames lie inside the texture.
                const vl::Rect& r = frame->getRect();
                // The rect keeps the unrotated size, so a rotated frame covers its height across
                // the texture. A 10 x 30 frame at x = 40 would reach 70 and trap, though unrotated
                // it would end at 50.
                const float w = frame->isRotated() ? r.size.height : r.size.width;
                const float h = frame->isRotated() ? r.size.width : r.size.height;
                if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > 64.5f || r.origin.y + h > 64.5f)
                    __builtin_trap();
                vl::RefPtr<vl::Sprite> sprite = vl::Sprite::createWithSpriteFrame(frame);
                // Texture coordinates run from 0 to 1; the small margin allows for float rounding.
                for (const vl::Vertex& v : sprite->getQuad())
                    if (!std::isfinite(v.position.x) || v.u < -0.01f || v.u > 1.01f || v.v < -0.01f || v.v > 1.01f)
                        __builtin_trap();
            }
        }
        // Runs even when the sheet was refused, so a partly added sheet would be removed too, and
        // the count must return to zero.
        cache->removeSpriteFramesFromFile("fuzz.plist");
        if (cache->getSpriteFrameCount() != 0) __builtin_trap();
    }
    // Comes after the scope above has released its sprites and texture, so the pool's references
    // are the ones left to drop.
    vl::Director::getInstance()->getAutoreleasePool().drain();
    return 0;
}

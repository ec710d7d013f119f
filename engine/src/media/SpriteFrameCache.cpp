#include "vl/media/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/data/PlistStrings.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"

namespace vl {

namespace {

// Holding the pointer in one slot lets destroyInstance empty it and a later getInstance start over
// with a fresh cache.
std::unique_ptr<SpriteFrameCache>& instanceSlot() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/hero.plist" gives "ui/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot before the last slash belongs to a directory, not to an extension: "ui/hero.plist" becomes
// "ui/hero.png", but "v1.2/hero" becomes "v1.2/hero.png".
std::string withPngExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// The result points into the map, so it is valid only while the map lives and the entry stays.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

bool finite(float v) { return std::isfinite(v); }

struct ParsedFrame {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
    std::optional<SpriteFrame::Mesh> mesh;
};

// A string of numbers apart by white space ("254 133 131 256"), each finite.
bool numberList(const Value& v, std::vector<double>& out) {
    if (v.getType() != Value::Type::STRING) return false;
    const std::string& text = v.asString();
    const char* at = text.c_str();
    out.clear();
    for (;;) {
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        if (*at == '\0') return at == text.c_str() + text.size();
        char* end = nullptr;
        const double number = std::strtod(at, &end);
        if (end == at || !std::isfinite(number)) return false;
        out.push_back(number);
        at = end;
    }
}

// A polygon-packed frame's mesh: "vertices" (x y pairs in the untrimmed
// image, y down), "verticesUV" (x y texels in the texture) and "triangles"
// (three vertex indices each). Absent: nothing, true. Broken: false.
bool parseMesh(const ValueMap& entry, const Size& originalSize, std::optional<SpriteFrame::Mesh>& out,
               std::string& reason) {
    const Value* vertices = find(entry, "vertices");
    const Value* texels = find(entry, "verticesUV");
    const Value* triangles = find(entry, "triangles");
    if (!vertices && !texels && !triangles) return true;
    if (!vertices || !texels || !triangles) {
        reason = "a polygon mesh needs 'triangles', 'vertices' and 'verticesUV'";
        return false;
    }
    std::vector<double> xy, uv, indices;
    if (!numberList(*vertices, xy) || !numberList(*texels, uv) || !numberList(*triangles, indices)) {
        reason = "a polygon mesh's lists must be numbers apart by spaces";
        return false;
    }
    const std::size_t count = xy.size() / 2;
    if (xy.size() % 2 != 0 || uv.size() != xy.size() || count == 0 || count > 65536) {
        reason = "a polygon mesh wants as many 'verticesUV' as 'vertices' pairs (1 to 65536)";
        return false;
    }
    if (indices.empty() || indices.size() % 3 != 0) {
        reason = "a polygon mesh's 'triangles' wants three indices each";
        return false;
    }
    SpriteFrame::Mesh mesh;
    mesh.positions.reserve(count);
    mesh.texels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        mesh.positions.emplace_back(static_cast<float>(xy[2 * i]),
                                    static_cast<float>(originalSize.height - xy[2 * i + 1]));
        mesh.texels.emplace_back(static_cast<float>(uv[2 * i]), static_cast<float>(uv[2 * i + 1]));
    }
    mesh.indices.reserve(indices.size());
    for (const double index : indices) {
        if (index < 0.0 || index >= static_cast<double>(count) || index != std::floor(index)) {
            reason = "a polygon mesh's triangle names a vertex it does not have";
            return false;
        }
        mesh.indices.push_back(static_cast<std::uint16_t>(index));
    }
    out = std::move(mesh);
    return true;
}

// Reads one frame entry in the given format; the reason on failure.
std::optional<ParsedFrame> parseFrame(const ValueMap& entry, int format, std::string& reason) {
    ParsedFrame f;
    auto rectKey = [&](const char* key) -> bool {
        const Value* v = find(entry, key);
        auto r = v ? PlistStrings::parseRect(v->asString()) : std::nullopt;
        if (!r) {
            reason = std::string("bad or missing '") + key + "'";
            return false;
        }
        f.rect = *r;
        return true;
    };
    auto pointKey = [&](const char* key, Vec2& out) -> bool {
        const Value* v = find(entry, key);
        if (!v) return true;  // offsets are optional
        auto p = PlistStrings::parsePoint(v->asString());
        if (!p) {
            reason = std::string("bad '") + key + "'";
            return false;
        }
        out = *p;
        return true;
    };
    auto sizeKey = [&](const char* key, Size& out) -> bool {
        const Value* v = find(entry, key);
        if (!v) return true;
        auto s = PlistStrings::parseSize(v->asString());
        if (!s) {
            reason = std::string("bad '") + key + "'";
            return false;
        }
        out = *s;
        return true;
    };

    switch (format) {
        case 0: {
            for (const char* key : {"x", "y", "width", "height"}) {
                if (!find(entry, key)) {
                    reason = std::string("missing '") + key + "'";
                    return std::nullopt;
                }
            }
            auto num = [&](const char* key) {
                const Value* v = find(entry, key);
                return v ? v->asFloat() : 0.f;
            };
            f.rect = Rect(num("x"), num("y"), num("width"), num("height"));
            f.offset = Vec2(num("offsetX"), num("offsetY"));
            f.originalSize = Size(std::fabs(num("originalWidth")), std::fabs(num("originalHeight")));
            break;
        }
        case 1:
        case 2: {
            if (!rectKey("frame") || !pointKey("offset", f.offset) || !sizeKey("sourceSize", f.originalSize))
                return std::nullopt;
            if (format == 2) {
                const Value* rotated = find(entry, "rotated");
                f.rotated = rotated && rotated->asBool();
            }
            break;
        }
        case 3: {
            if (!rectKey("textureRect") || !pointKey("spriteOffset", f.offset) ||
                !sizeKey("spriteSourceSize", f.originalSize))
                return std::nullopt;
            const Value* rotated = find(entry, "textureRotated");
            f.rotated = rotated && rotated->asBool();
            if (const Value* aliases = find(entry, "aliases")) {
                for (const Value& alias : aliases->asValueVector())
                    if (alias.getType() == Value::Type::STRING && !alias.asString().empty())
                        f.aliases.push_back(alias.asString());
            }
            break;
        }
        default:
            reason = "unknown format";
            return std::nullopt;
    }
    if (!finite(f.rect.origin.x) || !finite(f.rect.origin.y) || !finite(f.rect.size.width) ||
        !finite(f.rect.size.height) || !finite(f.offset.x) || !finite(f.offset.y) || !finite(f.originalSize.width) ||
        !finite(f.originalSize.height)) {
        reason = "non-finite number";
        return std::nullopt;
    }
    if (f.rect.size.width < 0.f || f.rect.size.height < 0.f || f.rect.origin.x < 0.f || f.rect.origin.y < 0.f) {
        reason = "negative rectangle";
        return std::nullopt;
    }
    // An untrimmed frame may leave its source size out.
    if (f.originalSize.width <= 0.f || f.originalSize.height <= 0.f) f.originalSize = f.rect.size;
    if (format == 3 && !parseMesh(entry, f.originalSize, f.mesh, reason)) return std::nullopt;
    return f;
}

}  // namespace

// A frame entry and the sheet set are tied only by the sheet key, so code that removes a whole
// sheet has to update both.
struct SpriteFrameCache::Impl {
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // owning sheet key, "" for frames added one by one
    };
    std::map<std::string, Entry> frames;
    std::set<std::string> sheets;

    // Falls back to the name as given when it resolves to no file, so a sheet added from a
    // dictionary under a key of its own can still be addressed.
    static std::string sheetKeyFor(const std::string& plist) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
        return full.empty() ? plist : full;
    }
};

SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new SpriteFrameCache());
    return slot.get();
}

// Drops the cache's references only; a frame that something else still holds lives on.
void SpriteFrameCache::destroyInstance() { instanceSlot().reset(); }

SpriteFrameCache::SpriteFrameCache() : m_impl(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plist);
    if (path.empty()) {
        vlLog("SpriteFrameCache: %s: file not found", plist.c_str());
        return false;
    }
    // The resolved path is the key, so different spellings of one file count as one sheet. A
    // loaded sheet is not read again, even when another texture is named this time.
    if (m_impl->sheets.count(path)) return true;
    const std::string text = files->getStringFromFile(path);
    auto sheet = PlistReader::readFromData(text.data(), text.size(), path);
    if (!sheet) return false;
    // A sheet without frames is reported as such, not as a missing texture.
    if (const Value* frames = find(*sheet, "frames"); !frames || frames->getType() != Value::Type::MAP) {
        vlLog("SpriteFrameCache: %s: no 'frames' dictionary", path.c_str());
        return false;
    }

    // The texture: as given, else the sheet's metadata, else the sheet's name
    // with ".png"; a relative name is looked for next to the sheet first.
    std::string textureName = textureFile;
    if (textureName.empty()) {
        if (const Value* metadata = find(*sheet, "metadata")) {
            const ValueMap& meta = metadata->asValueMap();
            for (const char* key : {"textureFileName", "realTextureFileName"}) {
                // An empty name counts as missing, so the second key still gets its turn.
                if (const Value* name = find(meta, key); name && !name->asString().empty()) {
                    textureName = name->asString();
                    break;
                }
            }
        }
    }
    std::vector<std::string> candidates;
    if (textureName.empty()) {
        candidates.push_back(withPngExtension(path));
    } else {
        // For "/res/ui/hero.plist" naming "hero.png", "/res/ui/hero.png" is tried before
        // "hero.png". A name starting with a slash is tried only as it stands.
        if (textureName.front() != '/') candidates.push_back(directoryOf(path) + textureName);
        candidates.push_back(textureName);
    }
    std::string texturePath;
    for (const std::string& candidate : candidates) {
        texturePath = files->fullPathForFilename(candidate);
        if (!texturePath.empty()) break;
    }
    if (texturePath.empty()) {
        // The last candidate is the name as the caller or the sheet gave it, or the derived ".png"
        // path; the list always has at least one entry.
        vlLog("SpriteFrameCache: %s: texture '%s' not found", path.c_str(), candidates.back().c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) return false;  // the texture cache named the file and the reason
    // The path has to be passed as the sheet key, because the check for an already loaded sheet
    // looks it up.
    return addSpriteFramesWithDictionary(*sheet, texture, path);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        vlLog("SpriteFrameCache: %s: file not found", plist.c_str());
        return false;
    }
    if (m_impl->sheets.count(path)) return true;
    auto sheet = PlistReader::readFile(path);
    if (!sheet) return false;
    return addSpriteFramesWithDictionary(*sheet, texture, path);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& sheetKey) {
    if (!texture) {
        vlLog("SpriteFrameCache: %s: no texture", sheetKey.c_str());
        return false;
    }
    const Value* framesValue = find(sheet, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::MAP) {
        vlLog("SpriteFrameCache: %s: no 'frames' dictionary", sheetKey.c_str());
        return false;
    }
    int format = 0;
    if (const Value* metadata = find(sheet, "metadata")) {
        if (const Value* f = find(metadata->asValueMap(), "format")) format = f->asInt();
    }
    if (format < 0 || format > 3) {
        vlLog("SpriteFrameCache: %s: unsupported format %d (0 to 3 are known)", sheetKey.c_str(), format);
        return false;
    }

    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    std::size_t skipped = 0;
    std::string firstProblem;
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> parsed;
    for (const auto& [name, entryValue] : framesValue->asValueMap()) {
        const bool isMap = entryValue.getType() == Value::Type::MAP;
        std::string reason = isMap ? std::string() : std::string("not a dictionary");
        std::optional<ParsedFrame> f = isMap ? parseFrame(entryValue.asValueMap(), format, reason) : std::nullopt;
        if (f) {
            // The texels it covers must lie inside the texture (half a texel of slack for rounding).
            const float w = f->rotated ? f->rect.size.height : f->rect.size.width;
            const float h = f->rotated ? f->rect.size.width : f->rect.size.height;
            bool inside = f->rect.origin.x + w <= texW + 0.5f && f->rect.origin.y + h <= texH + 0.5f;
            if (f->mesh) {
                for (const Vec2& t : f->mesh->texels)
                    inside = inside && t.x >= -0.5f && t.y >= -0.5f && t.x <= texW + 0.5f && t.y <= texH + 0.5f;
            }
            if (!inside) {
                reason = std::string(f->mesh ? "rectangle or mesh" : "rectangle") + " outside the " +
                         std::to_string(texture->getPixelsWide()) + "x" + std::to_string(texture->getPixelsHigh()) +
                         " texture";
                f.reset();
            }
        }
        if (!f) {
            if (skipped++ == 0) firstProblem.append("'").append(name).append("': ").append(reason);
            continue;
        }
        const ParsedFrame& pf = f.value();
        RefPtr<SpriteFrame> frame = SpriteFrame::create(texture, pf.rect, pf.rotated, pf.offset, pf.originalSize);
        if (pf.mesh) frame->setMesh(*pf.mesh);
        parsed.emplace_back(name, frame);
        for (const std::string& alias : pf.aliases) parsed.emplace_back(alias, frame);
    }
    if (skipped > 0)
        vlLog("SpriteFrameCache: %s: skipped %zu malformed frame(s), first %s", sheetKey.c_str(), skipped,
              firstProblem.c_str());
    for (auto& [name, frame] : parsed) m_impl->frames[name] = Impl::Entry{frame, sheetKey};
    m_impl->sheets.insert(sheetKey);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Replacing a sheet's frame takes the name away from that sheet, so removing the sheet later
    // leaves this frame in place.
    m_impl->frames[name] = Impl::Entry{frame, std::string()};
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string key = Impl::sheetKeyFor(plist);
    if (!m_impl->sheets.count(key) && m_impl->sheets.count(plist)) key = plist;
    for (auto it = m_impl->frames.begin(); it != m_impl->frames.end();) {
        if (it->second.sheet == key)
            it = m_impl->frames.erase(it);
        else
            ++it;
    }
    m_impl->sheets.erase(key);
}

// The sheet stays marked as loaded, so adding its file again returns early and does not restore
// this name.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_impl->frames.erase(name); }

// Clearing the sheet set as well lets every file be loaded anew.
void SpriteFrameCache::removeSpriteFrames() {
    m_impl->frames.clear();
    m_impl->sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Aliases share one frame: count the cache's own references per frame.
    std::map<const SpriteFrame*, unsigned> cacheRefs;
    for (const auto& [name, entry] : m_impl->frames) ++cacheRefs[entry.frame.get()];
    for (auto it = m_impl->frames.begin(); it != m_impl->frames.end();) {
        const SpriteFrame* frame = it->second.frame.get();
        if (frame->getReferenceCount() <= cacheRefs[frame])
            it = m_impl->frames.erase(it);
        else
            ++it;
    }
}

// The cache keeps ownership: a caller that needs the frame after its entry may be removed has to
// hold its own reference. An unknown name gives null without a log line.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_impl->frames.find(name);
    return it == m_impl->frames.end() ? nullptr : it->second.frame.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Accepts both kinds of key, as removal does: the resolved path and the name as given.
    return m_impl->sheets.count(Impl::sheetKeyFor(plist)) > 0 || m_impl->sheets.count(plist) > 0;
}

// Counts names, so a frame with two aliases counts as 3.
std::size_t SpriteFrameCache::getSpriteFrameCount() const { return m_impl->frames.size(); }

}  // namespace vl

/*
 * Loads an animation asset from a file or from memory, and answers lookups on it by sequence name,
 * frame and atlas. load reads the file and hands the bytes to loadFromData, which lets
 * GafAssetParser fill a new asset and drops it if parsing fails. The asset then holds decoded
 * images; prepareTextures must run before getTexture can return anything but null.
 */
#include "vl/gaf/GafAsset.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "GafAssetParser.h"
#include "vl/base/Log.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileReader.h"

namespace vl {

GafAsset::~GafAsset() = default;

GafAsset* GafAsset::create(const std::string& path) {
    RefPtr<GafAsset> asset = load(path);
    if (!asset) return nullptr;
    // The local RefPtr gives up its reference on return, so the extra one taken here is what keeps
    // the asset alive for the caller, who must retain it to keep it longer.
    GafAsset* raw = asset.get();
    raw->retain();  // the pool's reference, released at the end of the frame
    raw->autorelease();
    return raw;
}

RefPtr<GafAsset> GafAsset::load(const std::string& path) {
    std::string error;
    const auto read = FileReader::readWhole(path, error);
    if (!read) {
        vlLog("GafAsset: %s: %s", path.c_str(),
              error == FileReader::CANNOT_OPEN ? "can't open the file" : error.c_str());
        return nullptr;
    }
    const std::vector<std::uint8_t>& bytes = *read;
    // The folder is where file atlases are looked up: "a/b.gaf" gives "a", "b.gaf" gives ".", and
    // "/b.gaf" gives "/", because at least one character is kept.
    const std::size_t slash = path.find_last_of('/');
    const std::string baseDir =
        slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
    return loadFromData(bytes.data(), bytes.size(), path, baseDir);
}

RefPtr<GafAsset> GafAsset::loadFromData(const std::uint8_t* data, std::size_t size, const std::string& nameForLog,
                                        const std::string& baseDir) {
    RefPtr<GafAsset> asset = RefPtr<GafAsset>::adopt(new GafAsset());
    asset->m_path = nameForLog;
    GafAssetParser parser(data, size, baseDir);
    parser.setNameForLog(nameForLog);
    if (!parser.parse(*asset)) {
        // The parser sets the flag when the decoder has already logged the reason, which avoids a
        // second message.
        if (!parser.problemLogged()) vlLog("GafAsset: %s: %s", nameForLog.c_str(), parser.problem().c_str());
        return nullptr;
    }
    return asset;
}

const GafSequence* GafAsset::findSequence(const std::string& name) const {
    // A character has a handful of sequences: a linear scan beats a map here.
    for (const GafSequence& s : m_sequences)
        if (s.name == name) return &s;
    return nullptr;
}

Rect GafAsset::getFrameBounds(std::uint32_t frame) const {
    const GafPart* parts = getFrameParts(frame);
    const std::size_t count = getFramePartCount(frame);
    // The first part sets the rectangle instead of being joined to the default one, which is not
    // part of the drawing. A frame without parts returns the default Rect.
    Rect bounds;
    for (std::size_t i = 0; i < count; ++i) {
        // Needs no range check, as the parser rejects parts whose region index is too high.
        const GafRegion& r = m_regions[parts[i].region];
        const Rect quad(-r.pivot.x, -r.pivot.y, static_cast<float>(r.width), static_cast<float>(r.height));
        const Rect placed = parts[i].transform.apply(quad);
        bounds = i == 0 ? placed : bounds.unionWithRect(placed);
    }
    return bounds;
}

void GafAsset::prepareTextures() {
    // Each object that uses the asset calls this, so repeat calls must do nothing: the images have
    // been moved out by then. Textures keep the order of the images, so an atlas index fits both.
    if (!m_textures.empty() || m_images.empty()) return;
    m_textures.reserve(m_images.size());
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        m_textures.emplace_back(Texture2D::create(std::move(m_images[i]), m_path + "#atlas" + std::to_string(i)));
        m_textures.back()->setReleasesImageOnUpload(true);
    }
    m_images.clear();
}

Texture2D* GafAsset::getTexture(std::size_t atlas) const {
    return atlas < m_textures.size() ? m_textures[atlas].get() : nullptr;
}

}  // namespace vl

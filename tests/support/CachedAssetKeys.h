#pragma once

// What the texture and animation caches report holding, as keys relative to
// the asset root, for the game tests that check what a scene leaves loaded.
// Header only: the animation cache belongs to the game, which the support
// library does not link.

#include <cstddef>
#include <set>
#include <sstream>
#include <string>

#include "actors/GafAssetCache.h"
#include "vl/media/TextureCache.h"

namespace vl::test {

namespace detail {
inline std::string fromAssetRoot(const std::string& key) {
    const std::size_t res = key.find("res/");
    return res == std::string::npos ? key : key.substr(res);
}
}  // namespace detail

inline std::set<std::string> cachedTextures() {
    const std::string info = TextureCache::getInstance()->getCachedTextureInfo();
    std::set<std::string> keys;
    std::size_t at = info.find("KB: ");
    if (at == std::string::npos) return keys;
    at += 4;
    while (at < info.size()) {
        const std::size_t open = info.find(" (", at);
        if (open == std::string::npos) break;
        keys.insert(detail::fromAssetRoot(info.substr(at, open - at)));
        const std::size_t next = info.find("), ", open);
        if (next == std::string::npos) break;
        at = next + 3;
    }
    return keys;
}

inline std::set<std::string> cachedGafs() {
    std::set<std::string> keys;
    std::istringstream lines(GafAssetCache::getInstance()->getGafMemoryInfo());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("path:", 0) != 0) continue;
        keys.insert(detail::fromAssetRoot(line.substr(5, line.find(" => ") - 5)));
    }
    return keys;
}

}  // namespace vl::test

/*
 * Loads particle definitions from plist files on first request and keeps each outcome by file
 * name, handing out pointers to objects that the cache owns.
 */
#include "vl/media/ParticleFileCache.h"

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/platform/FileUtils.h"

namespace vl {

namespace {

// Keeps the trailing slash, so "fx/fire.plist" gives "fx/", and a bare file name gives an empty
// string.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const ParticleDefinition* ParticleFileCache::get(const std::string& plistFile) {
    if (const auto it = m_definitions.find(plistFile); it != m_definitions.end()) return it->second.get();
    // The entry is made before loading and stays null on failure, so a missing or malformed file
    // is not read again.
    std::unique_ptr<const ParticleDefinition>& entry = m_definitions[plistFile];
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        vlLog("ParticleSystem: %s: file not found", plistFile.c_str());
        return nullptr;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    const auto dictionary = PlistReader::readFromData(text.data(), text.size(), path);
    if (!dictionary) return nullptr;
    if (auto def = ParticleDefinition::fromDictionary(*dictionary, directoryOf(path), path)) {
        entry = std::make_unique<const ParticleDefinition>(std::move(*def));
    }
    return entry.get();
}

}  // namespace vl

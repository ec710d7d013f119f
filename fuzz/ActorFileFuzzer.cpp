// Feeds arbitrary bytes to the actor file reader, with a real animation file
// beside it ("a.gaf", which the seeds name), then plays every alias the file
// declares and frees the actor again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "support/FuzzFolder.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool animation = [] {
        std::ifstream in(std::filesystem::path(VL_FUZZ_CORPUS_DIR) / "Gaf" / "character.gaf", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.empty()) __builtin_trap();
        FuzzFolder::get().write("a.gaf", bytes.data(), bytes.size());
        return true;
    }();
    (void)animation;

    FuzzFolder::get().write("actor.json", data, size);
    vl::AutoreleasePool& pool = vl::Director::getInstance()->getAutoreleasePool();
    {
        const vl::RefPtr<Actor> actor = Actor::createWithGafConfigFile("actor.json");
        if (!actor) __builtin_trap();  // a broken file gives an actor without animation
        for (const auto& [alias, sequence] : actor->getSequenceAliasMap()) {
            actor->playWithSequenceAliasName(alias, false);
            (void)actor->getAnimRunning(alias);
        }
        (void)actor->getBoundingRect();
        (void)actor->getActorContentSize();
        pool.drain();
        // Never added to a tree, so nothing else cleans it up.
        actor->cleanup();
        if (actor->getReferenceCount() != 1) __builtin_trap();
        // Only the animation every seed names stays cached between inputs.
        if (actor->getGafFile() != "a.gaf")
            GafAssetCache::getInstance()->removeGafAssetForKey(actor->getGafFile(), false);
    }
    pool.drain();
    return 0;
}

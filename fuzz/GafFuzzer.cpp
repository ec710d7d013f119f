// Feeds arbitrary bytes to the .gaf loader. Whatever it gets, it must not
// crash or hang; a refusal logs exactly one line, a success logs nothing, and
// every part of a loaded asset refers to a region and atlas that exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vl/base/Log.h"
#include "vl/gaf/GafAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::size_t lines = 0;
    static const bool counting = [] {
        vl::Log::setSink([](const std::string&) { ++lines; });
        return true;
    }();
    (void)counting;

    lines = 0;
    // No folder: file atlases are refused, so the input can't reach the disk.
    const vl::RefPtr<vl::GafAsset> asset = vl::GafAsset::loadFromData(data, size, "fuzz.gaf");
    if (!asset) {
        if (lines != 1) __builtin_trap();
        return 0;
    }
    if (lines != 0) __builtin_trap();

    const auto& regions = asset->getRegions();
    for (const auto& r : regions) {
        if (r.atlas >= asset->getAtlasCount()) __builtin_trap();
        const vl::Size atlas = asset->getAtlasSize(r.atlas);
        if (static_cast<float>(r.x + r.width) > atlas.width || static_cast<float>(r.y + r.height) > atlas.height)
            __builtin_trap();
    }
    for (const auto& s : asset->getSequences())
        if (s.start > s.end || s.end >= asset->getFrameCount() || asset->findSequence(s.name) != &s) __builtin_trap();
    for (std::uint32_t f = 0; f < asset->getFrameCount(); ++f) {
        const vl::GafPart* parts = asset->getFrameParts(f);
        for (std::size_t i = 0; i < asset->getFramePartCount(f); ++i)
            if (parts[i].region >= regions.size() || !(parts[i].alpha >= 0.f && parts[i].alpha <= 1.f))
                __builtin_trap();
        (void)asset->getFrameBounds(f);
    }
    return 0;
}

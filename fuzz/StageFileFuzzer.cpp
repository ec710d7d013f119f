// Feeds arbitrary bytes to the stage file reader, then reads back every
// round of the record it makes the way the rounds do.
#include <cstddef>
#include <cstdint>

#include "core/StageDataManager.h"
#include "support/FuzzFolder.h"

namespace {

// A fresh cache per input: the real one keeps every record for the process.
class FreshStageDataManager : public StageDataManager {};

void walk(const std::vector<unsigned>* values) {
    if (values == nullptr) return;
    volatile unsigned sum = 0;
    for (const unsigned v : *values) sum = sum + v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/stage/fuzz.json", data, size);
    FreshStageDataManager manager;
    const StageData* stage = manager.loadStageDataWithJson("res/json/stage/fuzz.json");
    if (stage == nullptr) __builtin_trap();  // a broken file still gives a record of defaults
    for (const auto* files : {&stage->getImgsFile(), &stage->getGafsFile(), &stage->getPlistsFile()}) {
        for (const std::string& file : *files) (void)file.size();
    }
    // Every variant the record claims, and two past them (which read as empty).
    for (unsigned variant = 0; variant < stage->getFactorInfoNum() + 2 && variant < 64; ++variant) {
        walk(stage->getRoundElementColorInfoes(variant));
        walk(stage->getRoundElementShapeInfoes(variant));
        walk(stage->getRoundElementSizeInfoes(variant));
        walk(stage->getRoundElementDecotateInfoes(variant));
        if (const std::vector<vl::Vec2>* poses = stage->getPoses(variant)) {
            for (unsigned i = 0; i < poses->size(); ++i) (void)stage->getPos(variant, i);
        }
    }
    // A record that parsed is cached under its own indices.
    const auto type = static_cast<unsigned>(stage->getTypeIndex());
    const auto index = static_cast<unsigned>(stage->getStageIndex());
    if (const StageData* cached = manager.getStageData(type, index); cached != nullptr && cached != stage)
        __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes to the stage index reader as
// "res/json/stage/stageConfig.json", then asks it for every stage of every
// game type (and some that do not exist).
#include <cstddef>
#include <cstdint>

#include "core/StageDataManager.h"
#include "support/FuzzFolder.h"

namespace {

// A fresh index per input, so nothing read from one input is seen by the next.
class FreshStageDataManager : public StageDataManager {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/stage/stageConfig.json", data, size);
    FreshStageDataManager manager;
    manager.loadStageConfig();
    for (int type = -1; type <= 3; ++type) {
        for (int stage = -1; stage <= 8; ++stage) {
            const std::string file = manager.getStageConfigFile(type, stage);
            if (file.find('\0') != std::string::npos) __builtin_trap();
        }
    }
    return 0;
}

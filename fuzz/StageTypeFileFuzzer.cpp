// Feeds arbitrary bytes to a stage as its mode's type file
// ("res/json/load/type_NN.json"), which the stage reads again to release the
// mode's assets when it is left.
#include <cstddef>
#include <cstdint>

#include "core/StageDataManager.h"
#include "stage/StageScene.h"
#include "support/FuzzFolder.h"
#include "support/ScenePlay.h"
#include "vl/base/RefPtr.h"

namespace {

class FreshStageDataManager : public StageDataManager {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"res/json/load/type_01.json", "res/json/load/type_02.json", "res/json/load/type_03.json"})
        FuzzFolder::get().write(name, data, size);
    // A stage of defaults: no stage file, so only the type file is fuzzed.
    FreshStageDataManager manager;
    const StageData* stage = manager.loadStageDataWithJson("res/json/stage/none.json");
    if (stage == nullptr) __builtin_trap();
    {
        const vl::RefPtr<StageScene> scene(StageScene::createSceneWithStageData(stage));
        if (scene) scene->cleanUpRes();
    }
    ScenePlay::play(nullptr, 0);
    return 0;
}

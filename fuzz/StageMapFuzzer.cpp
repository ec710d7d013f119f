// Feeds arbitrary bytes to the stage map as its configuration and runs the
// map it builds.
#include <cstddef>
#include <cstdint>

#include "scenes/SelStageScene.h"
#include "support/FuzzFolder.h"
#include "support/ScenePlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/selStage/selStage001.json", data, size);
    ScenePlay::play(SelStageScene::createWithStageConfig("res/json/selStage/selStage001.json"), 40);
    return 0;
}

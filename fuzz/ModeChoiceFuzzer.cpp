// Feeds arbitrary bytes to the mode choice as its scene file
// ("res/json/choose/chooseScene.json") and runs the scene it makes.
#include <cstddef>
#include <cstdint>

#include "scenes/ChooseScene.h"
#include "support/FuzzFolder.h"
#include "support/ScenePlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/choose/chooseScene.json", data, size);
    ScenePlay::play(ChooseScene::createScene(), 40);
    return 0;
}

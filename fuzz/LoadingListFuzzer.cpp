// Feeds arbitrary bytes to the loading scene as its preload list (the one
// that leads to the result) and runs it while it loads what the list names.
#include <cstddef>
#include <cstdint>

#include "scenes/LoadingScene.h"
#include "support/FuzzFolder.h"
#include "support/ScenePlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/load/type_end.json", data, size);
    ScenePlay::play(LoadingScene::createWithIndex(1, "res/json/load/type_end.json"), 20);
    return 0;
}

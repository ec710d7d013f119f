// Feeds arbitrary bytes to the result scene as its scene file
// ("res/json/end/endScene.json") and runs the scene it makes.
#include <cstddef>
#include <cstdint>

#include "scenes/EndScene.h"
#include "support/FuzzFolder.h"
#include "support/ScenePlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/end/endScene.json", data, size);
    ScenePlay::play(EndScene::create(), 40);
    return 0;
}

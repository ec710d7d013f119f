// Feeds arbitrary bytes to the star table reader as
// "res/json/appdata/appdata.json", then judges star levels with what it read.
#include <cstddef>
#include <cstdint>

#include "core/AppData.h"
#include "support/FuzzFolder.h"

namespace {

// A fresh state per input; the real one lives for the process.
class FreshAppData : public AppData {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/appdata/appdata.json", data, size);
    FreshAppData app;
    app.loadJson();
    for (int type = -1; type <= 3; ++type) {
        app.setCurrentGameType(type);
        for (const unsigned stars : {0u, 1u, 9u, 10u, 17u, 18u, 4000000000u}) {
            app.clearTypeStarNum();
            app.updateTypeStarNum(stars);
            app.makeTypeAllStarNum();
            app.makeTypeStarLevel();
            const int level = app.getGameStarLevel();
            if (level < 1 || level > 3) __builtin_trap();
        }
    }
    return 0;
}

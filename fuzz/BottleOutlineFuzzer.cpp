// Feeds arbitrary bytes to the bottle outline reader and builds the walls
// from the points it gives, as the shape-sorting round does.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "rounds/SortPhysics.h"
#include "support/FuzzFolder.h"
#include "vl/base/AutoreleasePool.h"
#include "vl/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("res/json/stage/bottle.json", data, size);
    const std::vector<vl::Vec2> points = SortPhysics::readBottleOutline("res/json/stage/bottle.json");
    for (std::size_t i = 0; i + 1 < points.size() && i < 256; ++i)
        (void)SortPhysics::createWallSegment(points[i], points[i + 1]);
    vl::Director::getInstance()->getAutoreleasePool().drain();
    return 0;
}

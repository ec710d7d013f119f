// Feeds arbitrary bytes to the physics outline reader as a property list, then
// builds every body it describes, with the file's materials and with one of
// its own, and lets them go again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vl/base/AutoreleasePool.h"
#include "vl/base/Log.h"
#include "vl/base/RefPtr.h"
#include "vl/data/PlistReader.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/physics/PhysicsOutline.h"
#include "vl/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const auto root = vl::PlistReader::readFromData(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    if (!root) return 0;
    const auto outline = vl::PhysicsOutline::readFromValueMap(*root, "fuzz.plist");
    if (!outline) return 0;
    for (const auto& [name, body] : outline->getBodies()) {
        if (outline->getBody(name) != &body) __builtin_trap();
        if (vl::PhysicsBody* built = outline->createBody(name)) {
            const float mass = built->getMass();
            if (!(mass >= 0.f)) __builtin_trap();  // never negative or NaN
            if (!built->isDynamic() && mass != 0.f) __builtin_trap();
        }
        const vl::RefPtr<vl::PhysicsBody> own(vl::PhysicsBody::create());
        const vl::PhysicsMaterial material{0.1f, 1.f, 0.f};
        for (const auto& fixture : body.fixtures) (void)vl::PhysicsOutline::addFixture(*own, fixture, &material);
    }
    vl::Director::getInstance()->getAutoreleasePool().drain();
    return 0;
}

// Feeds arbitrary bytes to the input tape reader; a tape it takes must write
// out and read back to the same file, and play out to its end into the
// director's input router.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "InputTape.h"
#include "vl/base/Log.h"
#include "vl/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    std::string error;
    std::optional<InputTape> tape =
        InputTape::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!tape) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const int frames = tape->getFrameCount();
    if (frames < 0 || frames > InputTape::maxFrames(tape->getHeader().interval)) __builtin_trap();
    const std::string written = tape->serialize();
    const std::optional<InputTape> again = InputTape::parse(written, "again", error);
    if (!again || again->serialize() != written || again->getFrameCount() != frames) __builtin_trap();
    // Only the frames that hold events: an empty stretch of a day's run is
    // skipped over in one call.
    vl::InputRouter& router = vl::Director::getInstance()->getInputRouter();
    for (const InputTape::Event& event : tape->getEvents()) tape->play(event.frame, router);
    if (!tape->isPlayedOut()) __builtin_trap();
    router.cancelAll();
    return 0;
}

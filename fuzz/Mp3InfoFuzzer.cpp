// Feeds arbitrary bytes to the MP3 length reader as a file.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "audio/Mp3Info.h"
#include "support/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("sound.mp3", data, size);
    const auto seconds = vl::Mp3Info::readDuration(FuzzFolder::get().root() + "sound.mp3");
    if (seconds && !(std::isfinite(*seconds) && *seconds >= 0.0)) __builtin_trap();
    return 0;
}

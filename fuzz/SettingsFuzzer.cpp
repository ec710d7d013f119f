// Feeds arbitrary bytes to the settings reader as the settings file, then
// stores a key and a value taken from the input and reads them back from a
// fresh load: what was stored comes back, and what the file held for other
// keys is kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzFolder.h"
#include "vl/platform/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("UserDefault.txt", data, size);
    vl::UserDefault::destroyInstance();
    vl::UserDefault* settings = vl::UserDefault::getInstance();

    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t cut = std::min<std::size_t>(size, 8);
    const std::string key = "k" + std::string(text, cut);
    const std::string value(text + size - std::min<std::size_t>(size, 24), std::min<std::size_t>(size, 24));

    // Keys the game uses and ones the input may hold.
    const std::string probes[] = {"music", "k", "a", std::string(text, std::min<std::size_t>(size, 3))};
    std::string before[std::size(probes)];
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        before[i] = settings->getStringForKey(probes[i], "\x01unset");
        (void)settings->getIntegerForKey(probes[i], -7);
    }

    settings->setStringForKey(key, value);
    vl::UserDefault::destroyInstance();
    settings = vl::UserDefault::getInstance();
    if (settings->getStringForKey(key, "\x01unset") != value) __builtin_trap();
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        if (probes[i] != key && settings->getStringForKey(probes[i], "\x01unset") != before[i]) __builtin_trap();
    }
    vl::UserDefault::destroyInstance();
    return 0;
}

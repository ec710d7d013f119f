// Feeds arbitrary bytes to the property-list reader and the geometry-string
// parsers, and reads every value back through each conversion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/data/PlistStrings.h"

namespace {

// Runs every conversion on the value whatever its actual type, then descends into arrays and
// dictionaries. Results are discarded; what matters is that the calls return.
void touch(const vl::Value& value, int depth) {
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asBool();
    const std::string text = value.asString();
    (void)vl::PlistStrings::parseRect(text);
    (void)vl::PlistStrings::parsePoint(text);
    // Bounds the recursion on deeply nested input. The root is depth 0, so values at depth 65 are
    // still converted but their children are not visited.
    if (depth > 64) return;
    for (const vl::Value& item : value.asValueVector()) touch(item, depth + 1);
    for (const auto& [key, item] : value.asValueMap()) touch(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    // These parsers get the raw bytes first, so they are exercised even when the input is no
    // property list.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vl::PlistStrings::parseRect(text);
    (void)vl::PlistStrings::parseSize(text);
    (void)vl::PlistReader::decodeBase64(std::string(text));

    const auto value = vl::PlistReader::readValueFromData(text.data(), text.size(), "fuzz.plist");
    if (!value) return 0;
    touch(*value, 0);
    // A copy must compare equal to its source, nested values included.
    const vl::Value copy = *value;
    if (!(copy == *value)) __builtin_trap();
    return 0;
}

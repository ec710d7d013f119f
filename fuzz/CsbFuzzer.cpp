// Feeds arbitrary bytes to the UI scene-file reader. Whatever parses must
// survive a write and read back unchanged, and build a node tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vl/base/AutoreleasePool.h"
#include "vl/base/Log.h"
#include "vl/scene/Director.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/CsbReader.h"
#include "vl/ui/CsbWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = vl::ui::CsbReader::parse(text, "fuzz.csb");
    if (!document) return 0;

    const auto again = vl::ui::CsbReader::parse(vl::ui::CsbWriter::toString(*document), "rewritten.csb");
    if (!again || !(*again == *document)) __builtin_trap();

    vl::Node* root = vl::ui::CsbLoader::createNode(*document);
    if (root == nullptr) __builtin_trap();
    vl::Director::getInstance()->getAutoreleasePool().drain();
    return 0;
}

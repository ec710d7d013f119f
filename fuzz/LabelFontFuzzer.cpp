// Feeds arbitrary bytes to a label as its font file and renders a text of
// Latin, CJK and digits, on two lines, in it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzFolder.h"
#include "vl/base/AutoreleasePool.h"
#include "vl/base/RefPtr.h"
#include "vl/media/Label.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::get().write("font.ttf", data, size);
    {
        const vl::RefPtr<vl::Label> label(
            vl::Label::createWithSystemFont("Tomko 3\n再次按下", FuzzFolder::get().root() + "font.ttf", 24.f));
        if (!label) __builtin_trap();
        (void)label->getTexture();
        label->setDimensions(40.f, 0.f);  // wrapped
        (void)label->getTexture();
    }
    vl::Director::getInstance()->getAutoreleasePool().drain();
    return 0;
}

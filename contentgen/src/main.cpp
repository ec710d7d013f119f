// vl_contentgen: writes the game's resource tree.
//
//   vl_contentgen --out DIR [--previews DIR] [--threads N]
//
// DIR receives "res" (and the themed roots); previews, when asked for, are
// PNG sheets for looking at the art.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ContentPack.h"

int main(int argc, char** argv) {
    contentgen::ContentPack::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            options.outputRoot = argv[++i];
        } else if (arg == "--previews" && hasValue) {
            options.previewFolder = argv[++i];
        } else if (arg == "--threads" && hasValue) {
            options.threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s --out DIR [--previews DIR] [--threads N]\n", argv[0]);
            return 2;
        }
    }
    if (options.outputRoot.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR [--previews DIR] [--threads N]\n", argv[0]);
        return 2;
    }
    const bool ok = contentgen::ContentPack::generate(options);
    // Text drawing leaves Cairo's font caches and fontconfig's configuration
    // alive; free them so a leak checker sees only real leaks.
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}

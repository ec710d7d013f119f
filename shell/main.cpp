// The desktop shell: runs the application in a window (or off screen) the
// way the mobile platform would. See ShellOptions::usage for the options.
#include <cstdio>

#include "ShellOptions.h"
#include "ShellRunner.h"
#include "vl/platform/HeapTuning.h"

int main(int argc, char** argv) {
    // Pictures are mapped on their own so their pages go back with their scene.
    vl::tuneHeapForScenes();
    std::string error;
    const std::optional<ShellOptions> options = ShellOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "vorlane: %s\n%s", error.c_str(), ShellOptions::usage(argv[0]).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ShellOptions::usage(argv[0]).c_str(), stdout);
        return 0;
    }
    ShellRunner runner(*options);
    return runner.run();
}

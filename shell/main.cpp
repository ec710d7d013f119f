// The desktop shell: runs the application in a window (or off screen) the
// way the mobile platform would. See ShellOptions::usage for the options.
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ShellOptions.h"
#include "ShellRunner.h"

namespace {

// A frame frees and allocates little (steady frames allocate nothing), but a
// scene's pictures are megabytes each and go with the scene. Blocks of 1 MiB
// and more are mapped on their own, so that their pages go back to the system
// when the scene lets them go (glibc would soon serve such blocks from the
// heap, whose freed middle stays resident, run after run); up to 16 MiB freed
// at the top of the heap are kept for the frames' small change.
void tuneHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    tuneHeap();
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

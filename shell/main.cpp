// The desktop shell: runs the application in a window (or off screen) the
// way the mobile platform would. See ShellOptions::usage for the options.
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ShellOptions.h"
#include "ShellRunner.h"

namespace {

// glibc hands freed memory at the top of the heap back to the system once
// 128 KiB are free, and serves large blocks (pictures, off-screen passes)
// with mmap, giving them back on free: a frame that frees and allocates such
// memory faults the same pages in again every time. A game keeps a steady
// working set, so keep up to 128 MiB of freed memory, and serve blocks below
// 32 MiB (glibc's largest threshold) from the heap.
void keepFreedHeapMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    keepFreedHeapMemory();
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

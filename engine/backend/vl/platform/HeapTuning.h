#pragma once

namespace vl {

// Sets the C library's heap up for a game whose scenes come and go with
// megabytes of pictures each (the decoded files and the GL library's texture
// storage): blocks of 1 MiB and more are mapped on their own, so their pages
// go back to the system with their scene; up to 16 MiB freed at the top of the
// heap are kept for the frames' small change. By default glibc raises its
// mapping threshold to the largest block freed so far, after which pictures
// come from the heap, whose freed middle stays resident, growing run after
// run. Call it first thing in main, before anything is allocated. Does
// nothing where the C library is not glibc.
void tuneHeapForScenes();

}  // namespace vl

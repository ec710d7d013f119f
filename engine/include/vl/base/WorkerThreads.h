#pragma once

#include <chrono>

namespace vl {

// Whether the engine's loaders may start threads of their own. A browser page
// gets shared-memory threads only with special server headers, so the
// browser build runs that work on the main thread instead, a slice per frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasWorkerThreads = false;
#else
inline constexpr bool kHasWorkerThreads = true;
#endif

// Main-thread time a frame gives the loaders' work without threads: what a
// 60 Hz frame can spare beside the game's own update and drawing.
inline constexpr std::chrono::milliseconds kMainThreadWorkBudget{8};

}  // namespace vl

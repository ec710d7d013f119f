// Heap allocations of steady frames: the demo screen (holding and in the
// middle of each of its transitions) and every screen of the game, drawn by
// the OpenGL renderer off screen. A counting operator new for the whole
// binary counts what the main thread allocates; the counters report the
// allocations per frame over a window of frames after the screen settled.
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "DemoScene.h"
#include "vl/platform/GLView.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

#ifdef VL_CONTENT_DIR
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/StageDataManager.h"
#include "scenes/EndScene.h"
#include "scenes/MainScene.h"
#include "scenes/SelStageScene.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/platform/FileUtils.h"
#endif

namespace {

// Only the thread that draws is counted: the rasteriser's worker threads
// allocate on their own schedule.
thread_local bool t_counting = false;
// Runs up for the whole life of the process and is never reset; a window is measured as the
// difference between two readings.
std::atomic<long> g_allocations{0};

// With VL_BENCH_ALLOC_TRACE set, each counted allocation prints its call
// stack (symbolise with addr2line): how to find what a frame allocates.
thread_local bool t_tracing = false;
// Read once during static initialisation, so setting the variable later in the process has no
// effect.
const bool g_trace = std::getenv("VL_BENCH_ALLOC_TRACE") != nullptr;

// Shared body of every operator new below. It returns null on failure and leaves it to the caller
// to throw or to pass the null on. The count goes up before the memory is requested, so a failed
// request counts too.
void* countedAllocate(std::size_t size, std::size_t alignment) {
    if (t_counting) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        // An operator new reached from inside the tracing code would come back here and trace
        // itself without end; t_tracing stops that. Such a nested allocation is still counted, as
        // the increment comes first.
        if (g_trace && !t_tracing) {
            t_tracing = true;
            void* frames[24];
            const int n = backtrace(frames, 24);
            std::fprintf(stderr, "allocation of %zu bytes\n", size);
            // Writes straight to descriptor 2 (stderr), without the heap-allocated array of
            // strings that backtrace_symbols would return.
            backtrace_symbols_fd(frames, n, 2);
            t_tracing = false;
        }
    }
    // malloc(0) may return null, which the throwing operators would take for exhausted memory.
    if (size == 0) size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128. The plain operators pass
    // alignment 0 and so take the malloc branch.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

}  // namespace

namespace vlbench {

namespace {
// One baseline for the whole process, not one per thread, so only one start/stop window can be
// open at a time.
long t_startedAt = 0;
}  // namespace

// The window must not enclose OffscreenDirector::count(), which clears the same thread flag after
// each frame and would end the counting early.
void startCountingAllocations() {
    t_startedAt = g_allocations.load();
    t_counting = true;
}

// Gives the number of allocations made, not the number still live: the delete operators leave the
// counter alone.
long stopCountingAllocations() {
    t_counting = false;
    return g_allocations.load() - t_startedAt;
}

}  // namespace vlbench

// These are the replacement allocation functions themselves: free() is the
// matching call for what countedAllocate returned.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (void* p = countedAllocate(size, 0)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAllocate(size, 0)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand the null through instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = countedAllocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = countedAllocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
// One free() serves all the delete forms, since memory from both malloc and aligned_alloc is
// released with it; the size and alignment arguments are not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A director drawing into an OSMesa surface at the game's design resolution.
struct OffscreenDirector {
    // The context has to exist before the renderer, which is created with the context's
    // getProcAddress. The director pointer is set only after both have succeeded, so an early
    // return leaves it null and ok() reports the failure.
    OffscreenDirector() {
        vl::Director::destroyInstance();
        context = vl::OffscreenContext::create(kWidth, kHeight);
        if (!context) return;
        renderer = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
        if (!renderer) return;
        renderer->setSurfaceSize(kWidth, kHeight);
        director = vl::Director::getInstance();
        vl::GLView* view = director->getOpenGLView();
        view->setFrameSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
        view->setDesignResolutionSize(AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT,
                                      vl::ResolutionPolicy::FIXED_HEIGHT);
        director->setRenderer(renderer.get());
    }
    // The director goes first because it was given a raw pointer to the renderer. The renderer
    // follows, and the context outlives both as it is destroyed with the members, after this body.
    ~OffscreenDirector() {
        vl::Director::destroyInstance();
        renderer.reset();
    }
    [[nodiscard]] bool ok() const { return director != nullptr; }

    // Advances the director without counting; 60 frames are one second of scene time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoop(kFrame);
    }
    // Allocations of `n` frames, and the most of any one of them.
    struct Count {
        long total = 0;
        long worst = 0;
        int frames = 0;
        // Tells a lone spike from a steady cost: if one frame in 100 makes 50 allocations, the
        // average is 0.5, the worst is 50 and this is 1.
        int framesAllocating = 0;
    };
    // The thread flag is raised only around mainLoop, so the bookkeeping between frames stays out
    // of the figures. The frames are real steps of the scene: counting moves it on by n frames.
    Count count(int n) {
        Count c;
        for (int i = 0; i < n; ++i) {
            const long before = g_allocations.load();
            t_counting = true;
            director->mainLoop(kFrame);
            t_counting = false;
            const long used = g_allocations.load() - before;
            c.total += used;
            c.worst = std::max(c.worst, used);
            ++c.frames;
            if (used > 0) ++c.framesAllocating;
        }
        return c;
    }

    // Declared before the renderer so that it is destroyed after it.
    std::unique_ptr<vl::OffscreenContext> context;
    std::unique_ptr<vl::GLRenderer> renderer;
    vl::Director* director = nullptr;
};

void report(benchmark::State& state, const OffscreenDirector::Count& c) {
    // The guard covers a Count that was never filled, where frames is still 0.
    state.counters["allocs_per_frame"] = c.frames > 0 ? static_cast<double>(c.total) / c.frames : 0.0;
    state.counters["worst_frame_allocs"] = static_cast<double>(c.worst);
    state.counters["frames"] = c.frames;
    state.counters["frames_allocating"] = c.framesAllocating;
}

// The demo, 0.5 s into its first variant, for the rest of its hold.
void BM_AllocationsDemoHold(benchmark::State& state) {
    OffscreenDirector run;
    if (!run.ok()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    run.director->runWithScene(DemoScene::create(0));
    // 30 frames of 1/60 s make the 0.5 s.
    run.frames(30);
    OffscreenDirector::Count c;
    // Each pass overwrites c and moves the scene further on, so the benchmark is registered with a
    // single iteration: the report then covers exactly these 100 frames.
    for (auto _ : state) c = run.count(100);
    report(state, c);
}
BENCHMARK(BM_AllocationsDemoHold)->Iterations(1)->Unit(benchmark::kMillisecond);

// The demo's transitions (cross-fade, fade, radial, out-in): the frames of
// each after its first three and before its last three.
void BM_AllocationsDemoTransition(benchmark::State& state) {
    OffscreenDirector run;
    if (!run.ok()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    const int variant = static_cast<int>(state.range(0));
    run.director->runWithScene(DemoScene::create(variant));
    // One frame runs before getRunningScene() is first dereferenced below.
    run.frames(1);
    // Steps frame by frame until the transition shows up, giving up after 400 frames, about 6.7 s
    // of scene time.
    for (int i = 0; i < 400 && !run.director->getRunningScene()->isTransition(); ++i) run.frames(1);
    if (!run.director->getRunningScene()->isTransition()) {
        state.SkipWithError("no transition started");
        return;
    }
    run.frames(3);
    // The 7 is made up of the frame that revealed the transition, the three just run and three
    // left over at the end. A transition of 1 s would give 60 - 7 = 53 counted frames. The factor
    // 60 has to match kFrame.
    const int frames = static_cast<int>(DemoScene::TRANSITION_SECONDS * 60.f) - 7;
    OffscreenDirector::Count c;
    for (auto _ : state) c = run.count(frames);
    report(state, c);
    state.SetLabel(DemoScene::transitionName(variant));
}
BENCHMARK(BM_AllocationsDemoTransition)
    ->DenseRange(0, DemoScene::VARIANT_COUNT - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

#ifdef VL_CONTENT_DIR

// The game on the content pack, with silent audio.
struct GameRun : OffscreenDirector {
    // The base constructor has already run, so ok() is valid here; without a context none of the
    // game's singletons are set up.
    GameRun() {
        if (!ok()) return;
        vl::FileUtils::getInstance()->setSearchPaths({VL_CONTENT_DIR});
        vl::AudioEngine::getInstance()->setBackend(std::make_unique<vl::HeadlessAudioBackend>());
        StageDataManager::getInstance()->loadStageConfig();
        (void)AppData::getInstance()->getIsShowOperate();  // no demonstration
    }
    // Takes the director down while the audio engine and file utilities still exist. The base
    // destructor then calls destroyInstance() again and frees the renderer. AppData and Player are
    // not torn down here, so benchmarks that depend on their state set it themselves.
    ~GameRun() {
        vl::Director::destroyInstance();
        vl::AudioEngine::destroyInstance();
        vl::FileUtils::destroyInstance();
    }
    // Runs the scene, lets it settle, counts a window of frames.
    void measure(benchmark::State& state, vl::Scene* scene, int settle) {
        // Callers pass the result of a scene factory unchecked; a null ends up here as a skipped
        // benchmark.
        if (scene == nullptr) {
            state.SkipWithError("the scene could not be made");
            return;
        }
        director->runWithScene(scene);
        frames(settle);
        // Kept only to compare addresses afterwards, never dereferenced, as the scene may have
        // been replaced by then.
        vl::Scene* settled = director->getRunningScene();
        Count c;
        for (auto _ : state) c = count(120);
        report(state, c);
        // A changed scene keeps its figures but gets a label, because they then cover more than
        // the screen that was asked for.
        if (director->getRunningScene() != settled) state.SetLabel("the scene changed while counting");
    }
};

void BM_AllocationsStage(benchmark::State& state) {
    GameRun run;
    if (!run.ok()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    const int type = static_cast<int>(state.range(0));
    AppData::getInstance()->setCurrentGameType(type);
    // The game type is held by both AppData and Player, so both are set. createCurrentStageScene()
    // takes no arguments, so type and stage index have to be in place before it is called.
    Player::getInstance()->setCurrentGameType(type);
    Player::getInstance()->setCurrentStageIndex(0);
    run.measure(state, Player::getInstance()->createCurrentStageScene(), 240);
}
BENCHMARK(BM_AllocationsStage)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AllocationsStageMap(benchmark::State& state) {
    GameRun run;
    if (!run.ok()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    AppData* data = AppData::getInstance();
    data->setCurrentGameType(0);
    // Cleared before the update so that stars recorded by an earlier benchmark in the same process
    // do not add to this one's.
    data->clearTypeStarNum();
    data->updateTypeStarNum(3u);
    Player::getInstance()->setCurrentGameType(0);
    Player::getInstance()->setCurrentStageIndex(0);
    run.measure(state, SelStageScene::createWithStageConfig("res/json/selStage/selStage001.json"), 240);
}
BENCHMARK(BM_AllocationsStageMap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AllocationsHome(benchmark::State& state) {
    GameRun run;
    if (!run.ok()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    run.measure(state, MainScene::createScene(), 240);
}
BENCHMARK(BM_AllocationsHome)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AllocationsResult(benchmark::State& state) {
    GameRun run;
    if (!run.ok()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    AppData* data = AppData::getInstance();
    data->setCurrentGameType(0);
    data->clearTypeStarNum();
    // Records one three-star result per stage of type 0, before makeTypeAllStarNum() is called.
    for (int stage = 0; stage < StageDataManager::getTypeStageNumber(0); ++stage) data->updateTypeStarNum(3u);
    data->makeTypeAllStarNum();
    data->setGameStarLevel(3);
    // Settles for 600 frames, 10 s of scene time, against the 240 frames (4 s) given to the other
    // game screens.
    run.measure(state, EndScene::create(), 600);
}
BENCHMARK(BM_AllocationsResult)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif  // VL_CONTENT_DIR

}  // namespace

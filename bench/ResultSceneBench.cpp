// The result screens on the content pack, reached the way a run reaches them:
// the loading scene before the result preloads its list, then hands over.
// Measured: the first frame of the result (the one that builds it), and the
// worst frame from there until the confirm button is up, with the seconds of
// game time that takes. Each theme (plain, biscuit, corn), drawn to a renderer
// that only counts (gl:0) or to OpenGL on an OSMesa frame of 2730 x 1536
// (gl:1), where pictures are also uploaded.
#include <benchmark/benchmark.h>

#ifdef VL_CONTENT_DIR  // built with the content pack

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "NullRenderer.h"
#include "actors/GafAssetCache.h"
#include "core/AppData.h"
#include "core/SceneFlow.h"
#include "core/StageDataManager.h"
#include "scenes/ThemedEndScene.h"
#include "vl/actions/ActionManager.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Helper.h"
#include "vl/ui/Widget.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kMaxLoadingFrames = 60 * 30;
constexpr int kMaxResultFrames = 60 * 30;

struct ResultWorld {
    ResultWorld(GameTheme::Kind theme, bool drawWithGL) {
        vl::Director::destroyInstance();
        vl::Director* director = vl::Director::getInstance();
        vl::GLView* view = vl::GLView::createHeadless(2730.f, 1536.f);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(2730.f, 1536.f, vl::ResolutionPolicy::FIXED_HEIGHT);
        vl::FileUtils::getInstance()->setSearchPaths({VL_CONTENT_DIR});
        vl::AudioEngine::getInstance()->setBackend(std::make_unique<vl::HeadlessAudioBackend>());
        StageDataManager::getInstance()->loadStageConfig();
        AppData* data = AppData::getInstance();
        data->setGameTheme(theme);
        data->setCurrentGameType(0);
        data->setGameStarLevel(3);
        if (drawWithGL) {
            context = vl::OffscreenContext::create(2730, 1536);
            if (context) gl = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
            if (gl) gl->setSurfaceSize(2730, 1536);
        }
        director->setRenderer(gl ? static_cast<vl::Renderer*>(gl.get()) : &renderer);
        director->runWithScene(vl::Scene::create());
        director->mainLoop(kFrame);
    }
    ~ResultWorld() {
        vl::Director* director = vl::Director::getInstance();
        director->replaceScene(vl::Scene::create());
        director->mainLoop(kFrame);
        AppData::getInstance()->setGameTheme(GameTheme::Kind::Plain);
        // The scene goes first, while the renderer can still forget its textures.
        vl::Director::destroyInstance();
        gl.reset();
        context.reset();
        vl::AudioEngine::destroyInstance();
        vl::FileUtils::destroyInstance();
    }
    // Plays the loading scene up to the frame that hands over to the result.
    bool loadUpToResult() {
        vl::Director* director = vl::Director::getInstance();
        director->replaceScene(SceneFlow::createResultLoadingScene());
        director->mainLoop(kFrame);
        for (int i = 0; i < kMaxLoadingFrames && director->getNextScene() == nullptr; ++i) {
            // The loading scene's files arrive from worker threads.
            if (vl::TextureCache::getInstance()->getPendingAsyncCount() > 0 ||
                GafAssetCache::getInstance()->getPendingAsyncCount() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            director->mainLoop(kFrame);
        }
        return director->getNextScene() != nullptr;
    }
    // The confirm button has risen and takes touches.
    static bool buttonsUp() {
        vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
        if (auto* themed = dynamic_cast<ThemedEndScene*>(scene); themed != nullptr && !themed->areButtonsStarted()) {
            return false;
        }
        vl::ui::Widget* ok = vl::ui::Helper::seekWidgetByName(scene, "OkButton");
        return ok != nullptr && ok->isVisible() && ok->isEnabled() && ok->isTouchEnabled() &&
               ok->getNumberOfRunningActions() == 0;
    }
    [[nodiscard]] bool drawsWithGL() const { return gl != nullptr; }
    NullRenderer renderer;
    std::unique_ptr<vl::OffscreenContext> context;
    std::unique_ptr<vl::GLRenderer> gl;
};

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of the drawing thread for one frame (with LP_NUM_THREADS=0 the
// rasteriser runs on it too): what the frame costs, whatever else shares the
// machine's cores.
double frameSeconds() {
    const double start = threadCpuSeconds();
    vl::Director::getInstance()->mainLoop(kFrame);
    return threadCpuSeconds() - start;
}

void BM_ResultFirstFrame(benchmark::State& state) {
    ResultWorld world(static_cast<GameTheme::Kind>(state.range(0)), state.range(1) != 0);
    if (state.range(1) != 0 && !world.drawsWithGL()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    for (auto _ : state) {
        if (!world.loadUpToResult()) {
            state.SkipWithError("the loading scene never handed over");
            return;
        }
        state.SetIterationTime(frameSeconds());
        // Pictures the first frame handed to OpenGL itself.
        if (world.drawsWithGL()) {
            state.counters["uploads"] = static_cast<double>(world.gl->getLastFrameStats().textureUploads);
        }
    }
}

// Worst frame of the result until its confirm button is up (manual time), and
// how long that takes in game time.
void BM_ResultWorstFrame(benchmark::State& state) {
    ResultWorld world(static_cast<GameTheme::Kind>(state.range(0)), state.range(1) != 0);
    if (state.range(1) != 0 && !world.drawsWithGL()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    double untilButtons = 0.0;
    for (auto _ : state) {
        if (!world.loadUpToResult()) {
            state.SkipWithError("the loading scene never handed over");
            return;
        }
        double worst = 0.0;
        int frames = 0;
        while (frames < kMaxResultFrames && (frames == 0 || !ResultWorld::buttonsUp())) {
            worst = std::max(worst, frameSeconds());
            ++frames;
        }
        if (!ResultWorld::buttonsUp()) {
            state.SkipWithError("the confirm button never came up");
            return;
        }
        untilButtons = frames * static_cast<double>(kFrame);
        state.SetIterationTime(worst);
    }
    state.counters["secondsUntilButtons"] = untilButtons;
}

}  // namespace

namespace {

// Each theme, headless and on GL, in the drawing thread's CPU time (manual time).
void everyThemeWithAndWithoutGl(benchmark::internal::Benchmark* b) {
    b->ArgNames({"theme", "gl"})
        ->ArgsProduct({{static_cast<int>(GameTheme::Kind::Plain), static_cast<int>(GameTheme::Kind::Biscuit),
                        static_cast<int>(GameTheme::Kind::Corn)},
                       {0, 1}})
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ResultFirstFrame)->Apply(everyThemeWithAndWithoutGl);
BENCHMARK(BM_ResultWorstFrame)->Apply(everyThemeWithAndWithoutGl);

#endif  // VL_CONTENT_DIR

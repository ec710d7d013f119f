// The heaviest frame of spot the difference on the content pack: the last
// stage's six elements bobbing, every face pulling a face in a loop and star
// particles and glows flying from every element. Per frame: the update (timers,
// actions, animations, particles, physics step) alone, and with the draw
// submission to a renderer that only counts.
#include <benchmark/benchmark.h>

#ifdef VL_CONTENT_DIR  // built with the content pack

#include <memory>

#include "NullRenderer.h"
#include "actors/Actor.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/StageDataManager.h"
#include "rounds/RoundDif.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Type 0's last stage, its first round made playable, then held there: the
// clock stopped so that the round never ends while the benchmark runs.
struct BusyRound {
    BusyRound() {
        vl::Director::destroyInstance();
        vl::Director* director = vl::Director::getInstance();
        vl::GLView* view = vl::GLView::createHeadless(2730.f, 1536.f);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT,
                                      vl::ResolutionPolicy::FIXED_HEIGHT);
        vl::FileUtils::getInstance()->setSearchPaths({VL_CONTENT_DIR});
        vl::AudioEngine::getInstance()->setBackend(std::make_unique<vl::HeadlessAudioBackend>());
        StageDataManager::getInstance()->loadStageConfig();
        AppData* data = AppData::getInstance();
        data->setCurrentGameType(0);
        (void)data->getIsShowOperate();  // no demonstration
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(static_cast<unsigned>(StageDataManager::getTypeStageNumber(0) - 1));
        scene = Player::getInstance()->createCurrentStageScene();
        director->runWithScene(scene.get());
        for (int i = 0; i < 600 && !(round() && round()->isTouchOpen()); ++i) director->mainLoop(kFrame);
        scene->stopScheduleUpdate();
        if (RoundDif* r = round()) {
            r->unschedule("guilian");
            for (const auto& element : r->getElements()) {
                if (Actor* face = element->getFace()) face->playWithSequenceAliasName("guilian", true);
                r->createPartical(element.get());
            }
        }
    }
    ~BusyRound() {
        scene.reset();
        vl::Director::destroyInstance();
        vl::AudioEngine::destroyInstance();
        vl::FileUtils::destroyInstance();
    }
    [[nodiscard]] RoundDif* round() const { return dynamic_cast<RoundDif*>(scene->getCurRound()); }
    vl::RefPtr<StageScene> scene;
};

void BM_SpotTheDifferenceFrameUpdate(benchmark::State& state) {
    BusyRound busy;
    if (!busy.round() || !busy.round()->isTouchOpen()) {
        state.SkipWithError("the round did not become playable");
        return;
    }
    vl::Director* director = vl::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["elements"] = busy.round()->getElementCount();
}
BENCHMARK(BM_SpotTheDifferenceFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_SpotTheDifferenceFrameUpdateAndDraw(benchmark::State& state) {
    BusyRound busy;
    if (!busy.round() || !busy.round()->isTouchOpen()) {
        state.SkipWithError("the round did not become playable");
        return;
    }
    NullRenderer renderer;
    vl::Director* director = vl::Director::getInstance();
    director->setRenderer(&renderer);
    for (auto _ : state) director->mainLoop(kFrame);
    director->setRenderer(nullptr);
    state.counters["drawsPerFrame"] =
        benchmark::Counter(static_cast<double>(renderer.draws), benchmark::Counter::kAvgIterations);
    state.counters["verticesPerFrame"] =
        benchmark::Counter(static_cast<double>(renderer.vertices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpotTheDifferenceFrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif  // VL_CONTENT_DIR

// The shape-sorting round's busiest frame: the celebration, 45 figures with
// faces jumping out of the bottles while every body of the round steps (the
// floating elements, the column boxes and the bottle walls). One iteration is
// one whole frame: timers, actions, the physics world and the draw
// submissions (into a renderer that only counts them, so the game's side is
// measured, not the rasteriser). Goal: at most 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "NullRenderer.h"
#include "core/AppData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "rounds/RoundSort.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/base/RandomEngine.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace {

void BM_SortCelebrationFrame(benchmark::State& state) {
#ifndef VL_CONTENT_DIR
    state.SkipWithError("built without the content pack");
#else
    vl::Director::destroyInstance();
    vl::FileUtils::getInstance()->setSearchPaths({VL_CONTENT_DIR});
    vl::RandomEngine::seed(7u);
    AppData::getInstance()->setCurrentGameType(2);
    AppData::getInstance()->resetShowOperate();
    (void)AppData::getInstance()->getIsShowOperate();  // no demonstration
    Player::getInstance()->setCurrentGameType(2);
    StageDataManager* stages = StageDataManager::getInstance();
    stages->loadStageConfig();
    StageData* data = stages->getStageData(2, 0);
    if (data == nullptr) data = stages->loadStageDataWithJson(stages->getStageConfigFile(2, 0));
    StageScene* scene = data != nullptr ? StageScene::createSceneWithStageData(data) : nullptr;
    if (scene == nullptr) {
        state.SkipWithError("no type-2 stage in the content pack");
        return;
    }
    scene->startRound();
    NullRenderer renderer;
    vl::Director* director = vl::Director::getInstance();
    director->setRenderer(&renderer);
    director->runWithScene(scene);
    for (int i = 0; i < 150; ++i) director->mainLoop(1.f / 60.f);  // bottles up, elements floating
    auto* round = dynamic_cast<RoundSort*>(scene->getCurRound());
    if (round == nullptr || !round->isPlayable()) {
        state.SkipWithError("the round did not open");
        return;
    }
    round->setRoundCompleteCallback({});  // stay on the celebration
    round->endRound();
    director->mainLoop(1.f / 60.f);

    const std::size_t before = renderer.draws;
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    state.counters["figures"] = static_cast<double>(round->getCelebrationCount());
    state.counters["submissions_per_frame"] =
        static_cast<double>(renderer.draws - before) / static_cast<double>(state.iterations());
    director->setRenderer(nullptr);
    vl::Director::destroyInstance();
#endif
}
// 4 s of frames from the start: every figure jumps in that time.
BENCHMARK(BM_SortCelebrationFrame)->Iterations(240)->Unit(benchmark::kMicrosecond);

}  // namespace

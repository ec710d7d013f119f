// The heaviest frame of connect the dots: a segment two steps from the end of
// a line of 40 dots, its 40 particle systems alive, on the stage scene with the
// content pack. One frame = timers, actions, the two new growth steps (dots,
// particle systems, the segment's new width) and every node's draw submission.
// The renderer takes the vertices and does nothing else, so the number is the
// game's and the engine's work per frame (RenderBench measures the OpenGL side).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "NullRenderer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "rounds/RoundLine.h"
#include "stage/StageScene.h"
#include "vl/events/EventDispatcher.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace {

// A round the benchmark can rewind: the line's steps are protected.
class BenchRound : public RoundLine {
public:
    static BenchRound* make(StageScene* stage) {
        auto* round = new BenchRound();
        round->initRoundWithIndex(0, stage);
        round->autorelease();
        return round;
    }
    using RoundLine::clearLine;
    using RoundLine::createLightLine;
    using RoundLine::resetLineData;
};

// Two equal elements 1330 apart: a segment of 41 steps.
const StageData* writeStage() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorlane-bench-line";
    std::filesystem::create_directories(dir / "res");
    std::ofstream(dir / "res" / "bench_line.json") << R"({"typeIndex": 1, "stageIndex": 99, "roundNum": 1,
        "csb": "res/stage/stage_02/StageScene.csb", "plistsFile": ["res/stage/common/yuansu.plist"],
        "factorInfoes": [[[2], [2], [], []]],
        "factorsPos": [[{"posx": 700, "posy": 700}, {"posx": 2030, "posy": 700}]],
        "passStageLimitTime": 100000})";
    vl::FileUtils::getInstance()->setSearchPaths({dir.string(), VL_CONTENT_DIR});
    return StageDataManager::getInstance()->loadStageDataWithJson("res/bench_line.json");
}

void BM_RoundLineHeaviestFrame(benchmark::State& state) {
    vl::Director::destroyInstance();
    NullRenderer renderer;
    vl::Director* director = vl::Director::getInstance();
    vl::GLView* view = director->getOpenGLView();
    view->setFrameSize(1365.f, 768.f);
    view->setDesignResolutionSize(AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT,
                                  vl::ResolutionPolicy::FIXED_HEIGHT);
    director->setRenderer(&renderer);

    AppData::getInstance()->setCurrentGameType(1);
    (void)AppData::getInstance()->getIsShowOperate();  // no demonstration
    const StageData* data = writeStage();
    StageScene* stage = StageScene::createSceneWithStageData(data);
    stage->startRound();
    director->runWithScene(stage);
    director->mainLoop(1.f / 60.f);
    // The bench's own round in place of the scene's.
    stage->getCurRound()->removeFromParent();
    BenchRound* round = BenchRound::make(stage);
    stage->getFactorLayer()->addChild(round);
    for (int i = 0; i < 180; ++i) director->mainLoop(1.f / 60.f);  // revealed
    const auto& group = round->getGroups().begin()->second;
    if (group.size() != 2) {
        state.SkipWithError("the bench stage did not make one group of two");
        return;
    }

    std::size_t particles = 0;
    std::size_t submissions = 0;  // of the last measured frame
    std::size_t triangles = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        round->resetLineData();
        round->clearLine();
        round->createLightLine(group[0], group[1]);
        for (int frame = 1; frame < 20; ++frame) director->mainLoop(1.f / 60.f);
        const std::size_t drawsBefore = renderer.draws;
        const std::size_t trianglesBefore = renderer.triangles;
        state.ResumeTiming();
        vlbench::startCountingAllocations();
        director->mainLoop(1.f / 60.f);  // steps 39 and 40
        allocations = vlbench::stopCountingAllocations();
        state.PauseTiming();
        particles = round->getLineParticles().size();
        submissions = renderer.draws - drawsBefore;
        triangles = renderer.triangles - trianglesBefore;
        state.ResumeTiming();
    }
    state.counters["particle_systems"] = static_cast<double>(particles);
    state.counters["submissions"] = static_cast<double>(submissions);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["allocations"] = static_cast<double>(allocations);
    director->setRenderer(nullptr);
    vl::Director::destroyInstance();
}
BENCHMARK(BM_RoundLineHeaviestFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

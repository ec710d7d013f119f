// Stepping actions on many nodes: the steady cost of a frame of long-running
// move/fade sequences, the churn of short sequences started and finished, and
// the actions of many targets stopped one target after the other.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "vl/actions/ActionManager.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/EaseSineInOut.h"
#include "vl/actions/FadeIn.h"
#include "vl/actions/FadeOut.h"
#include "vl/actions/FadeTo.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/MoveTo.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/Sequence.h"
#include "vl/actions/Spawn.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A fresh director and `count` nodes outside any scene (actions are added
// unpaused straight to the manager, so no scene graph cost is measured).
struct Nodes {
    explicit Nodes(int count) {
        vl::Director::destroyInstance();
        for (int i = 0; i < count; ++i) {
            vl::Node* node = vl::Node::create();
            const int row = i / 40;  // a grid 40 wide: whole rows
            node->setPosition(static_cast<float>(i % 40) * 60.f, static_cast<float>(row) * 60.f);
            nodes.emplace_back(node);
        }
    }
    ~Nodes() {
        nodes.clear();
        vl::Director::destroyInstance();
    }
    vl::ActionManager& manager() { return vl::Director::getInstance()->getActionManager(); }
    void drainPool() { vl::Director::getInstance()->getAutoreleasePool().drain(); }

    std::vector<vl::RefPtr<vl::Node>> nodes;
};

void BM_StepMoveFadeLoops(benchmark::State& state) {
    Nodes scene(static_cast<int>(state.range(0)));
    for (const auto& node : scene.nodes) {
        auto* there = vl::MoveBy::create(0.5f, {100.f, 20.f});
        auto* loop = vl::Sequence::create(there, vl::FadeOut::create(0.25f), there->reverse(),
                                          vl::EaseSineInOut::create(vl::FadeIn::create(0.25f)));
        scene.manager().addAction(vl::RepeatForever::create(loop), node.get(), false);
    }
    scene.drainPool();
    for (auto _ : state) {
        scene.manager().update(kFrame);
    }
    benchmark::DoNotOptimize(scene.nodes.front()->getPosition());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepMoveFadeLoops)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinishShortSequences(benchmark::State& state) {
    Nodes scene(static_cast<int>(state.range(0)));
    int finished = 0;
    for (auto _ : state) {
        // Four frames: start, two moving, the last one finishes and calls back.
        for (const auto& node : scene.nodes) {
            auto* action =
                vl::Sequence::create(vl::Spawn::create(vl::MoveTo::create(2.f * kFrame, {10.f, 10.f}),
                                                       vl::FadeTo::create(2.f * kFrame, 128)),
                                     vl::FadeIn::create(kFrame), vl::CallFunc::create([&finished] { ++finished; }));
            scene.manager().addAction(action, node.get(), false);
        }
        for (int frame = 0; frame < 4; ++frame) scene.manager().update(kFrame);
        scene.drainPool();
    }
    if (finished != static_cast<int>(state.iterations() * state.range(0)))
        state.SkipWithError("sequences left unfinished");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartAndFinishShortSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A scene torn down: every target's actions stopped in turn, as nodes leaving
// the scene stop theirs.
void BM_StopActionsTargetByTarget(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Nodes>(static_cast<int>(state.range(0)));
        for (const auto& node : scene->nodes) {
            scene->manager().addAction(vl::RepeatForever::create(vl::MoveBy::create(1.f, {10.f, 0.f})), node.get(),
                                       false);
        }
        scene->drainPool();
        state.ResumeTiming();
        for (const auto& node : scene->nodes) scene->manager().removeAllActionsFromTarget(node.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StopActionsTargetByTarget)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

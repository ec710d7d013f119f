#include <benchmark/benchmark.h>

#include "vl/base/RefPtr.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

namespace {

// A scene with `count` nodes in a two-level tree, each with a per-frame timer,
// as a busy stage is: the cost of the scheduler and the frame bookkeeping.
void BM_FrameWithTimers(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    vl::Director::destroyInstance();
    vl::Director* director = vl::Director::getInstance();
    vl::Scene* scene = vl::Scene::create();
    long ticks = 0;
    for (int g = 0; g < count / 10; ++g) {
        vl::Node* group = vl::Node::create();
        scene->addChild(group);
        for (int i = 0; i < 10; ++i) {
            vl::Node* node = vl::Node::create();
            group->addChild(node, i % 3);
            node->schedule([&ticks](float) { ++ticks; }, "tick");
        }
    }
    director->runWithScene(scene);
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * count);
    vl::Director::destroyInstance();
}
BENCHMARK(BM_FrameWithTimers)->Arg(100)->Arg(1000);

// World transforms of a deep chain (hit tests convert touches this way).
void BM_WorldTransformDepth(benchmark::State& state) {
    vl::Director::destroyInstance();
    vl::RefPtr<vl::Node> root(vl::Node::create());
    vl::Node* leaf = root.get();
    for (int i = 0; i < state.range(0); ++i) {
        vl::Node* child = vl::Node::create();
        child->setPosition(3.f, 4.f);
        child->setRotation(5.f);
        child->setScale(1.01f);
        leaf->addChild(child);
        leaf = child;
    }
    for (auto _ : state) benchmark::DoNotOptimize(leaf->convertToNodeSpace({100.f, 200.f}));
    root.reset();
    vl::Director::destroyInstance();
}
BENCHMARK(BM_WorldTransformDepth)->Arg(4)->Arg(16);

}  // namespace

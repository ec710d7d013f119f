// The scene graph's own cost per node and frame: a flat scene of 10,000 nodes,
// each turning with one looping action, stepped (actions only) and stepped and
// traversed for drawing (with transforms), next to a plain array doing the
// same motion and the same matrix. Nodes and actions are made in three orders:
// in order, interleaved with other objects (as a real scene's are, between
// labels, textures and strings), and shuffled (made in one order, added to the
// scene and started in another).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "NullRenderer.h"
#include "vl/actions/ActionManager.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/RotateBy.h"
#include "vl/math/AffineTransform.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kTurnSeconds = 2.f;
constexpr int kFrames = 1200;  // 20 s of turning: 3,600 degrees at most

enum class Order { InOrder, Interleaved, Shuffled };

const char* orderName(Order order) {
    switch (order) {
        case Order::InOrder:
            return "in_order";
        case Order::Interleaved:
            return "interleaved";
        default:
            return "shuffled";
    }
}

// The floor: what the work costs without a scene graph. Each item turns like
// a node with RepeatForever(RotateBy) and gets the same node-to-world matrix
// (translate, rotate, scale, anchor) a visit computes.
// The time is kept in double and the turn restarts with the same tolerance as
// RepeatForever's, so that both follow the same angles frame for frame. Every
// benchmark here runs the same number of frames: the angles keep growing, and
// past 120 radians the sine and cosine take a slower way, so a benchmark left
// to choose its own count would pay for different angles.
struct PlainItem {
    float x, y, scale, rotation, start;
    double elapsed;
    vl::AffineTransform world;
};

void BM_PlainArrayFloor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<PlainItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / 100;  // a grid 100 wide: whole rows
        items[i] =
            PlainItem{static_cast<float>(i % 100) * 27.f, static_cast<float>(row) * 15.f, 1.f, 0.f, 0.f, 0.0, {}};
    }
    for (auto _ : state) {
        for (PlainItem& item : items) {
            item.elapsed += static_cast<double>(kFrame);
            while (item.elapsed + 1e-5 >= static_cast<double>(kTurnSeconds)) {
                item.start += 360.f;
                item.elapsed = std::max(0.0, item.elapsed - static_cast<double>(kTurnSeconds));
            }
            item.rotation = item.start + 360.f * static_cast<float>(item.elapsed / static_cast<double>(kTurnSeconds));
            const float radians = item.rotation * std::numbers::pi_v<float> / 180.f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            // Anchor (0, 0) and a zero content size, as a plain Node has.
            item.world =
                vl::AffineTransform{c * item.scale, -s * item.scale, s * item.scale, c * item.scale, item.x, item.y};
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(items.front().world);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainArrayFloor)->Arg(10000)->Iterations(kFrames);

// Objects a real scene allocates between its nodes.
struct Clutter {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::mt19937 random{7};
    void add() {
        std::uniform_int_distribution<int> size(16, 400);
        for (int k = 0; k < 3; ++k) blocks.emplace_back(new char[static_cast<std::size_t>(size(random))]);
    }
};

struct FlatScene {
    FlatScene(std::size_t count, Order order) {
        vl::Director::destroyInstance();
        director = vl::Director::getInstance();
        scene = vl::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.f);  // the scene is running: actions start unpaused
        std::vector<vl::Node*> nodes;
        nodes.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            vl::Node* node = vl::Node::create();
            const std::size_t row = i / 100;  // a grid 100 wide: whole rows
            node->setPosition(static_cast<float>(i % 100) * 27.f, static_cast<float>(row) * 15.f);
            nodes.push_back(node);
            if (order == Order::Interleaved) clutter.add();
            if (order != Order::Shuffled) start(node);
            if (order == Order::Interleaved) clutter.add();
        }
        if (order == Order::Shuffled) {
            std::shuffle(nodes.begin(), nodes.end(), std::mt19937{11});
            for (vl::Node* node : nodes) start(node);
        }
        director->getAutoreleasePool().drain();
    }
    ~FlatScene() { vl::Director::destroyInstance(); }

    void start(vl::Node* node) {
        scene->addChild(node);
        node->runAction(vl::RepeatForever::create(vl::RotateBy::create(kTurnSeconds, 360.f)));
    }

    vl::Director* director = nullptr;
    vl::Scene* scene = nullptr;
    Clutter clutter;
};

void BM_NodeActions(benchmark::State& state) {
    const auto order = static_cast<Order>(state.range(1));
    FlatScene flat(static_cast<std::size_t>(state.range(0)), order);
    vl::ActionManager& actions = flat.director->getActionManager();
    for (auto _ : state) actions.update(kFrame);
    state.SetLabel(orderName(order));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NodeActions)->ArgsProduct({{10000}, {0, 1, 2}})->Iterations(kFrames);

void BM_NodeActionsAndTransforms(benchmark::State& state) {
    const auto order = static_cast<Order>(state.range(1));
    FlatScene flat(static_cast<std::size_t>(state.range(0)), order);
    vl::ActionManager& actions = flat.director->getActionManager();
    NullRenderer renderer;
    for (auto _ : state) {
        actions.update(kFrame);
        flat.scene->visit(renderer, vl::AffineTransform::IDENTITY);
    }
    state.SetLabel(orderName(order));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NodeActionsAndTransforms)->ArgsProduct({{10000}, {0, 1, 2}})->Iterations(kFrames);

}  // namespace

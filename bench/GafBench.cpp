// Timeline animations: loading a large character file (the worker's part and
// the main thread's texture step) and advancing and drawing many animation
// objects per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "NullRenderer.h"
#include "vl/base/RefPtr.h"
#include "vl/gaf/GafAsset.h"
#include "vl/gaf/GafObject.h"
#include "vl/gaf/GafWriter.h"
#include "vl/media/Image.h"
#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// An atlas with some structure, so that PNG compression and decoding cost
// what they cost on real art rather than on a flat colour.
vl::Image patternImage(int w, int h, int seed) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p =
                &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u];
            p[0] = static_cast<std::uint8_t>((x * 3 + seed) & 0xff);
            p[1] = static_cast<std::uint8_t>((y * 5 + x / 7) & 0xff);
            p[2] = static_cast<std::uint8_t>(((x ^ y) + seed * 11) & 0xff);
            p[3] = static_cast<std::uint8_t>(((x / 16 + y / 16) % 3) ? 255 : 0);
        }
    }
    return vl::Image(w, h, std::move(rgba));
}

// A 200-frame character: two 512 x 512 atlases, 40 regions, 30 parts a
// frame moving on smooth curves, and a few sequences.
std::vector<std::uint8_t> largeCharacter() {
    vl::GafWriter w;
    w.setFrameRate(30.f);
    w.setStageSize({600.f, 800.f});
    const std::uint32_t atlases[2] = {w.addAtlasImage(patternImage(512, 512, 1)),
                                      w.addAtlasImage(patternImage(512, 512, 2))};
    std::vector<std::uint32_t> regions;
    regions.reserve(40);
    for (int i = 0; i < 40; ++i)
        regions.push_back(w.addRegion(atlases[i % 2], "part" + std::to_string(i), (i % 5) * 100, (i / 5 % 4) * 120, 90,
                                      110, {45.f, 10.f}));
    for (int f = 0; f < 200; ++f) {
        std::vector<vl::GafPart> parts;
        for (int p = 0; p < 30; ++p) {
            const float t = static_cast<float>(f) * 0.05f + static_cast<float>(p);
            const float angle = std::sin(t) * 0.4f;
            parts.push_back({regions[static_cast<std::size_t>(p * 7 % 40)],
                             {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle),
                              300.f + 120.f * std::cos(t * 0.7f), 400.f + 150.f * std::sin(t * 0.3f)},
                             0.5f + 0.5f * std::fabs(std::sin(t))});
        }
        w.addFrame(std::move(parts));
    }
    w.addSequence("wait", 0, 49);
    w.addSequence("walk", 50, 119);
    w.addSequence("happy", 120, 199);
    return w.encode();
}

const std::vector<std::uint8_t>& characterBytes() {
    static const std::vector<std::uint8_t> bytes = largeCharacter();
    return bytes;
}

// What the loader thread does: check, parse, decode the atlases.
void BM_GafLoad200Frames(benchmark::State& state) {
    const auto& bytes = characterBytes();
    for (auto _ : state) {
        vl::RefPtr<vl::GafAsset> asset = vl::GafAsset::loadFromData(bytes.data(), bytes.size(), "bench.gaf");
        if (!asset) state.SkipWithError("the character did not load");
        benchmark::DoNotOptimize(asset.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_GafLoad200Frames)->Unit(benchmark::kMillisecond);

// The header alone (no atlas decoding), to see what the frame data costs.
void BM_GafParseHeaderOnly(benchmark::State& state) {
    const auto& bytes = characterBytes();
    vl::GafWriter w;
    // Same frames and regions on one blank atlas, which decodes in a fraction
    // of the time, so what remains is mostly the header.
    const auto full = vl::GafAsset::loadFromData(bytes.data(), bytes.size(), "bench.gaf");
    if (!full) {
        state.SkipWithError("the character did not load");
        return;
    }
    w.setFrameRate(full->getFrameRate());
    const std::uint32_t atlas = w.addAtlasImage(vl::Image(512, 512));
    for (const auto& r : full->getRegions()) w.addRegion(atlas, r.name, r.x, r.y, r.width, r.height, r.pivot);
    for (std::uint32_t f = 0; f < full->getFrameCount(); ++f)
        w.addFrame({full->getFrameParts(f), full->getFrameParts(f) + full->getFramePartCount(f)});
    const std::vector<std::uint8_t> light = w.encode();
    for (auto _ : state) {
        vl::RefPtr<vl::GafAsset> asset = vl::GafAsset::loadFromData(light.data(), light.size(), "bench.gaf");
        benchmark::DoNotOptimize(asset.get());
    }
}
BENCHMARK(BM_GafParseHeaderOnly)->Unit(benchmark::kMillisecond);

// The whole synchronous load of the main thread: the above plus the textures.
void BM_GafLoadAndPrepareTextures(benchmark::State& state) {
    vl::Director::destroyInstance();
    const auto& bytes = characterBytes();
    for (auto _ : state) {
        vl::RefPtr<vl::GafAsset> asset = vl::GafAsset::loadFromData(bytes.data(), bytes.size(), "bench.gaf");
        asset->prepareTextures();
        benchmark::DoNotOptimize(asset->getTexture(0));
        asset = nullptr;
        vl::Director::getInstance()->getAutoreleasePool().drain();
    }
    vl::Director::destroyInstance();
}
BENCHMARK(BM_GafLoadAndPrepareTextures)->Unit(benchmark::kMillisecond);

// `count` looping objects of the character, each on its own phase.
struct Objects {
    explicit Objects(int count) {
        vl::Director::destroyInstance();
        const auto& bytes = characterBytes();
        asset = vl::GafAsset::loadFromData(bytes.data(), bytes.size(), "bench.gaf");
        for (int i = 0; i < count; ++i) {
            vl::GafObject* o = vl::GafObject::create(asset.get(), true, true);
            const int row = i / 10;  // a grid 10 wide: whole rows
            o->setPosition(static_cast<float>(i % 10) * 250.f, static_cast<float>(row) * 150.f);
            o->advance(static_cast<float>(i) * 0.137f);
            objects.emplace_back(o);
        }
        vl::Director::getInstance()->getAutoreleasePool().drain();
    }
    ~Objects() {
        objects.clear();
        asset = nullptr;
        vl::Director::destroyInstance();
    }
    vl::RefPtr<vl::GafAsset> asset;
    std::vector<vl::RefPtr<vl::GafObject>> objects;
};

void BM_GafAdvanceObjects(benchmark::State& state) {
    Objects scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& o : scene.objects) o->advance(kFrame);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GafAdvanceObjects)->Arg(50)->Arg(100);

void BM_GafAdvanceAndDrawObjects(benchmark::State& state) {
    Objects scene(static_cast<int>(state.range(0)));
    NullRenderer renderer;
    for (auto _ : state) {
        for (const auto& o : scene.objects) {
            o->advance(kFrame);
            o->draw(renderer, o->getNodeToParentTransform());
        }
    }
    benchmark::DoNotOptimize(renderer.vertices);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GafAdvanceAndDrawObjects)->Arg(50)->Arg(100);

}  // namespace

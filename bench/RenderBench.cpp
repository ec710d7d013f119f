// What a busy play screen costs the OpenGL renderer per frame, off screen on
// OSMesa: six stage elements with their faces, a line of 40 dots and three
// additive particle systems, all from one sheet plus a particle texture, as
// the game's screens are. Counters report the draw calls left after batching
// next to the draw submissions the nodes made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "NullRenderer.h"
#include "core/AppConfig.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/Sequence.h"
#include "vl/media/ParticleSystem.h"
#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrame.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/GLView.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"
#include "vl/scene/LayerColor.h"
#include "vl/scene/Scene.h"

namespace {

// A sheet of three discs side by side: element, face, dot.
vl::Image makeSheet() {
    // The frame rectangles in makeBusyScreen spell out 128 themselves, so a new cell size has to
    // be changed there too.
    constexpr int kCell = 128;
    vl::Image image(kCell * 3, kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell * 3; ++x) {
            // Integer division picks the cell and the remainder gives the place in it: x = 300 is
            // cell 2, column 44, so dx is 44 - 64 = -20.
            const int cell = x / kCell;
            const float dx = static_cast<float>(x % kCell) - kCell / 2.f;
            const float dy = static_cast<float>(y) - kCell / 2.f;
            const float r = std::hypot(dx, dy);
            // Rows follow each other, four bytes a pixel: x = 2, y = 1 starts at byte (384 + 2) *
            // 4 = 1544.
            const std::size_t i = (static_cast<std::size_t>(y) * kCell * 3u + static_cast<std::size_t>(x)) * 4u;
            auto& d = image.getData();
            // The radius is 62 in a cell with a half width of 64, which leaves a transparent
            // margin between neighbouring discs.
            const bool inside = r < kCell / 2.f - 2.f;
            // Colour is written outside the disc as well and only alpha cuts the shape. Cell 0
            // becomes (240, 120, 80), cell 1 (60, 220, 80) and cell 2 (60, 120, 250).
            d[i] = static_cast<std::uint8_t>(cell == 0 ? 240 : 60);
            d[i + 1] = static_cast<std::uint8_t>(cell == 1 ? 220 : 120);
            d[i + 2] = static_cast<std::uint8_t>(cell == 2 ? 250 : 80);
            d[i + 3] = inside ? 255 : 0;
        }
    }
    return image;
}

// A white picture whose alpha alone draws the dot, falling in a straight line from the centre to
// nothing 16 pixels out.
vl::Image makeSoftDot() {
    vl::Image image(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float r = std::hypot(static_cast<float>(x) - 16.f, static_cast<float>(y) - 16.f) / 16.f;
            const std::size_t i = (static_cast<std::size_t>(y) * 32u + static_cast<std::size_t>(x)) * 4u;
            auto& d = image.getData();
            d[i] = d[i + 1] = d[i + 2] = 255;
            // The corners lie further out than the radius: at (0, 0) r is about 1.41, and without
            // the clamp a negative value would be cast to an unsigned byte. Halfway out, at (24,
            // 16), r is 0.5 and alpha 127.
            d[i + 3] = static_cast<std::uint8_t>(std::max(0.f, 1.f - r) * 255.f);
        }
    }
    return image;
}

vl::Scene* makeBusyScreen() {
    vl::Scene* scene = vl::Scene::create();
    scene->addChild(vl::LayerColor::create({40, 90, 160, 255}), -1);
    vl::Texture2D* sheet = vl::Texture2D::create(makeSheet(), "bench/sheet");
    vl::Texture2D* dot = vl::Texture2D::create(makeSoftDot(), "bench/dot");
    // Each call makes a new frame on the same texture, so elements, faces and dots differ only in
    // their rectangle and can share a batch. Cell 2 starts at x = 256.
    const auto frame = [sheet](int cell) {
        return vl::SpriteFrame::create(sheet, vl::Rect{static_cast<float>(cell) * 128.f, 0.f, 128.f, 128.f});
    };
    for (int i = 0; i < 6; ++i) {
        vl::Sprite* element = vl::Sprite::createWithSpriteFrame(frame(0));
        // The six elements stand at x = 250 to 2450.
        element->setPosition(250.f + 440.f * static_cast<float>(i), 1000.f);
        element->setScale(2.5f);
        vl::Sprite* face = vl::Sprite::createWithSpriteFrame(frame(1));
        face->setPosition(64.f, 64.f);
        face->setScale(0.6f);
        element->addChild(face);
        scene->addChild(element);
    }
    for (int i = 0; i < 40; ++i) {
        vl::Sprite* d = vl::Sprite::createWithSpriteFrame(frame(2));
        // The dots run from x = 100 to 2596. At scale 0.3 a disc is about 37 units wide, so a
        // spacing of 64 keeps them apart.
        d->setPosition(100.f + 64.f * static_cast<float>(i), 500.f);
        d->setScale(0.3f);
        scene->addChild(d);
    }
    for (int i = 0; i < 3; ++i) {
        vl::ParticleSystem* system = vl::ParticleSystem::createWithTotalParticles(200);
        system->setTexture(dot);
        // Texture and blend mode both differ from those of the sprites, so particles cannot join a
        // sprite batch.
        system->setBlendFunc(vl::BlendFunc::additive());
        system->setLife(1.5f);
        // 130 particles a second living 1.5 s make about 195 alive at once, just under the limit
        // of 200. Raise rate or life and the limit decides the load instead.
        system->setEmissionRate(130.f);
        system->setAngle(90.f);
        system->setAngleVar(30.f);
        system->setSpeed(300.f);
        system->setStartSize(60.f);
        system->setEndSize(10.f);
        system->setStartColor(vl::Color4F{1.f, 0.6f, 0.2f, 0.8f});
        system->setEndColor(vl::Color4F{1.f, 0.2f, 0.4f, 0.f});
        // Fixed seeds repeat the same particles from run to run, and a different one for each
        // system keeps the three from being copies.
        system->setRandomSeed(static_cast<std::uint32_t>(i + 1));
        system->setPosition(600.f + 800.f * static_cast<float>(i), 200.f);
        scene->addChild(system);
    }
    return scene;
}

void BM_BusyScreenFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // The director is a singleton shared by the benchmarks in this process, so each starts by
    // dropping whatever an earlier one left.
    vl::Director::destroyInstance();
    // The renderer gets its GL functions through this context. Being declared first, the context
    // is also destroyed last.
    auto context = vl::OffscreenContext::create(width, height);
    if (!context) {
        // SkipWithError only marks the run as failed; the return is what keeps the code below from
        // using a null context.
        state.SkipWithError("no OSMesa context");
        return;
    }
    auto renderer = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer->setSurfaceSize(width, height);
    vl::Director* director = vl::Director::getInstance();
    vl::GLView* view = director->getOpenGLView();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->setDesignResolutionSize(AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT,
                                  vl::ResolutionPolicy::FIXED_HEIGHT);
    // The director gets a plain pointer while this function keeps ownership, so the renderer has
    // to outlive the director's use of it.
    director->setRenderer(renderer.get());
    director->runWithScene(makeBusyScreen());
    // Two seconds in, so the particle systems are full.
    for (int i = 0; i < 120; ++i) director->mainLoop(1.f / 60.f);

    for (auto _ : state) {
        director->mainLoop(1.f / 60.f);
        renderer->finish();  // count the rasterising, not only the queueing
    }
    // The counters describe the last frame alone, not a mean over the iterations, and are read
    // before the teardown frees the renderer.
    const vl::RenderStats& stats = renderer->getLastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["submissions"] = stats.submissions;
    state.counters["triangles"] = stats.triangles;

    // The director goes before the renderer, so that the scene's textures are released while there
    // is still a renderer to forget them.
    vl::Director::destroyInstance();
    renderer.reset();
}
// Both sizes are 16:9 and show the same layout; the larger has 16 times the pixels, so the gap
// between the two results is mostly fill.
BENCHMARK(BM_BusyScreenFrame)->Args({320, 180})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// Many small sprites: 20,000 sprites of 4 x 4 pixels from one texture, in a
// 1280 x 720 picture, where the cost per sprite decides rather than the fill.
vl::Scene* makeSmallSprites(int count) {
    vl::Scene* scene = vl::Scene::create();
    vl::Image image(4, 4);
    for (std::size_t i = 0; i < image.getData().size(); i += 4) {
        image.getData()[i] = 250;
        image.getData()[i + 1] = 200;
        image.getData()[i + 2] = 90;
        image.getData()[i + 3] = 255;
    }
    vl::Texture2D* texture = vl::Texture2D::create(std::move(image), "bench/small");
    for (int i = 0; i < count; ++i) {
        vl::Sprite* sprite = vl::Sprite::createWithTexture(texture);
        // The moduli are the picture size less one sprite, and the 2 is half a sprite, so all stay
        // inside: x is 2 to 1277, y is 2 to 717. Sprite 200 lands at (126, 454). The pattern
        // repeats only after 228,404 sprites, so no two of the 20,000 coincide.
        sprite->setPosition(2.f + static_cast<float>((i * 7) % 1276), 2.f + static_cast<float>((i * 13) % 716));
        scene->addChild(sprite);
    }
    return scene;
}

void BM_SmallSpritesFrame(benchmark::State& state) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    vl::Director::destroyInstance();
    auto context = vl::OffscreenContext::create(kWidth, kHeight);
    if (!context) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    auto renderer = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer->setSurfaceSize(kWidth, kHeight);
    vl::Director* director = vl::Director::getInstance();
    vl::GLView* view = director->getOpenGLView();
    view->setFrameSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    // The design size equals the surface size, so one unit is one pixel and a sprite really covers
    // 4 x 4 pixels.
    view->setDesignResolutionSize(static_cast<float>(kWidth), static_cast<float>(kHeight),
                                  vl::ResolutionPolicy::FIXED_HEIGHT);
    director->setRenderer(renderer.get());
    director->runWithScene(makeSmallSprites(static_cast<int>(state.range(0))));
    // Untimed frames first, to keep one-off work out of the measurement.
    for (int i = 0; i < 3; ++i) director->mainLoop(1.f / 60.f);
    for (auto _ : state) {
        director->mainLoop(1.f / 60.f);
        renderer->finish();
    }
    state.counters["draw_calls"] = renderer->getLastFrameStats().drawCalls;
    // Items are sprites drawn, so the reported rate is per sprite: 100 iterations of 20,000 count
    // as 2,000,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vl::Director::destroyInstance();
    renderer.reset();
}
BENCHMARK(BM_SmallSpritesFrame)->Arg(20000)->Unit(benchmark::kMillisecond);

// A director drawing the given scene into a 1280 x 720 OSMesa surface, one
// design unit per pixel; frame() runs one frame and waits for its pixels.
struct GLFrame {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    // The scene is built through a function pointer because it may only be made once the new
    // director and its renderer are in place.
    explicit GLFrame(vl::Scene* (*make)(int), int count) {
        vl::Director::destroyInstance();
        context = vl::OffscreenContext::create(kWidth, kHeight);
        // A constructor that stops early leaves renderer null. Callers must test it before calling
        // frame(), which dereferences it unchecked.
        if (!context) return;
        renderer = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
        if (!renderer) return;
        renderer->setSurfaceSize(kWidth, kHeight);
        vl::Director* director = vl::Director::getInstance();
        vl::GLView* view = director->getOpenGLView();
        view->setFrameSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
        view->setDesignResolutionSize(static_cast<float>(kWidth), static_cast<float>(kHeight),
                                      vl::ResolutionPolicy::FIXED_HEIGHT);
        director->setRenderer(renderer.get());
        director->runWithScene(make(count));
        for (int i = 0; i < 3; ++i) frame();
    }
    // This also runs after an early stop in the constructor, where resetting the empty renderer
    // does nothing. The context follows when the members are destroyed.
    ~GLFrame() {
        vl::Director::destroyInstance();
        renderer.reset();
    }
    void frame() {
        // The step is fixed whatever the real time taken, so frame n shows the same motion on a
        // slow machine as on a fast one.
        vl::Director::getInstance()->mainLoop(1.f / 60.f);
        renderer->finish();
    }
    // Keep this declared above renderer: members are destroyed in reverse order, and the context
    // must go last.
    std::unique_ptr<vl::OffscreenContext> context;
    std::unique_ptr<vl::GLRenderer> renderer;
};

// The unused parameter is there to match the function pointer GLFrame takes.
vl::Scene* makeEmpty(int) { return vl::Scene::create(); }

// Sprites of 64 x 64 pixels from one texture, each moving across the picture
// (an action per sprite), the fixed cost of a frame against the fill.
vl::Scene* makeMovingSprites(int count) {
    vl::Scene* scene = vl::Scene::create();
    vl::Image image(64, 64);
    for (std::size_t i = 0; i < image.getData().size(); i += 4) {
        image.getData()[i] = 90;
        image.getData()[i + 1] = 160;
        image.getData()[i + 2] = 250;
        // i / 4 is the pixel and % 64 its column, so the four leftmost columns are clear: byte
        // 1032 is pixel 258, column 2, alpha 0.
        image.getData()[i + 3] = (i / 4) % 64 < 4 ? 0 : 255;  // a transparent edge: blending matters
    }
    vl::Texture2D* texture = vl::Texture2D::create(std::move(image), "bench/moving");
    for (int i = 0; i < count; ++i) {
        vl::Sprite* sprite = vl::Sprite::createWithTexture(texture);
        // Starting places keep the whole sprite in the picture (x 32 to 1247, y 32 to 687); the
        // move of up to 40 units can then carry some partly over the edge.
        const float x = 32.f + static_cast<float>((i * 37) % 1216);
        const float y = 32.f + static_cast<float>((i * 53) % 656);
        sprite->setPosition(x, y);
        // The second move undoes the first, so a sprite is back at its start every 2 seconds and
        // does not drift away in a long run.
        sprite->runAction(vl::RepeatForever::create(vl::Sequence::create(
            vl::MoveBy::create(1.f, vl::Vec2(40.f, 20.f)), vl::MoveBy::create(1.f, vl::Vec2(-40.f, -20.f)))));
        scene->addChild(sprite);
    }
    return scene;
}

// A frame with nothing to draw: the clear and the frame's fixed cost.
void BM_EmptyFrame(benchmark::State& state) {
    GLFrame run(&makeEmpty, 0);
    if (!run.renderer) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_MovingSpritesFrame(benchmark::State& state) {
    GLFrame run(&makeMovingSprites, static_cast<int>(state.range(0)));
    if (!run.renderer) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    for (auto _ : state) run.frame();
    state.counters["draw_calls"] = run.renderer->getLastFrameStats().drawCalls;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Two counts separate the fixed cost from the cost per sprite: the difference between the two
// times, divided by 19,000, is roughly one sprite's share.
BENCHMARK(BM_MovingSpritesFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same scene's traversal alone, handed to a renderer that only counts:
// what each sprite costs the engine before any GL call.
void BM_SmallSpritesTraversal(benchmark::State& state) {
    vl::Director::destroyInstance();
    vl::Director* director = vl::Director::getInstance();
    // No context or surface is needed here, so unlike the GL benchmarks this one has no reason to
    // skip.
    NullRenderer renderer;
    director->setRenderer(&renderer);
    director->runWithScene(makeSmallSprites(static_cast<int>(state.range(0))));
    for (int i = 0; i < 3; ++i) director->mainLoop(1.f / 60.f);
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The renderer is a local object, so the director is made to let go of it before the teardown.
    director->setRenderer(nullptr);
    vl::Director::destroyInstance();
}
// The count matches BM_SmallSpritesFrame, so the two times can be set side by side to see what the
// GL work adds.
BENCHMARK(BM_SmallSpritesTraversal)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

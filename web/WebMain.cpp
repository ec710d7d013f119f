// The browser shell: the desktop shell's run, stepped by the browser's frame
// loop instead of a blocking one. The page (page/vorlane-page.js) turns the
// address's parameters into the shell's options, mounts the settings folder
// and calls main; messages for the page go through Module.vlPage.
#include <cxxabi.h>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <malloc.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "ShellOptions.h"
#include "ShellRunner.h"
#include "WebShareHandlers.h"
#include "actors/Actor.h"
#include "core/AppData.h"
#include "core/GameTheme.h"
#include "core/MyAudioEngine.h"
#include "rounds/RoundDif.h"
#include "rounds/RoundLine.h"
#include "rounds/RoundSort.h"
#include "rounds/_ElementLineUnit.h"
#include "rounds/_ElementSortUnit.h"
#include "stage/StageScene.h"
#include "vl/base/Log.h"
#include "vl/events/InputRouter.h"
#include "vl/media/Sprite.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "widgets/ShareChannel.h"
#include "widgets/ShareOutcome.h"

namespace {

// Where the page mounts the browser's storage.
constexpr const char* kWritableFolder = "/data/";

struct WebRun;
WebRun* theRun = nullptr;  // the one run of the page, for the page's calls

struct WebRun {
    std::unique_ptr<ShellRunner> runner;
    bool started = false;
    const vl::Scene* scene = nullptr;  // the running scene last told to the page
};

// clang-format off
EM_JS(void, vl_tell_page, (const char* event, const char* detail), {
    if (Module.vlPage) Module.vlPage(UTF8ToString(event), UTF8ToString(detail));
});
// clang-format on

void tellPage(const char* event, const std::string& detail) { vl_tell_page(event, detail.c_str()); }

// Main-thread milliseconds of each browser frame, for the page's figures.
// clang-format off
EM_JS(void, vl_frame_cost, (double ms), {
    if (Module.vlFrameCost) Module.vlFrameCost(ms);
});
// clang-format on

// The game's scenes are layers in a plain scene: named after the layer's class.
std::string describeScene(const vl::Scene& scene) {
    const vl::Node* named = &scene;
    if (typeid(scene) == typeid(vl::Scene) && !scene.getChildren().empty()) named = scene.getChildren().front();
    const char* mangled = typeid(*named).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

void tick(void* arg) {
    auto* run = static_cast<WebRun*>(arg);
    if (!run->started) {
        // Launched inside the loop, so that everything the launch sets up
        // (the window's swap interval among it) finds a loop to attach to.
        run->started = true;
        if (!run->runner->start()) {
            emscripten_cancel_main_loop();
            const int code = run->runner->finish();
            tellPage("failed", "the game did not start (exit code " + std::to_string(code) + ")");
            return;
        }
        WebShareHandlers::install();
        tellPage("started", "");
        return;
    }
    const double begin = emscripten_get_now();
    const ShellRunner::Tick result = run->runner->tickWindowed();
    vl_frame_cost(emscripten_get_now() - begin);
    // The page (and its tests) follow the game from scene to scene.
    if (vl::Director* director = vl::Director::peekInstance()) {
        const vl::Scene* scene = director->getRunningScene();
        if (scene != nullptr && scene != run->scene && !scene->isTransition()) {
            run->scene = scene;
            tellPage("scene", describeScene(*scene));
        }
    }
    if (result == ShellRunner::Tick::End) {
        emscripten_cancel_main_loop();
        tellPage("ended", std::to_string(run->runner->finish()));
        run->runner.reset();
    }
}

// --frames-per-tick N, the page's test-only fast-forward; taken out before the
// shell's own options are read.
int takeFramesPerTick(std::vector<char*>& args) {
    int frames = 1;
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (std::string(args[i]) != "--frames-per-tick") continue;
        const std::string value = args[i + 1];
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
        if (ec != std::errc{} || ptr != value.data() + value.size() || frames < 1 || frames > 64) frames = 1;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    return frames;
}

// --- the round as the page's touch tests read it --------------------------------
// The stage layer of the running scene, if a stage runs.
StageScene* runningStage() {
    vl::Director* director = vl::Director::peekInstance();
    vl::Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    if (scene == nullptr || scene->isTransition()) return nullptr;
    if (auto* stage = dynamic_cast<StageScene*>(scene)) return stage;
    for (vl::Node* child : scene->getChildren()) {
        if (auto* stage = dynamic_cast<StageScene*>(child)) return stage;
    }
    return nullptr;
}

bool onScreen(const _ElementUnit* e) {
    const vl::Node* container = e->getParentNode();
    return e->getImage() != nullptr && container != nullptr && container->isVisible() &&
           container->getParent() != nullptr;
}

vl::Vec2 middleOf(const vl::Node* node) {
    const vl::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// A right answer's gesture in the round (one point: a tap; more: a drag), in
// world points; empty while the round takes none.
std::vector<vl::Vec2> rightGesture(StageScene* stage) {
    RoundBase* round = stage->getCurRound();
    if (round == nullptr || !stage->isRoundOpen()) return {};
    if (auto* dif = dynamic_cast<RoundDif*>(round)) {
        if (!dif->isTouchOpen() || dif->isAnswered()) return {};
        // The odd one looks like no other element.
        using Look = std::tuple<int, int, int, int>;
        const auto lookOf = [](const _ElementUnit* e) {
            return Look{e->getColor(), e->getShape(), e->getDecotate(), static_cast<int>(e->getScale() * 100.f + 0.5f)};
        };
        std::map<Look, int> looks;
        for (const auto& e : dif->getElements()) {
            if (onScreen(e.get())) ++looks[lookOf(e.get())];
        }
        for (const auto& e : dif->getElements()) {
            if (onScreen(e.get()) && looks[lookOf(e.get())] == 1) return {middleOf(e->getImage())};
        }
    } else if (auto* line = dynamic_cast<RoundLine*>(round)) {
        for (const auto& [key, members] : line->getGroups()) {
            std::vector<vl::Vec2> path;
            for (const _ElementLineUnit* e : members) {
                if (onScreen(e)) path.push_back(middleOf(e->getImage()));
            }
            if (path.size() >= 2 && path.size() == members.size()) return path;
        }
    } else if (auto* sort = dynamic_cast<RoundSort*>(round)) {
        if (!sort->isPlayable()) return {};
        const auto world = [](const vl::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
        for (const _ElementSortUnit* e : sort->getLiveElements()) {
            const vl::PhysicsBody* body = e->getImage() != nullptr ? e->getImage()->getPhysicsBody() : nullptr;
            if (body == nullptr || !body->isEnabled() || e->getIsOpenBack()) continue;
            for (const Actor* bottle : sort->getBottles()) {
                if (bottle->getUserData() == e->getImage()->getUserData()) return {world(e->getImage()), world(bottle)};
            }
        }
    }
    return {};
}

}  // namespace

extern "C" {

// The system back gesture or button, which the page receives as a step back
// in its history.
EMSCRIPTEN_KEEPALIVE void vl_web_back() {
    vl::Director* director = vl::Director::peekInstance();
    if (director == nullptr) return;
    director->getInputRouter().keyPressed(vl::KeyCode::BACK);
    director->getInputRouter().keyReleased(vl::KeyCode::BACK);
}

// The page hidden (1) or shown again (0): the app's background and foreground.
EMSCRIPTEN_KEEPALIVE void vl_web_background(int hidden) {
    if (theRun == nullptr || !theRun->runner || !theRun->started) return;
    if (hidden != 0) {
        theRun->runner->enterBackground();
    } else {
        theRun->runner->enterForeground();
    }
}

// Frames the director has drawn, for the page's tests.
EMSCRIPTEN_KEEPALIVE double vl_web_frames() {
    vl::Director* director = vl::Director::peekInstance();
    return director == nullptr ? 0.0 : static_cast<double>(director->getTotalFrames());
}

// What became of a share the page was handed (a ShareOutcome value).
EMSCRIPTEN_KEEPALIVE void vl_web_share_outcome(int channel, int outcome) {
    if (outcome < static_cast<int>(ShareOutcome::SAVED) || outcome > static_cast<int>(ShareOutcome::FAILED)) return;
    ShareChannel::reportOutcome(channel, static_cast<ShareOutcome>(outcome));
}

// The sound as the page's tests see it: 1 when anything plays, plus 2 when
// the game is muted. Any `mute` of 0 or 1 first sets the mute as the corner
// button would; -1 leaves it.
EMSCRIPTEN_KEEPALIVE int vl_web_sound(int mute) {
    if (theRun == nullptr || !theRun->started) return 0;
    AppData* data = AppData::getInstance();
    if (mute == 0 || mute == 1) data->setMute(mute == 1);
    return (MyAudioEngine::getInstance()->isPlaying() ? 1 : 0) | (data->getMuteState() ? 2 : 0);
}

// Stores the theme setting as the shell's --theme does, for the page's
// storage tests: 1 when stored, 0 for a name that is no theme.
EMSCRIPTEN_KEEPALIVE int vl_web_store_theme(const char* name) {
    const std::optional<GameTheme::Kind> kind = GameTheme::fromName(name == nullptr ? "" : name);
    if (!kind) return 0;
    GameTheme::writeSetting(*kind);
    return 1;
}

// The game's memory as JSON for the page's memory tests: bytes of the C++
// heap in use and taken from the WebAssembly memory, the WebAssembly memory
// itself (it only grows), and what the renderer holds on the GPU side.
EMSCRIPTEN_KEEPALIVE const char* vl_web_memory() {
    static std::string json;
    const struct mallinfo heap = mallinfo();
    const vl::GpuMemoryStats gpu =
        theRun != nullptr && theRun->runner ? theRun->runner->getRendererMemory() : vl::GpuMemoryStats{};
    json = "{\"heapInUse\":" + std::to_string(heap.uordblks) + ",\"heapTaken\":" + std::to_string(heap.arena) +
           ",\"wasmMemory\":" + std::to_string(emscripten_get_heap_size()) +
           ",\"textures\":" + std::to_string(gpu.textures) + ",\"textureBytes\":" + std::to_string(gpu.textureBytes) +
           ",\"renderbufferBytes\":" + std::to_string(gpu.renderbufferBytes) + "}";
    return json.c_str();
}

// The running stage as JSON for the page's touch tests: its mode, round,
// wrong answers, what was answered right so far (spot the difference: the
// round answered right; connect the dots: groups left to join; shape
// sorting: elements sorted), a right answer's gesture in frame pixels
// (top left origin), as a finger would make it, and where the physics
// bodies are. "null" outside a stage.
EMSCRIPTEN_KEEPALIVE const char* vl_web_stage_probe() {
    static std::string json;
    StageScene* stage = runningStage();
    vl::Director* director = vl::Director::peekInstance();
    if (stage == nullptr || director == nullptr) return "null";
    RoundBase* round = stage->getCurRound();
    int mode = -1;
    int progress = 0;
    if (auto* dif = dynamic_cast<RoundDif*>(round)) {
        mode = 0;
        progress = dif->isAnswered() && dif->isAnswerRight() ? 1 : 0;
    } else if (auto* line = dynamic_cast<RoundLine*>(round)) {
        mode = 1;
        progress = static_cast<int>(line->getGroups().size());
    } else if (auto* sort = dynamic_cast<RoundSort*>(round)) {
        mode = 2;
        progress = sort->getAnsweredCount();
    }
    // Design points back to frame pixels: frameToDesign is affine per axis.
    const vl::GLView* view = director->getOpenGLView();
    const vl::Vec2 origin = view->frameToDesign({0.f, 0.f});
    const vl::Vec2 unit = view->frameToDesign({1.f, 1.f});
    json = "{\"mode\":" + std::to_string(mode) + ",\"round\":" + std::to_string(stage->getRoundIndex()) +
           ",\"errors\":" + std::to_string(stage->getErrorTimes()) + ",\"progress\":" + std::to_string(progress) +
           ",\"frame\":[" + std::to_string(view->getFrameSize().width) + "," +
           std::to_string(view->getFrameSize().height) + "],\"gesture\":[";
    bool first = true;
    for (const vl::Vec2& p : rightGesture(stage)) {
        const float x = (p.x - origin.x) / (unit.x - origin.x);
        const float y = (p.y - origin.y) / (unit.y - origin.y);
        json += (first ? "[" : ",[") + std::to_string(x) + "," + std::to_string(y) + "]";
        first = false;
    }
    // Shape sorting's bodies (the elements afloat and those in the bottles),
    // each as [id, x, y] in design points; the id holds while the body lives.
    json += "],\"bodies\":[";
    first = true;
    if (auto* sort = dynamic_cast<RoundSort*>(round)) {
        std::vector<const _ElementSortUnit*> elements(sort->getLiveElements().begin(), sort->getLiveElements().end());
        for (int slot = 0; slot < 3; ++slot) {
            for (const _ElementSortUnit* e : sort->getBottleContents(slot)) elements.push_back(e);
        }
        for (const _ElementSortUnit* e : elements) {
            const vl::Sprite* image = e->getImage();
            if (image == nullptr || image->getPhysicsBody() == nullptr || image->getParent() == nullptr) continue;
            const vl::Vec2 p = image->getParent()->convertToWorldSpace(image->getPosition());
            json += (first ? "[" : ",[") + std::to_string(reinterpret_cast<std::uintptr_t>(image->getPhysicsBody())) +
                    "," + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
            first = false;
        }
    }
    json += "]}";
    return json.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const int framesPerTick = takeFramesPerTick(args);
    std::string error;
    const std::optional<ShellOptions> options = ShellOptions::parse(static_cast<int>(args.size()), args.data(), error);
    if (!options || options->headless || options->help) {
        const std::string why = !options ? error : "this option needs the desktop program";
        vlLog("vorlane: %s", why.c_str());
        tellPage("failed", "the page's address asks for something the game can't do: " + why);
        return 2;
    }
    vl::FileUtils::getInstance()->setWritablePath(kWritableFolder);
    ShellOptions web = *options;
    if (web.assets.empty()) web.assets = "/";  // the content package holds /res
    auto* run = new WebRun{std::make_unique<ShellRunner>(web), false};
    theRun = run;
    run->runner->setFramesPerTick(framesPerTick);
    // The page says when the game is away (vl_web_background): hidden,
    // frozen or held in portrait. The canvas's focus alone is not that.
    run->runner->setHostTellsBackground(true);
    // Frames at the display's rate (requestAnimationFrame); main returns and
    // the run lives on in the loop.
    emscripten_set_main_loop_arg(tick, run, 0, false);
    return 0;
}

/*
 * Runs the desktop shell from parsed options to an exit code. run() goes through start(), one of
 * two loops and finish(); start() settles assets, tape, stored settings, application and launch in
 * that order, because later steps read what earlier ones set. Both loops drive frame(), which
 * plays taped input, advances the director and then lets the position tool and the player bot look
 * at the result; its false return ends the loop. The application reaches the window through the
 * factory given to GLView, and the renderer is attached before the launch is over. shutdown()
 * takes everything down in an order that keeps the graphics context alive longest.
 */
#include "ShellRunner.h"

#include <SDL.h>
#include <cxxabi.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <typeinfo>

#include "SdlWindowView.h"
#include "ShellAssets.h"
#include "ShellSceneCatalog.h"
#include "demo/DemoApp.h"
#include "vl/base/Log.h"
#include "vl/base/RandomEngine.h"
#include "vl/events/InputRouter.h"
#include "vl/platform/Application.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/platform/UserDefault.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"
#include "vl/scene/Layer.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionScene.h"

#if VL_SHELL_HAS_GAME
#include "AutoPlayer.h"
#include "actors/Actor.h"
#include "app/AppEntry.h"
#include "core/AppData.h"
#include "core/GameOptions.h"
#include "core/GameTheme.h"
#include "widgets/adjustPosNode.h"
#endif

namespace {

// The second field of statm is the resident size in pages, so it is turned into kilobytes and then
// megabytes: 25600 pages of 4096 bytes are 25600 * 4 / 1024 = 100 MB. The result is -1 when the
// file cannot be opened or read.
long residentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    long pages = 0;
    long resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024 : -1;
}

// Bytes handed out by the allocator (emscripten's has no mallinfo2).
std::size_t heapInUseKilobytes() {
#if defined(__EMSCRIPTEN__)
    return static_cast<std::size_t>(mallinfo().uordblks) >> 10;
#else
    // The shift by 10 divides by 1024, rounding down to whole kilobytes.
    return mallinfo2().uordblks >> 10;
#endif
}

// Counts the time this thread has spent on a processor, so sleeping and waiting do not show up.
// The starting point means nothing by itself; frame() uses the difference of two calls.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer has to release it with std::free
    // and not with delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // Falls back to the raw type name when demangling fails, so a label is never empty for that
    // reason.
    return status == 0 && name ? name.get() : type.name();
}

// The scene's own class, or that of its first layer of a class of its own;
// a transition is named after the scene it brings in.
std::string sceneLabel(const vl::Scene* scene) {
    if (scene == nullptr) return "(no scene)";
    if (const auto* transition = dynamic_cast<const vl::TransitionScene*>(scene)) {
        // The recursion also covers a transition that brings in another one, and one without an
        // incoming scene, which reads "(to (no scene))".
        return "(to " + sceneLabel(transition->getInScene()) + ")";
    }
    // typeid of the dereferenced pointer gives the dynamic class. A plain vl::Scene says nothing
    // about its content, so the search goes on among its children.
    if (typeid(*scene) != typeid(vl::Scene)) return demangled(typeid(*scene));
    for (const vl::Node* child : scene->getChildren()) {
        // Looks at direct children alone and passes over plain nodes and layers, which would give
        // the same label to unrelated scenes.
        if (typeid(*child) != typeid(vl::Node) && typeid(*child) != typeid(vl::Layer)) return demangled(typeid(*child));
    }
    return "Scene";
}

// The most the process has held resident since the last call (VmHWM, which
// writing 5 to clear_refs starts again from the present size).
long takePeakResidentMegabytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    // Stays -1 if no VmHWM line turns up, which the return value passes on as "unknown".
    long kb = -1;
    char line[128];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    }
    std::fclose(status);
    // The mark is reset after it was read, otherwise the peak would be lost. If clear_refs cannot
    // be opened the reset is skipped, and the next call's figure also covers the time before this
    // one.
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    return kb < 0 ? -1 : kb / 1024;
}

}  // namespace

ShellRunner::ShellRunner(ShellOptions options) : m_options(std::move(options)) {}

// After finish() this does nothing, since shutdown() has already cleared the members its first
// test looks at.
ShellRunner::~ShellRunner() { shutdown(); }

// Prepares the player bot, if one was asked for. The whole list is parsed before a player is made,
// so a mistake in a later entry stops the launch instead of surfacing after the first run. False
// makes launch() fail.
bool ShellRunner::startAutoPlayer() {
    if (m_options.autoplay.empty()) return true;
#if VL_SHELL_HAS_GAME
    // Several runs back to back: MODE[:STRATEGY],MODE[:STRATEGY],...
    std::vector<AutoPlayPlan> plans;
    std::vector<std::string> texts;
    // Splits at commas. For "a:x,b" the comma is at 3, so the first text is "a:x" and from becomes
    // 4; no further comma is found and the rest, "b", is the last text. At least one text always
    // comes out, which is why plans.front() below is valid.
    for (std::size_t from = 0;;) {
        const std::size_t comma = m_options.autoplay.find(',', from);
        texts.push_back(m_options.autoplay.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    for (const std::string& text : texts) {
        std::string error;
        const auto plan = AutoPlayPlan::parse(text, error);
        if (!plan) {
            vlLog("shell: --autoplay %s: %s", m_options.autoplay.c_str(), error.c_str());
            return false;
        }
        plans.push_back(*plan);
    }
    m_autoPlayer = std::make_unique<AutoPlayer>(plans.front());
    // The remaining plans wait here in order; frame() takes the next one when a run has finished.
    m_autoPlaysLeft.assign(plans.begin() + 1, plans.end());
    // What a whole run costs in memory, where it starts and where it ends.
    m_autoPlayer->setOnModeChoice([this] { logMemory("at the mode choice"); });
    vlLog("shell: the player bot plays %s", plans.front().describe().c_str());
    return true;
#else
    vlLog("shell: --autoplay needs the game");
    return false;
#endif
}

#if VL_SHELL_HAS_GAME
// Reports one run's end: a finished run goes to stdout, a failed one to stderr. frame() calls it
// once per player, guarded by m_autoPlayReported.
void ShellRunner::reportAutoPlay() {
    const std::string plan = m_autoPlayer->getPlan().describe();
    if (m_autoPlayer->isDone()) {
        std::printf("autoplay: %s finished after %ld frames: %s\n", plan.c_str(), m_autoPlayer->getFrame(),
                    m_autoPlayer->describeOutcome().c_str());
    } else {
        // Remembered until finish(), where it turns the exit code into 1.
        m_autoPlayFailed = true;
        std::fprintf(stderr, "autoplay: %s gave up after %ld frames: %s\n", plan.c_str(), m_autoPlayer->getFrame(),
                     m_autoPlayer->getFailure().c_str());
    }
    std::fflush(stdout);
}
#endif

int ShellRunner::run() {
    // A false start is not necessarily an error: a scene list ends here too, with exit code 0.
    // finish() runs on both paths, so whatever start() had set up is taken down.
    if (!start()) return finish();
    if (m_options.headless) {
        loopHeadless();
    } else {
        loopWindowed();
    }
    if (m_options.frameCosts) {
        std::fputs(m_frameCosts.report().c_str(), stdout);
        std::fflush(stdout);
    }
    return finish();
}

// Brings the run up to its first frame and returns false if there is nothing to run. m_exitCode is
// set ahead of the steps it covers: 2 for unusable assets or tape, 1 for a failure while creating,
// launching or recording, and 0 once all have passed.
bool ShellRunner::start() {
    if (m_options.scene == "list") {
        // A list to read: no window, no game.
        for (const std::string& name : ShellSceneCatalog::names()) std::printf("%s\n", name.c_str());
        m_exitCode = 0;
        return false;
    }
    // An installed shell finds the pack beside it; one in a build folder, the build's.
    std::string assets = m_options.assets;
    // The order of preference is --assets, then the pack of an installed shell, then the folder
    // fixed at build time; a later source is tried only while the string is still empty.
    if (assets.empty()) assets = ShellAssets::installedRoot(ShellAssets::executablePath());
    if (assets.empty()) assets = VL_SHELL_ASSET_DIR;
    const std::string root = ShellAssets::searchRoot(assets);
    const bool wantsPack = !m_options.demo && (m_options.game || VL_SHELL_GAME_DEFAULT);
    // A folder named by --assets has to resolve, even for the demo. Without that option an empty
    // root is no error at this point, and the demo goes on without a search path.
    if (!m_options.assets.empty() && root.empty()) {
        std::error_code error;
        // The overload with an error code does not throw, so an unreadable path also ends in the
        // message below.
        const bool exists = std::filesystem::exists(m_options.assets, error);
        std::fprintf(stderr, "vorlane: --assets %s: %s\n", m_options.assets.c_str(),
                     exists ? "not a folder" : "no such folder");
        m_exitCode = 2;
        return false;
    }
    if (wantsPack && !ShellAssets::holdsContentPack(root)) {
        std::fprintf(stderr, "vorlane: %s holds no content pack (a \"res\" folder)%s\n", assets.c_str(),
                     m_options.assets.empty() ? "; build it (scripts/play.sh) or pass --assets DIR" : "");
        m_exitCode = 2;
        return false;
    }
    if (!root.empty()) {
        vl::FileUtils::getInstance()->addSearchPath(root);
        vlLog("shell: assets from %s", root.c_str());
    }
    m_exitCode = 2;
    // Comes before the application is created, since a replay overrides size, scene and options,
    // and the seed has to be in place before the application draws random numbers.
    if (!prepareTape()) {
        return false;
    }
    m_exitCode = 1;
    // Writes the requested settings before the application exists, so that it finds them when it
    // reads its own; applyGameOptions() then changes the loaded values for this run.
    storeRequestedSettings();
    if (!createApplication()) {
        return false;
    }
    applyGameOptions();
    if (!launch()) {
        return false;
    }
    // Recording starts last because its header takes the theme, the options and the animation
    // interval in effect after the launch. Until here a filled m_tape can only be one being
    // replayed, which applyGameOptions() relies on.
    if (!m_options.record.empty() && !startRecording()) {
        return false;
    }
    m_exitCode = 0;
    return true;
}

// Common end of all runs, including those that never started. An --adjust name that was never
// found is reported but leaves the exit code alone, while a failed screenshot or bot run makes it
// 1.
int ShellRunner::finish() {
    if (!m_options.adjust.empty() && !m_adjustFound) {
        std::fprintf(stderr, "vorlane: --adjust %s: no scene of this run had a node or actor of that name\n",
                     m_options.adjust.c_str());
    }
    finishRecording();
    shutdown();
    return m_screenshotFailed || m_autoPlayFailed ? 1 : m_exitCode;
}

bool ShellRunner::createApplication() {
#if VL_SHELL_HAS_GAME
    // The game runs if --game was given, or by default in a build with its title scene unless
    // --demo was given; --game therefore wins over --demo.
    const bool game = m_options.game || (VL_SHELL_GAME_DEFAULT && !m_options.demo);
    if (!game && !m_options.demo) {
        vlLog(
            "shell: the game's title scene is not built in yet; running the engine demo scene (--game runs the game)");
    }
    if (game) {
        // Has to come before getInstance(), which hands back the delegate set up by this call.
        vorlane_app_init();
        m_application = vl::Application::getInstance();
        if (m_application == nullptr) {
            vlLog("shell: the game made no application delegate");
            return false;
        }
        vlLog("shell: running the game");
        return true;
    }
#else
    if (m_options.game) {
        vlLog("shell: the game is not built in yet");
        return false;
    }
    if (!m_options.demo) {
        vlLog("shell: the game is not built in yet; running the engine demo scene");
    }
#endif
    // The demo is owned here, while m_application is a plain pointer to either application. The
    // game's delegate is not deleted by the shell.
    m_ownedApplication = std::make_unique<DemoApp>();
    m_application = m_ownedApplication.get();
    vlLog("shell: running the engine demo scene (every node kind, the four transitions in turn)");
    return true;
}

// Sets up the surface, lets the application launch on it, and then applies what was asked for on
// top: statistics, scene and bot. A false return leaves the cleaning up to shutdown().
bool ShellRunner::launch() {
    // The application states its wishes for the context first; the attributes read on the next
    // line are those the window is created with.
    m_application->initGLContextAttrs();
    const vl::GLContextAttrs attrs = vl::Application::getGLContextAttrs();
    const int width = m_options.width;
    const int height = m_options.height;

    if (m_options.headless) {
        m_offscreen = vl::OffscreenContext::create(width, height);
        // The renderer exists before the launch, as a mobile GL context does,
        // so that the application can draw into render textures right away.
        if (!m_offscreen || !attachRenderer(width, height)) {
            return false;
        }
        // The factory stays installed after launch() has returned, so it holds the sizes by value;
        // references to these locals would dangle.
        vl::GLView::setFactory([width, height](const std::string& title) {
            vlLog("shell: headless %dx%d surface for \"%s\"", width, height, title.c_str());
            return vl::GLView::createHeadless(static_cast<float>(width), static_cast<float>(height));
        });
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            vlLog("shell: SDL cannot start its video subsystem: %s; use --headless to run without a display",
                  SDL_GetError());
            return false;
        }
        // Set right after SDL_Init succeeded, so that shutdown() calls SDL_Quit() even when one of
        // the next steps fails.
        m_sdlStarted = true;
        if (!hasDisplay()) {
            return false;
        }
        // A touch screen's fingers come as finger events; the mouse events SDL
        // synthesises from them are flagged and dropped by the input router.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        vl::GLView::setFactory([this, width, height, attrs](const std::string& title) -> vl::GLView* {
            if (m_window) {
                return m_window.get();  // one window per run
            }
            // A window larger than the screen is shown smaller; the frame keeps
            // the size asked for, so the layout is the one asked for.
            WindowLetterbox::Rect window{0, 0, width, height};
            SDL_Rect usable{};
            // If the usable bounds cannot be read, the window keeps the size asked for.
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
                window = WindowLetterbox::fitWindow(width, height, usable.w, usable.h);
                if (window.width != width || window.height != height) {
                    vlLog("shell: a %dx%d window does not fit the %dx%d screen: shown at %dx%d, laid out for %dx%d",
                          width, height, usable.w, usable.h, window.width, window.height, width, height);
                }
            }
            // Two sizes go in: the one shown on the screen and the one the layout works with. They
            // differ only when the window had to be shrunk.
            m_window = SdlWindowView::create(title, window.width, window.height, width, height, attrs);
            if (m_window) {
                // The surface is measured in drawable pixels, which can be more than the window's
                // size on a high-density display. A window without a renderer is dropped again, so
                // the factory returns null and the launch fails below.
                if (!attachRenderer(m_window->getDrawableWidth(), m_window->getDrawableHeight())) {
                    m_window.reset();
                } else {
                    showPicture(m_window->getLetterbox());
                }
            }
            return m_window.get();
        });
    }

    if (!m_application->applicationDidFinishLaunching()) {
        vlLog("shell: the application did not launch");
        return false;
    }

    vl::Director* director = vl::Director::getInstance();
    vl::GLView* current = director->getOpenGLView();
    if (m_options.headless) {
        // Whatever view the application set up, it shows the off-screen surface.
        current->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    } else if (current != m_window.get()) {
        // The application kept a view of its own: give it the window, with
        // the same design resolution.
        const vl::Size design = current->getDesignResolutionSize();
        const vl::ResolutionPolicy policy = current->getResolutionPolicy();
        const std::string title = current->getTitle().empty() ? "Vorlane" : current->getTitle();
        // Goes through the factory above, which returns the existing window or opens the first
        // one. Any other result, or no window at all, means that opening failed.
        vl::GLView* window = vl::GLView::create(title);
        if (window != m_window.get() || !m_window) {
            vlLog("shell: no window could be opened; use --headless to run without a display");
            return false;
        }
        director->setOpenGLView(window);
        window->setDesignResolutionSize(design.width, design.height, policy);
    }
    // Catches the case where the application set no view and no window opened: both pointers are
    // null then, so the comparison above finds them equal.
    if (!m_options.headless && !m_window) {
        vlLog("shell: no window could be opened; use --headless to run without a display");
        return false;
    }
    if (m_window) {
        using Hook = std::function<void()>;
        // With m_hostTellsBackground set, the window gets empty background and foreground hooks
        // and does not drive enterBackground() and enterForeground() itself. The third hook
        // toggles the statistics display. The last one follows a resize: first the surface size,
        // then the picture's place in it.
        m_window->setHooks({
            m_hostTellsBackground ? Hook{} : Hook{[this] { enterBackground(); }},
            m_hostTellsBackground ? Hook{} : Hook{[this] { enterForeground(); }},
            [] {
                vl::Director* d = vl::Director::getInstance();
                d->setDisplayStats(!d->isDisplayStats());
            },
            [this](int w, int h, const WindowLetterbox& letterbox) {
                if (!m_renderer) return;
                m_renderer->setSurfaceSize(w, h);
                showPicture(letterbox);
            },
        });
    }
    if (m_options.stats) {
        director->setDisplayStats(true);
    }
    // Has to follow applicationDidFinishLaunching(), where the application sets up its own first
    // scene; opened earlier, the requested scene could be replaced by that one.
    if (!m_options.scene.empty() && !openRequestedScene()) {
        return false;
    }
    if (!startAutoPlayer()) {
        return false;
    }
    return m_renderer != nullptr;
}

bool ShellRunner::hasDisplay() const {
    // Without a display SDL quietly falls back to a video driver that draws
    // nowhere, and the shell would run for ever with no window to see.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The silent fallback is refused only if nobody asked for it: SDL_VIDEODRIVER=dummy with the
    // dummy driver passes, while the same driver with the variable unset, or set to another name,
    // fails.
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        const char* display = std::getenv("DISPLAY");
        vlLog(
            "shell: no display to open a window on (DISPLAY is %s, SDL found only its \"%s\" video driver); "
            "use --headless to run without a display",
            display == nullptr ? "not set" : (*display == '\0' ? "empty" : display), driver);
        return false;
    }
    return true;
}

// Confines drawing to the part of the surface that holds the picture. It uses m_renderer
// unchecked, so callers make sure there is one.
void ShellRunner::showPicture(const WindowLetterbox& letterbox) {
    const WindowLetterbox::Rect& picture = letterbox.getPicture();
    m_renderer->setScreenViewport(picture.x, picture.y, picture.width, picture.height);
}

bool ShellRunner::openRequestedScene() {
    std::string error;
    vl::Scene* scene = ShellSceneCatalog::create(m_options.scene, error);
    if (scene == nullptr) {
        vlLog("shell: --scene %s: %s", m_options.scene.c_str(), error.c_str());
        return false;
    }
    // Replaces the game's first scene before its first frame is drawn.
    vl::Director::getInstance()->replaceScene(scene);
    vlLog("shell: opened the scene %s", m_options.scene.c_str());
    return true;
}

// Loads the tape of a replay and takes over its conditions, or picks a seed for a recording. A run
// with neither is not seeded here.
bool ShellRunner::prepareTape() {
    if (!m_options.replay.empty()) {
        std::string error;
        m_tape = InputTape::load(m_options.replay, error);
        if (!m_tape) {
            std::fprintf(stderr, "vorlane: --replay: %s\n", error.c_str());
            return false;
        }
        const InputTape::Header& h = m_tape->getHeader();
        // The recorded run's conditions: the same input only means the same
        // game on the same screen shape, scene and options.
        if (h.width > 0) {
            m_options.width = h.width;
            m_options.height = h.height;
        }
        // Taken over even when empty, so that the replay begins where the recording did and a
        // --scene of this run has no effect.
        m_options.scene = h.scene;
        // The listed options are only switched on; names other than these three are passed over.
        for (const std::string& option : h.options) {
            if (option == "parental-gate") m_options.parentalGate = true;
            if (option == "hints") m_options.hints = true;
            if (option == "gentle") m_gentleForThisRun = true;
        }
        if (!h.scene.empty()) m_options.game = true;
        // An explicit --frames wins. Otherwise the tape's length counts, but at least 1, because 0
        // would mean a run without end: an empty tape plays one frame.
        if (m_options.frames == 0) m_options.frames = std::max(1, m_tape->getFrameCount());
        if (!m_tape->hasEnd()) {
            vlLog("shell: --replay: %s has no end line (the recorded run did not finish); it plays to its last event",
                  m_options.replay.c_str());
        }
        m_seed = h.seed;
        vl::RandomEngine::seed(m_seed);
        vlLog("shell: replaying %s: %zu events, %d frames, %dx%d", m_options.replay.c_str(), m_tape->getEvents().size(),
              m_options.frames, m_options.width, m_options.height);
    } else if (!m_options.record.empty()) {
        // Kept in m_seed as well, so that startRecording() can write it to the header and a replay
        // can draw the same numbers.
        m_seed = std::random_device{}();
        vl::RandomEngine::seed(m_seed);
    }
    return true;
}

bool ShellRunner::startRecording() {
    InputTape::Header header;
    header.width = m_options.width;
    header.height = m_options.height;
    // A replay passes this interval to the main loop as its fixed step, whatever the director's
    // own interval is then.
    header.interval = vl::Director::getInstance()->getAnimationInterval();
    header.seed = m_seed;
    header.scene = m_options.scene;
#if VL_SHELL_HAS_GAME
    header.theme = GameTheme::nameOf(AppData::getInstance()->getGameTheme());
    const GameOptions& options = AppData::getInstance()->getGameOptions();
    // These names are the ones prepareTape() compares with, so a new option has to be added in
    // both places.
    if (options.parentalGate) header.options.emplace_back("parental-gate");
    if (options.idleHints) header.options.emplace_back("hints");
    if (options.gentle) header.options.emplace_back("gentle");
#endif
    m_tape.emplace(header);
    std::string error;
    if (!m_tape->startWriting(m_options.record, error)) {
        vlLog("shell: --record: %s", error.c_str());
        // Emptied so that finishRecording() does not try to close a tape that was never opened for
        // writing.
        m_tape.reset();
        return false;
    }
    m_tape->listenTo(vl::Director::getInstance()->getInputRouter());
    vlLog("shell: recording the input to %s (seed %u)", m_options.record.c_str(), m_seed);
    return true;
}

// Called from finish() and again from shutdown(); the reset at the end makes the second call
// return at once. A replayed tape is left alone as long as no recording was asked for. It has to
// run while the director lives, since the tape still listens to its input router.
void ShellRunner::finishRecording() {
    if (!m_tape || m_options.record.empty()) return;
    if (vl::Director* director = vl::Director::peekInstance()) m_tape->stopListening(director->getInputRouter());
    m_tape->finish();
    vlLog("shell: recorded %zu input events in %d frames to %s", m_tape->getEvents().size(), m_tape->getFrameCount(),
          m_options.record.c_str());
    m_tape.reset();
}

void ShellRunner::applyGameOptions() {
#if VL_SHELL_HAS_GAME
    if (m_tape && !m_tape->getHeader().theme.empty()) {
        // A replay shows the recorded theme without storing it.
        if (const auto kind = GameTheme::fromName(m_tape->getHeader().theme))
            AppData::getInstance()->setGameTheme(*kind);
    }
    // After the delegate read the settings, for this run only: nothing is stored.
    GameOptions options = AppData::getInstance()->getGameOptions();
    // The command line can switch these two on but not off: a stored "on" stays on without the
    // flag.
    options.parentalGate = options.parentalGate || m_options.parentalGate;
    options.idleHints = options.idleHints || m_options.hints;
    // A replay plays gentle exactly when its recording did, whatever is stored.
    if (m_tape) options.gentle = m_gentleForThisRun;
    AppData::getInstance()->setGameOptions(options);
    vlLog("shell: parental gate %s, idle hints %s, gentle mode %s", options.parentalGate ? "on" : "off",
          options.idleHints ? "on" : "off", options.gentle ? "on" : "off");
#endif
}

void ShellRunner::storeRequestedSettings() {
#if VL_SHELL_HAS_GAME
    if (!m_options.gentle.empty()) {
        // Everything other than "on" is stored as 0. This part stands before the theme's early
        // return, so --gentle works without --theme.
        const int on = m_options.gentle == "on" ? 1 : 0;
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::GENTLE_MODE_KEY, on);
        vlLog("shell: gentle-mode setting %s = %d", GameOptions::GENTLE_MODE_KEY, on);
    }
    if (m_options.theme.empty()) return;
    // A name that is not a known theme stores nothing and leaves the earlier setting in place.
    if (const auto kind = GameTheme::fromName(m_options.theme)) {
        GameTheme::writeSetting(*kind);
        vlLog("shell: theme setting %s = %s", GameTheme::SETTING_KEY, m_options.theme.c_str());
    }
#endif
}

#if VL_SHELL_HAS_GAME
namespace {

// The first node below `root`, depth first, named `name` or, for an actor,
// whose actor file has that key ("Jiqi", "binggan").
vl::Node* findAdjustable(vl::Node* root, const std::string& name) {
    // A node is tested before its descendants, so an outer match wins over one nested in it. The
    // root itself is not tested.
    for (vl::Node* child : root->getChildren()) {
        // Null for nodes that are not actors, which can then match by name alone.
        const auto* actor = dynamic_cast<const Actor*>(child);
        if (child->getName() == name || (actor != nullptr && actor->getKey() == name)) return child;
        if (vl::Node* found = findAdjustable(child, name)) return found;
    }
    return nullptr;
}

// The names the position tool can be given in this scene: node names and
// actor keys, depth first, each once.
void collectAdjustable(const vl::Node* root, std::vector<std::string>& names) {
    for (const vl::Node* child : root->getChildren()) {
        const auto* actor = dynamic_cast<const Actor*>(child);
        // An actor may give two entries, its node name and its key; empty strings and names
        // already listed are dropped, so equal name and key appear once.
        for (const std::string& name : {child->getName(), actor != nullptr ? actor->getKey() : std::string()}) {
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
        collectAdjustable(child, names);
    }
}

}  // namespace
#endif

void ShellRunner::reportAdjustMiss(vl::Scene* scene) {
#if VL_SHELL_HAS_GAME
    std::vector<std::string> names;
    collectAdjustable(scene, names);
    std::string known;
    // Keeps the log line readable: with 32 names the first 30 are listed, followed by ", ...".
    for (std::size_t i = 0; i < names.size() && i < 30; ++i) known += (i > 0 ? ", " : "") + names[i];
    if (names.size() > 30) known += ", ...";
    vlLog("shell: --adjust: %s has no node or actor \"%s\"; it has: %s", AutoPlayer::sceneName().c_str(),
          m_options.adjust.c_str(), known.empty() ? "no named nodes" : known.c_str());
#else
    (void)scene;
#endif
}

// Runs after each frame and does nothing once the running scene has its tool, so a scene opened
// later gets one of its own.
void ShellRunner::attachAdjustTool() {
#if VL_SHELL_HAS_GAME
    static const std::string kToolName = "shell --adjust";
    if (m_options.adjust.empty()) return;
    vl::Scene* running = vl::Director::getInstance()->getRunningScene();
    // The tool's own node name marks a scene that already has it. Transitions are skipped, because
    // the tool belongs on the scene that stays.
    if (running == nullptr || running->isTransition() || running->getChildByName(kToolName) != nullptr) return;
    // A new scene starts its own count, so its miss is reported after its own waiting time.
    if (running != m_adjustScene) {
        m_adjustScene = running;
        m_adjustSearchFrames = 0;
    }
    vl::Node* node = findAdjustable(running, m_options.adjust);
    if (node == nullptr) {
        // Scenes build some nodes late (on entry, after an animation), so
        // the search goes on; after two seconds it says what the scene has.
        if (++m_adjustSearchFrames == 120) reportAdjustMiss(running);
        return;
    }
    m_adjustFound = true;
    adjustPosNode* tool = adjustPosNode::createWithNode(node);
    tool->setName(kToolName);
    // One above the highest child, so that the tool is drawn over the scene.
    running->addChild(tool, running->getHighestChildZOrder() + 1);
    m_adjustSearchFrames = 0;
    vlLog("shell: --adjust: the position tool holds \"%s\"", m_options.adjust.c_str());
#endif
}

// Creates the renderer with the function loader that fits the context, so the off-screen surface
// or the window has to exist already. The director receives a plain pointer and m_renderer stays
// the owner, which is why shutdown() destroys the director first.
bool ShellRunner::attachRenderer(int widthPx, int heightPx) {
    m_renderer = vl::GLRenderer::create(m_options.headless ? &vl::OffscreenContext::getProcAddress
                                                           : &SdlWindowView::getProcAddress);
    if (!m_renderer) {
        return false;
    }
    m_renderer->setSurfaceSize(widthPx, heightPx);
    vl::Director::getInstance()->setRenderer(m_renderer.get());
    vlLog("shell: %s, %dx%d pixels", m_renderer->describeContext().c_str(), m_renderer->getSurfaceWidth(),
          m_renderer->getSurfaceHeight());
    return true;
}

// Runs one frame, counted from 0, and returns false when it was the last.
bool ShellRunner::frame(int index) {
    vl::Director* director = vl::Director::getInstance();
    const bool replaying = m_tape && !m_options.replay.empty();
    if (replaying) {
        // Taped input goes in before the main loop, so the frame with this index already reacts to
        // it. Background and foreground changes take the same path as live ones.
        m_tape->play(index, director->getInputRouter(), [this](InputTape::Kind kind) {
            if (kind == InputTape::Kind::Background) enterBackground();
            if (kind == InputTape::Kind::Foreground) enterForeground();
        });
    }
    // Measured around the main loop alone: playing the tape, the position tool and the bot do not
    // count as the scene's cost.
    const double cpuStart = m_options.frameCosts ? threadCpuSeconds() : 0.0;
    // A run with a frame count uses fixed steps, so a windowed and a headless
    // run of the same count show the same picture; so do a recording and its replay.
    if (replaying) {
        director->mainLoop(static_cast<float>(m_tape->getHeader().interval));
    } else if (m_options.frames > 0 || m_tape || m_options.headless || m_framesPerTick > 1) {
        director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    } else {
        director->mainLoop();
    }
    // Named after the scene the frame drew: a scene handed over in one frame
    // comes in at the start of the next, whose cost is its first frame.
    if (m_options.frameCosts) {
        const double seconds = threadCpuSeconds() - cpuStart;
        m_frameCosts.frameDone(sceneLabel(director->getRunningScene()), seconds);
    }
    // Moves the recording on to the next frame once this one's input is complete. A replay is
    // positioned by index instead.
    if (m_tape && !replaying) m_tape->frameDone();
    attachAdjustTool();
#if VL_SHELL_HAS_GAME
    bool botEnded = false;
    if (m_autoPlayer) {
        // The bot comes after the main loop, so it sees the scene as this frame left it, and its
        // actions show in the next one.
        m_autoPlayer->update();
        // A bot that is done stays done, and a window stays open after it, so the flag keeps the
        // report from repeating.
        if (!m_autoPlayReported && (m_autoPlayer->isDone() || m_autoPlayer->hasFailed())) {
            m_autoPlayReported = true;
            reportAutoPlay();
            logMemory(m_autoPlayer->isDone() ? "back at the mode choice" : "where the bot gave up");
            // The next plan starts only after a success; a failure ends the series and leaves the
            // remaining plans unplayed.
            if (m_autoPlayer->isDone() && !m_autoPlaysLeft.empty()) {
                m_autoPlayer = std::make_unique<AutoPlayer>(m_autoPlaysLeft.front());
                m_autoPlaysLeft.pop_front();
                m_autoPlayReported = false;
                vlLog("shell: the player bot plays %s", m_autoPlayer->getPlan().describe().c_str());
            } else {
                // Off screen the runs are the bot's, and end with it; a
                // window stays open for whoever watches.
                botEnded = m_options.headless;
            }
        }
    }
#else
    const bool botEnded = false;
#endif
    // The index starts at 0, so with a count of 3 the frame with index 2 is the last.
    if (botEnded || (m_options.frames > 0 && index + 1 >= m_options.frames)) {
#if VL_SHELL_HAS_GAME
        // A bot cut off by the frame count is mentioned on stdout but does not count as failed.
        if (m_autoPlayer && !m_autoPlayReported) {
            std::printf("autoplay: %s not finished after %d frames (%s)\n", m_autoPlayer->getPlan().describe().c_str(),
                        index + 1, m_autoPlayer->describe().c_str());
        }
#endif
        // Taken inside the last frame, before tickWindowed() swaps the buffers.
        if (!m_options.screenshot.empty() && !saveScreenshot()) {
            m_screenshotFailed = true;
        }
        return false;
    }
    return !director->isEnding();
}

vl::GpuMemoryStats ShellRunner::getRendererMemory() const {
    // Without a renderer the figures are a default-made GpuMemoryStats, so callers need no check.
    return m_renderer ? m_renderer->getMemoryStats() : vl::GpuMemoryStats{};
}

// Each call restarts the peak mark, so the peak covers the stretch since the previous call and not
// the whole run.
void ShellRunner::logMemory(const char* where) {
    const vl::GpuMemoryStats gpu = getRendererMemory();
    vlLog(
        "shell: %s: %ld MB resident, peak %ld MB since the last figure, heap in use %zu KB; the renderer holds %zu "
        "textures of %.1f MB and %zu depth-stencil buffers of %.1f MB",
        where, residentMegabytes(), takePeakResidentMegabytes(), heapInUseKilobytes(), gpu.textures,
        static_cast<double>(gpu.textureBytes) / 1048576.0, gpu.renderbuffers,
        static_cast<double>(gpu.renderbufferBytes) / 1048576.0);
    if (m_options.stats) {
        vlLog("shell: frame times until %s: %s", where, m_frameTimes.summary().c_str());
        // Cleared so that the next summary covers only the frames after this point.
        m_frameTimes.clear();
    }
}

bool ShellRunner::saveScreenshot() {
    const vl::Image image = m_renderer->captureScreen();
    if (!image.savePng(m_options.screenshot)) {
        vlLog("shell: cannot write the screenshot %s", m_options.screenshot.c_str());
        return false;
    }
    vlLog("shell: wrote %s (%dx%d)", m_options.screenshot.c_str(), image.getWidth(), image.getHeight());
    return true;
}

// Runs frames back to back without sleeping, because nobody watches and the step does not depend
// on the clock.
void ShellRunner::loopHeadless() {
    using Clock = std::chrono::steady_clock;
    for (int i = 0;; ++i) {
        const auto start = Clock::now();
        const bool more = frame(i);
        if (m_options.stats) m_frameTimes.add(Clock::now() - start);
        if (!more) {
            break;
        }
    }
}

// One round of the windowed loop: End stops it, Idle means nothing was advanced, and Drawn asks
// the caller to keep the pace.
ShellRunner::Tick ShellRunner::tickWindowed() {
    vl::Director* director = vl::Director::getInstance();
    // Comes first, because the window's hooks can change m_background and the close request tested
    // below.
    m_window->pollEvents();
    if (m_window->windowShouldClose() || director->isEnding()) {
        return Tick::End;
    }
    if (m_background) {
        // No frames between background and foreground; a window resized
        // or uncovered meanwhile shows the picture as it stands.
        if (m_window->takeRedrawRequest() && m_renderer) {
            director->redraw();
            m_window->swapBuffers();
        }
        return Tick::Idle;
    }
    (void)m_window->takeRedrawRequest();  // the frame draws anyway
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    // m_frameIndex goes on across ticks, so frame counts hold with several frames per tick. With
    // m_framesPerTick at 4, four frames run and one swap shows the last; a frame that ends the run
    // cuts the tick short but is still shown.
    for (int i = 0; i < m_framesPerTick && more; ++i) more = frame(m_frameIndex++);
    m_window->swapBuffers();
    if (m_options.stats) m_frameTimes.add(std::chrono::steady_clock::now() - start);
    return more ? Tick::Drawn : Tick::End;
}

void ShellRunner::loopWindowed() {
    using Clock = std::chrono::steady_clock;
    vl::Director* director = vl::Director::getInstance();
    // The time the next tick is due. Adding the interval to it, rather than to the present time,
    // keeps small delays from piling up: a tick that is 3 ms late is followed by a sleep that is 3
    // ms shorter.
    auto next = Clock::now();
    for (;;) {
        const Tick tick = tickWindowed();
        if (tick == Tick::End) {
            break;
        }
        if (tick == Tick::Idle) {
            // Waits for events instead of spinning while in the background. The due time then
            // starts afresh, so the pause does not count as delay.
            m_window->waitForEvents(100);
            next = Clock::now();
            continue;
        }
        // Read again for each drawn tick, so a change of the animation interval takes effect at
        // once.
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        next += interval;
        const auto now = Clock::now();
        // Early ticks sleep until they are due; late ones go on at once to catch up. With an
        // interval of 16 ms, 50 ms behind is still caught up, while 70 ms is over the limit of 64
        // and the schedule starts again from now.
        if (next > now) {
            std::this_thread::sleep_for(next - now);
        } else if (now - next > interval * 4) {
            next = now;  // fell far behind (a stall): do not race to catch up
        }
    }
}

void ShellRunner::enterBackground() {
    // A repeated notice is dropped, so the application hears of each change once.
    if (m_background) return;
    m_background = true;
    // Touches still held are cancelled before the application is told, as their end may never
    // arrive while it is in the background.
    vl::Director::getInstance()->getInputRouter().cancelAll();
    // Recorded for live runs only; in a replay this event came from the tape itself.
    if (m_tape && m_options.replay.empty()) m_tape->add({0, InputTape::Kind::Background, {}, {}, false, 0});
    vlLog("shell: background");
    m_application->applicationDidEnterBackground();
}

void ShellRunner::enterForeground() {
    // Answers only an earlier enterBackground(), so the two calls reach the application in pairs.
    if (!m_background) return;
    m_background = false;
    if (m_tape && m_options.replay.empty()) m_tape->add({0, InputTape::Kind::Foreground, {}, {}, false, 0});
    vlLog("shell: foreground");
    m_application->applicationWillEnterForeground();
}

void ShellRunner::shutdown() {
    // Nothing was started, or everything is already down: this makes the call from the destructor
    // harmless after finish().
    if (m_application == nullptr && !m_sdlStarted && !m_offscreen) {
        return;
    }
    // Has to come before the director goes, because the tape is still attached to its input
    // router.
    finishRecording();
    if (vl::Director* director = vl::Director::peekInstance()) {
        if (!director->isEnding()) director->end();
    }
    // Textures are forgotten while the renderer and its context still live.
    vl::Director::destroyInstance();
    // Goes after the director, which held a plain pointer to it, and before the window or
    // off-screen context its GL objects live in.
    m_renderer.reset();
    // The windowed factory captures this object, so it must not stay installed beyond it.
    vl::GLView::setFactory({});
    m_ownedApplication.reset();
    m_application = nullptr;
    m_window.reset();
    m_offscreen.reset();
    if (m_sdlStarted) {
        // Last, since the window has to be destroyed while SDL is still running.
        SDL_Quit();
        m_sdlStarted = false;
    }
}

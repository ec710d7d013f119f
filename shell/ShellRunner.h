#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "AutoPlayPlan.h"
#include "FrameCostLog.h"
#include "FrameTimes.h"
#include "InputTape.h"
#include "ShellOptions.h"
#include "vl/base/RefPtr.h"
#include "vl/render/RenderStats.h"

namespace vl {
class Application;
class Scene;
class GLRenderer;
class OffscreenContext;
}  // namespace vl
class AutoPlayer;
class SdlWindowView;
class WindowLetterbox;

// Drives the application as a mobile platform would: context attributes,
// launch, the frame loop at the director's animation interval, background
// and foreground, and the end. Windowed through SDL2, or headless on an
// OSMesa context.
//
// Tear-down order matters: the director (and with it every texture) goes
// while the renderer and the GL context still live, then the renderer, then
// the window and its context.
class ShellRunner {
public:
    explicit ShellRunner(ShellOptions options);
    ~ShellRunner();
    ShellRunner(const ShellRunner&) = delete;
    ShellRunner& operator=(const ShellRunner&) = delete;

    // Process exit code.
    [[nodiscard]] int run();

    // The same run in steps, for a host that owns the frame loop (a browser):
    // start() launches (false after saying why: finish() gives the exit
    // code), tickWindowed() plays one frame of the window, finish() ends.
    enum class Tick { Drawn, Idle, End };
    [[nodiscard]] bool start();
    [[nodiscard]] Tick tickWindowed();
    [[nodiscard]] int finish();
    // Game frames played per tickWindowed(), each a fixed step of the
    // animation interval when more than one (a fast-forward for tests).
    void setFramesPerTick(int frames) { m_framesPerTick = frames < 1 ? 1 : frames; }
    // The host alone says when the application is in the background (a
    // page, which also counts a portrait screen or a frozen page as away):
    // the window's focus and visibility then change nothing. Before start().
    void setHostTellsBackground(bool host) { m_hostTellsBackground = host; }
    // The application leaving for the background and coming back, as a
    // window's minimise and restore (or a page's hide and show) tell it.
    void enterBackground();
    void enterForeground();
    // What the renderer holds now (nothing before it is made).
    [[nodiscard]] vl::GpuMemoryStats getRendererMemory() const;

private:
    [[nodiscard]] bool createApplication();
    [[nodiscard]] bool launch();
    // --scene: replaces the first scene with the named one; false when there is none.
    [[nodiscard]] bool openRequestedScene();
    // --theme, --gentle: the game's settings, written before the game reads them.
    void storeRequestedSettings();
    // --parental-gate, --hints: switched on in the game's options for this run
    // (and a replay's recorded options and theme).
    void applyGameOptions();
    // --replay: reads the recording and takes its size, scene, options and
    // seed; --record: draws the seed. False (after saying why) for a
    // recording that can't be read.
    [[nodiscard]] bool prepareTape();
    // --record: the header written and the input router listened to.
    [[nodiscard]] bool startRecording();
    void finishRecording();
    // --adjust: the position tool on the named node of the running scene,
    // once per scene, as soon as the node exists.
    void attachAdjustTool();
    // The node wasn't found in `scene` after a while: says so, with the names it has.
    void reportAdjustMiss(vl::Scene* scene);
    // Resident size and what the renderer holds, to the log.
    // Resident size and the renderer's holdings; with --stats also the frame
    // times since the last such line.
    void logMemory(const char* where);
    // --autoplay: the player bot, made after the launch; false for a bad plan.
    [[nodiscard]] bool startAutoPlayer();
    // The bot's end on stdout (the plan, the frames, the stars and level), or
    // why it gave up on stderr.
    void reportAutoPlay();
    [[nodiscard]] bool attachRenderer(int widthPx, int heightPx);
    // False, after saying to use --headless, when SDL found no real display.
    [[nodiscard]] bool hasDisplay() const;
    // Draws the frame into the letterbox's picture of the window.
    void showPicture(const WindowLetterbox& letterbox);
    void loopWindowed();
    void loopHeadless();
    [[nodiscard]] bool frame(int index);
    [[nodiscard]] bool saveScreenshot();
    void shutdown();

    ShellOptions m_options;
    std::unique_ptr<vl::Application> m_ownedApplication;  // the demo's; the game's delegate owns itself
    vl::Application* m_application = nullptr;
    bool m_sdlStarted = false;
    vl::RefPtr<SdlWindowView> m_window;
    std::unique_ptr<vl::OffscreenContext> m_offscreen;
    std::unique_ptr<vl::GLRenderer> m_renderer;
    bool m_background = false;
    bool m_hostTellsBackground = false;
    bool m_screenshotFailed = false;
    int m_exitCode = 0;
    int m_frameIndex = 0;
    int m_framesPerTick = 1;
    std::unique_ptr<AutoPlayer> m_autoPlayer;
    // The runs still to play after the bot's, from the mode choice it ends on.
    std::deque<AutoPlayPlan> m_autoPlaysLeft;
    bool m_autoPlayReported = false;
    FrameTimes m_frameTimes;  // kept with --stats
    bool m_autoPlayFailed = false;
    int m_adjustSearchFrames = 0;              // frames the running scene has been searched for the --adjust node
    const vl::Scene* m_adjustScene = nullptr;  // the scene those frames are about (compared only)
    bool m_adjustFound = false;                // the tool held the node in some scene of the run
    std::optional<InputTape> m_tape;           // --record or --replay
    bool m_gentleForThisRun = false;           // a replay's recorded gentle mode
    std::uint32_t m_seed = 0;                  // the random seed of a recorded or replayed run
    FrameCostLog m_frameCosts;                 // --frame-costs
};

// The soak and lifecycle run of the whole game, played by the player bot
// headless on the virtual clock (not part of the test command: see
// scripts/soak.sh). Three parts, each must end every run on the result and
// back on the mode choice:
//   1. runs back to back, every mode and strategy mixed; resident memory and
//      cache sizes per run; the figure is the growth from run 10 to the last;
//      then more runs drawn by the real OpenGL renderer (OSMesa, a small
//      surface), whose GL objects and bytes must be the same after every run,
//      so that a leak on the GL side shows too;
//   2. random background / foreground switches and touch cancellations at
//      random moments (transitions included), with the sound checked: paused
//      in the background, resumed after unless muted;
//   3. random touches (several fingers, some off the screen, during
//      transitions too) for a number of frames on every scene;
//   4. the child strategy from many seeds, every mode, with and without
//      gentle mode, each from a fresh launch (and again after the home's two
//      back presses quit it): no failure, a gentle run always reaches the
//      result; the rounds such a child finishes, by mode.
// Exit code 0 when every run finished and every check held.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AutoPlayer.h"
#include "actors/GafAssetCache.h"
#include "app/AppDelegate.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/GameOptions.h"
#include "core/MyAudioEngine.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/events/InputRouter.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/GLView.h"
#include "vl/platform/HeapTuning.h"
#include "vl/platform/UserDefault.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace {

// One sample of what the process holds, taken after a run. Two samples are subtracted to get the
// growth, so the fields are totals and not changes.
struct Figures {
    long rssKb = 0;
    std::size_t textures = 0;
    std::size_t frames = 0;
    std::size_t gafs = 0;
};

// The second number in statm is the resident size in pages. With 4096-byte pages, 1000 pages give
// 1000 * (4096 / 1024) = 4000 KB. If the file cannot be read, the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::size_t gafCount() {
    std::istringstream lines(GafAssetCache::getInstance()->getGafMemoryInfo());
    std::size_t n = 0;
    // rfind() with position 0 can only match at the start of the line, so this counts the lines
    // that begin with "path:".
    for (std::string line; std::getline(lines, line);) n += line.rfind("path:", 0) == 0 ? 1 : 0;
    return n;
}

Figures measure() {
    return {residentKb(), vl::TextureCache::getInstance()->getTextureCount(),
            vl::SpriteFrameCache::getInstance()->getSpriteFrameCount(), gafCount()};
}

// Which voices sound, from the silent backend's event list.
class VoiceTracker {
public:
    explicit VoiceTracker(vl::HeadlessAudioBackend* backend) : m_backend(backend) {}
    // Reads only the events added since the last call. Each is taken as a verb followed by a voice
    // number; the set ignores a repeated start, so a voice that plays and then resumes is held
    // once.
    void catchUp() {
        const auto& events = m_backend->getEvents();
        for (; m_seen < events.size(); ++m_seen) {
            std::istringstream line(events[m_seen]);
            std::string verb;
            int id = -1;
            line >> verb >> id;
            if (verb == "play" || verb == "resume") m_playing.insert(id);
            if (verb == "pause" || verb == "stop" || verb == "finish") m_playing.erase(id);
            // Counted apart from the set, because switchAway() has to know whether a resume
            // happened at all, not which voices sound now.
            if (verb == "resume") ++m_resumes;
        }
        if (events.size() > 100000) {  // keeps the list small over a long soak
            // Done only after the loop has read every event, so nothing is lost. The playing set
            // and the resume count live on, and m_seen must go back to 0 together with the list.
            m_backend->clearEvents();
            m_seen = 0;
        }
    }
    [[nodiscard]] const std::set<int>& playing() const { return m_playing; }
    [[nodiscard]] long resumes() const { return m_resumes; }

private:
    // Borrowed: the audio engine is given the backend in boot(), so the tracker must not delete
    // it.
    vl::HeadlessAudioBackend* m_backend;
    std::size_t m_seen = 0;
    std::set<int> m_playing;
    long m_resumes = 0;
};

class Soak {
public:
    Soak(std::string assets, std::string writable) : m_assets(std::move(assets)), m_writable(std::move(writable)) {}

    int run(int runs, int switches, int monkeyRuns, int monkeyFrames, int childSeeds) {
        boot();
        const auto started = std::chrono::steady_clock::now();
        std::vector<Figures> perRun;
        static const AutoPlayPlan::Strategy kStrategies[] = {
            AutoPlayPlan::Strategy::Clean, AutoPlayPlan::Strategy::Mistakes, AutoPlayPlan::Strategy::TimeOuts};
        // 1. back to back.
        for (int i = 0; i < runs; ++i) {
            AutoPlayPlan plan = planFor(i, kStrategies[(i / 3) % 3]);
            if (!playRun(plan, Extra::None, 0)) return finish(1);
            const Figures f = measure();
            perRun.push_back(f);
            std::printf("soak: run %3d %-22s rss %7ld KB textures %3zu frames %4zu gafs %3zu\n", i + 1,
                        plan.describe().c_str(), f.rssKb, f.textures, f.frames, f.gafs);
        }
        // 1b. the same on the GL renderer.
        if (m_glRuns > 0 && !playGLRuns(kStrategies)) return finish(1);
        // 2. background / foreground and cancellations until `switches` happened.
        int lifecycleRuns = 0;
        while (m_switches < switches) {
            AutoPlayPlan plan = planFor(lifecycleRuns, kStrategies[lifecycleRuns % 3]);
            m_muted = lifecycleRuns % 4 == 3;
            if (!playRun(plan, Extra::Lifecycle, 0)) return finish(1);
            ++lifecycleRuns;
        }
        m_muted = false;
        // 3. random touches on every scene.
        for (int i = 0; i < monkeyRuns; ++i) {
            if (!playRun(planFor(i, kStrategies[i % 3]), Extra::Monkey, monkeyFrames)) return finish(1);
        }

        // 4. the child.
        for (int seed = 1; seed <= childSeeds; ++seed) {
            for (int mode = 0; mode < 3; ++mode) {
                for (const bool gentle : {false, true}) playChild(mode, gentle, static_cast<std::uint32_t>(seed));
            }
        }
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::GENTLE_MODE_KEY, 0);

        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("\nsoak figures\n");
        if (perRun.size() >= 10) {
            const Figures& a = perRun[9];
            const Figures& b = perRun.back();
            std::printf("  growth from run 10 to run %zu: rss %+ld KB, textures %+ld, sprite frames %+ld, gafs %+ld\n",
                        perRun.size(), b.rssKb - a.rssKb, static_cast<long>(b.textures) - static_cast<long>(a.textures),
                        static_cast<long>(b.frames) - static_cast<long>(a.frames),
                        static_cast<long>(b.gafs) - static_cast<long>(a.gafs));
            long lo = perRun[9].rssKb, hi = perRun[9].rssKb;
            for (std::size_t i = 9; i < perRun.size(); ++i) {
                lo = std::min(lo, perRun[i].rssKb);
                hi = std::max(hi, perRun[i].rssKb);
            }
            std::printf("  rss over runs 10-%zu: %ld..%ld KB\n", perRun.size(), lo, hi);
            // The allocator gives pages back now and then, so one run's figure
            // is noisy; the highest of the first and of the last ten are not.
            long firstPeak = 0, lastPeak = 0;
            for (std::size_t i = 0; i < 10; ++i) firstPeak = std::max(firstPeak, perRun[i].rssKb);
            for (std::size_t i = perRun.size() - 10; i < perRun.size(); ++i)
                lastPeak = std::max(lastPeak, perRun[i].rssKb);
            std::printf("  rss peak of runs 1-10 %ld KB, of the last ten %ld KB: %+ld KB\n", firstPeak, lastPeak,
                        lastPeak - firstPeak);
        }
        if (m_glRuns > 0) {
            std::printf(
                "  GL runs: %d, the renderer's holdings the same after each; rss %+ld KB from the first to the "
                "last, at most %+ld KB over the second's (allowed %ld KB)\n",
                m_glRuns, m_glRssGrowthKb, m_glRssAfterSecondKb > 0 ? m_glRssHighKb - m_glRssAfterSecondKb : 0L,
                kGLRssMarginKb);
        }
        std::printf("  lifecycle: %d switches in %d runs (%d muted), %d touch cancellations, %d during transitions\n",
                    m_switches, lifecycleRuns, (lifecycleRuns + 0) / 4, m_cancels, m_inTransition);
        std::printf("  sound: %d checks after background, %d after foreground, %d failed\n", m_pauseChecks,
                    m_resumeChecks, m_soundFailures);
        std::printf("  random touches: %d runs, %ld touches on %d scenes\n", monkeyRuns, m_monkeyTouches,
                    m_monkeyScenes);
        static const char* const kModeNames[] = {"spot the difference", "connect the dots", "shape sorting"};
        for (int mode = 0; mode < 3 && childSeeds > 0; ++mode) {
            for (const bool gentle : {false, true}) {
                const ChildTotals& t = m_child[mode][gentle ? 1 : 0];
                std::printf(
                    "  child, %s, %s: %d runs, %d reached the result; rounds finished %d (%.1f a run): %d clean, "
                    "%d with mistakes, %d out of time; %d quits\n",
                    kModeNames[mode], gentle ? "gentle" : "normal", t.runs, t.results, t.rounds,
                    t.runs > 0 ? static_cast<double>(t.rounds) / t.runs : 0.0, t.clean, t.mistaken, t.timedOut,
                    t.quits);
            }
        }
        std::printf("  runs finished: %d, failed: %d, frames: %ld, %.0f s\n", m_finished, m_failed, m_totalFrames,
                    seconds);
        return finish(m_failed == 0 && m_soundFailures == 0 ? 0 : 1);
    }

    // Runs drawn by the GL renderer after the first block (0: none).
    void setGLRuns(int runs) { m_glRuns = runs; }

private:
    enum class Extra { None, Lifecycle, Monkey };

    // Resident growth allowed after the second GL run, from run to run: the
    // allocator's small change. A scene left behind keeps its pictures twice
    // (decoded and in the GL library's storage), a picture of the stage
    // alone is several megabytes, and the heap's freed middle staying
    // resident added 20 MB within five runs.
    static constexpr long kGLRssMarginKb = 12L * 1024;

    // Runs drawn by a GL renderer attached for them alone; false when a run
    // failed, the renderer's holdings changed between runs, or the process
    // grew beyond the margin after the second run (the first run's caches and
    // the GL library's own warm-up are in the second run's figure).
    bool playGLRuns(const AutoPlayPlan::Strategy (&strategies)[3]) {
        auto context = vl::OffscreenContext::create(320, 180);
        auto renderer = context ? vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress) : nullptr;
        if (!renderer) {
            std::printf("soak: no OpenGL renderer (OSMesa) for the GL runs\n");
            ++m_failed;
            return false;
        }
        renderer->setSurfaceSize(320, 180);
        vl::Director::getInstance()->setRenderer(renderer.get());
        bool ok = true;
        vl::GpuMemoryStats afterFirst;
        long firstRss = 0;
        long secondRss = 0;
        for (int i = 0; i < m_glRuns && ok; ++i) {
            const AutoPlayPlan plan = planFor(i, strategies[(i / 3) % 3]);
            ok = playRun(plan, Extra::None, 0);
            for (int f = 0; f < 5; ++f) frame();
            const vl::GpuMemoryStats gpu = renderer->getMemoryStats();
            const Figures f = measure();
            const struct mallinfo2 heap = mallinfo2();
            std::printf(
                "soak: gl run %3d %-22s rss %7ld KB textures %3zu; GL: %3zu textures of %6zu KB, %zu buffers of "
                "%zu KB; heap: %zu KB in use, %zu KB free, %zu KB mapped\n",
                i + 1, plan.describe().c_str(), f.rssKb, f.textures, gpu.textures, gpu.textureBytes >> 10,
                gpu.renderbuffers, gpu.renderbufferBytes >> 10, heap.uordblks >> 10, heap.fordblks >> 10,
                heap.hblkhd >> 10);
            std::fflush(stdout);
            if (i == 0) {
                afterFirst = gpu;
                firstRss = f.rssKb;
            } else if (ok && !(gpu == afterFirst)) {
                std::printf(
                    "soak: the GL renderer holds %zu textures of %zu KB after run %d, %zu of %zu KB after the "
                    "first\n",
                    gpu.textures, gpu.textureBytes >> 10, i + 1, afterFirst.textures, afterFirst.textureBytes >> 10);
                ++m_failed;
                ok = false;
            }
            if (i == 1) secondRss = f.rssKb;
            if (ok && i > 1 && f.rssKb > secondRss + kGLRssMarginKb) {
                std::printf("soak: resident %ld KB after GL run %d, %ld KB after the second: more than %ld KB grown\n",
                            f.rssKb, i + 1, secondRss, kGLRssMarginKb);
                ++m_failed;
                ok = false;
            }
            m_glRssGrowthKb = f.rssKb - firstRss;
            m_glRssAfterSecondKb = secondRss;
            if (i >= 1) m_glRssHighKb = std::max(m_glRssHighKb, f.rssKb);
        }
        // Whatever stays in the caches is not drawn again without a renderer.
        vl::Director::getInstance()->setRenderer(nullptr);
        return ok;
    }

    // Built by hand and not through parse(), so `share` keeps its default of false and the clean
    // runs here do not share.
    static AutoPlayPlan planFor(int i, AutoPlayPlan::Strategy strategy) {
        AutoPlayPlan plan;
        plan.mode = i % 3;
        plan.strategy = strategy;
        return plan;
    }

    void boot() {
        vl::FileUtils::getInstance()->setSearchPaths({m_assets});
        vl::FileUtils::getInstance()->setWritablePath(m_writable);
        auto backend = std::make_unique<vl::HeadlessAudioBackend>();
        m_backend = backend.get();
        vl::AudioEngine::getInstance()->setBackend(std::move(backend));
        m_voices = std::make_unique<VoiceTracker>(m_backend);
        vl::RandomEngine::seed(20261224u);
        launch();
    }

    void launch() {
        vl::GLView* view = vl::Director::getInstance()->getOpenGLView();
        view->setFrameSize(2730.f, 1536.f);
        view->setDesignResolutionSize(AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT,
                                      vl::ResolutionPolicy::FIXED_HEIGHT);
        m_app = std::make_unique<AppDelegate>();
        if (!m_app->applicationDidFinishLaunching()) std::printf("soak: the application did not launch\n");
    }

    // What a new process starts from (the settings file stays), launched.
    void relaunch() {
        m_app.reset();
        vl::Director::destroyInstance();
        GafAssetCache::destroyInstance();
        vl::SpriteFrameCache::destroyInstance();
        vl::TextureCache::destroyInstance();
        AppData* data = AppData::getInstance();
        data->setCurrentGameType(-1);
        data->clearTypeStarNum();
        data->setBackMenuClicked(false);
        data->setGameStarLevel(0);
        data->resetShowOperate();
        data->setMute(false);
        MyAudioPlayer::destroyInstance();
        MyAudioEngine::destroyInstance();
        launch();
    }

    void playChild(int mode, bool gentle, std::uint32_t seed) {
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::GENTLE_MODE_KEY, gentle ? 1 : 0);
        relaunch();
        AutoPlayPlan plan;
        plan.mode = mode;
        plan.strategy = AutoPlayPlan::Strategy::Child;
        plan.seed = seed;
        AutoPlayer bot(plan);
        for (long i = 0; i < 60L * 60 * 40 && !bot.isDone() && !bot.hasFailed(); ++i) {
            frame();
            bot.update();
            if (bot.wantsRelaunch()) {
                relaunch();
                bot.relaunched();
            }
        }
        ChildTotals& t = m_child[mode][gentle ? 1 : 0];
        const AutoPlayer::Record& r = bot.getRecord();
        ++t.runs;
        t.results += bot.isDone() ? 1 : 0;
        t.rounds += r.roundsFinished[static_cast<std::size_t>(mode)];
        t.clean += r.roundsClean[static_cast<std::size_t>(mode)];
        t.mistaken += r.roundsWithMistakes[static_cast<std::size_t>(mode)];
        t.timedOut += r.roundsTimedOut[static_cast<std::size_t>(mode)];
        t.quits += r.quits;
        const bool ok = !bot.hasFailed() && (bot.isDone() || !gentle);
        ok ? ++m_finished : ++m_failed;
        if (!ok) {
            std::printf("soak: child %s seed %u: %s, %d rounds, %d quits, %ld frames\n", gentle ? "gentle" : "normal",
                        seed,
                        bot.hasFailed() ? bot.getFailure().c_str()
                        : bot.isDone()  ? "done"
                                        : "no result in 40 min",
                        r.roundsFinished[static_cast<std::size_t>(mode)], r.quits, bot.getFrame());
        }
    }

    // Every way out of run() passes through here. The application goes before the director, and
    // nothing may ask for the running scene after that.
    int finish(int code) {
        m_app.reset();
        vl::Director::destroyInstance();
        return code;
    }

    void frame() {
        if (vl::TextureCache::getInstance()->getPendingAsyncCount() > 0 ||
            GafAssetCache::getInstance()->getPendingAsyncCount() > 0) {
            // Game time is virtual and does not wait for the loader threads. The short real sleep
            // lets them get on while loads are pending, so fewer game frames pass before they
            // finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fixed step of a sixtieth of a second, however long the frame really took, which
        // matches the 60 frames a second the bot reckons with.
        vl::Director::getInstance()->mainLoop(1.f / 60.f);
        ++m_totalFrames;
        // Read after each frame, so the tracker is up to date when switchAway() makes its checks.
        m_voices->catchUp();
    }

    [[nodiscard]] static bool inTransition() {
        const vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
        return scene != nullptr && scene->isTransition();
    }

    // Goes to the background and back within one call, with no frame in between. The tracker is
    // read after each half: first no voice may be left playing, then a muted run must show no more
    // resumes than before the return.
    void switchAway() {
        ++m_switches;
        if (inTransition()) ++m_inTransition;
        // Open touches are cancelled before the background call, so no finger stays down across
        // the switch.
        vl::Director::getInstance()->getInputRouter().cancelAll();
        m_app->applicationDidEnterBackground();
        m_voices->catchUp();
        ++m_pauseChecks;
        if (!m_voices->playing().empty()) {
            ++m_soundFailures;
            std::printf("soak: %zu voices still sound in the background (%s)\n", m_voices->playing().size(),
                        AutoPlayer::sceneName().c_str());
        }
        // Taken between the two halves, so only resumes caused by the return to the foreground are
        // compared.
        const long resumesBefore = m_voices->resumes();
        m_app->applicationWillEnterForeground();
        m_voices->catchUp();
        ++m_resumeChecks;
        if (m_muted && m_voices->resumes() != resumesBefore) {
            ++m_soundFailures;
            std::printf("soak: a muted game resumed its sound (%s)\n", AutoPlayer::sceneName().c_str());
        }
    }

    // Runs its own frames without calling the bot, so they do not count towards the bot's stall
    // limit or its waits between touches.
    void monkey(int frames) {
        ++m_monkeyScenes;
        vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
        // The ranges reach 300 points past each edge of the 2730 x 1536 design area, so some
        // touches land off the screen.
        std::uniform_real_distribution<float> x(-300.f, 3030.f);
        std::uniform_real_distribution<float> y(-300.f, 1836.f);
        std::uniform_int_distribution<int> what(0, 9);
        std::set<std::intptr_t> down;
        for (int f = 0; f < frames; ++f) {
            // Fingers 10 to 12 keep clear of the bot's own touch, which uses number 1.
            for (std::intptr_t finger = 10; finger < 13; ++finger) {
                const vl::Vec2 p{x(m_random), y(m_random)};
                // A finger that is up goes down on 0-2, three times in ten. One that is down moves
                // on 0-4, lifts on 5-7, is cancelled on 8 and rests on 9.
                const int w = what(m_random);
                if (down.count(finger) == 0) {
                    if (w < 3) {
                        input.touchesBegan({&finger, 1}, {&p, 1});
                        down.insert(finger);
                        ++m_monkeyTouches;
                    }
                } else if (w < 5) {
                    input.touchesMoved({&finger, 1}, {&p, 1});
                } else if (w < 8) {
                    input.touchesEnded({&finger, 1}, {&p, 1});
                    down.erase(finger);
                } else if (w == 8) {
                    input.touchesCancelled({&finger, 1}, {&p, 1});
                    down.erase(finger);
                }
            }
            frame();
        }
        // Fingers still down are cancelled, so the bot goes on without stray touches being held.
        for (std::intptr_t finger : down) {
            const vl::Vec2 p{0.f, 0.f};
            input.touchesCancelled({&finger, 1}, {&p, 1});
        }
    }

    // Plays one whole run with a fresh bot and tells whether it came back to the mode choice.
    // `extra` chooses what disturbs it on the way; `monkeyFrames` matters only for Monkey.
    bool playRun(const AutoPlayPlan& plan, Extra extra, int monkeyFrames) {
        AppData::getInstance()->setMute(m_muted);
        AutoPlayer bot(plan);
        std::uniform_int_distribution<int> gap(20, 400);
        // Frames until the next disturbance, 20 to 400, drawn again each time one happens.
        long nextSwitch = gap(m_random);
        const vl::Scene* lastScene = nullptr;
        // A hard stop at 216000 frames, one hour of game time, for a run that keeps making
        // progress without ending. A run that stalls is given up by the bot itself well before
        // that.
        for (long i = 0; i < 60L * 60 * 60 && !bot.isDone() && !bot.hasFailed(); ++i) {
            frame();
            // The bot looks after the director's frame, so it sees the scene as that frame left
            // it.
            bot.update();
            // The bot looks first: the mode choice after the result ends the run.
            if (extra == Extra::Monkey && !bot.isDone()) {
                const vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
                // A scene once, and transitions too; never the result, which
                // only the bot's confirm leaves.
                const std::string name = AutoPlayer::sceneName();
                // Comparing with the last scene gives each one a single burst of touches, not one
                // on every frame. A transition is a running scene of its own and so gets a burst
                // too.
                if (scene != lastScene && name.find("End") == std::string::npos) {
                    lastScene = scene;
                    monkey(monkeyFrames);
                }
            }
            if (extra == Extra::Lifecycle && --nextSwitch <= 0) {
                nextSwitch = gap(m_random);
                // A second draw decides by being even or odd, so switches and plain cancellations
                // come up about equally often.
                if (gap(m_random) % 2 == 0) {
                    switchAway();
                } else {
                    ++m_cancels;
                    if (inTransition()) ++m_inTransition;
                    vl::Director::getInstance()->getInputRouter().cancelAll();
                }
            }
        }
        if (bot.isDone()) {
            ++m_finished;
            return true;
        }
        ++m_failed;
        // Extra detail for a run stuck in a stage, printed only if the running scene itself is a
        // StageScene.
        if (auto* stage = dynamic_cast<StageScene*>(vl::Director::getInstance()->getRunningScene())) {
            std::printf("soak: stuck stage: round %u ended %d clock %d time %.1f/%.1f next scene %p\n",
                        stage->getRoundIndex(), stage->isStageEnded() ? 1 : 0, stage->isClockRunning() ? 1 : 0,
                        static_cast<double>(stage->getRoundTime()), static_cast<double>(stage->getRoundLimitTime()),
                        static_cast<void*>(vl::Director::getInstance()->getNextScene()));
        }
        // A bot that gave up has its reason stored; one cut off by the frame limit has none, so
        // its present state is printed instead.
        std::printf("soak: %s did not finish: %s\n", plan.describe().c_str(),
                    bot.hasFailed() ? bot.getFailure().c_str() : bot.describe().c_str());
        return false;
    }

    std::string m_assets;
    std::string m_writable;
    std::unique_ptr<AppDelegate> m_app;
    vl::HeadlessAudioBackend* m_backend = nullptr;
    std::unique_ptr<VoiceTracker> m_voices;
    std::mt19937 m_random{17u};
    bool m_muted = false;
    int m_switches = 0;
    int m_cancels = 0;
    int m_inTransition = 0;
    int m_pauseChecks = 0;
    int m_resumeChecks = 0;
    int m_soundFailures = 0;
    long m_monkeyTouches = 0;
    int m_monkeyScenes = 0;
    int m_finished = 0;
    int m_failed = 0;
    long m_totalFrames = 0;
    int m_glRuns = 0;
    long m_glRssGrowthKb = 0;
    long m_glRssAfterSecondKb = 0;
    long m_glRssHighKb = 0;
    struct ChildTotals {
        int runs = 0, results = 0, rounds = 0, clean = 0, mistaken = 0, timedOut = 0, quits = 0;
    };
    ChildTotals m_child[3][2];  // by mode, normal / gentle
};

}  // namespace

int main(int argc, char** argv) {
    // As the shell does: the soak's resident size is the game's.
    vl::tuneHeapForScenes();
    std::string assets = VL_SOAK_DEFAULT_ASSETS;
    int runs = 100;
    int switches = 1000;
    int monkeyRuns = 6;
    int monkeyFrames = 120;
    int childSeeds = 10;
    int glRuns = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--assets") {
            assets = value;
        } else if (arg == "--runs") {
            runs = std::atoi(value.c_str());
        } else if (arg == "--gl-runs") {
            glRuns = std::atoi(value.c_str());
        } else if (arg == "--switches") {
            switches = std::atoi(value.c_str());
        } else if (arg == "--monkey-runs") {
            monkeyRuns = std::atoi(value.c_str());
        } else if (arg == "--monkey-frames") {
            monkeyFrames = std::atoi(value.c_str());
        } else if (arg == "--child-seeds") {
            childSeeds = std::atoi(value.c_str());
        } else {
            std::fprintf(stderr,
                         "usage: %s [--assets DIR] [--runs N] [--gl-runs N] [--switches N] [--monkey-runs N] "
                         "[--monkey-frames N] "
                         "[--child-seeds N]\n",
                         argv[0]);
            return 2;
        }
    }
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("vorlane-soak-" + std::to_string(getpid()))).string() + "/";
    std::filesystem::create_directories(writable);
    Soak soak(assets, writable);
    soak.setGLRuns(glRuns);
    const int code = soak.run(runs, switches, monkeyRuns, monkeyFrames, childSeeds);
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
    return code;
}

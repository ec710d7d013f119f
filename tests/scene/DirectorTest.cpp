/*
 * Steps the Director frame by frame through scene changes, transitions, stopping and ending, and
 * checks which life-cycle calls the scenes get, in which order and in which frame. A test hands a
 * scene to the director, calls step() or advance() to let frames pass, then compares the shared
 * trace or the director's state. Two timings run through the tests: a requested scene takes over
 * at the start of the next frame, and autoreleased objects are let go at the end of a frame. An
 * extra step() therefore often decides whether an expectation holds, and the frame counts can't be
 * changed on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "RecordingRenderer.h"
#include "WatchedNode.h"
#include "vl/actions/MoveBy.h"
#include "vl/base/RefPtr.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/scene/Director.h"
#include "vl/scene/LayerColor.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionCrossFade.h"
#include "vl/scene/TransitionFade.h"
#include "vl/scene/TransitionProgressOutIn.h"
#include "vl/scene/TransitionProgressRadialCW.h"

namespace vl {
namespace {

using test::EngineFixture;

// A scene that writes its life-cycle calls and its destruction to a shared trace.
class TracingScene : public Scene {
public:
    // The new scene belongs to the autorelease pool, so a caller that needs it past the current
    // frame must hand it to the director or hold it in a RefPtr.
    static TracingScene* create(std::string name, std::vector<std::string>& trace) {
        auto* scene = new TracingScene(std::move(name), trace);
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~TracingScene() override { m_trace.push_back(m_name + ".destroyed"); }
    void onEnter() override {
        // Each override records itself before calling the base class, so the entry marks the start
        // of the call and comes ahead of whatever the base call sets off.
        m_trace.push_back(m_name + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_trace.push_back(m_name + ".enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_trace.push_back(m_name + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_trace.push_back(m_name + ".exit");
        Scene::onExit();
    }

private:
    TracingScene(std::string name, std::vector<std::string>& trace) : m_name(std::move(name)), m_trace(trace) {}
    std::string m_name;
    // A reference to the test's own vector: several scenes write to one list, which is what makes
    // their relative order visible. The vector has to outlive them, since even the destructor
    // writes to it.
    std::vector<std::string>& m_trace;
};

class DirectorTest : public EngineFixture {
protected:
    // Lives in the fixture and not in the test bodies, because scenes still held by the director
    // when a body returns write here as they are destroyed.
    std::vector<std::string> trace;
};

// Frames stepped with a fixed dt (off screen, --frames) still show the frame
// rate of the wall clock: 40 ms apart is about 25 a second, however long the
// steps say the frames are. Loose bounds: a busy machine sleeps longer.
TEST_F(DirectorTest, TheFrameRateIsTheWallClocksAlsoInFixedSteps) {
    runScene(Scene::create());
    const auto framesAt40ms = [](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            Director::getInstance()->mainLoop(1.f / 60.f);
        }
        return Director::getInstance()->getFrameRate();
    };
    // Before the first half second is over (a short run off screen), and after.
    for (const int frames : {4, 16}) {
        // The counts add up on one director: 4 frames are about 160 ms, and 16 more bring it to
        // about 640 ms later, past the half second. A rate taken from the fixed dt would be 60 and
        // break the upper bound of 26, while the lower bound of 5 allows frames as slow as 200 ms.
        const float fps = framesAt40ms(frames);
        EXPECT_GT(fps, 5.f) << "after " << frames << " more frames";
        EXPECT_LT(fps, 26.f) << "after " << frames << " more frames";
    }
}

// A stopped director (the app in the background) draws nothing by itself;
// redraw() draws the scene as it stands, so a window resized meanwhile shows
// the picture and not an empty area, and no game time passes.
TEST_F(DirectorTest, RedrawDrawsTheStoppedSceneAsItStands) {
    test::RecordingRenderer renderer;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(Color4B{200, 40, 40, 255}, 100.f, 100.f);
    scene->addChild(layer);
    runScene(scene);
    // The action makes passing time visible: at 300 points a second, a single frame of 1/60 s
    // would shift the layer by 5 points.
    layer->runAction(MoveBy::create(1.f, Vec2{300.f, 0.f}));
    step(6);
    const Vec2 before = layer->getPosition();
    director->stopAnimation();
    const int frames = renderer.frames();
    step(30);
    EXPECT_EQ(renderer.frames(), frames) << "stopped: no frames";

    director->redraw();
    EXPECT_EQ(renderer.frames(), frames + 1);
    // Earlier frames drew the layer as well, so the count of 1 relies on calls() covering just the
    // latest frame.
    EXPECT_EQ(std::count(renderer.calls().begin(), renderer.calls().end(), "draw"), 1) << "the layer";
    EXPECT_EQ(layer->getPosition(), before) << "no time passed";
    // The renderer is a local of this test and the director outlives it, so it must be detached
    // before the function returns.
    director->setRenderer(nullptr);
    director->redraw();  // without a renderer: nothing to draw on, and no crash
}

TEST_F(DirectorTest, ReplaceSwapsAtTheStartOfTheNextFrame) {
    Director* director = Director::getInstance();
    // Calls the director directly, without the fixture's runScene(), so that the state before the
    // first frame can be checked.
    director->runWithScene(TracingScene::create("a", trace));
    EXPECT_EQ(director->getRunningScene(), nullptr) << "nothing runs before the first frame";
    step();
    director->replaceScene(TracingScene::create("b", trace));
    EXPECT_EQ(trace.back(), "a.enterDone") << "the swap waits for the next frame";
    step();
    // The old scene is taken out and destroyed before the new one enters. It can go at that point
    // because the pool gave up its reference in the first frame, which leaves the director's as
    // the last one.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enter", "a.enterDone", "a.exitStart", "a.exit", "a.destroyed",
                                               "b.enter", "b.enterDone"}));
}

// A second request before any frame overwrites the first, and the scene that lost gets neither
// enter nor exit calls. Its destruction comes last here, unlike in a normal swap, because it was
// made in this same frame and the pool still holds it.
TEST_F(DirectorTest, OnlyTheLastPendingSceneIsShown) {
    Director* director = Director::getInstance();
    director->runWithScene(TracingScene::create("a", trace));
    director->replaceScene(TracingScene::create("b", trace));
    step();
    // a never ran; it goes with the frame's autorelease pool.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.enter", "b.enterDone", "a.destroyed"}));
}

TEST_F(DirectorTest, TransitionsCallEnterAndExitInOrder) {
    struct Case {
        const char* name;
        // Wraps the create functions behind one signature, as they return different types and the
        // fade also takes a colour.
        std::function<Scene*(float, Scene*)> make;
    };
    const Case cases[] = {
        {"cross-fade", [](float d, Scene* s) -> Scene* { return TransitionCrossFade::create(d, s); }},
        {"fade", [](float d, Scene* s) -> Scene* { return TransitionFade::create(d, s, Color3B::WHITE); }},
        {"radial", [](float d, Scene* s) -> Scene* { return TransitionProgressRadialCW::create(d, s); }},
        {"out-in", [](float d, Scene* s) -> Scene* { return TransitionProgressOutIn::create(d, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // A fresh director for each case, so the scene left running by the previous case can't
        // take part in this one.
        Director::destroyInstance();
        runScene(TracingScene::create("a", trace));
        // Drops a's enter calls along with anything the previous director's scenes wrote while
        // they were being destroyed.
        trace.clear();

        Scene* b = TracingScene::create("b", trace);
        Director::getInstance()->replaceScene(c.make(0.5f, b));
        step();
        EXPECT_EQ(trace, (std::vector<std::string>{"b.enter", "a.exitStart"})) << "both on screen";
        EXPECT_FALSE(Director::getInstance()->getEventDispatcher().isEnabled());

        // 0.5 s at 60 fps: the transition ends in its 30th frame.
        step(28);
        EXPECT_EQ(trace.size(), 2u) << "still running just before the end";
        // The first step() was frame 1 and step(28) led to frame 29, about 0.483 s; this one is
        // frame 30 and reaches 0.5 s.
        step(1);
        EXPECT_EQ(trace, (std::vector<std::string>{"b.enter", "a.exitStart", "a.exit", "a.destroyed", "b.enterDone"}));
        EXPECT_TRUE(Director::getInstance()->getEventDispatcher().isEnabled());
        // The transition itself is still the running scene in the frame it ends; b takes its place
        // at the start of this one.
        step();
        EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
        EXPECT_EQ(trace.size(), 5u) << "b is not entered a second time";
    }
}

// Covers the one-frame gap in which the transition is over but still the running scene. A touch
// that begins there must reach the new scene, and its end must arrive although the running scene
// changes in between.
TEST_F(DirectorTest, TouchBetweenATransitionsEndAndTheSwapReachesTheNewScene) {
    runScene(Scene::create());
    Scene* b = Scene::create();
    Node* button = Node::create();
    b->addChild(button);
    std::vector<std::string> got;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        got.push_back("began");
        // Returning true claims the touch; without it the listener would not be told of the end.
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { got.push_back("ended"); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, b, Color3B::WHITE));
    step(30);  // the transition has ended; b takes over at the next frame's start
    // Both conditions together prove that the test sits inside the gap. Outside it, the touch
    // below would pass or fail for another reason.
    ASSERT_TRUE(Director::getInstance()->getRunningScene()->isTransition());
    ASSERT_TRUE(Director::getInstance()->getEventDispatcher().isEnabled());
    touchBegin({100.f, 100.f});
    EXPECT_EQ(got, std::vector<std::string>{"began"});
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
    touchEnd({100.f, 100.f});
    EXPECT_EQ(got, (std::vector<std::string>{"began", "ended"}));

    // While the transition runs, touches are still not delivered.
    got.clear();
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Scene::create(), Color3B::WHITE));
    // Two frames are about 0.03 s of the 0.5 s, so b and its button are still on screen and it is
    // the disabled dispatcher that holds the tap back.
    step(2);
    tap({100.f, 100.f});
    EXPECT_TRUE(got.empty());
}

TEST_F(DirectorTest, RunningSceneAgeCountsFromTheSwapAndAgainWhenATransitionHandsOver) {
    Director* director = Director::getInstance();
    runScene(Scene::create());
    EXPECT_FLOAT_EQ(director->getRunningSceneAge(), 0.f) << "the frame of the swap";
    step(30);
    EXPECT_NEAR(director->getRunningSceneAge(), 0.5f, 1e-4f);
    Scene* b = Scene::create();
    director->replaceScene(TransitionFade::create(0.5f, b, Color3B::WHITE));
    step();
    EXPECT_TRUE(director->getRunningScene()->isTransition());
    EXPECT_FLOAT_EQ(director->getRunningSceneAge(), 0.f);
    step(40);
    ASSERT_EQ(director->getRunningScene(), b);
    // The transition takes 30 frames and b takes over in frame 31, so after 1 + 40 frames its age
    // is 10 frames, about 0.17 s. Counted from its entry it would be about 0.67 s.
    EXPECT_LT(director->getRunningSceneAge(), 0.25f) << "b starts counting when it takes over, not when it entered";
}

TEST_F(DirectorTest, ReplacingDuringATransitionTakesBothScenesOut) {
    runScene(TracingScene::create("a", trace));
    Director::getInstance()->replaceScene(TransitionFade::create(1.f, TracingScene::create("b", trace)));
    step(5);
    trace.clear();
    Director::getInstance()->replaceScene(TracingScene::create("c", trace));
    step();
    // b was on screen and now goes out too (a's transition-out started with the transition).
    EXPECT_EQ(trace, (std::vector<std::string>{"b.exitStart", "a.exit", "b.exit", "a.destroyed", "b.destroyed",
                                               "c.enter", "c.enterDone"}));
    // The transition was cut off after 5 of its 60 frames, so input has to come back when it is
    // taken out, not just when it runs to its end.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher().isEnabled());
}

TEST_F(DirectorTest, TransitionOvertakenByAnotherTakesItsNewSceneOut) {
    // b's transition is overtaken by c's; b must stop for good whichever of
    // the two transitions ends first, and input stays off until c's ends.
    struct Case {
        const char* name;
        float firstDuration;
        float secondDuration;
        // In the first case 20 frames use up 0.33 s of 0.5 s, so the first transition ends about
        // 0.17 s into the second. In the other, 5 frames leave it about 0.92 s, far more than the
        // second's 0.2 s.
        int framesBeforeSecond;
    };
    const Case cases[] = {
        {"the first ends during the second", 0.5f, 0.5f, 20},
        {"the second ends first", 1.f, 0.2f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Director::destroyInstance();
        runScene(TracingScene::create("a", trace));
        // Held here to look at it after the director has let it go.
        RefPtr<Scene> b(TracingScene::create("b", trace));
        int bTicks = 0;
        // Counts the frames in which b is running; a b left running by mistake would go on
        // counting.
        b->schedule([&](float) { ++bTicks; }, "tick");
        Director* director = Director::getInstance();
        director->replaceScene(TransitionProgressRadialCW::create(c.firstDuration, b.get()));
        step(c.framesBeforeSecond);
        Scene* next = TracingScene::create("c", trace);
        director->replaceScene(TransitionCrossFade::create(c.secondDuration, next));
        step();
        // The two checks fall on either side of the second transition's end: for 0.2 s, at about
        // 0.13 s and 0.23 s after it began. In the first case the first transition is already over
        // by the earlier check, and its end must not have turned input on.
        const float secondEndsIn = c.secondDuration - 2 * kFrame;
        advance(secondEndsIn - 0.05f);
        EXPECT_FALSE(director->getEventDispatcher().isEnabled()) << "the second transition still runs";
        advance(0.1f);
        EXPECT_TRUE(director->getEventDispatcher().isEnabled());
        step();
        EXPECT_EQ(director->getRunningScene(), next);
        EXPECT_TRUE(next->isRunning());
        EXPECT_FALSE(b->isRunning());
        const int ticks = bTicks;
        advance(1.f);
        EXPECT_EQ(bTicks, ticks) << "b's timers stopped";
        // Both transitions hold b, so each could send it the same calls; a count of 2 would show
        // that, and 0 would show that neither did.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.exitStart"), 1);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.exit"), 1);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.exit"), 1);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.enter"), 1);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.enterDone"), 1);
    }
}

TEST_F(DirectorTest, FinishedTransitionReplacedBeforeItsSceneTookOver) {
    runScene(TracingScene::create("a", trace));
    RefPtr<Scene> b(TracingScene::create("b", trace));
    Director* director = Director::getInstance();
    director->replaceScene(TransitionCrossFade::create(0.1f, b.get()));
    // In the frame the transition ends, something asks for another scene.
    b->setOnEnterTransitionDidFinishCallback([&] { director->replaceScene(TracingScene::create("c", trace)); });
    // Long enough for the 0.1 s transition to end, for the callback to ask for c and for c to take
    // over. b was finished but had not become the running scene, and still has to get its full set
    // of exit calls.
    advance(0.5f);
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(trace.back(), "c.enterDone");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.exitStart"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.exit"), 1);
}

TEST_F(DirectorTest, EndFromInsideACallbackKeepsWhatTheFrameMadeUntilItEnds) {
    bool siblingGone = false;
    bool madeGone = false;
    Scene* scene = Scene::create();
    scene->addChild(test::WatchedNode::create(&siblingGone));
    Node* child = Node::create();
    scene->addChild(child);
    runScene(scene);
    // With a delay of 0 the timer fires in the next frame, so end() is called in the middle of
    // that frame, from a callback owned by a node of the scene being ended.
    child->scheduleOnce(
        [&](float) {
            // Held by the pool alone, so a pool emptied inside end() would destroy it while the
            // callback still uses it.
            Node* made = test::WatchedNode::create(&madeGone);
            Director::getInstance()->end();
            EXPECT_FALSE(madeGone);
            EXPECT_FALSE(siblingGone) << "the scene goes when the frame ends";
            made->setName("still usable");
        },
        0.f, "quit");
    step();
    // Also shows that the callback ran, since the flag can't be set unless the node was made.
    EXPECT_TRUE(madeGone);
    EXPECT_TRUE(siblingGone);
}

TEST_F(DirectorTest, StoppedLoopPassesNoTimeAndRestartsWithZeroDelta) {
    runScene(Scene::create());
    Scene* scene = Director::getInstance()->getRunningScene();
    std::vector<float> deltas;
    scene->schedule([&](float dt) { deltas.push_back(dt); }, "dt");
    step(1, 0.02f);
    Director::getInstance()->stopAnimation();
    step(10, 0.02f);
    EXPECT_EQ(deltas.size(), 1u);
    Director::getInstance()->startAnimation();
    // Both frames report 5 s: the first after the restart must ignore that and pass 0, the second
    // must cut it down to the maximum.
    step(1, 5.f);
    step(1, 5.f);
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[1], 0.f) << "first frame after a restart";
    EXPECT_FLOAT_EQ(deltas[2], Director::getInstance()->getMaxFrameDelta()) << "a stall is capped";
}

TEST_F(DirectorTest, EndTakesTheSceneOutAndStopsTheLoop) {
    runScene(TracingScene::create("a", trace));
    Director::getInstance()->end();
    EXPECT_TRUE(Director::getInstance()->isEnding());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(trace.back(), "a.exit");
    step();
    EXPECT_EQ(trace.back(), "a.destroyed") << "released when the frame ends";
    // The director doesn't keep this scene, which leaves the pool as its owner; the steps show
    // that the pool is still emptied after the end.
    Director::getInstance()->replaceScene(TracingScene::create("b", trace));
    step(2);
    EXPECT_EQ(trace.back(), "b.destroyed") << "no scene starts after the end";
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    RefPtr<Node> kept(Node::create());
    Node* dropped = Node::create();
    EXPECT_TRUE(Director::getInstance()->getAutoreleasePool().contains(dropped));
    step();
    // The pool's reference is gone and the handle's is left. The other node is destroyed by now,
    // so its pointer must not be used any more.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(Director::getInstance()->getAutoreleasePool().size(), 0u);
}

// Objects made before the director of a new launch exists (settings,
// caches) go to the same pool, and that director's first frame releases them.
TEST_F(DirectorTest, HandingAnObjectToThePoolNeedsNoDirector) {
    struct Watched : Ref {
        bool* destroyed = nullptr;
        ~Watched() override { *destroyed = true; }
    };
    Director::destroyInstance();
    bool destroyed = false;
    auto* object = new Watched();
    object->destroyed = &destroyed;
    object->autorelease();
    // peekInstance() looks without creating. getInstance() would make the very director whose
    // absence is checked.
    EXPECT_EQ(Director::peekInstance(), nullptr) << "autorelease made a director";
    EXPECT_FALSE(destroyed);
    step();
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, ANewLaunchStartsFromScratch) {
    runScene(TracingScene::create("a", trace));
    Director::destroyInstance();
    // Destroyed at once, without another frame, so nothing of the old launch waits for a loop that
    // no longer runs.
    EXPECT_EQ(trace.back(), "a.destroyed");
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
}

}  // namespace
}  // namespace vl

// Recording a run's input and playing it back: the file format (and the
// damaged files it refuses), and a spot-the-difference stage played by touch,
// recorded, then replayed from the recording alone to the same stars, the
// same analytics records and the same picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../stage/StagePlayFixture.h"
#include "InputTape.h"
#include "scenes/SelStageScene.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/Touch.h"
#include "vl/media/Image.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"

namespace {

using vl::test::EngineFixture;

const std::string kHeader =
    "vorlane-input 1\nsize 640 360\ninterval 0.016666666666666666\nseed 42\nscene stage:0:0\n"
    "theme plain\noptions none\n";

TEST(InputTapeFormat, DamagedFilesAreRefusedWithTheLineAndTheFault) {
    struct Case {
        std::string text;
        std::string error;  // part of the message, after "NAME:LINE: "
    };
    const std::vector<Case> cases = {
        {"", "empty, not a recording"},
        {"hello\n", "t.txt:1: not a recording of input"},
        {"vorlane-input 2\n", "t.txt:1: version 2 of the format"},
        {"vorlane-input 1\nseed 1\n", "t.txt:3: the header lacks its interval or seed"},
        {"vorlane-input 1\nseed 1\n5 cancel-all\n", "t.txt:3: an event before the header's interval and seed"},
        {kHeader + "3 touches-began 1 0 10 20", "t.txt:8: the last line is cut off"},
        {kHeader + "3 touches-began 2 0 10 20\n", "t.txt:8: a touch event wants an id, x and y for each of its 2"},
        {kHeader + "3 touches-began 0\n", "t.txt:8: a touch event wants a count"},
        {kHeader + "3 touches-began 1 0 10 nan\n", "t.txt:8: a bad touch id or point"},
        {kHeader + "3 touches-began 1 x 10 20\n", "t.txt:8: a bad touch id or point"},
        {kHeader + "3 mouse-down 1 2\n", "t.txt:8: a mouse event wants x, y and 0 or 1"},
        {kHeader + "3 key-pressed BACK\n", "t.txt:8: a key event wants a key code"},
        {kHeader + "3 cancel-all now\n", "t.txt:8: \"cancel-all\" takes nothing after it"},
        {kHeader + "3 wiggle\n", "t.txt:8: unknown event \"wiggle\""},
        {kHeader + "5 cancel-all\n3 cancel-all\n", "t.txt:9: the frames go back"},
        {kHeader + "5 cancel-all\nend 5\n", "t.txt:9: the end comes before the last event's frame"},
        {kHeader + "end 9\n9 cancel-all\n", "t.txt:9: a line after the end line"},
        {kHeader + "1 cancel-all\nseed 3\n", "t.txt:9: \"seed\" among the events"},
        {"vorlane-input 1\ninterval 0\nseed 1\n", "t.txt:2: \"interval SECONDS\""},
        {"vorlane-input 1\ninterval 0.02\nseed -1\n", "t.txt:3: \"seed N\" wants a 32-bit number"},
        {"vorlane-input 1\ncolour blue\n", "t.txt:2: unknown header line \"colour\""},
        {kHeader + "\n", "t.txt:8: an empty line"},
        {kHeader + std::string("3 cancel-all\0\n", 14), "t.txt:8: a NUL byte"},
        // Past what any real recording holds: a frame no screen has, an
        // endless run, a frame time no display shows.
        {"vorlane-input 1\nsize 16384 16384\n", "t.txt:2: a frame of 16384x16384 is larger than any screen"},
        {"vorlane-input 1\nsize 8192 8192\n", "t.txt:2: a frame of 8192x8192 is larger than any screen"},
        {"vorlane-input 1\nsize 100 9000\n", "t.txt:2: a frame of 100x9000 is larger than any screen"},
        {kHeader + "2147483647 cancel-all\n", "t.txt:8: an event more than 24 hours into the run"},
        {kHeader + "5184000 cancel-all\n", "t.txt:8: an event more than 24 hours into the run"},
        {kHeader + "end 2147483647\n", "t.txt:8: the run lasts more than 24 hours"},
        {"vorlane-input 1\ninterval 0.0001\nseed 1\n", "t.txt:2: \"interval SECONDS\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused text gives no value and puts the reason into error, of which the case names
        // only a part.
        EXPECT_FALSE(InputTape::parse(c.text, "t.txt", error).has_value()) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
    }
}

TEST(InputTapeFormat, TheLimitsFitLongRecordingsOfLargeScreens) {
    // An 8K screen, a day at 60 frames a second, and the last event without
    // an end line just inside it (its frame count still fits).
    const std::string head = "vorlane-input 1\nsize 7680 4320\ninterval 0.016666666666666666\nseed 1\n";
    std::string error;
    // A day at 60 frames a second is 86400 x 60 = 5184000 frames, numbered from 0. An event may
    // therefore be in frame 5183999 at the latest, while an end line holds a count and may say
    // 5184000. Without an end line the count is the last event's frame plus one.
    auto tape = InputTape::parse(head + "5183999 cancel-all\n", "t.txt", error);
    ASSERT_TRUE(tape.has_value()) << error;
    EXPECT_EQ(tape->getFrameCount(), 5184000);
    tape = InputTape::parse(head + "end 5184000\n", "t.txt", error);
    ASSERT_TRUE(tape.has_value()) << error;
    EXPECT_EQ(tape->getFrameCount(), 5184000);
    // At 1 ms a frame a day is 86.4 million frames.
    tape = InputTape::parse("vorlane-input 1\ninterval 0.001\nseed 1\n86399999 cancel-all\n", "t.txt", error);
    ASSERT_TRUE(tape.has_value()) << error;
    EXPECT_EQ(tape->getFrameCount(), 86400000);
}

// Free-text header values lose the blanks around them (a file saved with
// Windows line ends, or padded by hand), so a tape written back reads the same.
TEST(InputTapeFormat, HeaderValuesReadWithoutTheBlanksAroundThem) {
    struct Case {
        const char* line;
        const char* scene;
        const char* theme;
    };
    // Only the blanks at the two ends of a value go: the carriage returns inside the last theme
    // stay. A header word with nothing after it reads as an empty value.
    const Case cases[] = {
        {"scene stage:1:2\r\ntheme corn\r\n", "stage:1:2", "corn"},
        {"scene  stage:1:2 \t\ntheme corn\r\r\r\n", "stage:1:2", "corn"},
        {"  scene\tmap\ntheme \r\n", "map", ""},
        {"scene\ntheme co\r\rlain\r\r\n", "", "co\r\rlain"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("vorlane-input 1\ninterval 0.02\nseed 1\n") + c.line + "end 3\n";
        std::string error;
        const std::optional<InputTape> tape = InputTape::parse(text, "t.txt", error);
        ASSERT_TRUE(tape.has_value()) << error;
        EXPECT_EQ(tape->getHeader().scene, c.scene) << c.line;
        EXPECT_EQ(tape->getHeader().theme, c.theme) << c.line;
        // Writes the tape out and reads it again, so that a value which changed on the way would
        // show as a different text.
        const std::optional<InputTape> again = InputTape::parse(tape->serialize(), "again", error);
        ASSERT_TRUE(again.has_value()) << error;
        EXPECT_EQ(again->serialize(), tape->serialize()) << c.line;
    }
}

TEST(InputTapeFormat, WhatTheRouterIsHandedIsWrittenAndReadBackTheSame) {
    vl::EventDispatcher dispatcher;
    vl::InputRouter router(dispatcher);
    InputTape::Header header;
    header.width = 2400;
    header.height = 1080;
    // Above 2147483647, so it survives only if the seed is handled as an unsigned 32-bit number.
    header.seed = 4000000000u;
    header.scene = "stage:1:2";
    header.theme = "corn";
    header.options = {"parental-gate", "hints"};
    InputTape tape(header);
    tape.listenTo(router);
    const std::intptr_t ids[] = {7, 1234567};
    // 0.1 and -3.3333333 have no exact binary form, so the file must carry enough digits to give
    // back the very same floats.
    const vl::Vec2 points[] = {{1365.25f, 768.125f}, {0.1f, -3.3333333f}};
    router.touchesBegan(ids, points);
    tape.frameDone();
    tape.frameDone();
    // A pointer and a count pick the touches: this is the first finger alone, and ids + 1 below is
    // the second.
    router.touchesMoved({ids, 1}, {points, 1});
    router.touchesEnded({ids, 1}, {points, 1});
    router.touchesCancelled({ids + 1, 1}, {points + 1, 1});
    tape.frameDone();
    router.mouseDown({10.5f, 20.f});
    router.mouseMoved({11.f, 21.f}, true);
    router.mouseUp({12.f, 22.f});
    router.keyPressed(vl::KeyCode::BACK);
    router.keyReleased(vl::KeyCode::BACK);
    router.cancelAll();
    // Background and foreground do not come from the router, so they are added by hand. The 0 does
    // not end up as their frame: they belong to the current one, 3, and a 0 after it would be
    // refused on reading as frames that go back.
    tape.add({0, InputTape::Kind::Background, {}, {}, false, 0});
    tape.add({0, InputTape::Kind::Foreground, {}, {}, false, 0});
    tape.stopListening(router);
    router.keyPressed(vl::KeyCode::MENU);  // no longer taken
    tape.frameDone();
    tape.finish();

    // Four touch calls, three of the mouse, two of the keys, cancelAll and the two added by hand
    // make 12. A call with two fingers is one event, and the MENU key came after stopListening.
    ASSERT_EQ(tape.getEvents().size(), 12u);
    EXPECT_EQ(tape.getFrameCount(), 4);
    std::string error;
    const std::optional<InputTape> back = InputTape::parse(tape.serialize(), "mem", error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->serialize(), tape.serialize());
    EXPECT_EQ(back->getHeader().seed, 4000000000u);
    EXPECT_EQ(back->getHeader().scene, "stage:1:2");
    EXPECT_EQ(back->getHeader().options, header.options);
    EXPECT_EQ(back->getHeader().width, 2400);
    ASSERT_EQ(back->getEvents().size(), tape.getEvents().size());
    for (std::size_t i = 0; i < tape.getEvents().size(); ++i) {
        const InputTape::Event& a = tape.getEvents()[i];
        const InputTape::Event& b = back->getEvents()[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.ids, b.ids);
        // Has to hold before the loop below indexes both lists.
        ASSERT_EQ(a.points.size(), b.points.size());
        for (std::size_t p = 0; p < a.points.size(); ++p) EXPECT_EQ(a.points[p], b.points[p]) << "exact floats";
        EXPECT_EQ(a.fromTouch, b.fromTouch);
        EXPECT_EQ(a.key, b.key);
    }
    // Event 0 came before any frameDone, event 1 after two of them and event 4, the mouse press,
    // after three.
    EXPECT_EQ(back->getEvents()[0].frame, 0);
    EXPECT_EQ(back->getEvents()[1].frame, 2);
    EXPECT_EQ(back->getEvents()[4].frame, 3);
}

// A played-back run hands the router what it was handed, frame by frame.
TEST(InputTapeFormat, PlayHandsEachFramesEventsToTheRouter) {
    std::string error;
    std::optional<InputTape> tape = InputTape::parse(kHeader +
                                                         "2 touches-began 1 5 100 200\n"
                                                         "2 touches-ended 1 5 110 200\n"
                                                         "4 key-released 6\n"
                                                         "4 background\n"
                                                         "4 foreground\n"
                                                         "end 6\n",
                                                     "mem", error);
    ASSERT_TRUE(tape.has_value()) << error;
    vl::EventDispatcher dispatcher;
    vl::InputRouter router(dispatcher);
    std::vector<std::string> seen;
    auto* touches = vl::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](vl::Touch* t, vl::Event*) {
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)));
        return true;
    };
    touches->onTouchEnded = [&](vl::Touch* t, vl::Event*) {
        seen.push_back("ended " + std::to_string(static_cast<int>(t->getLocation().x)));
    };
    dispatcher.addEventListenerWithFixedPriority(touches, 1);
    auto* keys = vl::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](vl::KeyCode code, vl::Event*) {
        seen.push_back("key " + std::to_string(static_cast<int>(code)));
    };
    dispatcher.addEventListenerWithFixedPriority(keys, 1);
    // Background and foreground are no router input, so play passes them to this callback instead.
    const auto lifecycle = [&](InputTape::Kind kind) {
        seen.push_back(kind == InputTape::Kind::Background ? "background" : "foreground");
    };
    std::vector<std::size_t> after;
    for (int frame = 0; frame < tape->getFrameCount(); ++frame) {
        tape->play(frame, router, lifecycle);
        after.push_back(seen.size());
    }
    // Running totals after each frame: nothing in frames 0 and 1, two touch events in frame 2, and
    // a key and two lifecycle events in frame 4. The end line makes it six frames, so frame 5 is
    // played although it is empty.
    EXPECT_EQ((std::vector<std::size_t>{0, 0, 2, 2, 5, 5}), after);
    EXPECT_EQ((std::vector<std::string>{"began 100", "ended 110", "key 6", "background", "foreground"}), seen);
    EXPECT_TRUE(tape->isPlayedOut());
}

class InputTapeFileTest : public EngineFixture {};

TEST_F(InputTapeFileTest, TheFileIsWrittenAsTheRunGoesAndAnUnfinishedOnePlaysToItsLastEvent) {
    const std::string path = tempDir().path() + "run.vlin";
    InputTape::Header header;
    header.seed = 9;
    InputTape tape(header);
    std::string error;
    ASSERT_TRUE(tape.startWriting(path, error)) << error;
    tape.frameDone();
    tape.add({0, InputTape::Kind::CancelAll, {}, {}, false, 0});
    tape.frameDone();
    tape.frameDone();
    // The run crashes here: what it wrote so far is on disk.
    std::optional<InputTape> unfinished = InputTape::load(path, error);
    ASSERT_TRUE(unfinished.has_value()) << error;
    EXPECT_FALSE(unfinished->hasEnd());
    // The one event is in frame 1, so the file vouches for two frames only; that a third was run
    // is not known until finish writes the end line.
    EXPECT_EQ(unfinished->getFrameCount(), 2);
    tape.finish();
    std::optional<InputTape> finished = InputTape::load(path, error);
    ASSERT_TRUE(finished.has_value()) << error;
    EXPECT_TRUE(finished->hasEnd());
    EXPECT_EQ(finished->getFrameCount(), 3);
    EXPECT_FALSE(InputTape::load(tempDir().path() + "none.vlin", error).has_value());
    EXPECT_NE(error.find("cannot read the recording"), std::string::npos);
    InputTape elsewhere(header);
    // startWriting does not create missing folders; it returns false and says why in error.
    EXPECT_FALSE(elsewhere.startWriting(tempDir().path() + "no/such/folder/run.vlin", error));
    EXPECT_NE(error.find("cannot write the recording"), std::string::npos);
}

// --- a stage, recorded and replayed ----------------------------------------------------------

class InputTapeStageTest : public vl::test::StagePlayFixture {
protected:
    // The results by which a recorded run and its replay are compared.
    struct Outcome {
        int stars = -1;
        std::vector<std::string> analytics;
        vl::Image picture;
        int frames = 0;
    };

    void TearDown() override {
        // The director goes first because it was given a plain pointer to the renderer, and the
        // renderer goes before the context it was created in.
        vl::Director::destroyInstance();
        m_renderer.reset();
        m_context.reset();
        StagePlayFixture::TearDown();
    }

    // Spot the difference, stage 1, from a fresh start. Recording: a finger
    // touches a wrong element of the first round once, then the odd one of
    // every round, and the run goes on a second into the map. Replaying: no
    // finger but the tape's, for as many frames as were recorded.
    Outcome play(InputTape& tape, bool recording) {
        // Whatever an earlier run could leave behind is put back before the stage starts, from the
        // director to the stars and the recorded analytics calls; otherwise the replay would begin
        // in a different state from the recording.
        vl::Director::destroyInstance();
        setFrameSize(682.f, 384.f);
        m_scene.reset();
        umeng::MobClickCpp::reset();
        // Seeded before the stage is entered, so that both runs draw the same random numbers from
        // its first round on.
        vl::RandomEngine::seed(tape.getHeader().seed);
        AppData* data = AppData::getInstance();
        data->clearTypeStarNum();
        data->resetShowOperate();
        skipDemonstrations();
        data->setCurrentGameType(0);
        Player::getInstance()->setCurrentGameType(0);
        Player::getInstance()->setCurrentStageIndex(0);
        vl::Director* director = vl::Director::getInstance();
        vl::InputRouter& router = director->getInputRouter();
        // The router is reached through the director made for this run, so listening cannot begin
        // before the old director is gone.
        if (recording) tape.listenTo(router);
        director->runWithScene(vl::Scene::create());
        Player::getInstance()->enterStage();

        Outcome out;
        const RoundBase* answered = nullptr;
        bool wronged = false;
        int leftAfterStars = 60;
        // A recording ends by itself once the stars are in; 7200 frames, two minutes at 60 a
        // second, only stop one that never gets there.
        const int limit = recording ? 120 * 60 : tape.getFrameCount();
        for (int frame = 0; frame < limit; ++frame) {
            // Played before the step, as in the recording: a tap there comes after frameDone, so
            // it carries the next frame's number and takes effect in that frame's step.
            if (!recording) tape.play(frame, router);
            // The picture needs only the last frame drawn, so the renderer is attached just before
            // it. In a recording that is the frame which starts with leftAfterStars at 1, as the
            // countdown below then reaches 0 and ends the loop.
            if (frame + 1 == limit || (recording && leftAfterStars == 1)) attachRenderer();
            step();
            if (recording) tape.frameDone();
            ++out.frames;
            if (!recording) continue;
            // The countdown runs only from the frame in which the stars are stored, so the
            // recording covers 60 frames from there.
            if (data->getStageStarNum(0) > 0 && --leftAfterStars == 0) break;
            auto* stage = dynamic_cast<StageScene*>(director->getRunningScene());
            auto* r = stage != nullptr ? dynamic_cast<RoundDif*>(stage->getCurRound()) : nullptr;
            // A round that has had its right answer can stay on screen for a while; comparing with
            // answered keeps it from being tapped again.
            if (r == nullptr || !r->isTouchOpen() || r == answered) continue;
            // Element 0 serves as the wrong answer and the last element as the odd one. The wrong
            // tap leaves answered unset, so the same round gets its right tap in a later frame.
            if (!wronged) {
                wronged = true;
                tap(centreOf(r, 0));
            } else {
                tap(centreOf(r, static_cast<std::size_t>(r->getElementCount() - 1)));
                answered = r;
            }
        }
        if (recording) {
            tape.stopListening(router);
            // Fixes the tape's length at the frames that were run, so that the replay also covers
            // those after the last tap.
            tape.finish();
        }
        out.stars = data->getStageStarNum(0);
        for (const auto& call : umeng::MobClickCpp::getRecordedCalls()) {
            std::string line = call.name;
            for (const std::string& arg : call.args) line += " " + arg;
            out.analytics.push_back(line);
        }
        if (m_renderer) out.picture = m_renderer->captureScreen();
        return out;
    }

    void attachRenderer() {
        if (m_renderer) return;
        m_context = vl::OffscreenContext::create(682, 384);
        // A failed ASSERT leaves this function alone; play goes on without a renderer and returns
        // an empty picture.
        ASSERT_NE(m_context, nullptr);
        m_renderer = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->setSurfaceSize(682, 384);
        vl::Director::getInstance()->setRenderer(m_renderer.get());
    }
    // Takes the pointer from the director before the renderer is freed, and frees the renderer
    // while its context still exists.
    void detachRenderer() {
        vl::Director::getInstance()->setRenderer(nullptr);
        m_renderer.reset();
        m_context.reset();
    }

    // Declared before the renderer because members are destroyed in reverse order, which frees the
    // renderer first.
    std::unique_ptr<vl::OffscreenContext> m_context;
    std::unique_ptr<vl::GLRenderer> m_renderer;
};

TEST_F(InputTapeStageTest, ARecordedStageReplaysToTheSameStarsAnalyticsAndPicture) {
    InputTape::Header header;
    header.seed = 20261224;
    // play takes only the seed from the header; the game type and the stage are set in play
    // itself.
    header.scene = "stage:0:0";
    InputTape recording(header);
    const Outcome recorded = play(recording, true);
    ASSERT_EQ(recorded.stars, 2) << "one wrong answer";
    ASSERT_NE(dynamic_cast<SelStageScene*>(vl::Director::getInstance()->getRunningScene()), nullptr)
        << "the stage ended into the map";
    ASSERT_GT(recording.getEvents().size(), 2u);
    ASSERT_GT(recorded.picture.getWidth(), 0);

    // Only the file goes on: the replay reads it back.
    std::string error;
    std::optional<InputTape> file = InputTape::parse(recording.serialize(), "recording", error);
    ASSERT_TRUE(file.has_value()) << error;
    // Needed before the second run: attachRenderer returns at once while m_renderer is set, and
    // the replay's new director would never be given a renderer.
    detachRenderer();
    const Outcome replayed = play(*file, false);
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.stars, recorded.stars);
    EXPECT_EQ(replayed.analytics, recorded.analytics);
    // Two empty lists would also be equal, so the comparison above counts only if something was
    // recorded.
    EXPECT_FALSE(recorded.analytics.empty());
    ASSERT_EQ(replayed.picture.getWidth(), recorded.picture.getWidth());
    EXPECT_TRUE(replayed.picture.getData() == recorded.picture.getData()) << "the same last frame";
}

}  // namespace

/*
 * Exercises the audio engine on its own, without the game's wrappers: ids, states, pause and
 * resume, durations, the file cache and instance limits. Most tests run on a headless backend that
 * the fixture installs, where sounds move forward only when the test advances frames, so the
 * timing is exact and needs no sound card. The backend also records its events, which lets a test
 * check the order of loads and unloads. The last two tests replace that backend, one with the
 * engine's own default and one with SDL's dummy driver.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "SilentMp3.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/audio/SdlAudioBackend.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace vl {
namespace {

using test::EngineFixture;
using test::silentMp3;
using test::silentMp3Seconds;

class AudioEngineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        tempDir().write("assets/res/audio/short.mp3", silentMp3(20));  // ~0.52 s
        tempDir().write("assets/res/audio/long.mp3", silentMp3(200));  // ~5.2 s
        tempDir().write("assets/res/audio/broken.mp3", "not an mp3 at all");
        FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // The engine takes ownership on the next line, so the plain pointer is saved first. It is
        // good only while this backend stays installed; tests that replace it must not use the
        // pointer afterwards.
        m_backend = backend.get();
        audio().setBackend(std::move(backend));
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        EngineFixture::TearDown();
    }

    // Looks the instance up on each call, so it keeps working after a test has destroyed the
    // engine and a new one is created.
    static AudioEngine& audio() { return *AudioEngine::getInstance(); }

    HeadlessAudioBackend* m_backend = nullptr;
};

TEST_F(AudioEngineTest, IdsAndStatesThroughPauseResumeStop) {
    const int a = audio().play2d("res/audio/long.mp3", true, 0.5f);
    const int b = audio().play2d("res/audio/short.mp3");
    ASSERT_NE(a, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(b, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio().getState(a), AudioState::Playing);
    // The number itself matters, because the game's own audio wrapper hands states on as plain
    // integers, with 1 for playing.
    EXPECT_EQ(static_cast<int>(audio().getState(a)), 1);
    EXPECT_TRUE(audio().isLoop(a));
    EXPECT_FLOAT_EQ(audio().getVolume(a), 0.5f);

    audio().pause(a);
    EXPECT_EQ(audio().getState(a), AudioState::Paused);
    audio().resume(a);
    EXPECT_EQ(audio().getState(a), AudioState::Playing);
    audio().stop(a);
    EXPECT_EQ(audio().getState(a), AudioState::Unknown);
    audio().stop(a);  // a second stop of a stale id changes nothing
    audio().resume(a);
    EXPECT_EQ(audio().getState(a), AudioState::Unknown);
    // No frame has run yet, so the short sound has not reached its end and is the only one left.
    EXPECT_EQ(audio().getActiveIds(), std::vector<int>{b});

    const int c = audio().play2d("res/audio/short.mp3");
    EXPECT_GT(c, b) << "ids are not reused";
    EXPECT_EQ(audio().getState(AudioEngine::INVALID_AUDIO_ID), AudioState::Unknown);
}

TEST_F(AudioEngineTest, PauseAllAndResumeAll) {
    const int a = audio().play2d("res/audio/long.mp3", true);
    const int b = audio().play2d("res/audio/long.mp3");
    const int c = audio().play2d("res/audio/long.mp3");
    // Paused on its own before pauseAll. The later resumeAll starts it too, so an individual pause
    // is not remembered.
    audio().pause(c);
    audio().pauseAll();
    for (const int id : {a, b, c}) EXPECT_EQ(audio().getState(id), AudioState::Paused);
    // Ten seconds is well past the length of about 5.2, so a paused sound that still moved forward
    // would be gone by now.
    advance(10.f);
    EXPECT_EQ(audio().getState(b), AudioState::Paused) << "paused sounds do not run out";
    audio().resumeAll();
    for (const int id : {a, b, c}) EXPECT_EQ(audio().getState(id), AudioState::Playing);
    audio().stopAll();
    EXPECT_TRUE(audio().getActiveIds().empty());
    EXPECT_EQ(m_backend->getVoiceCount(), 0u);
}

TEST_F(AudioEngineTest, DurationsComeFromTheFilesAndSoundsEndWithGameTime) {
    const int shortId = audio().play2d("res/audio/short.mp3");
    const int loopId = audio().play2d("res/audio/short.mp3", true);
    const int longId = audio().play2d("res/audio/long.mp3");
    // The tolerance is a little over one MP3 frame: 0.52 s for 20 frames is about 0.026 s each.
    EXPECT_NEAR(audio().getDuration(shortId), silentMp3Seconds(20), 0.03);
    EXPECT_NEAR(audio().getDuration(longId), silentMp3Seconds(200), 0.03);

    advance(0.3f);
    EXPECT_EQ(audio().getState(shortId), AudioState::Playing);
    EXPECT_NEAR(audio().getCurrentTime(shortId), 0.3f, 0.02f);
    // That makes 0.7 s in total. The short sound ended at about 0.52, while the loop has wrapped
    // round to about 0.18 and so stays below its duration.
    advance(0.4f);
    EXPECT_EQ(audio().getState(shortId), AudioState::Unknown) << "ended after its ~0.52 s";
    EXPECT_EQ(audio().getState(loopId), AudioState::Playing) << "a loop starts over";
    EXPECT_LT(audio().getCurrentTime(loopId), audio().getDuration(loopId));
    EXPECT_EQ(audio().getState(longId), AudioState::Playing);

    // A stopped animation loop is a stopped clock.
    Director::getInstance()->stopAnimation();
    // These 600 frames of 1/60 s would be ten seconds, enough to end the 5.2 s sound if the clock
    // were running.
    for (int i = 0; i < 600; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(audio().getState(longId), AudioState::Playing);
}

TEST_F(AudioEngineTest, MissingOrUndecodableFilesGiveNoId) {
    EXPECT_EQ(audio().play2d("res/audio/absent.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log().contains("res/audio/absent.mp3: file not found"));
    // This file exists, so the search succeeds and the decoder has to refuse it. The separate log
    // text tells the two failures apart.
    EXPECT_EQ(audio().play2d("res/audio/broken.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log().contains("res/audio/broken.mp3: not a playable sound file"));
    EXPECT_TRUE(audio().getActiveIds().empty());
}

TEST_F(AudioEngineTest, UncacheStopsTheFilesSoundsAndForgetsIt) {
    const int a = audio().play2d("res/audio/short.mp3", true);
    const int b = audio().play2d("res/audio/long.mp3", true);
    // A second voice of the same file, so uncache has more than one sound to stop.
    audio().play2d("res/audio/short.mp3", true);
    m_backend->clearEvents();
    audio().uncache("res/audio/short.mp3");
    EXPECT_EQ(audio().getState(a), AudioState::Unknown);
    EXPECT_EQ(audio().getState(b), AudioState::Playing);
    const std::string path = FileUtils::getInstance()->fullPathForFilename("res/audio/short.mp3");
    ASSERT_FALSE(m_backend->getEvents().empty());
    // The unload has to be the last event: the voices using the data are stopped before it is
    // released.
    EXPECT_EQ(m_backend->getEvents().back(), "unload " + path);
    audio().play2d("res/audio/short.mp3");
    // The play is the newest event, so the load it needed is the one before it. Without the unload
    // above, cached data would be used and no load would appear here.
    EXPECT_EQ(m_backend->getEvents().end()[-2], "load " + path) << "loaded again after uncache";
}

TEST_F(AudioEngineTest, ProfileLimitsInstances) {
    AudioProfile profile;
    profile.name = "voices";
    // The first two long sounds are still active, as no frame is advanced, so the third start
    // meets a full profile. The last one passes no profile and is not counted, although it plays
    // the same file.
    profile.maxInstances = 2;
    EXPECT_NE(audio().play2d("res/audio/long.mp3", false, 1.f, &profile), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(audio().play2d("res/audio/long.mp3", false, 1.f, &profile), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(audio().play2d("res/audio/long.mp3", false, 1.f, &profile), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(audio().play2d("res/audio/long.mp3"), AudioEngine::INVALID_AUDIO_ID) << "other sounds are free";
}

TEST_F(AudioEngineTest, HeadlessIsTheDefaultWithoutADevice) {
    // Removes the fixture's backend as well, so lazyInit has to choose one itself.
    AudioEngine::destroyInstance();
    audio().lazyInit();
    ASSERT_NE(audio().getBackend(), nullptr);
    EXPECT_STREQ(audio().getBackend()->getName(), "headless");
}

TEST_F(AudioEngineTest, SdlBackendPlaysOnTheDummyDriver) {
    // SDL's dummy driver consumes sound without hardware: the real mixer
    // path runs (decoding, channels, pause) without a sound card.
    auto device = std::make_unique<SdlAudioBackend>("dummy");
    // Opened before it is handed over, so a machine without the driver skips the test while the
    // fixture's backend is still in place.
    if (!device->open()) GTEST_SKIP() << "SDL dummy audio driver not available";
    audio().setBackend(std::move(device));
    const int id = audio().play2d("res/audio/long.mp3");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(audio().getDuration(id), silentMp3Seconds(200), 0.05);
    // Runs one frame, so the state is read after the engine has updated against the mixer and not
    // straight from the play call. The steps after pause and stop do the same.
    step();
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    audio().pause(id);
    step();
    EXPECT_EQ(audio().getState(id), AudioState::Paused);
    audio().resume(id);
    audio().stop(id);
    step();
    EXPECT_EQ(audio().getState(id), AudioState::Unknown);
    EXPECT_EQ(audio().play2d("res/audio/broken.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace
}  // namespace vl

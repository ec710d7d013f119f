#include <gtest/gtest.h>

#include <ctime>

#include "GameAudioFixture.h"

namespace {

using vl::AudioEngine;
using vl::AudioState;
using vl::test::GameAudioFixture;

class MyAudioEngineTest : public GameAudioFixture {
protected:
    static MyAudioEngine& engine() { return *MyAudioEngine::getInstance(); }
};

TEST_F(MyAudioEngineTest, ExclusivePlayStopsThePreviousOne) {
    EXPECT_EQ(engine().getBgmAudioId(), -1);
    EXPECT_FALSE(engine().isPlaying()) << "asks about id -1";
    const int first = engine().playAudio("res/audio/BGM.mp3", true, true);
    ASSERT_NE(first, -1);
    EXPECT_EQ(engine().getBgmAudioId(), first);
    EXPECT_TRUE(engine().isPlaying());
    m_backend->clearEvents();
    const int second = engine().playAudio("res/audio/BGM.mp3", true, true);
    EXPECT_EQ(engine().getBgmAudioId(), second);
    EXPECT_EQ(audio().getState(first), AudioState::Unknown);
    EXPECT_EQ(audio().getActiveIds(), std::vector<int>{second});
    ASSERT_GE(m_backend->getEvents().size(), 2u);
    EXPECT_EQ(m_backend->getEvents()[0], "stop " + std::to_string(first)) << "stopped before the second starts";
    EXPECT_EQ(m_backend->getEvents()[1].rfind("play " + std::to_string(second), 0), 0u);

    const int effect = engine().playAudio("res/audio/daui.mp3");
    EXPECT_NE(effect, -1);
    EXPECT_EQ(engine().getBgmAudioId(), second) << "a non-exclusive play never changes it";
}

TEST_F(MyAudioEngineTest, StopPauseResumeWithTheStoredId) {
    const int music = engine().playAudio("res/audio/BGM.mp3", true, true);
    const int effect = engine().playAudio("res/audio/miao.mp3");
    engine().pauseAudio(effect, true);
    EXPECT_EQ(engine().getState(music), 2) << "useStored pauses the music, not the given id";
    EXPECT_EQ(engine().getState(effect), 1);
    engine().resumeAudio(-1, true);
    EXPECT_EQ(engine().getState(music), 1);

    m_backend->clearEvents();
    engine().stopAudio(-1, false);
    engine().stopAudio(-1, true);
    EXPECT_TRUE(m_backend->getEvents().empty()) << "-1 stops nothing, also with useStored";
    engine().stopAudio(effect, true);
    EXPECT_EQ(engine().getState(music), -1);
    EXPECT_EQ(engine().getState(effect), 1);
}

TEST_F(MyAudioEngineTest, StopAllKeepsTheStoredId) {
    const int music = engine().playAudio("res/audio/BGM.mp3", true, true);
    engine().stopAllAudio();
    EXPECT_EQ(engine().getBgmAudioId(), music);
    EXPECT_FALSE(engine().isPlaying());
    const int next = engine().playAudio("res/audio/BGM.mp3", true, true);
    EXPECT_NE(next, -1) << "stopping the stale id has no effect";
    EXPECT_TRUE(engine().isPlaying());
}

TEST_F(MyAudioEngineTest, MissingFilesGiveMinusOne) {
    EXPECT_EQ(engine().playAudio("res/audio/none.mp3", false, true), -1);
    EXPECT_EQ(engine().getBgmAudioId(), -1);
}

class MyAudioPlayerTest : public GameAudioFixture {
protected:
    static MyAudioPlayer& player() { return *MyAudioPlayer::getInstance(); }
};

TEST_F(MyAudioPlayerTest, TablesHoldEveryNamedSoundAndGroup) {
    EXPECT_EQ(player().getEffectPaths().size(), 33u);
    EXPECT_EQ(player().getEffectPaths().at("BGM.mp3"), "res/audio/BGM.mp3");
    EXPECT_EQ(player().getEffectPaths().at("lagan.mp3"), "res/audio/lagan.mp3");
    std::size_t files = 0;
    for (const auto& [group, paths] : player().getEffectGroups()) files += paths.size();
    EXPECT_EQ(player().getEffectGroups().size(), 6u);
    EXPECT_EQ(files, 21u);
    EXPECT_EQ(player().getEffectGroups().at("daiji").front(), "res/audio/daiji/corgi_baby.mp3");
    EXPECT_EQ(player().getEffectGroups().at("gaoxing").back(), "res/audio/gaoxing/lobee_adult.mp3");
}

TEST_F(MyAudioPlayerTest, EffectsPlayTheirFileOnce) {
    EXPECT_TRUE(player().play_daui_effect());
    EXPECT_TRUE(player().play_titles_effect());
    EXPECT_TRUE(player().play_js_beibei_effect(3));
    const std::vector<int> ids = audio().getActiveIds();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(audio().getFilePath(ids[0]), fullPath("res/audio/daui.mp3"));
    EXPECT_FALSE(audio().isLoop(ids[0]));
    EXPECT_EQ(audio().getFilePath(ids[1]), fullPath("res/audio/piantouyinxiao.mp3"));
    EXPECT_EQ(audio().getFilePath(ids[2]), fullPath("res/audio/JS-BEBE-03.mp3"));
}

TEST_F(MyAudioPlayerTest, StarLevelVoicesOutsideOneToThreePlayNothing) {
    for (const unsigned n : {0u, 4u}) {
        EXPECT_FALSE(player().play_js_aimi_effect(n)) << n;
        EXPECT_FALSE(player().play_js_beibei_effect(n)) << n;
    }
    EXPECT_TRUE(audio().getActiveIds().empty());
    EXPECT_TRUE(player().play_js_aimi_effect(1));
}

TEST_F(MyAudioPlayerTest, UnknownKeyPlaysNothingAndAddsNothing) {
    EXPECT_FALSE(player().playEffect("nothing.mp3"));
    EXPECT_EQ(player().getEffectPaths().count("nothing.mp3"), 0u);
    EXPECT_EQ(player().getEffectPaths().size(), 33u);
    EXPECT_TRUE(audio().getActiveIds().empty());
}

TEST_F(MyAudioPlayerTest, MutedCatalogueStartsNothing) {
    AppData::getInstance()->setMute(true);
    m_backend->clearEvents();
    EXPECT_FALSE(player().playEffect("daui.mp3"));
    EXPECT_FALSE(player().play_dacuo_effect());
    EXPECT_FALSE(player().play_titles_effect());
    EXPECT_FALSE(player().play_js_aimi_effect(2));
    EXPECT_EQ(player().play_element_daiji_effect(), -1);
    EXPECT_EQ(player().play_element_chenggong_effect(), -1);
    EXPECT_EQ(player().play_element_tuodong_effect(), -1);
    EXPECT_TRUE(m_backend->getEvents().empty()) << "the player was not touched";
}

TEST_F(MyAudioPlayerTest, ElementVoicesPickFromTheirGroup) {
    const std::time_t before = std::time(nullptr);
    const int first = player().play_element_chenggong_effect();
    const int second = player().play_element_chenggong_effect();
    const std::time_t after = std::time(nullptr);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_NE(first, second);
    const auto& group = player().getEffectGroups().at("gaoxing");
    bool inGroup = false;
    for (const std::string& path : group) inGroup = inGroup || fullPath(path) == audio().getFilePath(first);
    EXPECT_TRUE(inGroup) << audio().getFilePath(first);
    if (before == after) {
        EXPECT_EQ(audio().getFilePath(first), audio().getFilePath(second)) << "same second, same pick";
    }
}

TEST_F(MyAudioPlayerTest, MusicRestartsInsteadOfDoubling) {
    EXPECT_TRUE(player().play_BGM_music());
    const int first = MyAudioEngine::getInstance()->getBgmAudioId();
    advance(0.5f);
    EXPECT_TRUE(player().play_BGM_music());
    const int second = MyAudioEngine::getInstance()->getBgmAudioId();
    EXPECT_NE(first, second);
    EXPECT_EQ(audio().getActiveIds(), std::vector<int>{second});
    EXPECT_TRUE(audio().isLoop(second));
    EXPECT_NEAR(audio().getCurrentTime(second), 0.f, 1e-6f) << "started anew";
}

TEST_F(MyAudioPlayerTest, MusicEnteredWhileMutedWaitsForUnmute) {
    AppData::getInstance()->setMute(true);
    EXPECT_TRUE(player().play_BGM_music());
    const int music = MyAudioEngine::getInstance()->getBgmAudioId();
    EXPECT_EQ(audio().getState(music), AudioState::Paused) << "silent while muted";
    AppData::getInstance()->setMute(false);
    EXPECT_EQ(audio().getState(music), AudioState::Playing) << "unmuting brings the music back";
}

TEST_F(MyAudioPlayerTest, MuteSwitchPausesAndResumesEverythingAtOnce) {
    EXPECT_TRUE(player().play_BGM_music());
    EXPECT_TRUE(player().play_daui_effect());
    const int voice = player().play_element_daiji_effect();
    ASSERT_NE(voice, -1);
    AppData::getInstance()->setMute(true);
    for (const int id : audio().getActiveIds()) EXPECT_EQ(audio().getState(id), AudioState::Paused) << id;
    EXPECT_EQ(audio().getActiveIds().size(), 3u);
    AppData::getInstance()->setMute(false);
    for (const int id : audio().getActiveIds()) EXPECT_EQ(audio().getState(id), AudioState::Playing) << id;
}

}  // namespace

/*
 * Checks the game's two audio layers on top of the engine. The lower one starts files and
 * remembers the id of the one exclusive track; the upper one maps named sounds and voice groups to
 * files and respects the mute switch. Two tables list each named effect and each group with the
 * member function that plays it, and the loops below run through them, so a new sound needs a row
 * there as well as in the catalogue. The backend's event list shows what was really started,
 * including that nothing was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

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
    // With no track stored the question goes out with the invalid id, which must read as not
    // playing.
    EXPECT_FALSE(engine().isPlaying()) << "asks about id -1";
    const int first = engine().playAudio("res/audio/BGM.mp3", true, true);
    ASSERT_NE(first, -1);
    EXPECT_EQ(engine().getBgmAudioId(), first);
    EXPECT_TRUE(engine().isPlaying());
    // Leaves only the events of the second play, so index 0 is the stop and index 1 the new start.
    m_backend->clearEvents();
    const int second = engine().playAudio("res/audio/BGM.mp3", true, true);
    EXPECT_EQ(engine().getBgmAudioId(), second);
    EXPECT_EQ(audio().getState(first), AudioState::Unknown);
    EXPECT_EQ(audio().getActiveIds(), std::vector<int>{second});
    ASSERT_GE(m_backend->getEvents().size(), 2u);
    EXPECT_EQ(m_backend->getEvents()[0], "stop " + std::to_string(first)) << "stopped before the second starts";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // event begins with the text.
    EXPECT_EQ(m_backend->getEvents()[1].rfind("play " + std::to_string(second), 0), 0u);

    const int effect = engine().playAudio("res/audio/daui.mp3");
    EXPECT_NE(effect, -1);
    EXPECT_EQ(engine().getBgmAudioId(), second) << "a non-exclusive play never changes it";
}

TEST_F(MyAudioEngineTest, StopPauseResumeWithTheStoredId) {
    const int music = engine().playAudio("res/audio/BGM.mp3", true, true);
    const int effect = engine().playAudio("res/audio/miao.mp3");
    // With the flag set the stored id wins over the one passed in: the effect's id goes in, yet
    // the music pauses and the effect plays on.
    engine().pauseAudio(effect, true);
    // States arrive as plain integers here: 1 is playing, 2 is paused and -1 is an id that is
    // unknown or has ended.
    EXPECT_EQ(engine().getState(music), 2) << "useStored pauses the music, not the given id";
    EXPECT_EQ(engine().getState(effect), 1);
    // Resuming accepts -1 as long as the flag is set, unlike the stop calls below.
    engine().resumeAudio(-1, true);
    EXPECT_EQ(engine().getState(music), 1);

    m_backend->clearEvents();
    // The music is playing and stored at this point, so the silence shows that an id of -1 is
    // turned away before the flag is looked at.
    engine().stopAudio(-1, false);
    engine().stopAudio(-1, true);
    EXPECT_TRUE(m_backend->getEvents().empty()) << "-1 stops nothing, also with useStored";
    // Any other id lets the flag take effect, and again it is the music that stops and not the
    // effect.
    engine().stopAudio(effect, true);
    EXPECT_EQ(engine().getState(music), -1);
    EXPECT_EQ(engine().getState(effect), 1);
}

TEST_F(MyAudioEngineTest, StopAllKeepsTheStoredId) {
    const int music = engine().playAudio("res/audio/BGM.mp3", true, true);
    engine().stopAllAudio();
    // The stored id now names a sound that has ended. Callers must ask isPlaying and not take an
    // id other than -1 as a sign of music.
    EXPECT_EQ(engine().getBgmAudioId(), music);
    EXPECT_FALSE(engine().isPlaying());
    // An exclusive play first stops the stored id, which is stale here, and must still go on to
    // start the new track.
    const int next = engine().playAudio("res/audio/BGM.mp3", true, true);
    EXPECT_NE(next, -1) << "stopping the stale id has no effect";
    EXPECT_TRUE(engine().isPlaying());
}

TEST_F(MyAudioEngineTest, MissingFilesGiveMinusOne) {
    EXPECT_EQ(engine().playAudio("res/audio/none.mp3", false, true), -1);
    // A failed exclusive start must not leave an id behind that looks like a running track.
    EXPECT_EQ(engine().getBgmAudioId(), -1);
}

class MyAudioPlayerTest : public GameAudioFixture {
protected:
    static MyAudioPlayer& player() { return *MyAudioPlayer::getInstance(); }
};

TEST_F(MyAudioPlayerTest, TablesHoldEveryNamedSoundAndGroup) {
    // The 33 entries are the 32 named effects of the table below plus the music.
    EXPECT_EQ(player().getEffectPaths().size(), 33u);
    EXPECT_EQ(player().getEffectPaths().at("BGM.mp3"), "res/audio/BGM.mp3");
    EXPECT_EQ(player().getEffectPaths().at("lagan.mp3"), "res/audio/lagan.mp3");
    std::size_t files = 0;
    for (const auto& [group, paths] : player().getEffectGroups()) files += paths.size();
    EXPECT_EQ(player().getEffectGroups().size(), 6u);
    // Three groups of four files and three groups of three: 12 + 9 = 21.
    EXPECT_EQ(files, 21u);
    EXPECT_EQ(player().getEffectGroups().at("daiji").front(), "res/audio/daiji/corgi_baby.mp3");
    EXPECT_EQ(player().getEffectGroups().at("gaoxing").back(), "res/audio/gaoxing/lobee_adult.mp3");
}

// Every named effect: its operation and its file under "res/audio/".
struct NamedEffect {
    // Used only in failure messages. It follows the function's name, which can differ from the
    // file's, as with "titles" and piantouyinxiao.mp3.
    const char* name;
    // A pointer to a member function, called through the player as (player().*e.play)().
    bool (MyAudioPlayer::*play)();
    // Serves both as the key in the effect table and as the file name below "res/audio/".
    const char* key;
};

// The music is left out because it loops and is exclusive, while the loops over this table expect
// sounds that play once and are not stored.
const NamedEffect kNamedEffects[] = {
    {"titles", &MyAudioPlayer::play_titles_effect, "piantouyinxiao.mp3"},
    {"yetishangsheng", &MyAudioPlayer::play_yetishangsheng_effect, "yetishangsheng.mp3"},
    {"yetishangsheng2", &MyAudioPlayer::play_yetishangsheng2_effect, "yetishangsheng2.mp3"},
    {"feiru", &MyAudioPlayer::play_feiru_effect, "feiru.mp3"},
    {"daui", &MyAudioPlayer::play_daui_effect, "daui.mp3"},
    {"xingxingdiaoluo", &MyAudioPlayer::play_xingxingdiaoluo_effect, "xingxingdiaoluo.mp3"},
    {"feijin", &MyAudioPlayer::play_feijin_effect, "feijin.mp3"},
    {"daqianru", &MyAudioPlayer::play_daqianru_effect, "daqianru.mp3"},
    {"shouyeannu", &MyAudioPlayer::play_shouyeannu_effect, "shouyeannu.mp3"},
    {"dangaochuxian", &MyAudioPlayer::play_dangaochuxian_effect, "dangaochuxian.mp3"},
    {"tuchu01", &MyAudioPlayer::play_tuchu01_effect, "tuchu01.mp3"},
    {"tan01", &MyAudioPlayer::play_tan01_effect, "tan01.mp3"},
    {"tan02", &MyAudioPlayer::play_tan02_effect, "tan02.mp3"},
    {"zuihoudejiangli", &MyAudioPlayer::play_zuihoudejiangli_effect, "zuihoudejiangli.mp3"},
    {"dacuo", &MyAudioPlayer::play_dacuo_effect, "dacuo.mp3"},
    {"fanhui01", &MyAudioPlayer::play_fanhui01_effect, "fanhui01.mp3"},
    {"win_chongwu", &MyAudioPlayer::play_win_chongwu_effect, "win_chongwu.mp3"},
    {"PPB", &MyAudioPlayer::play_PPB_effect, "PPB.mp3"},
    {"lagan", &MyAudioPlayer::play_lagan_effect, "lagan.mp3"},
    {"ks_aimi", &MyAudioPlayer::play_ks_aimi_effect, "KS-AIMI-xiao.mp3"},
    {"ks_beibei", &MyAudioPlayer::play_ks_beibei_effect, "KS-BEBE-xiao.mp3"},
    {"js_aimi_1", &MyAudioPlayer::play_js_aimi_1_effect, "JS-AIMI-01.mp3"},
    {"js_aimi_2", &MyAudioPlayer::play_js_aimi_2_effect, "JS-AIMI-02.mp3"},
    {"js_aimi_3", &MyAudioPlayer::play_js_aimi_3_effect, "JS-AIMI-03.mp3"},
    {"js_beibei_1", &MyAudioPlayer::play_js_beibei_1_effect, "JS-BEBE-01.mp3"},
    {"js_beibei_2", &MyAudioPlayer::play_js_beibei_2_effect, "JS-BEBE-02.mp3"},
    {"js_beibei_3", &MyAudioPlayer::play_js_beibei_3_effect, "JS-BEBE-03.mp3"},
    {"ts_lx", &MyAudioPlayer::play_ts_lx_effect, "TS-LX.mp3"},
    {"ts_sp", &MyAudioPlayer::play_ts_sp_effect, "TS-SP.mp3"},
    {"ts_zbt", &MyAudioPlayer::play_ts_zbt_effect, "TS-ZBT.mp3"},
    {"miao", &MyAudioPlayer::play_miao_effect, "miao.mp3"},
    {"fenxiang", &MyAudioPlayer::play_fenxiang_effect, "fenxiang.mp3"},
};

// Every emotion group: its voice operation, its name and its files in pick order.
struct VoiceGroup {
    // Voices return the audio id, with -1 for nothing played, where the named effects return a
    // bool.
    int (MyAudioPlayer::*play)();
    // The key in the group table. It need not match the function's name:
    // play_element_chenggong_effect draws from "gaoxing".
    const char* group;
    // The order is part of the contract, since a random index is turned into a file by position.
    // "res" is put in front of each path when it is used.
    std::vector<std::string> files;
};

const VoiceGroup kVoiceGroups[] = {
    {&MyAudioPlayer::play_element_daiji_effect,
     "daiji",
     {"/audio/daiji/corgi_baby.mp3", "/audio/daiji/jelluffy_adult.mp3", "/audio/daiji/pruni_adult.mp3",
      "/audio/daiji/pruni_baby.mp3"}},
    {&MyAudioPlayer::play_element_chenggong_effect,
     "gaoxing",
     {"/audio/gaoxing/angel_baby.mp3", "/audio/gaoxing/bekubeku_adult.mp3", "/audio/gaoxing/bekubeku_baby.mp3",
      "/audio/gaoxing/lobee_adult.mp3"}},
    {&MyAudioPlayer::play_element_guilian_effect,
     "guilian",
     {"/audio/guilian/corgi_baby.mp3", "/audio/guilian/jelluffy_adult.mp3", "/audio/guilian/rudol_adult.mp3",
      "/audio/guilian/rudol_baby.mp3"}},
    {&MyAudioPlayer::play_element_jingya_effect,
     "jingya",
     {"/audio/jingya/lobee_adult.mp3", "/audio/jingya/maity_baby.mp3", "/audio/jingya/mongkiru_baby.mp3"}},
    {&MyAudioPlayer::play_element_jusang_effect,
     "jusang",
     {"/audio/jusang/crayonchoa_adult.mp3", "/audio/jusang/saint_adult.mp3", "/audio/jusang/saint_baby.mp3"}},
    {&MyAudioPlayer::play_element_tuodong_effect,
     "tuodong",
     {"/audio/tuodong/happy_adult.mp3", "/audio/tuodong/maity_baby.mp3", "/audio/tuodong/moomoo_adult.mp3"}},
};

TEST_F(MyAudioPlayerTest, EffectTableHoldsExactlyTheCatalogue) {
    // The music has no row in the table, so it is added by hand. Comparing whole maps then catches
    // surplus entries as well as missing ones.
    std::map<std::string, std::string> expected{{"BGM.mp3", "res/audio/BGM.mp3"}};
    for (const NamedEffect& e : kNamedEffects) expected[e.key] = std::string("res/audio/") + e.key;
    EXPECT_EQ(player().getEffectPaths(), expected);

    std::map<std::string, std::vector<std::string>> groups;
    for (const VoiceGroup& g : kVoiceGroups) {
        // Appending keeps the order of the rows, and comparing vectors checks that order too.
        for (const std::string& file : g.files) groups[g.group].push_back("res" + file);
    }
    EXPECT_EQ(player().getEffectGroups(), groups);
}

TEST_F(MyAudioPlayerTest, EveryNamedEffectPlaysItsFileOnceAtFullVolume) {
    for (const NamedEffect& e : kNamedEffects) {
        m_backend->clearEvents();
        EXPECT_TRUE((player().*e.play)()) << e.name;
        ASSERT_FALSE(m_backend->getEvents().empty()) << e.name;
        // Loading a file may add events ahead of it, so the start of the sound is looked for at
        // the end of the list.
        const std::string& played = m_backend->getEvents().back();
        const std::string path = fullPath(std::string("res/audio/") + e.key);
        // The blank before the path and the settings right after it enclose the full path, so a
        // file whose name merely contains this one cannot match.
        EXPECT_NE(played.find(" " + path + " loop=0 volume=1.00"), std::string::npos) << e.name << ": " << played;
    }
    EXPECT_EQ(MyAudioEngine::getInstance()->getBgmAudioId(), -1) << "no effect is exclusive";

    m_backend->clearEvents();
    EXPECT_TRUE(player().play_BGM_music());
    ASSERT_FALSE(m_backend->getEvents().empty());
    // The music differs from the effects in looping, hence loop=1.
    EXPECT_NE(m_backend->getEvents().back().find(" " + fullPath("res/audio/BGM.mp3") + " loop=1 volume=1.00"),
              std::string::npos)
        << m_backend->getEvents().back();
    EXPECT_NE(MyAudioEngine::getInstance()->getBgmAudioId(), -1) << "the music is the exclusive track";
}

TEST_F(MyAudioPlayerTest, EffectsWhoseFileIsMissingReportFailure) {
    // The player gives -1 for a file it cannot find: that is no sound played.
    vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "empty"});
    // With the search path pointing elsewhere the keys are still in the table but no file can be
    // found. The id of -1 from below has to come out as false.
    for (const NamedEffect& e : kNamedEffects) EXPECT_FALSE((player().*e.play)()) << e.name;
    EXPECT_FALSE(player().playEffect("dacuo.mp3"));
    EXPECT_FALSE(player().play_titles_effect());
    EXPECT_FALSE(player().play_BGM_music());
    EXPECT_EQ(MyAudioEngine::getInstance()->getBgmAudioId(), -1);
    EXPECT_TRUE(audio().getActiveIds().empty());
}

TEST_F(MyAudioPlayerTest, EveryVoicePicksFromItsOwnGroupByTheTimeSeed) {
    for (const VoiceGroup& g : kVoiceGroups) {
        // The pick a reseed with this second gives, as the catalogue draws it.
        const std::time_t before = std::time(nullptr);
        // Sets the generator as the player is expected to, then draws once to learn the index. A
        // draw of 10 in a group of four gives 10 % 4 = 2, the third file in the row.
        srand48(static_cast<long>(before));
        const std::size_t index = static_cast<unsigned long>(lrand48()) % g.files.size();
        m_backend->clearEvents();
        // The player has to seed again itself. If it went on from the seed above it would get the
        // second number of the sequence, and the picks would not match the expected index.
        const int id = (player().*g.play)();
        const std::time_t after = std::time(nullptr);
        ASSERT_NE(id, -1) << g.group;
        const std::string played = audio().getFilePath(id);
        bool inGroup = false;
        // Holds whatever the clock did, so a pick from the wrong group is caught on each run.
        for (const std::string& file : g.files) inGroup = inGroup || played == fullPath("res" + file);
        EXPECT_TRUE(inGroup) << g.group << ": " << played;
        // If the second changed during the call the player may have used another seed, so the
        // exact file is compared only when both readings agree.
        if (before == after) {
            EXPECT_EQ(played, fullPath("res" + g.files[index])) << g.group;
        }
        EXPECT_FALSE(audio().isLoop(id)) << g.group;
        EXPECT_FLOAT_EQ(audio().getVolume(id), 1.f) << g.group;
    }
}

TEST_F(MyAudioPlayerTest, MutedEffectsAndVoicesStartNothing) {
    AppData::getInstance()->setMute(true);
    m_backend->clearEvents();
    for (const NamedEffect& e : kNamedEffects) EXPECT_FALSE((player().*e.play)()) << e.name;
    for (const VoiceGroup& g : kVoiceGroups) EXPECT_EQ((player().*g.play)(), -1) << g.group;
    // All three are valid levels, so the mute switch is the only reason left for a refusal.
    for (const unsigned n : {1u, 2u, 3u}) {
        EXPECT_FALSE(player().play_js_aimi_effect(n)) << n;
        EXPECT_FALSE(player().play_js_beibei_effect(n)) << n;
    }
    // The mute is checked before the backend is reached: not even a load may be recorded, nor a
    // sound that is started and then paused.
    EXPECT_TRUE(m_backend->getEvents().empty()) << "the player was not touched";
    EXPECT_TRUE(audio().getActiveIds().empty());
}

TEST_F(MyAudioPlayerTest, EffectsPlayTheirFileOnce) {
    EXPECT_TRUE(player().play_daui_effect());
    EXPECT_TRUE(player().play_titles_effect());
    EXPECT_TRUE(player().play_js_beibei_effect(3));
    const std::vector<int> ids = audio().getActiveIds();
    ASSERT_EQ(ids.size(), 3u);
    // Active ids are listed in the order the sounds were started, so each position can be matched
    // with its call above.
    EXPECT_EQ(audio().getFilePath(ids[0]), fullPath("res/audio/daui.mp3"));
    EXPECT_FALSE(audio().isLoop(ids[0]));
    EXPECT_EQ(audio().getFilePath(ids[1]), fullPath("res/audio/piantouyinxiao.mp3"));
    EXPECT_EQ(audio().getFilePath(ids[2]), fullPath("res/audio/JS-BEBE-03.mp3"));
}

TEST_F(MyAudioPlayerTest, StarLevelVoicesOutsideOneToThreePlayNothing) {
    // The nearest values on either side of the valid range 1 to 3.
    for (const unsigned n : {0u, 4u}) {
        EXPECT_FALSE(player().play_js_aimi_effect(n)) << n;
        EXPECT_FALSE(player().play_js_beibei_effect(n)) << n;
    }
    EXPECT_TRUE(audio().getActiveIds().empty());
    // A level inside the range still plays in the same setting, so the refusals above come from
    // the number and not from a missing file or the mute.
    EXPECT_TRUE(player().play_js_aimi_effect(1));
}

TEST_F(MyAudioPlayerTest, UnknownKeyPlaysNothingAndAddsNothing) {
    EXPECT_FALSE(player().playEffect("nothing.mp3"));
    // Looking a key up with the map's index operator would insert an empty entry, so the table is
    // checked for the key and for its size.
    EXPECT_EQ(player().getEffectPaths().count("nothing.mp3"), 0u);
    EXPECT_EQ(player().getEffectPaths().size(), 33u);
    EXPECT_TRUE(audio().getActiveIds().empty());
}

TEST_F(MyAudioPlayerTest, MutedCatalogueStartsNothing) {
    AppData::getInstance()->setMute(true);
    m_backend->clearEvents();
    // Here the key is known and its file exists. It fails because of the mute, unlike the unknown
    // key in the test before.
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
    // Two quick calls normally fall in the same second and so get the same seed: the file repeats,
    // but each call starts its own sound with its own id.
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
    // Guards against the second changing between the two calls, when different picks are allowed.
    if (before == after) {
        EXPECT_EQ(audio().getFilePath(first), audio().getFilePath(second)) << "same second, same pick";
    }
}

TEST_F(MyAudioPlayerTest, MusicRestartsInsteadOfDoubling) {
    EXPECT_TRUE(player().play_BGM_music());
    const int first = MyAudioEngine::getInstance()->getBgmAudioId();
    // Moves the first track off its beginning, so a second call that merely kept it running would
    // show about 0.5 s below and not 0.
    advance(0.5f);
    EXPECT_TRUE(player().play_BGM_music());
    const int second = MyAudioEngine::getInstance()->getBgmAudioId();
    EXPECT_NE(first, second);
    // Exactly one id is left, so the old track was stopped and does not play underneath the new
    // one.
    EXPECT_EQ(audio().getActiveIds(), std::vector<int>{second});
    EXPECT_TRUE(audio().isLoop(second));
    EXPECT_NEAR(audio().getCurrentTime(second), 0.f, 1e-6f) << "started anew";
}

TEST_F(MyAudioPlayerTest, MusicEnteredWhileMutedWaitsForUnmute) {
    AppData::getInstance()->setMute(true);
    // Unlike an effect, the music reports success while muted: it gets an id and is held paused,
    // so there is something to resume later. An effect is over too soon to be worth holding and is
    // simply not started.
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
    // No frame is run after the switch, so the pause must have happened inside setMute itself.
    for (const int id : audio().getActiveIds()) EXPECT_EQ(audio().getState(id), AudioState::Paused) << id;
    // The loop above would pass on an empty list. The count proves that music, effect and voice
    // were all still there, paused and not stopped.
    EXPECT_EQ(audio().getActiveIds().size(), 3u);
    AppData::getInstance()->setMute(false);
    for (const int id : audio().getActiveIds()) EXPECT_EQ(audio().getState(id), AudioState::Playing) << id;
}

}  // namespace

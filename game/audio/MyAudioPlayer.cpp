/*
 * Maps sound names to file paths and plays them through the audio engine. The constructor fills
 * two tables, one from effect name to a single path and one from group name to several paths; the
 * play calls then only look names up. Effects and voices check the mute state before starting,
 * whereas the music starts regardless and is paused when muted. Unknown names are reported through
 * the return value and start nothing.
 */
#include "audio/MyAudioPlayer.h"

#include <cstdlib>
#include <ctime>
#include <new>

#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "vl/audio/AudioEngine.h"

MyAudioPlayer* MyAudioPlayer::m_pInstance = nullptr;

MyAudioPlayer* MyAudioPlayer::getInstance() {
    // Created on first use. With the nothrow form a failed allocation of the object gives null
    // instead of an exception, and the next call tries again.
    if (m_pInstance == nullptr) m_pInstance = new (std::nothrow) MyAudioPlayer();
    return m_pInstance;
}

// A later getInstance() builds a new player with freshly filled tables, so pointers obtained
// earlier must not be kept past this call.
void MyAudioPlayer::destroyInstance() {
    if (m_pInstance != nullptr) {
        m_pInstance->m_effectPaths.clear();
        m_pInstance->m_effectGroups.clear();
    }
    delete m_pInstance;
    m_pInstance = nullptr;
}

MyAudioPlayer::MyAudioPlayer() {
    const std::string root = AppConfig::RES_ROOT;
    // This entry is set only here, so calling insertCommonAudioEffect() with another root leaves
    // its path as it is.
    m_effectPaths["lagan.mp3"] = root + "/audio/lagan.mp3";
    insertCommonAudioEffect(root);
}

// Assigns by key, so a second call with another root replaces the paths of the listed names
// instead of adding duplicates.
void MyAudioPlayer::insertCommonAudioEffect(const std::string& root) {
    // Each name is both the lookup key and the file name under /audio/. It must match the string
    // the header's play methods pass, or playEffect() finds nothing and returns false.
    static const char* const kEffects[] = {
        "yetishangsheng.mp3",
        "yetishangsheng2.mp3",
        "feiru.mp3",
        "daui.mp3",
        "xingxingdiaoluo.mp3",
        "feijin.mp3",
        "daqianru.mp3",
        "shouyeannu.mp3",
        "dangaochuxian.mp3",
        "tuchu01.mp3",
        "tan01.mp3",
        "tan02.mp3",
        "zuihoudejiangli.mp3",
        "dacuo.mp3",
        "fanhui01.mp3",
        "win_chongwu.mp3",
        "BGM.mp3",
        "PPB.mp3",
        "miao.mp3",
        "fenxiang.mp3",
        "JS-AIMI-01.mp3",
        "JS-AIMI-02.mp3",
        "JS-AIMI-03.mp3",
        "JS-BEBE-01.mp3",
        "JS-BEBE-02.mp3",
        "JS-BEBE-03.mp3",
        "KS-AIMI-xiao.mp3",
        "KS-BEBE-xiao.mp3",
        "TS-LX.mp3",
        "TS-ZBT.mp3",
        "TS-SP.mp3",
        "piantouyinxiao.mp3",
    };
    // With root "res", "miao.mp3" maps to "res/audio/miao.mp3".
    for (const char* key : kEffects) m_effectPaths[key] = root + "/audio/" + key;

    // Unlike the effect names, these entries carry their whole path below the root, starting with
    // a slash, because each group has its own folder.
    static const std::pair<const char*, std::vector<const char*>> kGroups[] = {
        {"daiji",
         {"/audio/daiji/corgi_baby.mp3", "/audio/daiji/jelluffy_adult.mp3", "/audio/daiji/pruni_adult.mp3",
          "/audio/daiji/pruni_baby.mp3"}},
        {"gaoxing",
         {"/audio/gaoxing/angel_baby.mp3", "/audio/gaoxing/bekubeku_adult.mp3", "/audio/gaoxing/bekubeku_baby.mp3",
          "/audio/gaoxing/lobee_adult.mp3"}},
        {"guilian",
         {"/audio/guilian/corgi_baby.mp3", "/audio/guilian/jelluffy_adult.mp3", "/audio/guilian/rudol_adult.mp3",
          "/audio/guilian/rudol_baby.mp3"}},
        {"jingya",
         {"/audio/jingya/lobee_adult.mp3", "/audio/jingya/maity_baby.mp3", "/audio/jingya/mongkiru_baby.mp3"}},
        {"jusang",
         {"/audio/jusang/crayonchoa_adult.mp3", "/audio/jusang/saint_adult.mp3", "/audio/jusang/saint_baby.mp3"}},
        {"tuodong",
         {"/audio/tuodong/happy_adult.mp3", "/audio/tuodong/maity_baby.mp3", "/audio/tuodong/moomoo_adult.mp3"}},
    };
    for (const auto& [name, files] : kGroups) {
        std::vector<std::string> paths;
        paths.reserve(files.size());
        for (const char* file : files) paths.push_back(root + file);
        // The complete list is swapped in, so filling the tables again doesn't make a group
        // longer.
        m_effectGroups[name] = std::move(paths);
    }
}

// False can mean muted, an unknown key or a file that didn't start; callers can't tell these
// apart.
bool MyAudioPlayer::playEffect(const std::string& key) {
    if (AppData::getInstance()->getMuteState()) return false;
    const auto it = m_effectPaths.find(key);
    if (it == m_effectPaths.end()) return false;
    // -1: the player started nothing (a missing or unreadable file).
    return MyAudioEngine::getInstance()->playAudio(it->second.c_str(), false, false, 1.f, 1.f, 0.f, nullptr) != -1;
}

bool MyAudioPlayer::play_titles_effect() {
    if (AppData::getInstance()->getMuteState()) return false;
    const auto it = m_effectPaths.find("piantouyinxiao.mp3");
    if (it == m_effectPaths.end()) return false;
    return MyAudioEngine::getInstance()->playAudio(it->second.c_str(), false, false, 1.f, 1.f, 0.f, nullptr) != -1;
}

bool MyAudioPlayer::play_BGM_music() {
    const auto it = m_effectPaths.find("BGM.mp3");
    if (it == m_effectPaths.end()) return false;
    MyAudioEngine* engine = MyAudioEngine::getInstance();
    // The id is kept because the pause below needs it to address this one track.
    const int id = engine->playAudio(it->second.c_str(), true, true, 1.f, 1.f, 0.f, nullptr);
    // Entering the home scene while muted must stay silent, and unmuting
    // (which resumes everything) must bring the music back: so it starts paused.
    if (id == -1) return false;
    if (AppData::getInstance()->getMuteState()) engine->pauseAudio(id, false);
    // True also covers the muted case, where the track exists but is paused.
    return true;
}

// Only 1 to 3 have a sound: 2 plays "JS-AIMI-02.mp3", while 0 or 4 returns false.
bool MyAudioPlayer::play_js_aimi_effect(unsigned n) {
    switch (n) {
        case 1:
            return play_js_aimi_1_effect();
        case 2:
            return play_js_aimi_2_effect();
        case 3:
            return play_js_aimi_3_effect();
        default:
            return false;
    }
}

bool MyAudioPlayer::play_js_beibei_effect(unsigned n) {
    switch (n) {
        case 1:
            return play_js_beibei_1_effect();
        case 2:
            return play_js_beibei_2_effect();
        case 3:
            return play_js_beibei_3_effect();
        default:
            return false;
    }
}

int MyAudioPlayer::playGroup(const std::string& group) {
    if (AppData::getInstance()->getMuteState()) return -1;
    const auto it = m_effectGroups.find(group);
    // The empty check also protects the pick below, where a size of 0 would mean a division by
    // zero.
    if (it == m_effectGroups.end() || it->second.empty()) return -1;
    // Reseeded with the time in seconds before every pick, as the rounds do:
    // within one second a group always gives the same file.
    srand48(static_cast<long>(std::time(nullptr)));
    // lrand48() is never negative, so the cast keeps its value and the remainder is a valid index:
    // a draw of 10 with 4 files gives 2, the third file. The generator is shared by the whole
    // process, so the reseeding also restarts the sequence for its other users.
    const auto index = static_cast<unsigned long>(lrand48()) % it->second.size();
    return MyAudioEngine::getInstance()->playAudio(it->second[index].c_str(), false, false, 1.f, 1.f, 0.f, nullptr);
}

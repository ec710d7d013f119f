#pragma once

#include <map>
#include <string>
#include <vector>

// The catalogue of the game's sounds (singleton): one operation per sound,
// so scene code never spells a file name. Named effects play one file; an
// element voice picks one file of its emotion group at random. While the game
// is muted nothing new starts (effects return false, voices -1).
class MyAudioPlayer {
public:
    static MyAudioPlayer* getInstance();
    static void destroyInstance();

    // Fills both tables for the resource root (the constructor passes AppConfig::RES_ROOT).
    void insertCommonAudioEffect(const std::string& root);
    // Plays one named effect (its file name, e.g. "daui.mp3") once.
    bool playEffect(const std::string& key);

    // Restarts the music from its beginning as the one exclusive track.
    // While muted it starts paused, so unmuting brings it back.
    bool play_BGM_music();
    bool play_titles_effect();
    bool play_yetishangsheng_effect() { return playEffect("yetishangsheng.mp3"); }
    bool play_yetishangsheng2_effect() { return playEffect("yetishangsheng2.mp3"); }
    bool play_feiru_effect() { return playEffect("feiru.mp3"); }
    bool play_daui_effect() { return playEffect("daui.mp3"); }
    bool play_xingxingdiaoluo_effect() { return playEffect("xingxingdiaoluo.mp3"); }
    bool play_feijin_effect() { return playEffect("feijin.mp3"); }
    bool play_daqianru_effect() { return playEffect("daqianru.mp3"); }
    bool play_shouyeannu_effect() { return playEffect("shouyeannu.mp3"); }
    bool play_dangaochuxian_effect() { return playEffect("dangaochuxian.mp3"); }
    bool play_tuchu01_effect() { return playEffect("tuchu01.mp3"); }
    bool play_tan01_effect() { return playEffect("tan01.mp3"); }
    bool play_tan02_effect() { return playEffect("tan02.mp3"); }
    bool play_zuihoudejiangli_effect() { return playEffect("zuihoudejiangli.mp3"); }
    bool play_dacuo_effect() { return playEffect("dacuo.mp3"); }
    bool play_fanhui01_effect() { return playEffect("fanhui01.mp3"); }
    bool play_win_chongwu_effect() { return playEffect("win_chongwu.mp3"); }
    bool play_PPB_effect() { return playEffect("PPB.mp3"); }
    bool play_lagan_effect() { return playEffect("lagan.mp3"); }
    bool play_ks_aimi_effect() { return playEffect("KS-AIMI-xiao.mp3"); }
    bool play_ks_beibei_effect() { return playEffect("KS-BEBE-xiao.mp3"); }
    bool play_js_aimi_1_effect() { return playEffect("JS-AIMI-01.mp3"); }
    bool play_js_aimi_2_effect() { return playEffect("JS-AIMI-02.mp3"); }
    bool play_js_aimi_3_effect() { return playEffect("JS-AIMI-03.mp3"); }
    bool play_js_beibei_1_effect() { return playEffect("JS-BEBE-01.mp3"); }
    bool play_js_beibei_2_effect() { return playEffect("JS-BEBE-02.mp3"); }
    bool play_js_beibei_3_effect() { return playEffect("JS-BEBE-03.mp3"); }
    bool play_ts_lx_effect() { return playEffect("TS-LX.mp3"); }
    bool play_ts_sp_effect() { return playEffect("TS-SP.mp3"); }
    bool play_ts_zbt_effect() { return playEffect("TS-ZBT.mp3"); }
    bool play_miao_effect() { return playEffect("miao.mp3"); }
    bool play_fenxiang_effect() { return playEffect("fenxiang.mp3"); }
    // n = 1, 2 or 3 (a star level); anything else plays nothing.
    bool play_js_aimi_effect(unsigned n);
    bool play_js_beibei_effect(unsigned n);

    // Element voices: the audio id, or -1 when nothing started.
    int play_element_daiji_effect() { return playGroup("daiji"); }
    int play_element_chenggong_effect() { return playGroup("gaoxing"); }
    int play_element_guilian_effect() { return playGroup("guilian"); }
    int play_element_jingya_effect() { return playGroup("jingya"); }
    int play_element_jusang_effect() { return playGroup("jusang"); }
    int play_element_tuodong_effect() { return playGroup("tuodong"); }

    [[nodiscard]] const std::map<std::string, std::string>& getEffectPaths() const { return m_effectPaths; }
    [[nodiscard]] const std::map<std::string, std::vector<std::string>>& getEffectGroups() const {
        return m_effectGroups;
    }

private:
    MyAudioPlayer();
    int playGroup(const std::string& group);

    static MyAudioPlayer* m_pInstance;

    std::map<std::string, std::string> m_effectPaths;
    std::map<std::string, std::vector<std::string>> m_effectGroups;
};

#pragma once

#include <map>
#include <utility>
#include <vector>

#include "core/GameOptions.h"
#include "core/GameTheme.h"

// The state of the current run of one mode, shared by the scenes (one
// instance for the process): game type, stars per stage, star level, mute and
// the one-time demonstration flags. Nothing of it is stored.
class AppData {
public:
    static AppData* getInstance();
    virtual ~AppData() = default;

    AppData(const AppData&) = delete;
    AppData& operator=(const AppData&) = delete;

    // Fills the star-level thresholds from "res/json/appdata/appdata.json",
    // one pair per game type; a missing or broken file leaves none.
    void loadJson();

    // -1 until a mode is chosen; 0, 1 or 2 after.
    [[nodiscard]] int getCurrentGameType() const { return m_curGameType; }
    void setCurrentGameType(int type) { m_curGameType = type; }

    [[nodiscard]] bool getMuteState() const { return m_isMute; }
    // Muting pauses every sound at once; unmuting resumes them.
    void setMute(bool mute);

    [[nodiscard]] bool getIsBackMenuClicked() const { return m_isBackMenuClicked; }
    void setBackMenuClicked(bool clicked) { m_isBackMenuClicked = clicked; }

    // True once per game type per process: whether its demonstration is due.
    [[nodiscard]] bool getIsShowOperate();
    // Every type's demonstration due again, as in a fresh process (a launch
    // that reuses the process, and tests that play a mode's first round).
    void resetShowOperate();

    void clearTypeStarNum();
    void updateTypeStarNum(const unsigned& stars);
    // Stars of a stage played in this run; 0 for a stage not played yet.
    [[nodiscard]] int getStageStarNum(const unsigned& stage) const;
    // Adds every stage's stars to the total (without resetting it first).
    void makeTypeAllStarNum();
    [[nodiscard]] unsigned getTypeAllStarNum() const { return m_allStarNum; }
    // Judges the run's star level from the total and the current type's
    // thresholds: 1 below the first, 2 up to the second, 3 above. A type
    // without thresholds gets level 1.
    void makeTypeStarLevel();
    [[nodiscard]] int getGameStarLevel() const { return m_gameStarLevel; }
    void setGameStarLevel(const int& level) { m_gameStarLevel = level; }

    // The look of the home and result screens, read from the settings at launch.
    [[nodiscard]] GameTheme::Kind getGameTheme() const { return m_gameTheme; }
    void setGameTheme(GameTheme::Kind theme) { m_gameTheme = theme; }
    // The options beyond the designed game (all off by default), read from the settings at launch.
    [[nodiscard]] const GameOptions& getGameOptions() const { return m_gameOptions; }
    void setGameOptions(const GameOptions& options) { m_gameOptions = options; }

    [[nodiscard]] const std::vector<std::pair<unsigned, unsigned>>& getStarLevelJudgeInfo() const {
        return m_starLevelJudgeInfo;
    }

protected:
    AppData() = default;

private:
    int m_curGameType = -1;
    int m_gameStarLevel = 0;
    unsigned m_allStarNum = 0;
    std::vector<std::pair<unsigned, unsigned>> m_starLevelJudgeInfo;
    std::vector<int> m_stageStarNums;
    std::map<int, bool> m_showOperate{{0, true}, {1, true}, {2, true}};
    bool m_isMute = false;
    bool m_isBackMenuClicked = false;
    GameTheme::Kind m_gameTheme = GameTheme::Kind::Plain;
    GameOptions m_gameOptions;
};

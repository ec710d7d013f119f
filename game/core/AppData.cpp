#include "core/AppData.h"

#include "core/JsonReader.h"
#include "core/MyAudioEngine.h"
#include "vl/base/Log.h"

AppData* AppData::getInstance() {
    static AppData instance;
    return &instance;
}

void AppData::loadJson() {
    // Loading again replaces the table: appended after the first set, the new
    // pairs would sit past the game types' indices and never be used.
    m_starLevelJudgeInfo.clear();
    const JsonReader json("res/json/appdata/appdata.json");
    const rapidjson::Value* levels = json.getArray(json.getDocument(), "starLevelJudgeInfo");
    if (levels == nullptr) return;
    for (rapidjson::SizeType i = 0; i < levels->Size(); ++i) {
        const rapidjson::Value& entry = (*levels)[i];
        // A damaged entry still takes its place, so the pairs of the game
        // types after it stay at their index.
        unsigned one = 0;
        unsigned two = 0;
        if (json.isObject(entry, "starLevelJudgeInfo[" + std::to_string(i) + "]")) {
            one = json.getUnsigned(entry, "standardone").value_or(0u);
            two = json.getUnsigned(entry, "standardtwo").value_or(0u);
        }
        m_starLevelJudgeInfo.emplace_back(one, two);
    }
}

void AppData::setMute(bool mute) {
    m_isMute = mute;
    if (mute) {
        MyAudioEngine::getInstance()->pauseAllAudio();
    } else {
        MyAudioEngine::getInstance()->resumeAllAudio();
    }
}

bool AppData::getIsShowOperate() {
    const auto it = m_showOperate.find(m_curGameType);
    if (it == m_showOperate.end() || !it->second) return false;
    it->second = false;
    return true;
}

void AppData::resetShowOperate() { m_showOperate = {{0, true}, {1, true}, {2, true}}; }

void AppData::clearTypeStarNum() {
    m_stageStarNums.clear();
    m_allStarNum = 0;
}

void AppData::updateTypeStarNum(const unsigned& stars) { m_stageStarNums.push_back(static_cast<int>(stars)); }

int AppData::getStageStarNum(const unsigned& stage) const {
    // The stage map asks only for stages played; anything else has no stars.
    return stage < m_stageStarNums.size() ? m_stageStarNums[stage] : 0;
}

void AppData::makeTypeAllStarNum() {
    for (const int stars : m_stageStarNums) m_allStarNum += static_cast<unsigned>(stars);
}

void AppData::makeTypeStarLevel() {
    if (m_curGameType < 0 || static_cast<std::size_t>(m_curGameType) >= m_starLevelJudgeInfo.size()) {
        vlLog("AppData: no star-level thresholds for game type %d; star level 1", m_curGameType);
        setGameStarLevel(1);
        return;
    }
    const auto [one, two] = m_starLevelJudgeInfo[static_cast<std::size_t>(m_curGameType)];
    const int level = m_allStarNum < one ? 1 : (m_allStarNum <= two ? 2 : 3);
    setGameStarLevel(level);
}

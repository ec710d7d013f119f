/*
 * Supplies what sets this result screen apart from the ThemedEndScene it builds on: the style
 * handed to the base constructor, the control points of a star's curve and the order of the reward
 * animations. onEntered starts the stars through the base class, and the onStarsDone hook leads
 * back into playRewardAnim, which a flag lets run once.
 */
#include "scenes/EndSceneYm.h"

#include <vl/base/Log.h>

#include "actors/Actor.h"
#include "core/JsonReader.h"

EndSceneYm::EndSceneYm() : ThemedEndScene(Style{"EndSceneYm", EndSceneYm::ROOT, false, 1.25f, true, "RewardPanel"}) {}

EndSceneYm* EndSceneYm::create() {
    auto* scene = new EndSceneYm();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// A coordinate that gives no number becomes 0, so both control points are set whatever the entry
// holds.
void EndSceneYm::readStarControls(const JsonReader& json, const rapidjson::Value& entry, StarData& star) {
    const auto number = [&](const char* key) { return static_cast<float>(json.getNumber(entry, key).value_or(0.0)); };
    star.control1 = {number("control1X"), number("control1Y")};
    star.control2 = {number("control2X"), number("control2Y")};
}

void EndSceneYm::onEntered() {
    if (m_pRoot == nullptr) return;  // nothing to show; the way out is installed
    scheduleOnce([this](float) { playStarAnim(); }, 0.5f, "InitAnim");
}

void EndSceneYm::playRewardAnim() {
    if (m_rewardShown) return;
    m_rewardShown = true;
    const std::string name = levelName();
    if (m_pJiqi == nullptr) {
        vlLog("EndSceneYm: no Jiqi; the score and the buttons come without the reward");
        scheduleNumberAndButtons(0.5f);
        return;
    }
    m_pJiqi->stop();
    // The level's name is the sequence alias for all the actors here, so each needs a sequence
    // under that name in its own file.
    m_pJiqi->playWithSequenceAliasName(name, false);
    if (Actor* jiangli = createReward()) jiangli->playWithSequenceAliasName(name, false);
    if (m_pAimi) m_pAimi->playWithSequenceAliasName(name, false);
    // The score and the buttons come also when there is no Aimi.
    scheduleNumberAndButtons(0.5f);
    if (m_pBeibei) m_pBeibei->playWithSequenceAliasName(name, false);
}

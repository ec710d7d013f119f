#pragma once

#include "core/AppConfig.h"
#include "scenes/ThemedEndScene.h"

// The result screen of the corn theme (resources under "res_ym"): half a
// second after it shows, the stars come out of Jiqi (flying along curves
// with two control points for three stars); after the last one Jiqi cheers,
// the corn basket ("Jiangli" in "RewardPanel") pops up, Aimi and Beibei
// react, and half a second later the score rolls and the buttons rise and
// squash. Without Jiqi or without stars to show the screen goes straight on
// to the score and the buttons.
class EndSceneYm : public ThemedEndScene {
public:
    using StarData = ThemedEndScene::StarData;
    static constexpr const char* ROOT = AppConfig::CORN_ROOT;

    [[nodiscard]] static EndSceneYm* create();

protected:
    EndSceneYm();

    void readStarControls(const JsonReader& json, const rapidjson::Value& entry, StarData& star) override;
    void onEntered() override;
    void playRewardAnim() override;
    void onStarsDone() override { playRewardAnim(); }

private:
    bool m_rewardShown = false;
};

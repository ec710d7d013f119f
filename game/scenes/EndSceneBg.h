#pragma once

#include "core/AppConfig.h"
#include "scenes/ThemedEndScene.h"

// The result screen of the biscuit theme (resources under "res_bg"). The
// screen starts one screen below with the biscuit tin ("BingGanXiePanel")
// showing; the intro biscuit "Cooky" rolls over the tin (when configured),
// the screen slides up and Jiqi spits: the stars fly out at frame 65 of
// "spit", the reward plate and the friends' reaction come at frame 180, and
// half a second later the score and the buttons.
//
// With "Cooky" the screen goes on to the reward too, and a missing tin
// panel, Cooky without an animation, Jiqi without a "spit" long enough, or
// no Jiqi at all each skip ahead, so the buttons always come.
class EndSceneBg : public ThemedEndScene {
public:
    using StarData = ThemedEndScene::StarData;
    static constexpr const char* ROOT = AppConfig::BISCUIT_ROOT;
    static constexpr unsigned STARS_FRAME = 65;
    static constexpr unsigned REWARD_FRAME = 180;

    [[nodiscard]] static EndSceneBg* create();

    // The intro biscuit, null when not configured or not built yet.
    [[nodiscard]] Actor* getCooky() const { return m_pCooky; }

protected:
    EndSceneBg();

    void readStarControls(const JsonReader& json, const rapidjson::Value& entry, StarData& star) override;
    void onEntered() override;
    void playRewardAnim() override;

private:
    void slideUp(float delay);
    void playRewardReactions();

    Actor* m_pCooky = nullptr;
    bool m_starsShown = false;
    bool m_reactionsShown = false;
};

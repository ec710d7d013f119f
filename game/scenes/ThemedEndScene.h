#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include <vl/math/Vec2.h>
#include <vl/scene/Scene.h>

#include "scenes/ResultShare.h"

class Actor;
class JsonReader;

// What the biscuit (EndSceneBg) and corn (EndSceneYm) result screens share:
// the scene file (theme root + "/json/end/endScene.json") with its "csb",
// "textures", "gafs" and "starData", the characters, the stars by star level,
// the rolling score with its bursts, the two buttons and the release of what
// was loaded. Each theme adds its entry and its reward on top.
//
// The themed results play no sounds; share opens the same share panel as the
// plain result and shares a picture of this screen. Confirm
// clears the run's stars (so the next run starts from an empty list) and
// opens the mode choice. Whatever is missing from the content, the screen is
// never a dead end: each missing part is logged, the flow skips to what comes
// next, the buttons rise, and without a confirm button the back key and a tap
// anywhere confirm instead.
class ThemedEndScene : public vl::Scene {
public:
    struct GafData {
        std::string file;      // actor file for characters, .gaf for effects
        std::string initAnim;  // looped at creation when not empty
    };
    struct StarData {
        std::string key;  // "oneStar", "twoStar" or "threeStar"
        vl::Vec2 start;
        vl::Vec2 end;
        vl::Vec2 control1;  // the biscuit theme's one control point sits in both
        vl::Vec2 control2;
        float minScore = 0.f;
        float maxScore = 0.f;
        float endScale = 1.f;  // the star sprite's final scale
    };

    static constexpr int ROOT_TAG = 101;
    static constexpr int FLYING_STAR_TAG = 100;
    // Where effects sit inside their owner.
    static constexpr float SPARKLE_X = -1355.f, SPARKLE_Y = 747.f;
    static constexpr float NUMBER_GAF_X = -1355.f, NUMBER_GAF_Y = 800.f;
    static constexpr float BURST_X = -1349.f, BURST_Y = 758.f;
    static constexpr float DEFAULT_RISE = 250.f;
    static constexpr const char* NUMBER_FILE = "res/common/number.plist";

    ~ThemedEndScene() override;

    bool init() override;
    // Logs "<Name>::releaseTxetures", then each texture and GAF file it drops.
    virtual void releaseTxetures();
    // What the loading scene before it put in the caches (the result's list
    // of the plain theme), released with the scene's own.
    void releaseAlso(const std::vector<std::string>& textures, const std::vector<std::string>& gafFiles);

    // --- for tools and tests ------------------------------------------------------
    [[nodiscard]] vl::Node* getRoot() const { return m_pRoot; }
    [[nodiscard]] Actor* getAimi() const { return m_pAimi; }
    [[nodiscard]] Actor* getBeibei() const { return m_pBeibei; }
    [[nodiscard]] Actor* getJiqi() const { return m_pJiqi; }
    [[nodiscard]] Actor* getJiangli() const { return m_pJiangli; }
    [[nodiscard]] vl::Node* getNumber() const { return m_pNumber; }
    [[nodiscard]] const std::vector<Actor*>& getBompActors() const { return m_bompActors; }
    [[nodiscard]] const std::map<std::string, GafData>& getGafDatas() const { return m_gafDatas; }
    [[nodiscard]] const std::vector<StarData>& getStarDatas() const { return m_starDatas; }
    [[nodiscard]] const std::set<std::string>& getGafFiles() const { return m_gafFiles; }
    [[nodiscard]] const std::set<std::string>& getTextures() const { return m_textures; }
    [[nodiscard]] bool areButtonsStarted() const { return m_uiStarted; }
    void shareBtnClickCallback();
    // Shares on channel `index` as a choice on the share panel does.
    void share(int index) { m_share.share(index); }

    [[nodiscard]] ShareWidget* getSharePanel() const { return m_share.getPanel(); }
    [[nodiscard]] ParentalGate* getParentalGate() const { return m_share.getGate(); }

protected:
    struct Style {
        const char* name;         // class name for log lines and schedule keys
        const char* root;         // theme resource root
        bool startsBelow;         // the root starts one screen below and slides up
        float flightTime;         // seconds of a flying star
        bool squashButtons;       // the buttons squash after rising
        const char* rewardPanel;  // parent of "Jiangli"
    };
    explicit ThemedEndScene(const Style& style);

    // The theme's control points of one "starData" entry.
    virtual void readStarControls(const JsonReader& json, const rapidjson::Value& entry, StarData& star) = 0;
    // The theme's entry, once the scene is shown.
    virtual void onEntered() = 0;
    virtual void playRewardAnim() = 0;
    // The last star's callback.
    virtual void onStarsDone() {}

    // Stars by AppData's star level; onStarsDone() once they are shown (also
    // at once when there is nothing to show).
    void playStarAnim();
    void playStarScaleAnim(const vl::Vec2& position, float endScale, std::function<void()> callback);
    void playStarMoveAnim(const StarData& star, float delay, std::function<void()> callback);
    // The rolling score of the level named `name`, with its bursts; false
    // when no entry holds that level's range.
    bool playNumberAnim(const std::string& name);
    void playUIAnim();
    // playNumberAnim and playUIAnim after `delay`, scheduled once under "<Name>::playUIAnim".
    void scheduleNumberAndButtons(float delay);
    void okBtnClickCallback();

    // "oneStar", "twoStar", "threeStar" by star level; empty otherwise.
    [[nodiscard]] static std::string levelName();
    [[nodiscard]] Actor* createReward();
    [[nodiscard]] std::string themed(const std::string& suffix) const { return m_style.root + suffix; }
    [[nodiscard]] const GafData* gafData(const std::string& key) const;
    void recordGaf(const Actor* actor);
    // An effect played once inside `parent`, stopped and hidden when done.
    void addOneShotEffect(const std::string& key, vl::Node* parent, const vl::Vec2& at);

    Style m_style;
    vl::Node* m_pRoot = nullptr;  // the loaded scene file, tag ROOT_TAG
    Actor* m_pAimi = nullptr;
    Actor* m_pBeibei = nullptr;
    Actor* m_pJiqi = nullptr;
    Actor* m_pJiangli = nullptr;
    vl::Node* m_pNumber = nullptr;
    std::vector<Actor*> m_bompActors;
    std::string m_csbFile;
    std::set<std::string> m_gafFiles;
    std::set<std::string> m_textures;
    std::map<std::string, GafData> m_gafDatas;
    std::vector<StarData> m_starDatas;

private:
    void initConfig(const std::string& path);
    void initSceneObject();
    Actor* createCharacter(const std::string& key, vl::Node* parent);
    void addBurst(const std::string& key, int zOrder);
    void installWayOut(const char* why);

    float m_jiqiShift = 0.f;  // x by which Jiqi stepped in on a narrow screen
    bool m_uiStarted = false;
    bool m_leaving = false;
    bool m_released = false;
    bool m_wayOut = false;
    ResultShare m_share{this, m_style.name};
};

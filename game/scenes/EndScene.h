#pragma once

#include <vl/base/RefPtr.h>
#include <vl/math/Vec2.h>
#include <vl/scene/Layer.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/ResultShare.h"

class Actor;
class ScrollNumber;
class ParentalGate;
class ShareWidget;

namespace vl {
class Scene;
namespace ui {
class Button;
}
}  // namespace vl

// The result of a run: Jiqi comes down, awards the run's stars (in place for
// one and two, flying in for three), Aimi, Beibei and the reward Jiangli react,
// a reward number rolls under bursts, and the confirm and share buttons rise.
// Confirm (or the back key once the buttons are up) clears the run's stars
// and goes back to the mode choice; share opens the share panel and shares a
// quarter-size screenshot ("screenshot.png" in the writable folder).
//
// Configured by "res/json/end/endScene.json". Whatever the file lacks, the
// player always gets a way out: a missing "OkButton" is replaced by a plain
// confirm button, the back key comes with the last button to rise (or at once
// when the screen can't be built), and the buttons rise even when a
// character, a star path or the number is missing. A star level outside 1 to 3
// is shown as the nearest of them.
class EndScene : public vl::Layer {
public:
    using Callback = std::function<void()>;

    struct GafData {
        std::string file;      // actor file for the characters, .gaf for the effects
        std::string initAnim;  // alias looped at creation; may be empty
    };
    struct StarData {
        std::string key;  // "oneStar", "twoStar" or "threeStar": whose score range this is
        vl::Vec2 start;
        vl::Vec2 end;
        vl::Vec2 control;
        float minScore = 0.f;
        float maxScore = 0.f;
    };

    static constexpr const char* SCENE_FILE = "res/json/end/endScene.json";
    // How far the buttons rise when the file doesn't say.
    static constexpr float DEFAULT_RISE = 250.f;

    // A scene holding the result layer (named "EndScene"); an empty scene
    // when the layer can't be made.
    [[nodiscard]] static vl::Scene* create();
    ~EndScene() override;
    bool init() override;
    virtual void releaseTxetures();

    void initConfig(const std::string& path);
    void initSceneObject();
    void createBompAnim(vl::Node* node);
    void playBompAnim();
    void playStarAnim();
    void playOneStarAnim();
    void playTwoStarAnim();
    void playThreeStarAnim();
    void playStarScaleAnim(const vl::Vec2& position, Callback callback);
    void playStarMoveAnim(const vl::Vec2& start, const vl::Vec2& end, const vl::Vec2& control, float delay,
                          Callback callback);
    void playTomkoAnim();
    void playNumberAnim(const std::string& levelName);
    void playUIAnim();
    void okBtnClickCallback();
    // With the parental gate on (GameOptions) the gate comes first, then the panel.
    void shareBtnClickCallback();
    void share(int index);
    void initKeypadCallback();

    // --- for whoever looks at the screen --------------------------------------------------
    [[nodiscard]] Actor* getAimi() const { return m_pAimi; }
    [[nodiscard]] Actor* getBeibei() const { return m_pBeibei; }
    [[nodiscard]] Actor* getJiqi() const { return m_pJiqi; }
    [[nodiscard]] Actor* getJiangli() const { return m_pJiangli; }
    [[nodiscard]] const std::set<Actor*>& getBompActors() const { return m_bompActors; }
    [[nodiscard]] const std::map<std::string, GafData>& getGafDatas() const { return m_gafDatas; }
    [[nodiscard]] const std::vector<StarData>& getStarDatas() const { return m_starDatas; }
    [[nodiscard]] const std::set<std::string>& getGafFiles() const { return m_gafFiles; }
    [[nodiscard]] const std::set<std::string>& getTextures() const { return m_textures; }
    [[nodiscard]] const std::string& getCsbFile() const { return m_csbFile; }
    [[nodiscard]] vl::Node* getSceneRoot() const { return m_pRoot; }
    [[nodiscard]] ScrollNumber* getNumber() const { return m_pNumber; }
    // The stars shown so far (their holders, in order of appearance).
    [[nodiscard]] const std::vector<vl::Node*>& getStars() const { return m_stars; }
    [[nodiscard]] vl::ui::Button* getOkButton() const { return m_pOkButton; }
    [[nodiscard]] vl::ui::Button* getShareButton() const { return m_pShareButton; }
    [[nodiscard]] ShareWidget* getSharePanel() const { return m_share.getPanel(); }
    [[nodiscard]] ParentalGate* getParentalGate() const { return m_share.getGate(); }
    [[nodiscard]] bool isKeypadInstalled() const { return m_keypadInstalled; }
    // The star level shown: the run's, brought into 1 to 3.
    [[nodiscard]] static int shownStarLevel();

protected:
    EndScene() = default;

private:
    [[nodiscard]] const GafData* gafData(const std::string& key) const;
    Actor* createCharacter(const std::string& key, vl::Node* parent, int zOrder);
    // An effect of a .gaf file, not looped, stopped and hidden once it ends.
    Actor* addOneShotEffect(const std::string& gafFile, vl::Node* parent, const vl::Vec2& position);
    void moveBomp(Actor* bomp);
    void playThreeStarRepeat();
    // The end point of star i; a file with fewer paths places the missing
    // stars beside the last one it has.
    [[nodiscard]] vl::Vec2 starEnd(std::size_t index) const;
    vl::ui::Button* makeFallbackOkButton();
    // Fits the scene file's design area to the screen's shape.
    void fitToScreen(vl::Node* bg);
    void riseButton(vl::ui::Button* button, float delay, float distance, Callback done);

    Actor* m_pAimi = nullptr;  // children (of "bg" or of this layer), non-owning
    Actor* m_pBeibei = nullptr;
    Actor* m_pJiqi = nullptr;
    Actor* m_pJiangli = nullptr;
    std::set<Actor*> m_bompActors;
    std::string m_csbFile;
    std::set<std::string> m_gafFiles;
    std::set<std::string> m_textures;
    std::map<std::string, GafData> m_gafDatas;
    std::vector<StarData> m_starDatas;

    vl::Node* m_pRoot = nullptr;  // the loaded scene file's tree, a child
    ScrollNumber* m_pNumber = nullptr;
    std::vector<vl::Node*> m_stars;
    vl::ui::Button* m_pOkButton = nullptr;
    vl::ui::Button* m_pShareButton = nullptr;
    bool m_uiShown = false;
    bool m_keypadInstalled = false;
    bool m_leaving = false;
    ResultShare m_share{this, "EndScene"};
};

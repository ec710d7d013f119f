#pragma once

#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <vl/math/Size.h>
#include <vl/math/Vec2.h>
#include <vl/scene/Layer.h>

namespace vl {
class Ref;
class Scene;
}  // namespace vl

// The screen on which the player picks a puzzle mode (0 spot the difference,
// 1 connect the dots, 2 sort the shapes). The layout comes from the scene file
// named by "res/json/choose/chooseScene.json"; each mode is a button of the
// scene file found by name, or else an animated character made from the JSON.
// The controls pop in one after another and then take turns wobbling; two
// clouds drift. A choice leaves for the loading scene of that mode; the back
// button and the back key go home.
//
// The mode controls and actors are children of this layer's tree; the
// containers below only point at them. The textures listed in the JSON and
// the animation files of the characters made here are released when the layer
// is destroyed.
class ChooseScene : public vl::Layer {
public:
    // Where and how big one mode character is.
    struct _GafData {
        vl::Vec2 pos;   // in "ModelBtnPatener"
        vl::Vec2 iner;  // of the animation inside its actor
        vl::Size size;  // the actor's size, also its touch rectangle
        std::string gaf;
    };

    static constexpr int kModeDiff = 0;
    static constexpr int kModeLine = 1;
    static constexpr int kModeAdapt = 2;

    [[nodiscard]] static vl::Scene* createScene();
    [[nodiscard]] static ChooseScene* create();
    ~ChooseScene() override;
    // The pictures and animation files the scene shows (its description's and
    // the corner buttons'), for a scene that loads them ahead.
    static void listFiles(std::vector<std::string>& images, std::vector<std::string>& gafFiles);

    bool init() override;

    // Reads the description file; an empty path does nothing.
    void initConfig(const std::string& path);
    void initSceneObject();
    void initDiffBtn();
    void initLineBtn();
    void initAdaptBtn();
    void initGafTouch();
    void initKeypadCallback();
    void initPlayAnim();
    void initOtherAction();

    // One turn of the waiting wobble; calls itself again when the turn ends.
    virtual void playAnim();
    // A mode control (its tag is the mode) was chosen.
    virtual void modelBtnClicked(vl::Ref* sender);
    // Freezes the controls and opens the loading scene of `type` on the next frame.
    virtual void gotoGameScene(unsigned int type);
    // Home at once, without a transition.
    void backToMainScene();
    virtual void releaseTxetures();

    // --- what tests and tools read ------------------------------------------------
    [[nodiscard]] const std::deque<vl::Node*>& getModeNodes() const { return m_modeNodes; }
    [[nodiscard]] const std::vector<vl::Node*>& getTouchActors() const { return m_touchActors; }
    [[nodiscard]] const std::string& getCsbFile() const { return m_csbFile; }
    [[nodiscard]] const std::set<std::string>& getGafFiles() const { return m_gafFiles; }
    [[nodiscard]] const std::set<std::string>& getTextures() const { return m_textures; }
    [[nodiscard]] const std::unordered_map<int, _GafData>& getGafDatas() const { return m_gafDatas; }
    [[nodiscard]] const std::vector<int>& getGafKeys() const { return m_gafKeys; }
    [[nodiscard]] vl::Node* getBtnParent() const { return m_pBtnParent; }
    // Whether this scene has already asked to be replaced.
    [[nodiscard]] bool isLeaving() const { return m_leaving; }

protected:
    ChooseScene() = default;

private:
    void initModeControl(int key, const char* buttonName);
    // Claims the one replacement of this scene; false when it is already taken.
    bool beginLeaving(const char* why);

    std::deque<vl::Node*> m_modeNodes;     // not owned: controls in the tree
    std::vector<vl::Node*> m_touchActors;  // not owned: the mode actors
    std::string m_csbFile;
    std::set<std::string> m_gafFiles;
    std::set<std::string> m_textures;
    std::unordered_map<int, _GafData> m_gafDatas;
    std::vector<int> m_gafKeys;
    vl::Node* m_pBtnParent = nullptr;  // not owned
    vl::Node* m_pRoot = nullptr;       // not owned: the loaded scene file
    bool m_leaving = false;
};

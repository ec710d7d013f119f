#pragma once

#include <string>

namespace vl {
class Scene;
}

// Where each scene change leads. A screen or the stage play asks here for the
// screen that follows instead of including it, so every folder includes only
// the ones below it; the definitions sit in app/, the one place that knows
// every screen. Each returns null only when the engine can't make a scene.
class SceneFlow {
public:
    SceneFlow() = delete;

    // The home of the launch's theme (AppData::getGameTheme): MainScene,
    // MainSceneBg (biscuit) or MainSceneYm (corn).
    [[nodiscard]] static vl::Scene* createHomeScene();
    // The mode choice (ChooseScene).
    [[nodiscard]] static vl::Scene* createModeChoiceScene();
    // The stage map of a mode from its configuration file (SelStageScene);
    // null when the file can't be read.
    [[nodiscard]] static vl::Scene* createStageMapScene(const std::string& configFile);
    // The loading scene that leads to the result, with the preload list of
    // the launch's theme (resultPreloadList).
    [[nodiscard]] static vl::Scene* createResultLoadingScene();
    // "type_end.json" under the "json/load" folder of the theme's root: "res"
    // (plain), "res_bg" (biscuit) or "res_ym" (corn). Each result draws its
    // own pictures, so each has its own list.
    [[nodiscard]] static std::string resultPreloadList();
    // The result of the launch's theme: EndScene, EndSceneBg or EndSceneYm.
    [[nodiscard]] static vl::Scene* createResultScene();
};

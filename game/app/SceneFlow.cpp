/*
 * Creates the scenes of the game's flow, choosing the home scene, the result scene and the result
 * preload list by the current theme. The theme is read afresh on each call and nothing is stored
 * here, so a theme change affects only scenes created afterwards. The caller has to run the
 * returned scene.
 */
#include "core/SceneFlow.h"

#include <vl/scene/Scene.h>

#include "core/AppConfig.h"
#include "core/AppData.h"
#include "scenes/ChooseScene.h"
#include "scenes/EndScene.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"
#include "scenes/SelStageScene.h"

vl::Scene* SceneFlow::createHomeScene() {
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit:
            return MainSceneBg::createScene();
        case GameTheme::Kind::Corn:
            return MainSceneYm::createScene();
        // Plain leaves the switch and shares the return below, which also catches any value
        // without a case of its own.
        case GameTheme::Kind::Plain:
            break;
    }
    return MainScene::createScene();
}

vl::Scene* SceneFlow::createModeChoiceScene() { return ChooseScene::createScene(); }

vl::Scene* SceneFlow::createStageMapScene(const std::string& configFile) {
    return SelStageScene::createWithStageConfig(configFile);
}

vl::Scene* SceneFlow::createResultLoadingScene() {
    // The preload list follows the theme at this moment, and createResultScene() reads the theme
    // again later. The two match only if it stays the same in between.
    return LoadingScene::createWithIndex(LoadingScene::kIndexResult, resultPreloadList());
}

std::string SceneFlow::resultPreloadList() {
    // Plain keeps this root. Corn, for example, gives "res_ym/json/load/type_end.json".
    const char* root = AppConfig::RES_ROOT;
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit:
            root = AppConfig::BISCUIT_ROOT;
            break;
        case GameTheme::Kind::Corn:
            root = AppConfig::CORN_ROOT;
            break;
        case GameTheme::Kind::Plain:
            break;
    }
    return std::string(root) + "/json/load/type_end.json";
}

vl::Scene* SceneFlow::createResultScene() {
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit:
            return EndSceneBg::create();
        case GameTheme::Kind::Corn:
            return EndSceneYm::create();
        case GameTheme::Kind::Plain:
            break;
    }
    return EndScene::create();
}

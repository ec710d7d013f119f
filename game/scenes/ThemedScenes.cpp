/*
 * Each call reads the theme from AppData afresh and keeps nothing, so a theme change shows in the
 * next scene created.
 */
#include "scenes/ThemedScenes.h"

#include <vl/scene/Scene.h>

#include "core/AppData.h"
#include "scenes/EndScene.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"

vl::Scene* ThemedScenes::createHomeScene() {
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit: return MainSceneBg::createScene();
        case GameTheme::Kind::Corn: return MainSceneYm::createScene();
        // Plain leaves the switch and falls to the shared return below, as would a value outside
        // the three cases, so a scene is requested either way.
        case GameTheme::Kind::Plain: break;
    }
    return MainScene::createScene();
}

vl::Scene* ThemedScenes::createResultScene() {
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit: return EndSceneBg::create();
        case GameTheme::Kind::Corn: return EndSceneYm::create();
        case GameTheme::Kind::Plain: break;
    }
    return EndScene::create();
}

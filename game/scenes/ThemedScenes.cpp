#include "scenes/ThemedScenes.h"

#include <vl/base/Log.h>
#include <vl/scene/Scene.h>

#include "app/AppData.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"

#if __has_include("scenes/MainScene.h")
#include "scenes/MainScene.h"
#define VL_HAVE_MAIN_SCENE 1
#endif
#if __has_include("scenes/EndScene.h")
#include "scenes/EndScene.h"
#define VL_HAVE_END_SCENE 1
#endif

vl::Scene* ThemedScenes::createHomeScene() {
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit: return MainSceneBg::createScene();
        case GameTheme::Kind::Corn: return MainSceneYm::createScene();
        case GameTheme::Kind::Plain: break;
    }
#ifdef VL_HAVE_MAIN_SCENE
    return MainScene::createScene();
#else
    vlLog("ThemedScenes: the plain home scene is not built in yet; an empty scene stands in");
    return vl::Scene::create();
#endif
}

vl::Scene* ThemedScenes::createResultScene() {
    switch (AppData::getInstance()->getGameTheme()) {
        case GameTheme::Kind::Biscuit: return EndSceneBg::create();
        case GameTheme::Kind::Corn: return EndSceneYm::create();
        case GameTheme::Kind::Plain: break;
    }
#ifdef VL_HAVE_END_SCENE
    return EndScene::create();
#else
    vlLog("ThemedScenes: the plain result scene is not built in yet; an empty scene stands in");
    return vl::Scene::create();
#endif
}

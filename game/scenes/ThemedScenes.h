#pragma once

namespace vl {
class Scene;
}

// The home and result screens of the launch's theme (AppData::getGameTheme):
// MainScene and EndScene for the plain theme, MainSceneBg and EndSceneBg for
// the biscuit one, MainSceneYm and EndSceneYm for the corn one. The title
// scene and the mode choice's back button open the home through it, the
// loading scene with index 1 the result.
class ThemedScenes {
public:
    [[nodiscard]] static vl::Scene* createHomeScene();
    [[nodiscard]] static vl::Scene* createResultScene();
};

#pragma once

#include <vl/scene/Layer.h>

class Actor;

namespace vl {
class Scene;
}

// The first scene of a launch: the opening animation, scaled to fill the
// visible height, plays once with its sound, then the home scene fades in
// (cross-fade 0.5 s). The animation file is released when the layer goes.
class TitlesScene : public vl::Layer {
public:
    // Height of the opening animation's picture, in its own units.
    static constexpr float kTitleHeight = 722.f;
    static constexpr float kTitleWidth = 1281.f;
    static constexpr float kFadeToHome = 0.5f;

    // A scene holding one TitlesScene (without it when the layer fails).
    [[nodiscard]] static vl::Scene* createScene();
    [[nodiscard]] static TitlesScene* create();
    ~TitlesScene() override;

    bool init() override;

    // The opening animation (null when its file did not load).
    [[nodiscard]] Actor* getTitleActor() const { return m_pTitle; }

protected:
    TitlesScene() = default;

private:
    void gotoMainScene();

    Actor* m_pTitle = nullptr;  // not owned: a child
    bool m_leaving = false;
};

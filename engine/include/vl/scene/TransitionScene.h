#pragma once

#include "vl/base/RefPtr.h"
#include "vl/math/Color4B.h"
#include "vl/scene/Scene.h"

namespace vl {

// A scene that shows the change from the running scene to a new one over a
// duration (seconds). Replace the running scene with a transition made from
// the new scene; when it begins the new scene enters and the old one's
// transition-out starts; when the time is up the old scene exits, the new
// one's transition-in finishes and the new scene replaces the transition at
// the start of the next frame. No touch or key event is delivered meanwhile.
// A transition overtaken by another scene change takes the scenes it still
// shows out with it, except the one that takes over.
//
// Subclasses say how the two scenes are drawn for a progress from 0 to 1.
class Texture2D;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    bool initWithDuration(float seconds, Scene* inScene);
    [[nodiscard]] bool isTransition() const override { return true; }
    [[nodiscard]] Scene* getInScene() const { return m_inScene.get(); }
    [[nodiscard]] Scene* getOutScene() const { return m_outScene.get(); }
    [[nodiscard]] float getDuration() const { return m_duration; }
    // 0 at the start, 1 at the end.
    [[nodiscard]] float getProgress() const;
    [[nodiscard]] bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    TransitionScene() = default;
    // Draws both scenes for `progress`; the default shows the new scene.
    virtual void drawTransition(Renderer& renderer, float progress);
    // Helpers for subclasses: a scene rendered into a texture the size of the
    // frame, and a textured quad over the visible area.
    [[nodiscard]] RefPtr<Texture2D> renderToTexture(Renderer& renderer, Scene& scene) const;
    [[nodiscard]] Rect visibleRect() const;
    // One quad over `area` (world units) showing the texture's (u0, v0)-(u1, v1)
    // corner to corner (v = 0 at the top), or flat colour without a texture.
    static void drawQuad(Renderer& renderer, const Texture2D* texture, const Rect& area, const Color4B& color,
                         float u0 = 0.f, float v0 = 0.f, float u1 = 1.f, float v1 = 1.f);

    // The create() of every transition: initialise, or delete and give null.
    template <class T>
    [[nodiscard]] static T* finishCreate(T* transition, float seconds, Scene* scene) {
        if (!transition->initWithDuration(seconds, scene)) {
            delete transition;
            return nullptr;
        }
        transition->autorelease();
        return transition;
    }

private:
    void finish();
    // The new scene stays running when it goes on after this transition.
    [[nodiscard]] bool inSceneTakesOver() const;

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0.f;
    float m_elapsed = 0.f;
    bool m_finished = false;
};

}  // namespace vl

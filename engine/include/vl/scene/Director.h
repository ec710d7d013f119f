#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vl/base/AutoreleasePool.h"
#include "vl/base/RefPtr.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"

namespace vl {

class ActionManager;
class EventDispatcher;
class GLView;
class InputRouter;
class Node;
class ParticleFileCache;
class Renderer;
class Scene;
class Scheduler;

// The one director: owns the engine services, runs the scene and drives frames.
//
// A frame (mainLoop): swap in a pending scene, advance timers and actions by the
// frame's dt, step the running scene's physics, draw when a renderer is
// attached, then drain the autorelease pool. Tests call mainLoop(dt) directly
// with a fixed step; the shell calls mainLoop() with the wall clock.
//
// destroyInstance() tears the director and every service down, so a new launch
// in the same process starts from scratch.
class Director {
public:
    static Director* getInstance();
    // The director if one exists, without making one (for destructors).
    [[nodiscard]] static Director* peekInstance();
    static void destroyInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

    // --- scenes ---------------------------------------------------------------
    // First scene; takes effect at the start of the next frame.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame; the old scene
    // is released after it has exited.
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return m_runningScene.get(); }
    // The scene that takes over at the next swap, null when none is waiting.
    // While the swap takes the old scene out, the scene coming in.
    [[nodiscard]] Scene* getNextScene() const { return m_nextScene.get(); }
    // Game time, in seconds, since the running scene took over: 0 in the frame
    // of the swap, counting the dt of every frame after it. A transition is a
    // running scene of its own, so the scene it brings in starts from 0 again
    // when the transition hands over.
    [[nodiscard]] float getRunningSceneAge() const { return m_runningSceneAge; }
    // Ends the application: the running scene exits and the loop stops for good.
    // Safe from inside a callback: the scene and whatever was made this frame
    // are released when the frame ends, not under the caller's feet.
    void end();
    [[nodiscard]] bool isEnding() const { return m_ending; }

    // --- the loop --------------------------------------------------------------
    // Advances one frame by dt seconds (capped at getMaxFrameDelta()). The first
    // frame after startAnimation() uses a dt of 0. While stopped, nothing moves.
    void mainLoop(float dt);
    // Advances one frame using the wall clock since the previous frame.
    void mainLoop();
    void stopAnimation();
    void startAnimation();
    // Draws the running scene again as it stands, without any time passing
    // (a window resized or uncovered while the animation is stopped). Does
    // nothing without a renderer or while ending.
    void redraw();
    [[nodiscard]] bool isAnimationStopped() const { return m_animationStopped; }
    // Seconds per frame the shell aims at (1/60 by default).
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return m_animationInterval; }
    // Largest dt one frame may carry, in seconds (0.1 by default).
    void setMaxFrameDelta(float seconds) { m_maxFrameDelta = seconds; }
    [[nodiscard]] float getMaxFrameDelta() const { return m_maxFrameDelta; }
    [[nodiscard]] float getDeltaTime() const { return m_deltaTime; }
    [[nodiscard]] unsigned long getTotalFrames() const { return m_totalFrames; }
    // Frame statistics overlay (drawn by the renderer when one is attached).
    void setDisplayStats(bool display) { m_displayStats = display; }
    [[nodiscard]] bool isDisplayStats() const { return m_displayStats; }
    // Frames per second of the wall clock over the last half second (over the
    // frames so far during the first half second); 0 before the second frame.
    [[nodiscard]] float getFrameRate() const { return m_frameRate; }

    // --- view -------------------------------------------------------------------
    // The director retains the view. Without one, a headless view with no
    // frame or design size is made at the first call that needs it; the
    // caller gives it both.
    void setOpenGLView(GLView* view);
    [[nodiscard]] GLView* getOpenGLView();
    // Whether a view was set or made (getOpenGLView() makes a headless one).
    [[nodiscard]] bool hasOpenGLView() const { return static_cast<bool>(m_view); }
    [[nodiscard]] Size getVisibleSize();
    [[nodiscard]] Vec2 getVisibleOrigin();
    [[nodiscard]] Size getWinSize();

    // Attaches the renderer that draws each frame (not owned; null = headless).
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return m_renderer; }

    // --- services -----------------------------------------------------------------
    [[nodiscard]] Scheduler& getScheduler() { return *m_scheduler; }
    [[nodiscard]] ActionManager& getActionManager() { return *m_actionManager; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }
    [[nodiscard]] InputRouter& getInputRouter() { return *m_inputRouter; }
    // Particle files read so far (ParticleSystem::create).
    [[nodiscard]] ParticleFileCache& getParticleFileCache() { return *m_particleFiles; }
    [[nodiscard]] AutoreleasePool& getAutoreleasePool() { return AutoreleasePool::getInstance(); }

    // A node is being destroyed: drop its event listeners (internal).
    void nodeDestroyed(Node* node);

    // --- draw traversal (internal, for Node::visit) ---------------------------------
    // The children a visit draws, listed without taking references: a child
    // removed while the tree is drawn is released only when the outermost
    // visit ends, so the list stays valid and nothing is counted per frame.
    class VisitScope {
    public:
        VisitScope(Director& director, const std::vector<Node*>& children)
            : m_director(director), m_base(director.m_visitList.size()), m_count(children.size()) {
            director.m_visitList.insert(director.m_visitList.end(), children.begin(), children.end());
            ++director.m_visitDepth;
        }
        VisitScope(const VisitScope&) = delete;
        VisitScope& operator=(const VisitScope&) = delete;
        ~VisitScope() {
            m_director.m_visitList.resize(m_base);
            if (--m_director.m_visitDepth == 0) m_director.releaseVisited();
        }
        [[nodiscard]] std::size_t size() const { return m_count; }
        // By index: nested visits may grow the list.
        [[nodiscard]] Node* operator[](std::size_t i) const { return m_director.m_visitList[m_base + i]; }

    private:
        Director& m_director;
        std::size_t m_base;
        std::size_t m_count;
    };
    [[nodiscard]] bool isVisiting() const { return m_visitDepth > 0; }

    // Counts changes of any node's children (added, removed, reordered) and of
    // physics bodies' attachment: what the physics world looks at again.
    void sceneGraphChanged() { ++m_sceneGraphGeneration; }
    [[nodiscard]] std::uint64_t getSceneGraphGeneration() const { return m_sceneGraphGeneration; }
    // Takes over the parent's reference of a child removed while drawing.
    void releaseAfterVisit(Node* node) { m_releaseAfterVisit.push_back(node); }

private:
    Director();
    void setNextScene();
    void drawScene();
    void releaseVisited();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<InputRouter> m_inputRouter;
    std::unique_ptr<ParticleFileCache> m_particleFiles;
    RefPtr<GLView> m_view;
    Renderer* m_renderer = nullptr;  // not owned

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_sendCleanupToScene = true;
    bool m_ending = false;
    bool m_animationStopped = false;
    bool m_nextDeltaTimeZero = true;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60.0;
    float m_maxFrameDelta = 0.1f;
    float m_deltaTime = 0.f;
    float m_runningSceneAge = 0.f;
    float m_frameRate = 0.f;
    unsigned long m_totalFrames = 0;
    double m_lastWallTime = -1.0;
    double m_statsWallStart = -1.0;
    unsigned m_statsFrames = 0;
    bool m_frameRateMeasured = false;  // a whole half second was measured

    std::vector<Node*> m_visitList;
    std::vector<Node*> m_releaseAfterVisit;  // each holds one reference
    int m_visitDepth = 0;
    std::uint64_t m_sceneGraphGeneration = 0;
};

}  // namespace vl

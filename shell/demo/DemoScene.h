#pragma once

#include "vl/scene/Scene.h"

// The engine demo: one screen that uses every node kind (coloured layer,
// sprites from rotated and trimmed sheet frames, a nine-slice image view, a
// button, labels, a draw node, particles with additive blending, clipping
// nodes with an alpha threshold, plain and inverted, a timeline animation and
// a render texture), with things moving. Every few seconds it replaces
// itself with the next variant through the next of the four transitions
// (cross-fade, fade through a colour, clockwise radial, out-in), in turn.
//
// Time runs on the director's clock only, so a run of N fixed frames always
// shows the same picture. Pictures are made in code (DemoArt) and cached
// under "demo/..." keys by prepareAssets(), called by create().
class DemoScene : public vl::Scene {
public:
    static constexpr int VARIANT_COUNT = 4;
    // Seconds a variant shows before the next transition starts.
    static constexpr float HOLD_SECONDS = 2.5f;
    static constexpr float TRANSITION_SECONDS = 1.2f;

    [[nodiscard]] static DemoScene* create(int variant = 0);
    // Puts the demo's textures and sprite frames into the caches (idempotent).
    static void prepareAssets();
    // Name of the transition that leads away from `variant`.
    [[nodiscard]] static const char* transitionName(int variant);
    // The scene `variant` moves on to, wrapped in its transition.
    [[nodiscard]] static vl::Scene* makeTransitionFrom(int variant);

    bool initWithVariant(int variant);
    [[nodiscard]] int getVariant() const { return m_variant; }

protected:
    DemoScene() = default;

private:
    void addBackground();
    void addFaces();
    void addPanelAndButton();
    void addDots();
    void addParticles();
    void addClipping();
    void addAnimation();
    void addRenderTexture();
    void addCaption();

    int m_variant = 0;
};

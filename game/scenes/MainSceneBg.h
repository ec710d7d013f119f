#pragma once

#include <string>

#include <vl/scene/Layer.h>

#include "core/AppConfig.h"

class Actor;

namespace vl {
class Scene;
}

// The home screen of the biscuit theme (resources under "res_bg"): a bakery
// with the cookie jar "main_scene_jq", Aimi and Beibei walking in and out,
// and the biscuit that hops out of the jar. A release on the biscuit (while
// it animates) opens the mode choice; Aimi and Beibei take no touches and
// there is no back-key handling.
//
// Broken content is logged and the rest of the screen works; when there is
// no biscuit to touch (no "bg", no actor file or no animation), a release
// anywhere opens the mode choice, so the screen is never a dead end.
class MainSceneBg : public vl::Layer {
public:
    static constexpr const char* ROOT = AppConfig::BISCUIT_ROOT;

    // A new scene holding the layer; the scene alone when the layer fails.
    [[nodiscard]] static vl::Scene* createScene();
    ~MainSceneBg() override = default;

    bool init() override;

    virtual void gotoChooseModelScene();
    virtual void initAction();
    virtual void initTouch();
    virtual void releaseTxetures();

    // --- for tools and tests ------------------------------------------------------
    [[nodiscard]] Actor* getBinggan() const { return m_pBinggan; }
    [[nodiscard]] Actor* getAimi() const { return m_pAimi; }
    [[nodiscard]] Actor* getBeibei() const { return m_pBeibei; }

protected:
    MainSceneBg() = default;

private:
    void rockTheJar(vl::Node* root);
    [[nodiscard]] bool bingganHit(const vl::Vec2& worldPoint) const;
    void initTouchAnywhere();

    Actor* m_pBinggan = nullptr;  // children of "bg"; null when not built
    Actor* m_pAimi = nullptr;
    Actor* m_pBeibei = nullptr;
    bool m_leaving = false;
};

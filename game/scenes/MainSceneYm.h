#pragma once

#include <vl/scene/Layer.h>

#include "core/AppConfig.h"

class Actor;

namespace vl {
class Scene;
namespace ui {
class Button;
}
}  // namespace vl

// The home screen of the corn theme (resources under "res_ym"): a corn field
// where the corn grows, three moles come up, then the title drops in and,
// once it has passed frame 59, the start button grows and pulses. A click on
// the start button disables it and opens the mode choice. No back key.
//
// The button takes no touches until it starts to grow (at scale 0 it has no
// area to be hit in). Broken content is logged and the rest works:
// without the third mole the title starts at once, without the title the
// button grows at once, and without the button's picture a release anywhere
// opens the mode choice.
class MainSceneYm : public vl::Layer {
public:
    static constexpr const char* ROOT = AppConfig::CORN_ROOT;
    // The title's frame after which the start button grows.
    static constexpr unsigned START_BUTTON_FRAME = 59;

    [[nodiscard]] static vl::Scene* createScene();
    ~MainSceneYm() override = default;

    bool init() override;

    virtual void gotoChooseModelScene();
    virtual void releaseTxetures();

    // --- for tools and tests ------------------------------------------------------
    [[nodiscard]] vl::ui::Button* getStartButton() const { return m_pStartBtn; }
    // The title animation, null until the third mole has come up.
    [[nodiscard]] Actor* getTitle() const { return m_pTitle; }

protected:
    MainSceneYm() = default;

private:
    void addMoles();
    void startTitle();
    void growStartButton();
    void initTouchAnywhere();

    vl::ui::Button* m_pStartBtn = nullptr;  // a child of the layer
    vl::Node* m_pBackground = nullptr;      // a child of the layer
    Actor* m_pTitle = nullptr;              // a child of the background
    bool m_leaving = false;
};

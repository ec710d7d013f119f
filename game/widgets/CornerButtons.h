#pragma once

#include <functional>

namespace vl {
class Node;
namespace ui {
class Button;
}
}  // namespace vl

// The two buttons in the top corners of the mode choice scene, the stage map
// and the stage scene: a back button at the top left and a music toggle at the
// top right, each 50 design units in from the corner of the visible area. The
// scenes differ only in what the back button does, so that is a callback.
//
// The buttons are children of the layer given to addTo and live as long as it;
// a CornerButtons value only points at them and may be dropped at any time.
class CornerButtons {
public:
    using BackCallback = std::function<void()>;

    static constexpr float kMargin = 50.f;
    // The buttons' node names, for what looks for them in a scene.
    static constexpr const char* kBackButtonName = "backButton";
    static constexpr const char* kMusicButtonName = "musicButton";

    // Adds both buttons to `layer`. The back button swallows its touches and
    // calls `onBack` when clicked (play the click sound there if the scene
    // wants one). The music toggle goes on top of everything the layer holds
    // so far, flips the mute state of AppData and shows the new state.
    static CornerButtons addTo(vl::Node* layer, BackCallback onBack);

    // The image the music toggle shows for a mute state.
    static const char* musicImageFor(bool muted);
    // The back button's image.
    static const char* backImage();

    [[nodiscard]] vl::ui::Button* getBackButton() const { return m_back; }
    [[nodiscard]] vl::ui::Button* getMusicButton() const { return m_music; }

private:
    vl::ui::Button* m_back = nullptr;   // not owned: a child of the layer
    vl::ui::Button* m_music = nullptr;  // not owned: a child of the layer
};

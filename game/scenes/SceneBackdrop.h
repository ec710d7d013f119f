#pragma once

namespace vl {
namespace ui {
class ImageView;
}
}  // namespace vl

// The background pictures of the scenes are drawn for the design width
// (2730). On a screen wider than that the picture alone would leave a bare
// strip at each side, which looks broken to a child.
class SceneBackdrop {
public:
    // For a plain background picture: scales it, keeping its shape, about
    // its centre until it covers the visible area (some sky and ground is
    // cropped instead). Nothing when it covers it already.
    static void coverScreen(vl::ui::ImageView* picture);
    // For a picture that carries the scene (characters and decorations are
    // its children and must keep their size and place): fills each bare side
    // with the picture's mirror image, which meets it without a seam.
    static void fillSides(vl::ui::ImageView* picture);
};

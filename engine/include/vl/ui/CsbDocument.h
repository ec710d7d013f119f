#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vl/math/Color3B.h"
#include "vl/math/Color4B.h"
#include "vl/math/Rect.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"
#include "vl/ui/LayoutParameter.h"
#include "vl/ui/TextureResType.h"

namespace vl::ui {

// The in-memory form of a UI-editor scene file (".csb", see docs/formats/csb.md).
// CsbWriter turns it into a file, CsbReader parses a file back into it and
// CsbLoader builds the node tree it describes. Plain values, no engine state.

// The kinds of node a scene file can hold.
enum class CsbNodeType {
    Node,       // a plain container (built as a ui::Widget so it can carry a layout)
    Sprite,     // vl::Sprite from a file or frame
    ImageView,  // ui::ImageView, optionally nine-sliced
    Button,     // ui::Button
    Panel,      // ui::Layout: container with optional background colour and clipping
    Text,       // ui::Text: a system-font label
};

// A picture reference: a file (LOCAL) or a sprite frame name (PLIST). An empty
// path means "no picture" (a button without a pressed image, an empty view).
struct CsbImage {
    TextureResType type = TextureResType::LOCAL;
    std::string path;

    [[nodiscard]] static CsbImage file(std::string p) { return {TextureResType::LOCAL, std::move(p)}; }
    [[nodiscard]] static CsbImage frame(std::string name) { return {TextureResType::PLIST, std::move(name)}; }
    [[nodiscard]] bool empty() const { return path.empty(); }
    bool operator==(const CsbImage& o) const = default;
};

// One node and its subtree. Members left at their defaults are not written.
struct CsbNodeDef {
    CsbNodeType type = CsbNodeType::Node;
    std::string name;
    int tag = -1;

    Vec2 position;
    // Absent: the type's default ((0, 0) for Node and Panel, (0.5, 0.5) otherwise).
    std::optional<Vec2> anchor;
    // Absent: the image's size for Sprite, ImageView and Button, (0, 0) otherwise.
    std::optional<Size> size;
    Vec2 scale{1.f, 1.f};
    float rotation = 0.f;  // degrees, clockwise
    int zOrder = 0;
    bool visible = true;
    std::uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    bool ignoreAnchor = false;

    // Widgets (every type but Sprite). Absent touchEnabled: true for Button only.
    // customProperty: free text set in the editor; the game reads numbers out of it.
    std::string customProperty;
    std::optional<bool> touchEnabled;
    bool swallowTouches = true;
    bool enabled = true;
    LayoutParameter layout;  // not allowed on Sprite

    // Sprite and ImageView picture; ImageView and Button nine-slice stretching.
    CsbImage image;
    bool scale9 = false;
    Rect capInsets;  // in the image's pixels; zero = thirds of the image

    // Button pictures and optional title.
    CsbImage normal;
    CsbImage pressed;
    CsbImage disabled;
    std::string titleText;
    float titleFontSize = 24.f;
    Color3B titleColor = Color3B::WHITE;

    // Panel.
    std::optional<Color4B> backgroundColor;
    bool clipping = false;

    // Text.
    std::string text;
    std::string fontName;
    float fontSize = 24.f;

    std::vector<CsbNodeDef> children;

    // Shorthands for the common kinds; set the rest on the result.
    [[nodiscard]] static CsbNodeDef node(std::string name, Vec2 position = {});
    [[nodiscard]] static CsbNodeDef panel(std::string name, Size size, Vec2 position = {});
    [[nodiscard]] static CsbNodeDef sprite(std::string name, CsbImage image, Vec2 position = {});
    [[nodiscard]] static CsbNodeDef imageView(std::string name, CsbImage image, Vec2 position = {});
    [[nodiscard]] static CsbNodeDef button(std::string name, CsbImage normal, Vec2 position = {});
    [[nodiscard]] static CsbNodeDef textLabel(std::string name, std::string text, float fontSize, Vec2 position = {});

    // Appends a child and returns it, for building trees in a few lines.
    CsbNodeDef& add(CsbNodeDef child);

    bool operator==(const CsbNodeDef& o) const = default;
};

// A whole scene file: sprite sheets to load before building, and the root node.
struct CsbDocument {
    static constexpr int VERSION = 1;

    // Property-list sprite sheets added to the sprite-frame cache before the
    // tree is built, so PLIST pictures can be found.
    std::vector<std::string> spriteSheets;
    CsbNodeDef root;

    bool operator==(const CsbDocument& o) const = default;
};

}  // namespace vl::ui

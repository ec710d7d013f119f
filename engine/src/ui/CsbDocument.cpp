/*
 * Builds descriptions of interface nodes in memory. Each typed factory starts from node(), which
 * sets name and position, then adds its type and the fields that type needs; everything else keeps
 * its default.
 */
#include "vl/ui/CsbDocument.h"

#include <utility>

namespace vl::ui {

CsbNodeDef CsbNodeDef::node(std::string name, Vec2 position) {
    CsbNodeDef d;
    d.name = std::move(name);
    d.position = position;
    return d;
}

CsbNodeDef CsbNodeDef::panel(std::string name, Size size, Vec2 position) {
    CsbNodeDef d = node(std::move(name), position);
    d.type = CsbNodeType::Panel;
    d.size = size;
    return d;
}

CsbNodeDef CsbNodeDef::sprite(std::string name, CsbImage image, Vec2 position) {
    CsbNodeDef d = node(std::move(name), position);
    d.type = CsbNodeType::Sprite;
    d.image = std::move(image);
    return d;
}

CsbNodeDef CsbNodeDef::imageView(std::string name, CsbImage image, Vec2 position) {
    CsbNodeDef d = node(std::move(name), position);
    d.type = CsbNodeType::ImageView;
    d.image = std::move(image);
    return d;
}

// Sets the normal picture only; the caller fills in the pressed and disabled ones where wanted.
CsbNodeDef CsbNodeDef::button(std::string name, CsbImage normal, Vec2 position) {
    CsbNodeDef d = node(std::move(name), position);
    d.type = CsbNodeType::Button;
    d.normal = std::move(normal);
    return d;
}

CsbNodeDef CsbNodeDef::textLabel(std::string name, std::string text, float fontSize, Vec2 position) {
    CsbNodeDef d = node(std::move(name), position);
    d.type = CsbNodeType::Text;
    d.text = std::move(text);
    d.fontSize = fontSize;
    return d;
}

// The child is moved in, and the returned reference lets grandchildren be added to it. Don't hold
// that reference across another add() on the same parent, as growing the container may move its
// elements.
CsbNodeDef& CsbNodeDef::add(CsbNodeDef child) {
    children.push_back(std::move(child));
    return children.back();
}

}  // namespace vl::ui

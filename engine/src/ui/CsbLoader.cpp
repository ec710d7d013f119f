/*
 * Turns a scene document into a live node tree. Sprite sheets are loaded first, then build() walks
 * the description recursively: makeNode() creates the object for the type and its pictures or
 * text, and build() applies the properties shared by all types. Layout runs last, on the finished
 * tree. A node that cannot be created is replaced by a plain one, so its children and name
 * survive.
 */
#include "vl/ui/CsbLoader.h"

#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/ui/Button.h"
#include "vl/ui/CsbReader.h"
#include "vl/ui/Helper.h"
#include "vl/ui/ImageView.h"
#include "vl/ui/Layout.h"
#include "vl/ui/Text.h"

namespace vl::ui {
namespace {

Sprite* makeSprite(const CsbNodeDef& def) {
    Sprite* sprite = def.image.type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(def.image.path)
                                                             : Sprite::create(def.image.path);
    // The sprite logged why; keep the node so the tree and its names stay whole.
    return sprite ? sprite : Sprite::create();
}

Node* makeNode(const CsbNodeDef& def) {
    switch (def.type) {
        case CsbNodeType::Sprite:
            return makeSprite(def);
        case CsbNodeType::ImageView: {
            // Picture first, so the view takes its size before scale9 fixes the size.
            ImageView* view = ImageView::create();
            if (!def.image.empty()) (void)view->loadTexture(def.image.path, def.image.type);
            if (def.scale9) view->setScale9Enabled(true);
            view->setCapInsets(def.capInsets);
            return view;
        }
        case CsbNodeType::Button: {
            Button* button = Button::create();
            (void)button->loadTextureNormal(def.normal.path, def.normal.type);
            (void)button->loadTexturePressed(def.pressed.path, def.pressed.type);
            (void)button->loadTextureDisabled(def.disabled.path, def.disabled.type);
            // Comes after the normal picture, because switching scale9 on stops the button from
            // taking that picture's size.
            if (def.scale9) button->setScale9Enabled(true);
            button->setCapInsets(def.capInsets);
            if (!def.titleText.empty()) {
                // Size and colour go in first, so the label that setTitleText() creates starts out
                // with them. Without title text no label is made.
                button->setTitleFontSize(def.titleFontSize);
                button->setTitleColor(def.titleColor);
                button->setTitleText(def.titleText);
            }
            return button;
        }
        case CsbNodeType::Panel: {
            Layout* panel = Layout::create();
            if (def.backgroundColor) {
                panel->setBackgroundColor(*def.backgroundColor);
                panel->setBackgroundColorEnabled(true);
            }
            panel->setClippingEnabled(def.clipping);
            return panel;
        }
        case CsbNodeType::Text:
            return Text::create(def.text, def.fontName, def.fontSize);
        case CsbNodeType::Node:
            break;
    }
    // Even a plain node becomes a Widget, so the touch, layout and custom property settings in
    // build() apply to it too.
    return Widget::create();
}

Node* build(const CsbNodeDef& def) {
    Node* node = makeNode(def);
    if (!node) node = Widget::create();  // a widget that failed to initialise still holds its place
    node->setName(def.name);
    node->setTag(def.tag);
    // Without an anchor in the document the node keeps the one its type starts with, such as the
    // middle for a button.
    if (def.anchor) node->setAnchorPoint(*def.anchor);
    // Null for a node that is not a widget; it then skips the widget-only settings but still gets
    // its size, transform and children.
    auto* widget = dynamic_cast<Widget*>(node);
    if (def.size) {
        // An explicit size wins over the picture's: the picture stretches to it.
        if (widget) widget->ignoreContentAdaptWithSize(false);
        node->setContentSize(*def.size);
    }
    node->setIgnoreAnchorPointForPosition(def.ignoreAnchor);
    node->setPosition(def.position);
    node->setScale(def.scale.x, def.scale.y);
    node->setRotation(def.rotation);
    node->setLocalZOrder(def.zOrder);
    node->setVisible(def.visible);
    node->setOpacity(def.opacity);
    node->setColor(def.color);
    if (widget) {
        widget->setCustomProperty(def.customProperty);
        // When the document leaves touch open, buttons get it and other widgets do not. An
        // explicit value wins, so a button can be made untouchable and a panel touchable.
        const bool touch = def.touchEnabled.value_or(def.type == CsbNodeType::Button);
        widget->setTouchEnabled(touch);
        widget->setSwallowTouches(def.swallowTouches);
        widget->setEnabled(def.enabled);
        widget->setLayoutParameter(def.layout);
    }
    // Children are built after this node has its size and other properties, and each subtree is
    // complete before it is attached.
    for (const CsbNodeDef& childDef : def.children) {
        Node* child = build(childDef);
        node->addChild(child, childDef.zOrder);
    }
    return node;
}

}  // namespace

Node* CsbLoader::createNode(const CsbDocument& document) {
    // Must come before build(), because pictures of type PLIST are looked up by frame name while
    // the nodes are made.
    for (const std::string& sheet : document.spriteSheets) {
        // A sheet that cannot be loaded is logged by the cache; its frames then
        // show up as missing pictures.
        (void)SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    Node* root = build(document.root);
    // Done once from the root, when every size and layout parameter in the tree has been set.
    Helper::doLayout(root);
    return root;
}

// Gives null when the reader returns no document, so callers must check. Missing pictures or
// sheets do not cause null.
Node* CsbLoader::createNode(const std::string& path) {
    const auto document = CsbReader::readFile(path);
    return document ? createNode(*document) : nullptr;
}

Node* CsbLoader::createNodeFromData(std::string_view data, const std::string& nameForLog) {
    const auto document = CsbReader::parse(data, nameForLog);
    return document ? createNode(*document) : nullptr;
}

}  // namespace vl::ui

#pragma once

#include <string>

namespace vl {
class Node;
}

namespace vl::ui {

class Widget;

// Functions over widget trees.
class Helper {
public:
    // Re-applies the layout parameters of every widget below `root` (not
    // `root` itself), top-down, so each child sees the size its parent was
    // just given. Run it after changing the root's content size. Null does nothing.
    static void doLayout(Node* root);
    // Applies one widget's layout parameter against its parent's content
    // size; nothing without a parent or parameter.
    static void applyLayoutParameter(Widget& widget);

    // `root` itself or the first node of that name below it (depth first),
    // when it is a widget; null otherwise.
    [[nodiscard]] static Widget* seekWidgetByName(Node* root, const std::string& name);
};

}  // namespace vl::ui

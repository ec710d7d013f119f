/*
 * Positions and sizes widgets from the percentages and margins in their LayoutParameter, relative
 * to the parent's content size, and finds widgets by name. Each axis is solved on its own by the
 * same code, then both results are applied together.
 */
#include "vl/ui/Helper.h"

#include <algorithm>
#include <cmath>

#include "vl/ui/Widget.h"

namespace vl::ui {
namespace {

struct Axis {
    float parent;  // parent's length on this axis
    float length;  // node's content length
    float scale;
    float anchor;  // 0 when the anchor is ignored for position
    float position;
};

// Offsets of the node's near and far edge from its position.
float nearEdgeOffset(const Axis& a) {
    // With a negative scale the two edges swap sides, hence the min: anchor 0, length 100 and
    // scale -1 give 0 and -100, so the near edge is at -100.
    const float e0 = -a.anchor * a.length * a.scale;
    const float e1 = (1.f - a.anchor) * a.length * a.scale;
    return std::min(e0, e1);
}
float farEdgeOffset(const Axis& a) {
    const float e0 = -a.anchor * a.length * a.scale;
    const float e1 = (1.f - a.anchor) * a.length * a.scale;
    return std::max(e0, e1);
}

// Two margins override the percent size, and any margin overrides the percent position. Parent
// 400, margins 20 and 30, scale 2: the span is 350 and the length 175. With anchor 0.5 the
// position is 195, so the edges lie at 20 and 370.
void layoutAxis(Axis& a, const std::optional<float>& percentPos, const std::optional<float>& percentSize,
                const std::optional<float>& marginNear, const std::optional<float>& marginFar) {
    if (percentSize) a.length = std::max(0.f, a.parent * *percentSize);
    if (marginNear && marginFar) {
        const float span = std::max(0.f, a.parent - *marginNear - *marginFar);
        const float s = std::fabs(a.scale);
        // At scale 0 no length could fill the span, so the length stays.
        if (s > 0.f) a.length = span / s;
    }
    // Comes after the length is settled, because the edge offsets depend on it.
    if (marginNear) {
        a.position = *marginNear - nearEdgeOffset(a);
    } else if (marginFar) {
        a.position = a.parent - *marginFar - farEdgeOffset(a);
    } else if (percentPos) {
        a.position = a.parent * *percentPos;
    }
}

}  // namespace

void Helper::applyLayoutParameter(Widget& widget) {
    const Node* parent = widget.getParent();
    const LayoutParameter& p = widget.getLayoutParameter();
    if (!parent || p.empty()) return;
    const Size& ps = parent->getContentSize();
    const bool ignoreAnchor = widget.isIgnoreAnchorPointForPosition();
    const Vec2 anchor = ignoreAnchor ? Vec2::ZERO : widget.getAnchorPoint();
    Axis x{ps.width, widget.getContentSize().width, widget.getScaleX(), anchor.x, widget.getPositionX()};
    Axis y{ps.height, widget.getContentSize().height, widget.getScaleY(), anchor.y, widget.getPositionY()};
    layoutAxis(x, p.percentX, p.percentWidth, p.marginLeft, p.marginRight);
    // Bottom is the near margin, as y grows upwards.
    layoutAxis(y, p.percentY, p.percentHeight, p.marginBottom, p.marginTop);
    const Size size{x.length, y.length};
    if (size != widget.getContentSize()) widget.setContentSize(size);
    widget.setPosition(x.position, y.position);
}

void Helper::doLayout(Node* root) {
    if (!root) return;
    // Copy: a widget's content-size change may rearrange its own children, not these.
    const std::vector<Node*> children = root->getChildren();
    for (Node* child : children) {
        // A child is laid out before its own children, whose percentages need its new size. The
        // root itself isn't changed.
        if (auto* widget = dynamic_cast<Widget*>(child)) applyLayoutParameter(*widget);
        doLayout(child);
    }
}

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return dynamic_cast<Widget*>(root);
    return root->findDescendantByName<Widget>(name);
}

}  // namespace vl::ui

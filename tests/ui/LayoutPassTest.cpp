// The layout pass: percent positions and sizes, edge margins and stretching,
// re-applied after the parent's content size changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "vl/ui/Helper.h"
#include "vl/ui/Layout.h"
#include "vl/ui/Widget.h"

namespace {

using vl::Size;
using vl::Vec2;
using vl::ui::Helper;
using vl::ui::LayoutParameter;
using vl::ui::Widget;

// The cases fill these members by position, so adding or moving one shifts the values in the cases
// below.
struct LayoutCase {
    const char* label;
    LayoutParameter parameter;
    Vec2 anchor;
    Size size;  // the child's content size before the pass
    Vec2 scale{1.f, 1.f};

    void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }
    bool ignoreAnchor = false;
    Vec2 expectedPosition;
    Size expectedSize;  // after the pass
};

// Takes fractions of the parent's size, not values up to 100: 0.25 of a width of 2000 is x 500.
// The size stays unset, so the child keeps its own.
LayoutParameter percent(float x, float y) {
    LayoutParameter p;
    p.percentX = x;
    p.percentY = y;
    return p;
}

// An empty optional leaves that edge free, while 0 is a real margin that ties the child to the
// edge. Mind the order: left, right, bottom, top.
LayoutParameter margins(std::optional<float> left, std::optional<float> right, std::optional<float> bottom,
                        std::optional<float> top) {
    LayoutParameter p;
    p.marginLeft = left;
    p.marginRight = right;
    p.marginBottom = bottom;
    p.marginTop = top;
    return p;
}

// Also places the child at the parent's middle, so that a case checks size and position together:
// 0.5 and 0.1 of 2000 x 1000 give 1000 x 100 at (1000, 500).
LayoutParameter percentSize(float w, float h) {
    LayoutParameter p;
    p.percentWidth = w;
    p.percentHeight = h;
    p.percentX = 0.5f;
    p.percentY = 0.5f;
    return p;
}

// Only x has a margin, so one case shows both rules: x comes from the margin, 2000 - 10 - 50 =
// 1940, and y still from the percent, 500.
LayoutParameter marginsOverPercent() {
    LayoutParameter p = percent(0.5f, 0.5f);
    p.marginRight = 10.f;
    return p;
}

// Cases run against a parent resized from 1000 x 500 to 2000 x 1000.
class LayoutPassCaseTest : public vl::test::EngineFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutPassCaseTest, AppliesTheParameterToTheNewParentSize) {
    const LayoutCase& c = GetParam();
    vl::ui::Layout* parent = vl::ui::Layout::create();
    parent->setContentSize({1000.f, 500.f});
    Widget* child = Widget::create();
    child->setAnchorPoint(c.anchor);
    child->setContentSize(c.size);
    child->setScale(c.scale.x, c.scale.y);
    child->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    // A start that no rule produces: an axis without a percent or margin must keep it, hence the 3
    // and 4 among the expected positions.
    child->setPosition(3.f, 4.f);
    child->setLayoutParameter(c.parameter);
    parent->addChild(child);

    // Grown after the child was added, so results taken from the old size show up: 0.25 of the
    // width must be 500, not 250.
    parent->setContentSize({2000.f, 1000.f});
    Helper::doLayout(parent);
    EXPECT_NEAR(child->getPositionX(), c.expectedPosition.x, 1e-3f);
    EXPECT_NEAR(child->getPositionY(), c.expectedPosition.y, 1e-3f);
    EXPECT_NEAR(child->getContentSize().width, c.expectedSize.width, 1e-3f);
    EXPECT_NEAR(child->getContentSize().height, c.expectedSize.height, 1e-3f);
}

// Margins place the drawn edges, and the position follows from anchor and scale. At scale 2 the
// child is 200 wide, its left edge is at 2000 - 20 - 200 = 1780 and its centre at 1880. Mirrored
// with anchor 0 it extends left of its position, so a left margin of 20 gives 20 + 100 = 120. Two
// opposite margins set the size: 2000 - 100 - 300 = 1600, or a content width of 800 at scale 2.
// With the anchor ignored, the position is the lower left corner: 2000 - 20 - 100 = 1880.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPassCaseTest,
    ::testing::Values(
        LayoutCase{"nothing_set", {}, {0.5f, 0.5f}, {100, 50}, {1, 1}, false, {3, 4}, {100, 50}},
        LayoutCase{
            "percent_position", percent(0.25f, 0.9f), {0.5f, 0.5f}, {100, 50}, {1, 1}, false, {500, 900}, {100, 50}},
        LayoutCase{
            "percent_size", percentSize(0.5f, 0.1f), {0.5f, 0.5f}, {100, 50}, {1, 1}, false, {1000, 500}, {1000, 100}},
        LayoutCase{"left_and_bottom_margin_centre_anchor",
                   margins(20.f, {}, 30.f, {}),
                   {0.5f, 0.5f},
                   {100, 50},
                   {1, 1},
                   false,
                   {70, 55},
                   {100, 50}},
        LayoutCase{"right_and_top_margin",
                   margins({}, 20.f, {}, 30.f),
                   {0.f, 0.f},
                   {100, 50},
                   {1, 1},
                   false,
                   {1880, 920},
                   {100, 50}},
        LayoutCase{"margins_measure_the_scaled_rectangle",
                   margins({}, 20.f, {}, 30.f),
                   {0.5f, 0.5f},
                   {100, 50},
                   {2, 2},
                   false,
                   {1880, 920},
                   {100, 50}},
        LayoutCase{
            "mirrored_scale", margins(20.f, {}, {}, {}), {0.f, 0.f}, {100, 50}, {-1, 1}, false, {120, 4}, {100, 50}},
        LayoutCase{
            "ignored_anchor", margins({}, 20.f, {}, {}), {0.5f, 0.5f}, {100, 50}, {1, 1}, true, {1880, 4}, {100, 50}},
        LayoutCase{"stretch_between_margins",
                   margins(100.f, 300.f, 0.f, 0.f),
                   {0.5f, 0.5f},
                   {10, 10},
                   {1, 1},
                   false,
                   {900, 500},
                   {1600, 1000}},
        LayoutCase{"stretch_with_scale",
                   margins(100.f, 300.f, {}, {}),
                   {0.f, 0.f},
                   {10, 10},
                   {2, 1},
                   false,
                   {100, 4},
                   {800, 10}},
        LayoutCase{"margin_wins_over_percent",
                   marginsOverPercent(),
                   {0.5f, 0.5f},
                   {100, 50},
                   {1, 1},
                   false,
                   {1940, 500},
                   {100, 50}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.label); });

using LayoutPassTest = vl::test::EngineFixture;

TEST_F(LayoutPassTest, GoesTopDownSoGrandchildrenSeeTheNewSize) {
    vl::ui::Layout* root = vl::ui::Layout::create();
    root->setContentSize({1000.f, 500.f});
    Widget* panel = Widget::create();
    LayoutParameter fill;
    fill.percentWidth = 0.5f;
    fill.percentHeight = 1.f;
    panel->setLayoutParameter(fill);
    root->addChild(panel);
    Widget* corner = Widget::create();
    corner->setContentSize({10.f, 10.f});
    // Ties the child to the panel's top right corner, so its position repeats the panel's size;
    // laid out before the panel, it would get the old one.
    corner->setLayoutParameter(percent(1.f, 1.f));
    panel->addChild(corner);

    root->setContentSize({2730.f, 1536.f});
    Helper::doLayout(root);
    // Exact comparison works here because factors of 0.5 and 1 lose nothing in a float: 2730 * 0.5
    // = 1365.
    EXPECT_EQ(panel->getContentSize(), (Size{1365.f, 1536.f}));
    EXPECT_EQ(corner->getPosition(), (Vec2{1365.f, 1536.f}));

    // A plain node in between is walked through; its own size is what the grandchild sees.
    vl::Node* plain = vl::Node::create();
    // Has no layout parameter, so the pass leaves it at 100 x 100, and the corner must move from
    // (1365, 1536) to (100, 100).
    plain->setContentSize({100.f, 100.f});
    corner->removeFromParent();
    plain->addChild(corner);
    root->addChild(plain);
    Helper::doLayout(root);
    EXPECT_EQ(corner->getPosition(), (Vec2{100.f, 100.f}));

    Helper::doLayout(nullptr);  // nothing to do, nothing to crash
}

}  // namespace

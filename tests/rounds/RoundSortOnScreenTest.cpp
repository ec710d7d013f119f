// Whatever the screen's shape, from 4:3 to 21:9, a child can see and reach
// everything of a shape-sorting round: the bottles, their fronts and labels,
// the floating elements and a figure sorted into a bottle.
#include <algorithm>
#include <ostream>
#include <string>

#include "RoundSortFixture.h"

namespace vl::test {
namespace {

// One screen to test; the name becomes the last part of the test's name, so it must be unique and
// hold just letters, digits and underscores.
struct ScreenSize {
    const char* name;
    float width;
    float height;
};
// GoogleTest finds this by argument lookup, which needs it in the namespace of ScreenSize; without
// it a failing parameter is printed as raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class SortOnScreen : public RoundSortFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // The base sets up first, and the frame size is in place before the test body opens its stage,
    // so the round is laid out for this screen.
    void SetUp() override {
        RoundSortFixture::SetUp();
        setFrameSize(GetParam().width, GetParam().height);
    }

    // The node's own rectangle in world space (its corners, transformed).
    static Rect worldRect(const Node* node) {
        const Size s = node->getContentSize();
        const Vec2 corners[] = {node->convertToWorldSpace({0.f, 0.f}), node->convertToWorldSpace({s.width, 0.f}),
                                node->convertToWorldSpace({0.f, s.height}),
                                node->convertToWorldSpace({s.width, s.height})};
        // Taking the extremes of all four corners also covers a mirrored or rotated node. If x = 0
        // lands at 300 and x = width at 200, the result still starts at 200 and is 100 wide.
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    static Rect visibleRect() {
        Director* director = Director::getInstance();
        // The visible area needn't start at (0, 0), so the origin goes into the comparison.
        const Vec2 origin = director->getVisibleOrigin();
        const Size size = director->getVisibleSize();
        return {origin.x, origin.y, size.width, size.height};
    }
    static void expectInside(const Node* node, const std::string& what) {
        const Rect r = worldRect(node);
        const Rect v = visibleRect();
        // Touching an edge counts as inside. EXPECT rather than ASSERT lets one run report each
        // side and node that sticks out.
        EXPECT_GE(r.getMinX(), v.getMinX()) << what;
        EXPECT_LE(r.getMaxX(), v.getMaxX()) << what;
        EXPECT_GE(r.getMinY(), v.getMinY()) << what;
        EXPECT_LE(r.getMaxY(), v.getMaxY()) << what;
    }
};

TEST_P(SortOnScreen, BottlesLabelsElementsAndASortedFigureLieInsideTheVisibleArea) {
    openStage(0);
    untilPlayable();
    frames(60);  // the bottles have risen
    RoundSort* r = round();
    ASSERT_EQ(r->getBottles().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        expectInside(r->getBottles()[i], "bottle " + n);
        expectInside(r->getGlasses()[i], "front " + n);
        expectInside(r->getLabels()[i], "label " + n);
    }
    for (const _ElementSortUnit* e : live()) expectInside(e->getImage(), "floating element");

    _ElementSortUnit* e = inColumn(0);
    ASSERT_NE(e, nullptr);
    // Contents are looked up by slot, not by bottle index, so the index is translated first.
    const int slot = slotOf(bottleWithKey(e->getImage()->getUserData()));
    ASSERT_TRUE(dropCorrect(e));
    // 180 frames are 3 s, enough for the jump and the fall onto the glass bottom.
    frames(180);  // jumped in and come to rest
    ASSERT_FALSE(r->getBottleContents(slot).empty());
    expectInside(r->getBottleContents(slot).back()->getImage(), "sorted figure");
}

// The widths run from 2048 / 1536 = 1.33 to 2560 / 1080 = 2.37 times the height.
INSTANTIATE_TEST_SUITE_P(AspectRatios, SortOnScreen,
                         ::testing::Values(ScreenSize{"4x3", 2048.f, 1536.f}, ScreenSize{"16x9", 2730.f, 1536.f},
                                           ScreenSize{"20x9", 2400.f, 1080.f}, ScreenSize{"21x9", 2520.f, 1080.f},
                                           ScreenSize{"64x27", 2560.f, 1080.f}),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vl::test

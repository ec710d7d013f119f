/*
 * Drags a finger from one element to the next of its group and watches the line between them grow,
 * frame by frame. The fresh segment is checked first, before time moves; then a loop advances one
 * frame at a time and compares dots, particles and cursor with values computed from the distance
 * between the two containers. The finished segment is measured after the loop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoundLineFixture.h"
#include "vl/media/DrawNode.h"
#include "vl/media/ParticleSystem.h"
#include "vl/ui/ImageView.h"

namespace {

using vl::test::RoundLineFixture;

class RoundLineGrowthTest : public RoundLineFixture {
protected:
    // Vertices one dot adds to the dot layer.
    static std::size_t verticesPerDot() {
        // The count is taken from a real node, so the growth test can turn vertices into dots
        // without knowing how a dot is split into triangles.
        vl::RefPtr<vl::DrawNode> probe(vl::DrawNode::create());
        probe->drawDot(vl::Vec2{0.f, 0.f}, 20.f, vl::Color4F{1.f, 1.f, 1.f, 1.f});
        return probe->getTriangleVertices().size();
    }
};

TEST_F(RoundLineGrowthTest, ASegmentGrowsTwoStepsOfThirtyTwoUnitsAFrame) {
    openStage(0);
    untilPlayable();
    RoundLine* r = round();
    const Group g = groupsOfAtLeast(2).at(0);
    // Both ends are the positions of the parent nodes, not of the elements themselves, because the
    // segment's start is compared with exactly this point.
    const vl::Vec2 from = g[0]->getParentNode()->getPosition();

    touchBegin(at(g[0]));
    touchMove(at(g[1]));
    const vl::Vec2 to = g[1]->getParentNode()->getPosition();
    ASSERT_TRUE(r->isSegmentGrowing());
    ASSERT_EQ(r->getLineSegments().size(), 1u);
    auto* segment = dynamic_cast<vl::ui::ImageView*>(r->getLineSegments().back().get());
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->isScale9Enabled());
    EXPECT_EQ(segment->getTextureName(), "res/stage/stage_02/LX-dian-" +
                                             std::string(g[0]->getColor() == 0   ? "01"
                                                         : g[0]->getColor() == 1 ? "02"
                                                                                 : "03") +
                                             ".png");
    // With the anchor at the middle of the left edge, the image turns about its start and a
    // growing width extends it towards the target only.
    EXPECT_EQ(segment->getAnchorPoint(), (vl::Vec2{0.f, 0.5f}));
    EXPECT_EQ(segment->getPosition(), from);
    // The angle is negated: a target straight above the start gives atan2 90 degrees and a
    // rotation of -90.
    EXPECT_NEAR(segment->getRotation(), -std::atan2(to.y - from.y, to.x - from.x) * 180.f / 3.141592653f, 1e-3f);
    EXPECT_EQ(segment->getContentSize().width, 0.f) << "nothing shows before the first step";
    ASSERT_NE(r->getDotLayer(), nullptr);
    EXPECT_EQ(r->getDotLayer()->getLocalZOrder(), g[0]->getParentNode()->getLocalZOrder() - 1);
    EXPECT_EQ(segment->getLocalZOrder(), g[0]->getParentNode()->getLocalZOrder() - 2);

    // Steps needed: the cursor moves 32 a step and stops within 40 of the end.
    const float length = from.distance(to);
    // More than 200 units means at least six steps, so the growth spans three frames or more.
    ASSERT_GT(length, 200.f);
    // For a length of 300: 260 / 32 = 8.125, so 9 steps. After 8 the cursor is at 256 with 44
    // left, and the ninth takes it to 288 with 12 left.
    const int steps = static_cast<int>(std::ceil((length - 40.f) / 32.f));
    const std::size_t dot = verticesPerDot();
    int frame = 0;
    while (r->isSegmentGrowing()) {
        frames(1);
        ++frame;
        // With an odd number of steps the last frame makes just one, hence the cap: 9 steps run 2,
        // 4, 6, 8, 9.
        const int done = std::min(2 * frame, steps);
        ASSERT_EQ(r->getDotLayer()->getTriangleVertices().size(), dot * static_cast<std::size_t>(done)) << frame;
        ASSERT_EQ(r->getLineParticles().size(), static_cast<std::size_t>(done)) << frame;
        const vl::Vec2 expected = from + (to - from) * (32.f * static_cast<float>(done) / length);
        ASSERT_NEAR(r->getSegmentCursor().x, expected.x, 0.05f) << frame;
        ASSERT_NEAR(r->getSegmentCursor().y, expected.y, 0.05f) << frame;
        ASSERT_LE(frame, steps) << "grows for ever";
    }
    // Half the steps, rounded up: 9 steps take 5 frames.
    EXPECT_EQ(frame, (steps + 1) / 2);
    EXPECT_LE(r->getSegmentCursor().distance(to), 40.f);
    // The image reaches the last dot: the cursor before its last advance.
    EXPECT_NEAR(segment->getContentSize().width, 32.f * static_cast<float>(steps - 1), 0.05f);
    EXPECT_EQ(segment->getContentSize().height, 80.f);
    // Every step's sparkles are a particle system of the line, next to the dots.
    for (const auto& node : r->getLineParticles()) {
        auto* particles = dynamic_cast<vl::ParticleSystem*>(node.get());
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(particles->getParent(), r);
        EXPECT_EQ(particles->getLocalZOrder(), r->getDotLayer()->getLocalZOrder());
    }
    EXPECT_EQ(r->getLineElements().size(), 2u);
    EXPECT_EQ(r->getCurrentElement(), g[1]);
}

}  // namespace

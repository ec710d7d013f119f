// Every ease at its ends and at the point that characterises its curve, and
// what reversing an ease gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ActionFixture.h"
#include "vl/actions/EaseBackIn.h"
#include "vl/actions/EaseBackOut.h"
#include "vl/actions/EaseBounceIn.h"
#include "vl/actions/EaseBounceOut.h"
#include "vl/actions/EaseSineInOut.h"
#include "vl/actions/MoveBy.h"
#include "vl/base/RefPtr.h"

namespace {

using vl::ActionEase;
using vl::ActionInterval;
using vl::RefPtr;
using vl::test::TimeProbe;

struct EaseCase {
    std::string name;
    std::function<ActionEase*(ActionInterval*)> make;
    float point;     // characteristic time
    float expected;  // eased value there
};

void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseTest : public vl::test::ActionFixture, public ::testing::WithParamInterface<EaseCase> {
protected:
    // The time the inner action receives when the ease is updated at t.
    float easedAt(float t) {
        TimeProbe* probe = TimeProbe::create(1.f);
        RefPtr<ActionEase> ease = GetParam().make(probe);
        ease->startWithTarget(addNode());
        ease->update(t);
        return probe->last();
    }
};

TEST_P(EaseTest, EndsExactlyAndShapesTheMiddle) {
    EXPECT_EQ(easedAt(0.f), 0.f);
    EXPECT_EQ(easedAt(1.f), 1.f);
    EXPECT_NEAR(easedAt(GetParam().point), GetParam().expected, 1e-3f);
}

TEST_P(EaseTest, ReverseIsTheMirroredEaseOfTheReversedAction) {
    TimeProbe* probe = TimeProbe::create(2.f);
    RefPtr<ActionEase> ease = GetParam().make(probe);
    RefPtr<ActionEase> back = static_cast<ActionEase*>(ease->reverse());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.f);
    EXPECT_NE(back->getInnerAction(), probe);
    for (float t : {0.1f, 0.3f, GetParam().point, 0.8f}) {
        EXPECT_NEAR(back->ease(t), 1.f - ease->ease(1.f - t), 1e-5f) << "t = " << t;
    }
}

TEST_P(EaseTest, CloneEasesTheSameWay) {
    RefPtr<ActionEase> ease = GetParam().make(TimeProbe::create(1.f));
    RefPtr<ActionEase> copy = ease->clone();
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());
    EXPECT_EQ(copy->ease(GetParam().point), ease->ease(GetParam().point));
}

// Back: s = 1.70158 overshoots by 10% at t = 2s / (3(s + 1)) (or its mirror).
// Halfway values: back in 0.25 (2.70158 x 0.5 - 1.70158), back out its mirror, bounce
// out 7.5625 (0.5 - 1.5/2.75)^2 + 0.75.
// Bounce: the first touch of the end at t = 1/2.75, the bottom of the first
// bounce (0.75) at t = 1.5/2.75. Sine in-out: halfway, and the cosine at a quarter.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseTest,
    ::testing::Values(
        EaseCase{"BackIn", [](ActionInterval* a) -> ActionEase* { return vl::EaseBackIn::create(a); }, 0.41990f,
                 -0.10002f},
        EaseCase{"BackOut", [](ActionInterval* a) -> ActionEase* { return vl::EaseBackOut::create(a); }, 0.58010f,
                 1.10002f},
        EaseCase{"BackInHalf", [](ActionInterval* a) -> ActionEase* { return vl::EaseBackIn::create(a); }, 0.5f,
                 -0.0876975f},
        EaseCase{"BackOutHalf", [](ActionInterval* a) -> ActionEase* { return vl::EaseBackOut::create(a); }, 0.5f,
                 1.0876975f},
        EaseCase{"BounceOutHalf", [](ActionInterval* a) -> ActionEase* { return vl::EaseBounceOut::create(a); }, 0.5f,
                 0.765625f},
        EaseCase{"BounceOutTouch", [](ActionInterval* a) -> ActionEase* { return vl::EaseBounceOut::create(a); },
                 1.f / 2.75f, 1.f},
        EaseCase{"BounceOutRebound", [](ActionInterval* a) -> ActionEase* { return vl::EaseBounceOut::create(a); },
                 1.5f / 2.75f, 0.75f},
        EaseCase{"BounceIn", [](ActionInterval* a) -> ActionEase* { return vl::EaseBounceIn::create(a); },
                 1.f - 1.5f / 2.75f, 0.25f},
        EaseCase{"SineInOutHalf", [](ActionInterval* a) -> ActionEase* { return vl::EaseSineInOut::create(a); }, 0.5f,
                 0.5f},
        EaseCase{"SineInOutQuarter", [](ActionInterval* a) -> ActionEase* { return vl::EaseSineInOut::create(a); },
                 0.25f, 0.146447f}),
    [](const ::testing::TestParamInfo<EaseCase>& param) { return param.param.name; });

class EasedActionTest : public vl::test::ActionFixture {};

TEST_F(EasedActionTest, MoveOvershootsAndLandsOnTheEnd) {
    vl::Node* node = addNode({100.f, 0.f});
    node->runAction(vl::EaseBackOut::create(vl::MoveBy::create(1.f, {100.f, 0.f})));
    float furthest = 0.f;
    for (int i = 0; i <= 60; ++i) {
        step();
        furthest = std::max(furthest, node->getPositionX());
    }
    EXPECT_GT(furthest, 209.f);  // about 10% past the end
    EXPECT_FLOAT_EQ(node->getPositionX(), 200.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace

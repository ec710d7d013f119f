// The themed results on a screen narrower than the design: Aimi, Beibei and
// Jiqi are seen whole from the start to well after the buttons are up,
// through every cheer (Jiqi spreads its arms wider than it stands).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ThemedSceneFixture.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"

namespace {

using vl::test::ThemedSceneFixture;

// Checks on a 4:3 screen that no character is cut off at the left or right edge at any frame of a
// themed result. Each case supplies a factory and a star level, so one test body serves both
// themes and both the smallest and the largest cheer. The test steps the scene, measures each
// character's current animation frame in world space and compares it with the visible area, until
// the buttons have been up for four seconds.
struct Case {
    const char* name;
    std::function<ThemedEndScene*()> create;
    int level;
};
// GoogleTest finds this function by its name and uses it to describe a failing case; otherwise it
// would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " level " << c.level; }

class ThemedResultOnScreenTest : public ThemedSceneFixture, public ::testing::WithParamInterface<Case> {};

// The horizontal span of the actor's current frame on screen.
std::pair<float, float> frameSpan(const Actor* actor) {
    const vl::GafObject* object = actor->getGafObject();
    const vl::Rect frame = object->getBoundingBoxForCurrentFrame();
    // Both edges are converted and then sorted, because a mirrored character has its left edge on
    // the right in world space.
    const float a = object->convertToWorldSpace({frame.getMinX(), frame.getMidY()}).x;
    const float b = object->convertToWorldSpace({frame.getMaxX(), frame.getMidY()}).x;
    return {std::min(a, b), std::max(a, b)};
}

TEST_P(ThemedResultOnScreenTest, CharactersAreSeenWholeOnA4By3ScreenThroughEveryCheer) {
    // The size is set before the scene is created, so its layout is made for 2048 / 1536 = 1.33
    // instead of the wider design.
    setFrameSize(2048.f, 1536.f);
    AppData::getInstance()->setGameStarLevel(GetParam().level);
    ThemedEndScene* scene = GetParam().create();
    ASSERT_NE(scene, nullptr);
    runScene(scene);
    const float left = vl::Director::getInstance()->getVisibleOrigin().x;
    const float right = left + vl::Director::getInstance()->getVisibleSize().width;
    const struct {
        const char* who;
        Actor* actor;
    } characters[] = {{"Aimi", scene->getAimi()}, {"Beibei", scene->getBeibei()}, {"Jiqi", scene->getJiqi()}};
    for (const auto& c : characters) ASSERT_NE(c.actor, nullptr) << c.who;
    float buttonsUpFor = 0.f;
    int cut = 0;
    // Stops after 4 s with the buttons up, or after 60 x 40 = 2400 frames (40 s) if they never
    // come.
    for (int frame = 0; frame < 60 * 40 && buttonsUpFor < 4.f; ++frame) {
        step();
        if (scene->areButtonsStarted()) buttonsUpFor += 1.f / 60.f;
        for (const auto& c : characters) {
            const auto [from, to] = frameSpan(c.actor);
            // Half a unit of tolerance absorbs rounding in the conversion.
            if (from < left - 0.5f || to > right + 0.5f) {
                // Only the first three cuts are reported one by one; the rest are just counted, so
                // a character that is cut for seconds does not flood the output.
                if (++cut <= 3) ADD_FAILURE() << c.who << " cut by the screen's edge at frame " << frame;
            }
        }
    }
    // Without this check a result whose buttons never appear could run into the frame limit and
    // still pass.
    EXPECT_GE(buttonsUpFor, 4.f) << "the buttons came up";
    EXPECT_EQ(cut, 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemedResultOnScreenTest,
                         ::testing::Values(Case{"biscuit", [] { return EndSceneBg::create(); }, 1},
                                           Case{"biscuit", [] { return EndSceneBg::create(); }, 3},
                                           Case{"corn", [] { return EndSceneYm::create(); }, 1},
                                           Case{"corn", [] { return EndSceneYm::create(); }, 3}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // The level is added because each theme appears twice and test names
                             // must be unique, as in "corn1" and "corn3".
                             return std::string(p.param.name) + std::to_string(p.param.level);
                         });

}  // namespace

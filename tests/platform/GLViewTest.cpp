/*
 * Checks how a GLView without a window turns a frame size and a design size into a scale, a
 * visible area and touch positions. Two tests build the view themselves; the third takes the one
 * the director makes and resizes it step by step.
 */
#include <gtest/gtest.h>

#include "vl/base/RefPtr.h"
#include "vl/platform/GLView.h"
#include "vl/scene/Director.h"

namespace vl {
namespace {

class GLViewTest : public ::testing::Test {
protected:
    // The director is a single shared instance, so it is dropped after each test and the next one
    // can't inherit its view or sizes.
    void TearDown() override { Director::destroyInstance(); }
};

TEST_F(GLViewTest, FixedHeightKeepsTheHeightAndFollowsTheAspectRatio) {
    struct Case {
        float w, h;
        float visibleWidth;
        float scale;
    };
    // The height fixes the scale and the width follows from it: 1080 / 1536 is about 0.703, and
    // 1920 / 0.703 gives about 2730.7. The requested width of 2730 has no say, as the 4:3 frames
    // show 2048.
    const Case cases[] = {
        {1920, 1080, 1536.f * 16.f / 9.f, 1080.f / 1536.f},  // 16:9, about 2730.7
        {2048, 1536, 2048, 1},                               // 4:3
        {1024, 768, 2048, 0.5f},                             // 4:3 at half size
        {2400, 1080, 1536.f * 2400.f / 1080.f, 1080.f / 1536.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        RefPtr<GLView> view(GLView::createHeadless(c.w, c.h));
        view->setDesignResolutionSize(2730, 1536, ResolutionPolicy::FIXED_HEIGHT);
        EXPECT_NEAR(view->getVisibleSize().width, c.visibleWidth, 1e-2f);
        EXPECT_FLOAT_EQ(view->getVisibleSize().height, 1536);
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
    }
}

TEST_F(GLViewTest, FramePixelsMapToDesignPointsWithYUp) {
    RefPtr<GLView> view(GLView::createHeadless(1024, 768));
    view->setDesignResolutionSize(2730, 1536, ResolutionPolicy::FIXED_HEIGHT);
    // The scale is 768 / 1536 = 0.5 and y is flipped: frame (512, 0) becomes x = 512 / 0.5 = 1024
    // and y = (768 - 0) / 0.5 = 1536.
    EXPECT_EQ(view->frameToDesign({0, 768}), (Vec2{0, 0}));
    EXPECT_EQ(view->frameToDesign({512, 0}), (Vec2{1024, 1536}));
}

// The engine has no design size of its own: the director's headless view
// waits for its caller's frame, and maps one to one until a design size is set.
TEST_F(GLViewTest, TheDirectorMakesAHeadlessViewWhenNoneIsGiven) {
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), Size());
    view->setFrameSize(2400, 1080);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(2400, 1080));
    EXPECT_EQ(view->frameToDesign(Vec2(2400, 0)), Vec2(2400, 1080));
    view->setDesignResolutionSize(2730, 1536, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_NEAR(Director::getInstance()->getVisibleSize().height, 1536, 1.f);
    EXPECT_NEAR(Director::getInstance()->getVisibleSize().width, 2400.f * 1536.f / 1080.f, 1.f);
}

}  // namespace
}  // namespace vl

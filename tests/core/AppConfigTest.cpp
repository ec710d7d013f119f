/*
 * Checks how AppConfig turns the frame size into a scene's horizontal offset, and that its
 * singleton can be destroyed and asked for again. Each case sets the frame before it asks for the
 * instance, and the teardown destroys that instance before the engine fixture goes down.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/AppConfig.h"

namespace {

using vl::test::EngineFixture;

struct OffsetCase {
    float frameWidth;
    float frameHeight;
    float offset;
};

class AppConfigTest : public EngineFixture, public ::testing::WithParamInterface<OffsetCase> {
protected:
    void TearDown() override {
        AppConfig::destroyInstance();
        EngineFixture::TearDown();
    }
};

// The offset is positive for narrower and wider screens alike: 1024 x 768 shows 2048, which is 682
// short of 2730, so 341; 2727 is 3 short, and 1.5 is cut to 1.
TEST_P(AppConfigTest, SceneOffsetIsHalfTheWidthDifferenceTruncated) {
    const OffsetCase c = GetParam();
    setFrameSize(c.frameWidth, c.frameHeight);
    EXPECT_FLOAT_EQ(AppConfig::getInstance()->getSceneOffsetX(), c.offset) << c.frameWidth << " x " << c.frameHeight;
}

// With the fixed-height policy the visible width is frame width x 1536 / frame height.
INSTANTIATE_TEST_SUITE_P(Widths, AppConfigTest,
                         ::testing::Values(OffsetCase{2730.f, 1536.f, 0.f}, OffsetCase{2729.f, 1536.f, 0.f},
                                           OffsetCase{2731.f, 1536.f, 0.f}, OffsetCase{2732.f, 1536.f, 1.f},
                                           OffsetCase{2727.f, 1536.f, 1.f}, OffsetCase{2048.f, 1536.f, 341.f},
                                           OffsetCase{3072.f, 1536.f, 171.f}, OffsetCase{1920.f, 1080.f, 0.f},
                                           OffsetCase{1024.f, 768.f, 341.f}));

TEST_F(AppConfigTest, SingletonComesBackAfterDestroyAndIsNeverInDebugMode) {
    AppConfig* first = AppConfig::getInstance();
    EXPECT_EQ(AppConfig::getInstance(), first);
    EXPECT_FALSE(first->isDebugMode());
    AppConfig::destroyInstance();
    AppConfig::destroyInstance();  // twice is harmless
    EXPECT_NE(AppConfig::getInstance(), nullptr);
}

}  // namespace

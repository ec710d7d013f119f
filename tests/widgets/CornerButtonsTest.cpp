// The corner buttons on the generated content pack: where they sit on two
// screen shapes, what the back button does, and the music toggle's state and
// picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ContentPack.h"
#include "EngineFixture.h"
#include "core/AppData.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"
#include "vl/scene/Layer.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Button.h"
#include "widgets/CornerButtons.h"

namespace {

// The name is used unchanged as the end of the test's name, so it may hold only letters, digits
// and underscores.
struct ScreenCase {
    const char* name;
    float widthPx;
    float heightPx;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CornerButtonsTest : public vl::test::EngineFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Skipping here leaves SetUp at once and the test body does not run, but TearDown still
        // does.
        if (!vl::test::ContentPack::search()) GTEST_SKIP() << "built without the content pack";
        AppData::getInstance()->setMute(false);
    }
    void TearDown() override {
        // The mute state lives in a singleton and outlasts a test. It is reset at both ends so
        // that a test which mutes the game does not change the next one.
        AppData::getInstance()->setMute(false);
        EngineFixture::TearDown();
    }
    vl::Layer* runLayer() {
        vl::Scene* scene = vl::Scene::create();
        vl::Layer* layer = vl::Layer::create();
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }
    static vl::Texture2D* texture(const std::string& path) {
        // This looks the path up in the cache and loads nothing, so a match means that the button
        // shows the very texture stored under that path.
        return vl::TextureCache::getInstance()->getTextureForKey(path);
    }
};

TEST_P(CornerButtonsTest, ButtonsSitFiftyInFromTheTopCorners) {
    // The frame size must be set before addTo, which places the buttons by the visible area of
    // that moment.
    setFrameSize(GetParam().widthPx, GetParam().heightPx);
    vl::Layer* layer = runLayer();
    vl::Node* behind = vl::Node::create();
    // Gives the layer a child at order 7, which the music button is expected to match. Among equal
    // orders the child added later is drawn on top.
    layer->addChild(behind, 7);
    const CornerButtons buttons = CornerButtons::addTo(layer, [] {});
    ASSERT_NE(buttons.getBackButton(), nullptr);
    ASSERT_NE(buttons.getMusicButton(), nullptr);

    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    // The visible area need not begin at (0, 0), so the expected positions count from its origin.
    const vl::Vec2 origin = vl::Director::getInstance()->getVisibleOrigin();
    vl::ui::Button* back = buttons.getBackButton();
    EXPECT_EQ(back->getParent(), layer);
    // The anchor is the button's own top left corner, so the position below is that corner and the
    // 50 units are a true margin whatever the picture's size. The music button mirrors this with
    // its top right corner.
    EXPECT_FLOAT_EQ(back->getAnchorPoint().x, 0.f);
    EXPECT_FLOAT_EQ(back->getAnchorPoint().y, 1.f);
    EXPECT_FLOAT_EQ(back->getPosition().x, origin.x + 50.f);
    EXPECT_FLOAT_EQ(back->getPosition().y, origin.y + visible.height - 50.f);
    EXPECT_TRUE(back->isSwallowTouches());
    EXPECT_EQ(back->getNormalImage().getTexture(), texture("res/common/backBtn.png"));
    EXPECT_GT(back->getContentSize().width, 0.f);

    vl::ui::Button* music = buttons.getMusicButton();
    EXPECT_EQ(music->getParent(), layer);
    EXPECT_FLOAT_EQ(music->getAnchorPoint().x, 1.f);
    EXPECT_FLOAT_EQ(music->getAnchorPoint().y, 1.f);
    EXPECT_FLOAT_EQ(music->getPosition().x, origin.x + visible.width - 50.f);
    EXPECT_FLOAT_EQ(music->getPosition().y, origin.y + visible.height - 50.f);
    EXPECT_EQ(music->getLocalZOrder(), 7) << "on top of what the layer held";
    EXPECT_EQ(music->getNormalImage().getTexture(), texture("res/common/music_on.png"));

    // Both fit on the screen whatever its width.
    EXPECT_GE(back->getBoundingBox().getMinX(), origin.x);
    EXPECT_LE(music->getBoundingBox().getMaxX(), origin.x + visible.width);
    // On the narrowest screen, too, the two buttons must not overlap.
    EXPECT_LT(back->getBoundingBox().getMaxX(), music->getBoundingBox().getMinX());
}

INSTANTIATE_TEST_SUITE_P(Screens, CornerButtonsTest,
                         ::testing::Values(ScreenCase{"wide", 2730.f, 1536.f},
                                           ScreenCase{"fourByThree", 2048.f, 1536.f},
                                           ScreenCase{"phone", 2400.f, 1080.f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                             return std::string(param.param.name);
                         });

// GoogleTest does not let TEST_F and TEST_P share one fixture class, so the tests without a screen
// shape need this one. They must not call GetParam.
class CornerButtonsTouchTest : public CornerButtonsTest {};

TEST_F(CornerButtonsTouchTest, BackButtonCallsItsCallbackOnlyWhenTapped) {
    vl::Layer* layer = runLayer();
    int backs = 0;
    const CornerButtons buttons = CornerButtons::addTo(layer, [&backs] { ++backs; });
    // The box is in the layer's coordinates. Layer and scene are not moved, so its points can be
    // used directly as touch points.
    const vl::Rect box = buttons.getBackButton()->getBoundingBox();
    tap({box.getMidX(), box.getMidY()});
    EXPECT_EQ(backs, 1);
    // 40 units past the right edge: close to the button, yet outside it.
    tap({box.getMaxX() + 40.f, box.getMidY()});
    EXPECT_EQ(backs, 1) << "a tap beside the button";
    EXPECT_FALSE(AppData::getInstance()->getMuteState()) << "the back button leaves the music alone";
}

TEST_F(CornerButtonsTouchTest, MusicToggleFlipsTheMuteStateAndItsPicture) {
    vl::Layer* layer = runLayer();
    const CornerButtons buttons = CornerButtons::addTo(layer, {});
    vl::ui::Button* music = buttons.getMusicButton();
    const vl::Rect box = music->getBoundingBox();
    // Both taps use the centre worked out before the first toggle, so the button must still cover
    // this point after its picture has changed.
    const vl::Vec2 centre{box.getMidX(), box.getMidY()};

    tap(centre);
    EXPECT_TRUE(AppData::getInstance()->getMuteState());
    EXPECT_EQ(music->getNormalImage().getTexture(), texture("res/common/music_off.png"));
    EXPECT_EQ(music->getPressedImage().getTexture(), texture("res/common/music_off.png"));
    // The toggle sets the normal and the pressed picture and leaves the disabled one empty.
    EXPECT_TRUE(music->getDisabledImage().empty());

    tap(centre);
    EXPECT_FALSE(AppData::getInstance()->getMuteState());
    EXPECT_EQ(music->getNormalImage().getTexture(), texture("res/common/music_on.png"));
}

TEST_F(CornerButtonsTouchTest, AMutedGameShowsTheMutedPictureFromTheStart) {
    // This has to come before addTo, because the test expects the muted picture without any tap.
    AppData::getInstance()->setMute(true);
    vl::Layer* layer = runLayer();
    const CornerButtons buttons = CornerButtons::addTo(layer, {});
    EXPECT_EQ(buttons.getMusicButton()->getNormalImage().getTexture(), texture("res/common/music_off.png"));
    const vl::Rect box = buttons.getBackButton()->getBoundingBox();
    tap({box.getMidX(), box.getMidY()});  // an empty callback is fine
    EXPECT_TRUE(AppData::getInstance()->getMuteState());
}

TEST_F(CornerButtonsTouchTest, NoLayerIsLoggedAndGivesNoButtons) {
    // With no layer the returned object is still usable: both getters give null, so callers can
    // test them.
    const CornerButtons buttons = CornerButtons::addTo(nullptr, [] {});
    EXPECT_EQ(buttons.getBackButton(), nullptr);
    EXPECT_EQ(buttons.getMusicButton(), nullptr);
    EXPECT_TRUE(log().contains("CornerButtons: no layer to add the corner buttons to"));
}

}  // namespace

// Backgrounds on screens wider and narrower than the design: no bare strip at
// the sides, nothing changed where the picture already covers the screen.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "scenes/ChooseScene.h"
#include "scenes/EndScene.h"
#include "scenes/MainScene.h"
#include "scenes/SelStageScene.h"
#include "vl/media/Sprite.h"
#include "vl/ui/ImageView.h"

namespace {

using vl::test::SceneFixture;

// The flag says whether the screen is wider in proportion than the design's 2730 x 1536 (about
// 1.78). It is set by hand: 2400 x 1080 is 2.22 and so wider, 2048 x 1536 is 1.33 and so not.
struct Screen {
    const char* name;
    float w, h;
    bool wider;
};
// GoogleTest finds this by its name and argument type and prints the screen's name in failures
// instead of its raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class SceneBackdropTest : public SceneFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here before going on.
        if (IsSkipped()) return;
        setFrameSize(GetParam().w, GetParam().h);
    }
    // The screen span a node's content covers.
    static std::pair<float, float> span(const vl::Node* node) {
        const vl::Size s = node->getContentSize();
        const float a = node->convertToWorldSpace({0.f, 0.f}).x;
        const float b = node->convertToWorldSpace({s.width, 0.f}).x;
        // Sorted, because a mirrored node has its left edge at the larger x: content 100 wide,
        // flipped about x = 0, gives a = 0 and b = -100, returned as -100 to 0.
        return {std::min(a, b), std::max(a, b)};
    }
    static float visibleWidth() { return vl::Director::getInstance()->getVisibleSize().width; }
};

TEST_P(SceneBackdropTest, HomeFillsBareSidesWithTheMirroredPictureAndKeepsItsCharacters) {
    runScene(MainScene::createScene());
    MainScene* home = running<MainScene>();
    auto* bg = dynamic_cast<vl::ui::ImageView*>(home->getTomko()->getParent());
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1.f) << "the characters keep their size";
    std::vector<vl::Sprite*> sides;
    for (vl::Node* child : bg->getChildren()) {
        // The side pictures are told from the characters by their negative z order, which also
        // draws them behind the background they belong to.
        if (auto* sprite = dynamic_cast<vl::Sprite*>(child); sprite != nullptr && child->getLocalZOrder() < 0)
            sides.push_back(sprite);
    }
    // Where the picture already covers the screen no side pictures may be added.
    if (!GetParam().wider) {
        EXPECT_TRUE(sides.empty());
        return;
    }
    ASSERT_EQ(sides.size(), 2u);
    // Starts from the picture's own span and widens it with each side, so the final check is on
    // all three together.
    float left = span(bg).first;
    float right = span(bg).second;
    for (const vl::Sprite* side : sides) {
        EXPECT_FLOAT_EQ(side->getScaleX(), -1.f) << "mirrored, not stretched";
        left = std::min(left, span(side).first);
        right = std::max(right, span(side).second);
    }
    EXPECT_LE(left, 0.f);
    EXPECT_GE(right, visibleWidth());
}

// Covered without being enlarged: a picture scaled up to cover a wide screen
// loses its top and bottom (the mode choice's sun, the result's stage).
TEST_P(SceneBackdropTest, ModeChoiceMapAndResultBackgroundsCoverTheScreenAtTheirOwnSize) {
    const auto expectCovers = [](const vl::ui::ImageView* picture) {
        const auto [left, right] = span(picture);
        EXPECT_LE(left, 0.5f);
        EXPECT_GE(right, visibleWidth() - 0.5f);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(picture->getScaleY(), 1.f);
        const float bottom = picture->convertToWorldSpace({0.f, 0.f}).y;
        const float top = picture->convertToWorldSpace({0.f, picture->getContentSize().height}).y;
        // At scale 1 the picture's height must match the visible height, so neither top nor bottom
        // is cut off. Half a unit is left for rounding.
        EXPECT_NEAR(bottom, 0.f, 0.5f);
        EXPECT_NEAR(top, vl::Director::getInstance()->getVisibleSize().height, 0.5f);
    };
    runScene(ChooseScene::createScene());
    auto* chooseBg = running<ChooseScene>()->findDescendantByName<vl::ui::ImageView>("choose_bg");
    ASSERT_NE(chooseBg, nullptr);
    {
        SCOPED_TRACE("mode choice");
        expectCovers(chooseBg);
    }
    runScene(SelStageScene::createWithStageConfig("res/json/selStage/selStage001.json"));
    auto* mapBg = running<SelStageScene>()->findDescendantByName<vl::ui::ImageView>("map_bg");
    ASSERT_NE(mapBg, nullptr);
    {
        SCOPED_TRACE("map");
        expectCovers(mapBg);
    }
    runScene(EndScene::create());
    // The result's picture is searched for from getSceneRoot(), unlike the two screens above,
    // which are searched directly.
    auto* endBg = running<EndScene>()->getSceneRoot()->findDescendantByName<vl::ui::ImageView>("end_bg");
    ASSERT_NE(endBg, nullptr);
    {
        SCOPED_TRACE("result");
        expectCovers(endBg);
    }
}

// Each test runs once per screen, two wider than the design and two not. The name becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, SceneBackdropTest,
                         ::testing::Values(Screen{"design", 2730.f, 1536.f, false},
                                           Screen{"fourByThree", 2048.f, 1536.f, false},
                                           Screen{"phone", 2400.f, 1080.f, true},
                                           Screen{"ultraWide", 2560.f, 1080.f, true}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

}  // namespace

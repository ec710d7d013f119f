// The share panel and the layer under it: what touches reach, when buttons
// take them, what a choice reports and how the panel closes.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "ScopedLocale.h"
#include "WidgetTestFiles.h"
#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/media/Label.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Button.h"
#include "widgets/ShareChannel.h"
#include "widgets/ShareWidget.h"
#include "widgets/SwallowTouchLayer.h"

namespace {

// The panel (1500 x 860) sits at the screen's centre (1365, 768); its buttons'
// centres are 300 apart (220 wide + 80) on the line 0.4 x 860 above its bottom.
vl::Vec2 buttonCentre(int b) { return {615.f + 300.f + 300.f * static_cast<float>(b), 338.f + 344.f}; }
// The panel's lower left corner is at (1365 - 750, 768 - 430) = (615, 338). The button sits at
// (1350, 774) inside the panel.
const vl::Vec2 kCloseButton{615.f + 1350.f, 338.f + 774.f};
// Left of 615 and below 338, so outside the panel but still on the overlay that covers the screen.
const vl::Vec2 kOffPanel{100.f, 100.f};

// Puts a touch-counting listener under whatever a test opens. A touch that the panel takes leaves
// m_touchesBelow alone, one that it lets through raises it, and a choice made on the panel lands
// in m_chosen.
class ShareWidgetTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path()});
        m_scene = vl::Scene::create();
        runScene(m_scene);
        // Something below that would take every touch.
        auto* below = vl::EventListenerTouchOneByOne::create();
        below->setSwallowTouches(true);
        below->onTouchBegan = [this](vl::Touch*, vl::Event*) {
            ++m_touchesBelow;
            return true;
        };
        // Tied to the scene node itself, so nodes added to the scene are asked first and this
        // listener gets what they don't swallow.
        m_scene->getEventDispatcher().addEventListenerWithSceneGraphPriority(below, m_scene);
    }
    void TearDown() override {
        // The director goes before the caches, because the scene it runs holds sprites and actors
        // built from what they keep.
        vl::Director::destroyInstance();
        GafAssetCache::destroyInstance();
        vl::TextureCache::destroyInstance();
        EngineFixture::TearDown();
    }

    // Writes the panel's files first, then creates the panel and puts it in the running scene.
    // Pass false to leave out the panel image, or a list of channels to offer other buttons than
    // the usual four.
    ShareWidget* open(bool withPanelImage = true, std::vector<int> channels = {0, 1, 2, 3}) {
        widgettest::writeSharePanel(tempDir(), withPanelImage);
        // Choices are appended, so m_chosen also shows their order and any choice reported twice.
        ShareWidget* panel = ShareWidget::create([this](int index) { m_chosen.push_back(index); }, std::move(channels));
        EXPECT_NE(panel, nullptr);
        m_scene->addChild(panel, 10);
        return panel;
    }
    // Pop-in 0.5 s, entrances 0.25 s apart of 0.25 s each: all standing by at 1.5 s.
    void waitForButtons() { advance(2.f); }

    vl::Scene* m_scene = nullptr;
    // Touches that got past the panel or layer since the test began.
    int m_touchesBelow = 0;
    std::vector<int> m_chosen;
};

TEST_F(ShareWidgetTest, SwallowTouchLayerTakesEveryTouchAndForwardsIt) {
    SwallowTouchLayer* layer = SwallowTouchLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), vl::Size(2730.f, 1536.f));
    // Fully transparent, so taking touches must not depend on being visible.
    EXPECT_EQ(layer->getOpacity(), 0);
    std::vector<std::string> seen;
    layer->setTouchBegin([&](vl::Touch*, vl::Event*) { seen.push_back("began"); });
    layer->setTouchMove([&](vl::Touch*, vl::Event*) { seen.push_back("moved"); });
    layer->setTouchEnd([&](vl::Touch*, vl::Event*) { seen.push_back("ended"); });
    // A layer outside the scene must not take touches yet, so this tap raises the count to 1. The
    // same 1 is expected at the end, after the layer has joined the scene.
    tap(kOffPanel);
    EXPECT_EQ(m_touchesBelow, 1) << "not in the scene yet";
    m_scene->addChild(layer);
    // Two opposite corners of the 2730 x 1536 area and a point inside. From the far corner the
    // move goes 5 units past the edge, and the layer must still get the move and the end of a
    // touch it has begun.
    for (const vl::Vec2& p : {vl::Vec2{0.f, 0.f}, vl::Vec2{2729.f, 1535.f}, kOffPanel}) {
        touchBegin(p);
        touchMove(p + vl::Vec2{5.f, 5.f});
        touchEnd(p + vl::Vec2{5.f, 5.f});
    }
    EXPECT_EQ(m_touchesBelow, 1);
    // Three points with three events each.
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0], "began");
    EXPECT_EQ(seen[1], "moved");
    EXPECT_EQ(seen[2], "ended");
}

TEST_F(ShareWidgetTest, PanelPopsInOverADimmedScreen) {
    ShareWidget* panel = open();
    ASSERT_NE(panel, nullptr);
    // One tick, to look at the panel near the start of its pop-in, while its scale is still below
    // 0.2.
    step();
    vl::Sprite* background = panel->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(panel->getOpacity(), 125);
    EXPECT_EQ(panel->getColor(), vl::Color3B::BLACK);
    // The overlay's own opacity of 125 must not pass down to the panel, or the panel would be
    // see-through as well.
    EXPECT_EQ(background->getDisplayedOpacity(), 255) << "the panel itself isn't dimmed";
    EXPECT_EQ(background->getPosition(), vl::Vec2(1365.f, 768.f));
    EXPECT_LT(background->getScale(), 0.2f);
    auto* close = background->getChildByName<vl::ui::Button>("closeButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), vl::Vec2(1350.f, 774.f));
    advance(0.5f);
    EXPECT_FLOAT_EQ(background->getScale(), 1.f);

    waitForButtons();
    ASSERT_EQ(panel->getShareButtons().size(), 4u);
    EXPECT_EQ(panel->getEnteredCount(), 4);
    for (int b = 0; b < 4; ++b) {
        Actor* button = panel->getShareButtons()[static_cast<std::size_t>(b)];
        EXPECT_EQ(button->getTag(), b);
        // Compares the button's anchor point in screen coordinates, so the panel has to be back at
        // full scale by now.
        EXPECT_EQ(button->convertToWorldSpaceAR(vl::Vec2::ZERO), buttonCentre(b)) << b;
        EXPECT_TRUE(button->getAnimRunning("standby"));
    }
}

TEST_F(ShareWidgetTest, TouchesAnywhereReachNothingBelow) {
    open();
    waitForButtons();
    // Beside the panel, in its middle and near the screen's far corner. The middle falls in the
    // gap between buttons 1 and 2, which reach to 1325 and start again at 1405, so it chooses
    // nothing.
    for (const vl::Vec2& p : {kOffPanel, vl::Vec2{1365.f, 768.f}, vl::Vec2{2700.f, 1500.f}}) tap(p);
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_TRUE(m_chosen.empty());
}

TEST_F(ShareWidgetTest, ButtonsTakeTouchesOnlyOnceStandingBy) {
    ShareWidget* panel = open();
    advance(0.6f);  // popped in; button 0 is in its entrance
    ASSERT_EQ(panel->getShareButtons().size(), 4u);
    Actor* first = panel->getShareButtons()[0];
    ASSERT_TRUE(first->getAnimRunning("enterScene"));
    touchBegin(buttonCentre(0));
    EXPECT_FLOAT_EQ(first->getScale(), 1.f);
    // Lifts the finger before the wait, so that the press further down is a new touch and not the
    // early one carried over.
    touchEnd(buttonCentre(0));
    EXPECT_TRUE(m_chosen.empty());

    waitForButtons();
    touchBegin(buttonCentre(0));
    // The smaller scale is the sign that the button has taken the touch. The choice itself comes
    // when the finger is lifted.
    EXPECT_FLOAT_EQ(first->getScale(), ShareWidget::PRESSED_SCALE);
    touchEnd(buttonCentre(0));
    EXPECT_EQ(m_chosen, std::vector<int>{0});
}

TEST_F(ShareWidgetTest, SlidingOffLetsTheButtonGo) {
    ShareWidget* panel = open();
    waitForButtons();
    Actor* button = panel->getShareButtons()[2];
    touchBegin(buttonCentre(2));
    EXPECT_FLOAT_EQ(button->getScale(), ShareWidget::PRESSED_SCALE);
    // Still inside, as a button reaches 110 to each side of its centre.
    touchMove(buttonCentre(2) + vl::Vec2{60.f, 0.f});
    EXPECT_FLOAT_EQ(button->getScale(), ShareWidget::PRESSED_SCALE) << "still on it";
    // 200 to the right is past this button's edge and already on button 3, which begins at 300 -
    // 110 = 190.
    touchMove(buttonCentre(2) + vl::Vec2{200.f, 0.f});
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    // Lifts over button 3. A choice needs the touch to begin on the same button, so neither of the
    // two reports anything.
    touchEnd(buttonCentre(2) + vl::Vec2{200.f, 0.f});
    EXPECT_TRUE(m_chosen.empty());
    EXPECT_FLOAT_EQ(panel->getShareButtons()[3]->getScale(), 1.f) << "releasing on another button chooses nothing";
}

TEST_F(ShareWidgetTest, EachButtonReportsItsIndex) {
    open();
    waitForButtons();
    tap(buttonCentre(3));
    EXPECT_EQ(m_chosen, std::vector<int>{3});
    EXPECT_TRUE(log().contains("tag : index : 3"));
    // The panel stays open after a choice, so the other buttons can still be tapped and each adds
    // its own index.
    for (int b = 0; b < 3; ++b) tap(buttonCentre(b));
    EXPECT_EQ(m_chosen, (std::vector<int>{3, 0, 1, 2}));
    // Edges of a button's 220 x 220 area.
    tap(buttonCentre(1) + vl::Vec2{109.f, -109.f});
    // Five units above the top edge, so it adds nothing.
    tap(buttonCentre(1) + vl::Vec2{0.f, 115.f});
    EXPECT_EQ(m_chosen, (std::vector<int>{3, 0, 1, 2, 1}));
}

TEST_F(ShareWidgetTest, CloseButtonShrinksThePanelAndLetsTouchesThrough) {
    ShareWidget* panel = open();
    waitForButtons();
    // Closing takes the panel out of the scene, which may hold the last reference. This one keeps
    // the pointer valid for the checks after that, and release() at the end gives it back.
    panel->retain();
    tap(kCloseButton);
    step();
    tap(kOffPanel);
    EXPECT_EQ(m_touchesBelow, 1) << "touches pass during the shrink";
    // The panel is still in the scene while it shrinks, so touches get through because it has
    // stopped taking them and not because it has gone.
    EXPECT_EQ(panel->getParent(), m_scene);
    advance(0.2f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(m_chosen.empty());
    panel->release();
}

TEST_F(ShareWidgetTest, AClosedPanelReleasesItsPicturesAndAnimations) {
    open();
    waitForButtons();
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    GafAssetCache* gafs = GafAssetCache::getInstance();
    const char* const pictures[] = {"res/end/fengjiang-kuang.png", "res/end/fengjiang-guanbi.png"};
    // Makes sure the pictures were loaded in the first place. Otherwise finding nothing after the
    // close would prove nothing.
    for (const char* picture : pictures) ASSERT_NE(textures->getTextureForKey(picture), nullptr) << picture;
    ASSERT_NE(gafs->getGafAssetForKey("res/end/sharebutton.gaf"), nullptr);
    tap(kCloseButton);
    // Runs past the shrink, and two more ticks follow before the caches are checked. The panel
    // isn't retained here, so nothing in the test keeps it or its pictures alive.
    advance(0.3f);
    step(2);
    for (const char* picture : pictures) EXPECT_EQ(textures->getTextureForKey(picture), nullptr) << picture;
    EXPECT_EQ(gafs->getGafAssetForKey("res/end/sharebutton.gaf"), nullptr);
    EXPECT_TRUE(log().contains("remove texture:res/end/fengjiang-kuang.png"));
}

TEST_F(ShareWidgetTest, WithoutThePanelImageTheOverlayGoesAway) {
    ShareWidget* panel = open(false);
    ASSERT_NE(panel, nullptr);
    // The panel takes itself out of the scene within the next two ticks, so the test needs a
    // reference of its own to look at it afterwards.
    panel->retain();
    step(2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(log().contains("no panel image"));
    // The overlay must go along with the panel, or an invisible layer would block the whole
    // screen.
    tap(kOffPanel);
    EXPECT_EQ(m_touchesBelow, 1);
    panel->release();
}

TEST_F(ShareWidgetTest, OffersTheGivenChannelsEachNamedUnderItsButton) {
    // Set before the panel is opened, so that its names come out in English. It stays in force
    // until the test ends.
    vl::test::ScopedLocale locale("en_US.UTF-8");
    ShareWidget* panel = open(true, {1, 2, 3});
    waitForButtons();
    ASSERT_EQ(panel->getShareButtons().size(), 3u);
    ASSERT_EQ(panel->getNameLabels().size(), 3u);
    const char* names[] = {"Moments", "WeChat", "Weibo"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Actor* button = panel->getShareButtons()[k];
        vl::Label* name = panel->getNameLabels()[k];
        EXPECT_EQ(button->getTag(), static_cast<int>(k) + 1) << "a button's tag is its channel";
        EXPECT_EQ(name->getString(), names[k]);
        EXPECT_EQ(name->getDisplayedOpacity(), 255);
        const vl::Vec2 centre = button->convertToWorldSpaceAR(vl::Vec2::ZERO);
        // The middle of the label's top edge, taken in the label's own space and converted to the
        // screen.
        const vl::Vec2 nameTop =
            name->convertToWorldSpace({name->getContentSize().width / 2.f, name->getContentSize().height});
        EXPECT_NEAR(nameTop.x, centre.x, 1.f);
        // 110 is half a button's height, so the name starts below the button's lower edge.
        EXPECT_LT(nameTop.y, centre.y - 110.f) << "under its button";
        // 338 is the panel's lower edge on the screen.
        EXPECT_GT(name->convertToWorldSpace({0.f, 0.f}).y, 338.f) << "on the panel";
        // At least a thirtieth of the screen's height, about 51 units.
        EXPECT_GE(name->getContentSize().height, 1536.f / 30.f) << "legible";
        if (k > 0) {
            const vl::Label* left = panel->getNameLabels()[k - 1];
            // The right end of the name before must lie left of where this one begins.
            EXPECT_LT(left->convertToWorldSpace({left->getContentSize().width, 0.f}).x,
                      name->convertToWorldSpace({0.f, 0.f}).x)
                << "names side by side, not over each other";
        }
    }
    // Three buttons, centred on the panel.
    EXPECT_NEAR(panel->getShareButtons()[1]->convertToWorldSpaceAR(vl::Vec2::ZERO).x, 1365.f, 0.5f);
    // Asks the button for its place, because buttonCentre() describes a row of four. The third
    // button must report its channel, 3, and not its position in the row, 2.
    tap(panel->getShareButtons()[2]->convertToWorldSpaceAR(vl::Vec2::ZERO));
    EXPECT_EQ(m_chosen, std::vector<int>{3});
}

TEST_F(ShareWidgetTest, WithNothingToOfferThePanelSaysSo) {
    vl::test::ScopedLocale locale("zh_CN.UTF-8");
    ShareWidget* panel = open(true, {});
    waitForButtons();
    EXPECT_TRUE(panel->getShareButtons().empty());
    ASSERT_NE(panel->getOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->getOutcomeLabel()->getString(), "此处无法使用");
    // Goes past the time after which an ordinary outcome disappears.
    advance(ShareWidget::OUTCOME_SECONDS + 0.5f);
    ASSERT_NE(panel->getOutcomeLabel(), nullptr) << "with nothing else on the panel the notice stays";
    EXPECT_EQ(panel->getOutcomeLabel()->getDisplayedOpacity(), 255);
}

// The panel's upper half is never bare: the heading holds it, an outcome
// takes its place for a moment and then gives it back.
TEST_F(ShareWidgetTest, TheHeadingHoldsTheUpperHalfAndGivesWayToAnOutcome) {
    vl::test::ScopedLocale locale("en_US.UTF-8");
    ShareWidget* panel = open();
    waitForButtons();
    vl::Label* heading = panel->getHeadingLabel();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getString(), "Share");
    EXPECT_TRUE(heading->isVisible());
    const vl::Vec2 at = heading->convertToWorldSpaceAR(vl::Vec2::ZERO);
    EXPECT_NEAR(at.x, 1365.f, 0.5f) << "centred on the panel";
    EXPECT_GT(at.y, 768.f) << "in the panel's upper half";
    // Compares the heading's lower edge with the buttons' upper edge at 682 + 110 = 792.
    EXPECT_GT(heading->convertToWorldSpace({0.f, 0.f}).y, buttonCentre(0).y + 110.f) << "clear of the buttons";
    EXPECT_GE(heading->getContentSize().height, 1536.f / 30.f) << "legible";

    // Reported without naming a panel: the static call has to find the open one by itself. The
    // label is there at once, before any tick.
    ShareChannel::reportOutcome(1, ShareOutcome::SAVED);
    ASSERT_NE(panel->getOutcomeLabel(), nullptr);
    // Hidden and not removed, since the same label is shown again once the outcome has gone.
    EXPECT_FALSE(heading->isVisible()) << "the outcome in its place, not over it";
    advance(ShareWidget::OUTCOME_SECONDS + 0.5f);
    EXPECT_EQ(panel->getOutcomeLabel(), nullptr);
    EXPECT_TRUE(heading->isVisible()) << "back once the outcome has gone";
}

TEST_F(ShareWidgetTest, AReportedOutcomeShowsForAMomentAndANewerOneReplacesIt) {
    vl::test::ScopedLocale locale("C");
    ShareWidget* panel = open();
    waitForButtons();
    EXPECT_EQ(panel->getOutcomeLabel(), nullptr);
    ShareChannel::reportOutcome(1, ShareOutcome::SAVED);
    ASSERT_NE(panel->getOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->getOutcomeLabel()->getString(), "Saved");
    const vl::Vec2 at = panel->getOutcomeLabel()->convertToWorldSpaceAR(vl::Vec2::ZERO);
    EXPECT_NEAR(at.x, 1365.f, 0.5f) << "centred on the panel";
    EXPECT_GT(at.y, buttonCentre(0).y + 110.f) << "above the buttons";
    advance(1.f);
    // Arrives while the first outcome is still up and must take its place at once.
    ShareChannel::reportOutcome(2, ShareOutcome::FAILED);
    EXPECT_EQ(panel->getOutcomeLabel()->getString(), "Couldn't share");
    // Eleven children. An earlier outcome left behind the new one would make it twelve, which the
    // label's text alone wouldn't show.
    EXPECT_EQ(panel->getBackground()->getChildrenCount(), 1u + 1u + 4u + 4u + 1u)
        << "close, heading, buttons, names, one outcome";
    advance(ShareWidget::OUTCOME_SECONDS + 0.5f);
    EXPECT_EQ(panel->getOutcomeLabel(), nullptr) << "gone after a moment";

    // Closed: an outcome arriving late goes to the log only.
    panel->close();
    // Lets the closing finish. The test holds no reference, so it doesn't use the panel pointer
    // after this, and the late report has to manage without a panel too.
    advance(0.5f);
    ShareChannel::reportOutcome(3, ShareOutcome::SENT);
    EXPECT_TRUE(log().contains("share outcome: channel 3 sent"));
}

}  // namespace

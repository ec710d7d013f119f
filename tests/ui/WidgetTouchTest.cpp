// Touch handling of widgets: what claims a touch, when a click fires, what the
// listeners below see, and which picture a button shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "vl/events/Event.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/Touch.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Button.h"
#include "vl/ui/Layout.h"

namespace {

using vl::Vec2;
using vl::ui::Button;
using vl::ui::Widget;
using Journal = std::vector<std::string>;

// The returned words end up after the colon in journal entries such as "button:began", so the
// expected lists must spell them exactly this way. A value outside the four cases leaves the
// switch and gives "?".
const char* name(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            return "began";
        case Widget::TouchEventType::MOVED:
            return "moved";
        case Widget::TouchEventType::ENDED:
            return "ended";
        case Widget::TouchEventType::CANCELED:
            return "canceled";
    }
    return "?";
}

// Button callbacks and the listener below append to the same journal. Comparing it with one
// expected list therefore checks the order between them as well as which events fired.
class WidgetTouchTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = vl::Scene::create();
        runScene(scene);
        // Three 10x10 pictures told apart by their texture.
        normal = addTexture("normal");
        pressed = addTexture("pressed");
        disabled = addTexture("disabled");
    }

    // The key is the name that loadTextures("normal", "pressed", "disabled") is later given, so a
    // button finds these pictures in the cache without a file on disk. The tests compare the
    // returned pointers with what a button displays.
    vl::Texture2D* addTexture(const std::string& key) {
        return vl::TextureCache::getInstance()->addImage(vl::Image(10, 10), key);
    }

    // A 200x100 button centred on (500, 400) that writes what happens to `journal`.
    Button* makeButton(vl::Node* parent, const std::string& tag = "button") {
        Button* button = Button::create();
        // With the position below, the button spans x 400..600 and y 350..450. The touch points
        // further down are chosen against these limits.
        button->setContentSize({200.f, 100.f});
        button->setPosition(500.f, 400.f);
        // The tag is captured by value because the listener runs long after makeButton has
        // returned.
        button->addTouchEventListener(
            [this, tag](vl::Ref*, Widget::TouchEventType type) { journal.push_back(tag + ":" + name(type)); });
        // A widget holds one click listener: a later addClickEventListener replaces this one.
        // ClickCallbackMayRemoveTheButton and CallbackMayReplaceItself build on that, and the
        // first of them expects "click" in the journal without "button:click".
        button->addClickEventListener([this, tag](vl::Ref*) { journal.push_back(tag + ":click"); });
        parent->addChild(button);
        return button;
    }

    // A scene-wide listener below the widgets (added first, drawn first).
    void addListenerBelow() {
        auto* listener = vl::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. A listener that returns false here gets no
        // onTouchEnded, and "below:ended" would be missing from the journal.
        listener->onTouchBegan = [this](vl::Touch*, vl::Event*) {
            journal.push_back("below:began");
            return true;
        };
        listener->onTouchEnded = [this](vl::Touch*, vl::Event*) { journal.push_back("below:ended"); };
        // Tying the listener to the scene node gives it the scene's place in the drawing order, so
        // child widgets are asked first. It is also what lets a test drop it again with
        // removeEventListenersForTarget(scene).
        vl::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    }

    vl::Scene* scene = nullptr;
    vl::Texture2D* normal = nullptr;
    vl::Texture2D* pressed = nullptr;
    vl::Texture2D* disabled = nullptr;
    Journal journal;
};

// Inside the 200x100 button centred on (500, 400) and outside it.
const Vec2 kInside{450.f, 420.f};
const Vec2 kEdge{600.f, 350.f};  // the lower right corner: edges count
const Vec2 kOutside{700.f, 420.f};

// One gesture: it begins at kInside, passes through `moves` and is released at `end`. The release
// point is kept apart from the moves so that a case can let go somewhere no move has reported.
struct ReleaseCase {
    const char* label;
    std::vector<Vec2> moves;
    Vec2 end;
    Journal expected;
};

// GoogleTest finds this overload by the argument's type and prints the label in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.label; }

class ButtonReleaseTest : public WidgetTouchTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The release point decides the outcome, not the way there. Moves outside are still reported to
// the button, so "off and back" gives two "moved" entries and then a click, while a release at x =
// 700, beyond the right edge at 600, ends in "canceled" even without a move.
TEST_P(ButtonReleaseTest, ClicksOnlyWhenReleasedInside) {
    makeButton(scene);
    touchBegin(kInside);
    for (const Vec2& p : GetParam().moves) touchMove(p);
    touchEnd(GetParam().end);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonReleaseTest,
    ::testing::Values(
        ReleaseCase{"tap", {}, kInside, {"button:began", "button:ended", "button:click"}},
        ReleaseCase{"on the edge", {}, kEdge, {"button:began", "button:ended", "button:click"}},
        ReleaseCase{"slide off", {kOutside}, kOutside, {"button:began", "button:moved", "button:canceled"}},
        ReleaseCase{"off and back",
                    {kOutside, kInside},
                    kInside,
                    {"button:began", "button:moved", "button:moved", "button:ended", "button:click"}},
        ReleaseCase{"released outside without a move", {}, kOutside, {"button:began", "button:canceled"}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& param) {
        std::string label = param.param.label;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "slide
        // off" becomes "slide_off".
        for (char& c : label) c = (c == ' ') ? '_' : c;
        return label;
    });

// The button is drawn above the listener and is asked first. It has to decline the point at x =
// 700, or the listener would not get the touch.
TEST_F(WidgetTouchTest, TouchOutsideIsNotClaimed) {
    makeButton(scene);
    addListenerBelow();
    tap(kOutside);
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));
}

TEST_F(WidgetTouchTest, CancelledTouchReportsCanceledAndNoClick) {
    makeButton(scene);
    touchBegin(kInside);
    // The cancel comes at a point inside the button, so it is the kind of event and not the
    // position that keeps the click away.
    touchCancel(kInside);
    EXPECT_EQ(journal, (Journal{"button:began", "button:canceled"}));
}

TEST_F(WidgetTouchTest, SwallowingHidesTheTouchFromListenersBelow) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing" : "not swallowing");
        journal.clear();
        // Both rounds share one scene and one journal. Without clearing the children and the
        // scene's listener, the second round would run with two buttons and two listeners and
        // journal extra entries.
        scene->removeAllChildren();
        vl::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(scene);
        addListenerBelow();
        Button* button = makeButton(scene);
        button->setSwallowTouches(swallow);
        tap(kInside);
        // When nothing is swallowed, each phase runs from the top down: the button first, then the
        // listener. The click belongs to the button's handling of the release, so it stands before
        // "below:ended".
        const Journal expected =
            swallow ? Journal{"button:began", "button:ended", "button:click"}
                    : Journal{"button:began", "below:began", "button:ended", "button:click", "below:ended"};
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(WidgetTouchTest, DisabledButtonLetsTouchesThrough) {
    addListenerBelow();
    Button* button = makeButton(scene);
    button->setEnabled(false);
    tap(kInside);
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));

    journal.clear();
    // The listener below is still registered. It stays silent now because a button swallows
    // touches by default; makeButton does not set this.
    button->setEnabled(true);
    tap(kInside);
    EXPECT_EQ(journal, (Journal{"button:began", "button:ended", "button:click"}));
}

TEST_F(WidgetTouchTest, DisabledWhilePressedDoesNotClick) {
    Button* button = makeButton(scene);
    touchBegin(kInside);
    // The button has already claimed the touch when it is disabled. The release lies inside it,
    // yet the result is "canceled" and no click. The journal is read only after the release, so
    // the test leaves open which of the two calls reports the cancel.
    button->setEnabled(false);
    touchEnd(kInside);
    EXPECT_EQ(journal, (Journal{"button:began", "button:canceled"}));
}

TEST_F(WidgetTouchTest, HiddenAncestorOrClippingPanelStopsTheTouch) {
    vl::ui::Layout* panel = vl::ui::Layout::create();
    panel->setContentSize({480.f, 1000.f});  // covers x 0..480: kInside (450) yes, (550, 420) no
    scene->addChild(panel);
    makeButton(panel);
    // Inside the button, which reaches to x = 600, but 70 to the right of the panel's edge at 480.
    const Vec2 cutAway{550.f, 420.f};

    // Without clipping, a child can be touched outside its parent's rectangle.
    tap(cutAway);
    EXPECT_EQ(journal, (Journal{"button:began", "button:ended", "button:click"})) << "no clipping yet";

    journal.clear();
    panel->setClippingEnabled(true);
    tap(cutAway);
    EXPECT_TRUE(journal.empty()) << "the panel cuts the button off at x = 480";
    tap(kInside);
    EXPECT_EQ(journal, (Journal{"button:began", "button:ended", "button:click"}));

    journal.clear();
    // Clipping is still on, but kInside has just passed it, so only the hidden panel can stop this
    // tap. The button's own visible flag is not changed.
    panel->setVisible(false);
    tap(kInside);
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetTouchTest, HitTestFollowsTheNodeTransform) {
    vl::Node* holder = vl::Node::create();
    // The holder maps a child's x to 1000 + 2x and its y to 2y. The button's 400..600 by 350..450
    // thus becomes 1800..2200 by 700..900.
    holder->setPosition(1000.f, 0.f);
    holder->setScale(2.f);
    scene->addChild(holder);
    Button* button = makeButton(holder);
    // The button's rectangle in the world: x 1800..2200, y 700..900.
    EXPECT_TRUE(button->hitTest({1810.f, 710.f}));
    EXPECT_TRUE(button->hitTest({2200.f, 900.f}));
    EXPECT_FALSE(button->hitTest({1790.f, 800.f}));
    // kInside lies in the button's rectangle as its parent sees it, but not in the world. A hit
    // test that skipped the holder's transform would wrongly accept it.
    EXPECT_FALSE(button->hitTest(kInside));
    tap({2100.f, 850.f});
    EXPECT_EQ(journal, (Journal{"button:began", "button:ended", "button:click"}));
}

// A widget flattened to nothing takes no touch, even one inside its own
// rectangle read as world coordinates (where a stand-in identity would send it).
TEST_F(WidgetTouchTest, AFlattenedWidgetTakesNoTouch) {
    struct Case {
        const char* label;
        float ownX, ownY, parentScale;
    };
    // A zero in any of these scales gives a world transform that has no inverse, so a touch point
    // cannot be converted into the button's own space.
    for (const Case& c : {Case{"scale 0", 0.f, 0.f, 1.f}, Case{"width scale 0", 0.f, 1.f, 1.f},
                          Case{"height scale 0", 1.f, 0.f, 1.f}, Case{"parent at scale 0", 1.f, 1.f, 0.f}}) {
        SCOPED_TRACE(c.label);
        journal.clear();
        scene->removeAllChildren();
        vl::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(scene);
        addListenerBelow();
        vl::Node* holder = vl::Node::create();
        holder->setScale(c.parentScale);
        scene->addChild(holder);
        Button* button = makeButton(holder);
        button->setScaleX(c.ownX);
        button->setScaleY(c.ownY);
        // The point (100, 50) lies inside the button's own 0..200 by 0..100 rectangle. The other
        // two lie where the button stands at full size, and (500, 400) is its position, the very
        // point it shrinks to at its own scale 0.
        for (const Vec2 p : {kInside, Vec2{100.f, 50.f}, Vec2{500.f, 400.f}}) {
            EXPECT_FALSE(button->hitTest(p)) << p.x << "," << p.y;
        }
        tap({100.f, 50.f});
        tap(kInside);
        EXPECT_EQ(journal, (Journal{"below:began", "below:ended", "below:began", "below:ended"}));

        journal.clear();
        // The same button is scaled back instead of being built anew, which shows that the zero
        // scale left nothing behind. setScale sets both axes, so it undoes setScaleX and setScaleY
        // together.
        holder->setScale(1.f);
        button->setScale(1.f);
        tap(kInside);
        EXPECT_EQ(journal, (Journal{"button:began", "button:ended", "button:click"})) << "grown back, it is hit";
    }
}

TEST_F(WidgetTouchTest, ClickCallbackMayRemoveTheButton) {
    Button* button = makeButton(scene);
    button->addClickEventListener([this](vl::Ref* sender) {
        journal.push_back("click");
        // This takes the button out of the scene while it is still handling its own release, so
        // the button must survive until its event handling is over. The cast holds because this
        // listener is added to a Button only.
        static_cast<Button*>(sender)->removeFromParent();
    });
    tap(kInside);
    step(2);  // the autorelease pool drains; the button is gone
    EXPECT_EQ(journal, (Journal{"button:began", "button:ended", "click"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The tap repeats the earlier point, so a listener left behind by the button would add a
    // fourth entry.
    tap(kInside);
    EXPECT_EQ(journal.size(), 3u) << "a removed button takes no more touches";
}

TEST_F(WidgetTouchTest, ButtonShowsThePictureOfItsState) {
    Button* button = makeButton(scene);
    ASSERT_TRUE(button->loadTextures("normal", "pressed", "disabled"));
    // Loading the pictures has set the content size to the normal picture's 10x10. Without this
    // line the button would span only 495..505 by 395..405 and the touches at kInside would miss
    // it.
    button->setContentSize({200.f, 100.f});
    EXPECT_EQ(button->getDisplayedImage().getTexture(), normal);
    EXPECT_FLOAT_EQ(button->getDisplayedZoom(), 1.f);

    touchBegin(kInside);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), pressed);
    EXPECT_FLOAT_EQ(button->getDisplayedZoom(), 1.1f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f) << "the zoom is drawn, the node scale stays";
    // The picture follows the finger while the touch is held: off the button it is normal again,
    // and coming back shows pressed without a new touch.
    touchMove(kOutside);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), normal);
    touchMove(kInside);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), pressed);
    touchEnd(kInside);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), normal);

    button->setEnabled(false);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), disabled);
    // Brightness chooses the picture by itself: the normal one returns although setEnabled(true)
    // has not been called.
    button->setBright(true);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), normal);
}

TEST_F(WidgetTouchTest, MissingPressedAndDisabledPicturesFallBackToNormal) {
    Button* button = makeButton(scene);
    ASSERT_TRUE(button->loadTextures("normal", "", ""));
    EXPECT_EQ(button->getContentSize(), (vl::Size{10.f, 10.f})) << "content size follows the normal picture";
    // Highlighting selects the pressed state without a touch, and with no pressed picture the
    // normal one is shown.
    button->setHighlighted(true);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), normal);
    button->setEnabled(false);
    EXPECT_EQ(button->getDisplayedImage().getTexture(), normal);
}

TEST_F(WidgetTouchTest, MissingPictureFileIsLoggedOnceAndLeavesTheStateEmpty) {
    // A picture that cannot be found does not make create fail: the button exists, its normal
    // image is empty and its pressed image is loaded.
    Button* button = Button::create("no/such/file.png", "pressed", "");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getNormalImage().empty());
    EXPECT_EQ(button->getPressedImage().getTexture(), pressed);
    EXPECT_EQ(log().count("no/such/file.png"), 1u);

    log().clear();
    EXPECT_FALSE(button->loadTextureNormal("nope.png", vl::ui::TextureResType::PLIST));
    EXPECT_EQ(log().count("nope.png"), 1u);
}

TEST_F(WidgetTouchTest, CallbackMayReplaceItself) {
    Button* button = makeButton(scene);
    int first = 0;
    int second = 0;
    button->addClickEventListener([&first, &second, button](vl::Ref*) {
        ++first;
        // This replaces the listener that is running at the moment, so it stands last in the
        // callback, after the captured counter has been used. The second tap goes to the new
        // listener, which leaves `first` at 1.
        button->addClickEventListener([&second](vl::Ref*) { ++second; });
    });
    tap(kInside);
    tap(kInside);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace

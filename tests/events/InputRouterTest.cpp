// The platform side of input: id mapping, locations, de-duplication and
// cancellation of fingers whose end never arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "vl/base/RefPtr.h"
#include "vl/events/Event.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/InputRouter.h"
#include "vl/events/Touch.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace {

using vl::Event;
using vl::KeyCode;
using vl::Touch;
using vl::Vec2;
using Lines = std::vector<std::string>;

class InputRouterTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        runScene(vl::Scene::create());
        // Claims every touch and notes "<phase>#<touch id>".
        auto* l = vl::EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase) {
            return [this, phase](Touch* t, Event*) { journal.push_back(phase + ("#" + std::to_string(t->getId()))); };
        };
        l->onTouchBegan = [note](Touch* t, Event* e) {
            note("began")(t, e);
            return true;
        };
        l->onTouchMoved = note("moved");
        l->onTouchEnded = note("ended");
        l->onTouchCancelled = note("cancelled");
        dispatcher().addEventListenerWithFixedPriority(l, 1);
    }

    vl::EventDispatcher& dispatcher() { return vl::Director::getInstance()->getEventDispatcher(); }
    vl::InputRouter& router() { return vl::Director::getInstance()->getInputRouter(); }

    void fingers(void (vl::InputRouter::*phase)(std::span<const std::intptr_t>, std::span<const Vec2>),
                 std::vector<std::intptr_t> ids, std::vector<Vec2> points) {
        (router().*phase)(ids, points);
    }

    Lines journal;
};

TEST_F(InputRouterTest, MouseIsOneTouchAndMouseEventsMadeFromTouchesAreDropped) {
    const Vec2 p{10.f, 20.f};
    router().mouseMoved(p);  // button up: not a touch
    router().mouseDown(p);
    router().mouseMoved({12.f, 20.f});
    touchBegin({500.f, 500.f}, 4242);  // a real finger meanwhile
    router().mouseUp({14.f, 20.f});
    EXPECT_EQ(journal, (Lines{"began#0", "moved#0", "began#1", "ended#0"}));

    // A finger the platform also reports as mouse events is taken once.
    journal.clear();
    touchBegin({600.f, 500.f}, 77);
    router().mouseDown({600.f, 500.f}, true);
    router().mouseMoved({610.f, 500.f}, true);
    touchMove({610.f, 500.f}, 77);
    router().mouseUp({610.f, 500.f}, true);
    touchEnd({610.f, 500.f}, 77);
    EXPECT_EQ(journal, (Lines{"began#0", "moved#0", "ended#0"}));
    EXPECT_EQ(router().getActiveTouchCount(), 1u);  // finger 4242 is still down
}

TEST_F(InputRouterTest, TouchesKeepStartPreviousAndCurrentLocations) {
    std::vector<std::vector<Vec2>> seen;  // {location, previous, start} per call
    auto* l = vl::EventListenerTouchOneByOne::create();
    auto record = [&seen](Touch* t, Event*) {
        seen.push_back({t->getLocation(), t->getPreviousLocation(), t->getStartLocation()});
    };
    l->onTouchBegan = [record](Touch* t, Event* e) {
        record(t, e);
        return true;
    };
    l->onTouchMoved = record;
    l->onTouchEnded = record;
    dispatcher().addEventListenerWithFixedPriority(l, -1);

    touchBegin({10.f, 10.f}, 3);
    touchMove({20.f, 15.f}, 3);
    touchMove({30.f, 40.f}, 3);
    touchEnd({35.f, 45.f}, 3);
    const std::vector<std::vector<Vec2>> expected{
        {{10.f, 10.f}, {10.f, 10.f}, {10.f, 10.f}},
        {{20.f, 15.f}, {10.f, 10.f}, {10.f, 10.f}},
        {{30.f, 40.f}, {20.f, 15.f}, {10.f, 10.f}},
        {{35.f, 45.f}, {30.f, 40.f}, {10.f, 10.f}},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(InputRouterTest, EachEventIsDeliveredOnceAndIdsAreReused) {
    using R = vl::InputRouter;
    fingers(&R::touchesMoved, {9}, {{1.f, 1.f}});  // never began
    fingers(&R::touchesEnded, {9}, {{1.f, 1.f}});
    fingers(&R::touchesBegan, {100, 200, 300}, {{1.f, 1.f}, {2.f, 2.f}, {3.f, 3.f}});
    fingers(&R::touchesEnded, {200}, {{2.f, 2.f}});
    fingers(&R::touchesEnded, {200}, {{2.f, 2.f}});      // reported twice
    fingers(&R::touchesCancelled, {200}, {{2.f, 2.f}});  // and cancelled after it ended
    fingers(&R::touchesBegan, {400}, {{4.f, 4.f}});      // takes the free id 1
    fingers(&R::touchesMoved, {100, 400}, {{5.f, 5.f}, {6.f, 6.f}});
    EXPECT_EQ(journal, (Lines{"began#0", "began#1", "began#2", "ended#1", "began#1", "moved#0", "moved#1"}));
}

TEST_F(InputRouterTest, FingerWhoseEndNeverArrivedIsCancelled) {
    touchBegin({10.f, 10.f}, 8);
    Touch* first = router().findTouch(8);
    vl::RefPtr<Touch> keepFirst(first);
    touchBegin({50.f, 50.f}, 8);  // the same finger goes down again: the old one is stuck
    EXPECT_EQ(journal, (Lines{"began#0", "cancelled#0", "began#0"}));
    EXPECT_NE(router().findTouch(8), first);
    EXPECT_EQ(router().getActiveTouchCount(), 1u);

    // Focus lost with fingers and the mouse down: all of them are cancelled.
    journal.clear();
    touchBegin({60.f, 60.f}, 9);
    router().mouseDown({70.f, 70.f});
    router().cancelAll();
    EXPECT_EQ(journal, (Lines{"began#1", "began#2", "cancelled#0", "cancelled#1", "cancelled#2"}));
    EXPECT_EQ(router().getActiveTouchCount(), 0u);

    // Their late ends find nothing.
    journal.clear();
    touchEnd({50.f, 50.f}, 8);
    router().mouseUp({70.f, 70.f});
    EXPECT_TRUE(journal.empty());

    // A second mouse-down without an up cancels the first press.
    router().mouseDown({1.f, 1.f});
    router().mouseDown({2.f, 2.f});
    EXPECT_EQ(journal, (Lines{"began#0", "cancelled#0", "began#0"}));
}

TEST_F(InputRouterTest, KeyAutoRepeatIsOnePressAndFocusLossForgetsHeldKeys) {
    Lines keys;
    auto* l = vl::EventListenerKeyboard::create();
    l->onKeyPressed = [&keys](KeyCode, Event*) { keys.push_back("pressed"); };
    l->onKeyReleased = [&keys](KeyCode, Event*) { keys.push_back("released"); };
    dispatcher().addEventListenerWithFixedPriority(l, 1);

    router().keyPressed(KeyCode::BACK);
    router().keyPressed(KeyCode::BACK);  // auto-repeat
    router().keyReleased(KeyCode::BACK);
    router().keyPressed(KeyCode::BACK);
    router().cancelAll();                // the release will never come
    router().keyPressed(KeyCode::BACK);  // a new press after focus returns
    router().keyReleased(KeyCode::BACK);
    EXPECT_EQ(keys, (Lines{"pressed", "released", "pressed", "pressed", "released"}));
}

}  // namespace

// The parental gate in front of the share panel (an option, off unless
// switched on): taps and short holds never open the panel, holding the right
// answer does, and the close button and the back key return to the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "EngineFixture.h"
#include "actors/GafAssetCache.h"
#include "core/AppData.h"
#include "scenes/EndScene.h"
#include "vl/base/RandomEngine.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/JniHelper.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Button.h"
#include "widgets/DesktopShareHandlers.h"
#include "widgets/ParentalGate.h"
#include "widgets/ShareWidget.h"

namespace {

class ParentalGateTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
#ifndef VL_CONTENT_DIR
        GTEST_SKIP() << "built without the content pack";
#else
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path(), VL_CONTENT_DIR});
#endif
        vl::JniHelper::reset();
        DesktopShareHandlers::install();
        vl::RandomEngine::seed(7);
        GameOptions options;
        options.parentalGate = true;
        AppData::getInstance()->setGameOptions(options);
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->updateTypeStarNum(2);
        AppData::getInstance()->setGameStarLevel(1);
        vl::Scene* scene = EndScene::create();
        m_result = dynamic_cast<EndScene*>(scene->getChildByName("EndScene"));
        ASSERT_NE(m_result, nullptr);
        runScene(scene);
        advance(8.f);  // the buttons are up
        ASSERT_TRUE(m_result->isKeypadInstalled());
    }
    void TearDown() override {
        AppData::getInstance()->setGameOptions(GameOptions{});
        vl::Director::destroyInstance();
        GafAssetCache::destroyInstance();
        vl::SpriteFrameCache::destroyInstance();
        vl::TextureCache::destroyInstance();
        vl::JniHelper::reset();
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->setGameStarLevel(0);
        EngineFixture::TearDown();
    }

    // The share button pressed; the gate once it has popped in.
    ParentalGate* openGate() {
        tap(m_result->getShareButton()->convertToWorldSpaceAR(vl::Vec2::ZERO));
        advance(0.5f);
        ParentalGate* gate = m_result->getParentalGate();
        EXPECT_NE(gate, nullptr);
        if (gate != nullptr) {
            EXPECT_NE(gate->getParent(), nullptr);
        }
        return gate;
    }
    [[nodiscard]] bool panelOpen() const {
        for (vl::Node* child : vl::Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<ShareWidget*>(child) != nullptr) return true;
        }
        return false;
    }
    void hold(const vl::Vec2& at, float seconds) {
        touchBegin(at);
        advance(seconds);
        touchEnd(at);
        step();
    }

    EndScene* m_result = nullptr;
};

TEST_F(ParentalGateTest, TapsAndShortHoldsNeverOpenThePanel) {
    ParentalGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(panelOpen()) << "the gate comes first";
    EXPECT_FALSE(gate->getQuestion().empty());
    const vl::Vec2 right = gate->getAnswerCentre(gate->getRightAnswerIndex());
    // A child pressing about: every answer tapped many times, quick double
    // taps, the share button under the overlay, and holds just short of the end.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < ParentalGate::ANSWER_COUNT; ++i) tap(gate->getAnswerCentre(i));
        step();
    }
    tap(m_result->getShareButton()->convertToWorldSpaceAR(vl::Vec2::ZERO));
    for (const float seconds : {0.1f, 0.5f, 1.f, ParentalGate::HOLD_SECONDS - 0.1f}) hold(right, seconds);
    // A long hold that slides off the answer before the end.
    touchBegin(right);
    advance(ParentalGate::HOLD_SECONDS - 0.5f);
    touchMove(right + vl::Vec2{0.f, ParentalGate::ANSWER_RADIUS * 3.f});
    advance(1.f);
    touchEnd(right);
    // A hold the system cancels (the app sent away).
    touchBegin(right);
    advance(ParentalGate::HOLD_SECONDS - 0.5f);
    touchCancel(right);
    advance(1.f);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(gate->isDone());
    EXPECT_EQ(m_result->getParentalGate()->getParent(), vl::Director::getInstance()->getRunningScene());
    EXPECT_FALSE(log().contains("ParentalGate: passed"));
}

TEST_F(ParentalGateTest, HoldingTheRightAnswerOpensThePanel) {
    ParentalGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    const int rightIndex = gate->getRightAnswerIndex();
    ASSERT_GE(rightIndex, 0);
    // The answer is the sum of the question.
    int a = 0;
    int b = 0;
    ASSERT_EQ(std::sscanf(gate->getQuestion().c_str(), "%d + %d", &a, &b), 2);
    EXPECT_EQ(gate->getAnswers()[static_cast<std::size_t>(rightIndex)], a + b);
    hold(gate->getAnswerCentre(rightIndex), ParentalGate::HOLD_SECONDS + 0.1f);
    EXPECT_TRUE(log().contains("ParentalGate: passed"));
    EXPECT_EQ(gate->getParent(), nullptr);
    EXPECT_TRUE(panelOpen());
}

TEST_F(ParentalGateTest, AWrongHoldBringsANewSumAndAPause) {
    ParentalGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    const int wrong = (gate->getRightAnswerIndex() + 1) % ParentalGate::ANSWER_COUNT;
    hold(gate->getAnswerCentre(wrong), ParentalGate::HOLD_SECONDS + 0.1f);
    EXPECT_TRUE(log().contains("ParentalGate: wrong answer, a new question"));
    EXPECT_TRUE(gate->isLocked());
    // The new right answer held during the pause counts for nothing.
    hold(gate->getAnswerCentre(gate->getRightAnswerIndex()), ParentalGate::HOLD_SECONDS + 0.1f);
    EXPECT_FALSE(panelOpen());
    advance(ParentalGate::LOCK_SECONDS);
    EXPECT_FALSE(gate->isLocked());
    hold(gate->getAnswerCentre(gate->getRightAnswerIndex()), ParentalGate::HOLD_SECONDS + 0.1f);
    EXPECT_TRUE(panelOpen());
}

TEST_F(ParentalGateTest, CloseButtonAndBackKeyReturnToTheResult) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        ParentalGate* gate = openGate();
        ASSERT_NE(gate, nullptr);
        if (byBackKey) {
            pressBack();
        } else {
            tap(gate->getCloseCentre());
        }
        step();
        EXPECT_EQ(gate->getParent(), nullptr);
        EXPECT_FALSE(panelOpen());
        EXPECT_FALSE(log().contains("EndScene::okBtnClickCallback()")) << "the result stays";
        EXPECT_EQ(vl::Director::getInstance()->getRunningScene(), m_result->getParent());
    }
    // The result's own buttons and back key work again.
    ParentalGate* again = openGate();
    ASSERT_NE(again, nullptr);
    pressBack();
    step();
    pressBack();
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
}

}  // namespace

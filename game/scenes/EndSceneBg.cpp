/*
 * Runs the biscuit theme's result screen as a chain in which each stage starts the next: entry
 * plays the intro or skips it, the root node slides up, Jiqi's "spit" is started, and its frames
 * trigger the stars and then the reactions. The frame cues and the end-of-animation callback can
 * both ask for the same stage, so two flags shared by these callbacks keep a stage from playing
 * twice. When a piece is missing, the chain moves on to a later stage instead of stopping, because
 * the score and buttons are scheduled only at its end.
 */
#include "scenes/EndSceneBg.h"

#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/FadeOut.h>
#include <vl/actions/MoveBy.h>
#include <vl/actions/RemoveSelf.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/base/Log.h>
#include <vl/gaf/GafObject.h>
#include <vl/scene/Director.h>

#include "actors/Actor.h"
#include "core/JsonReader.h"

EndSceneBg::EndSceneBg() : ThemedEndScene(Style{"EndSceneBg", EndSceneBg::ROOT, true, 0.75f, false, "BingGanPanel"}) {}

// Returns null when init fails; the object is deleted directly there because it has not yet been
// handed to autorelease.
EndSceneBg* EndSceneBg::create() {
    auto* scene = new EndSceneBg();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// The entry holds a single control point, so both control points of the star's path get the same
// value. A missing coordinate counts as 0.
void EndSceneBg::readStarControls(const JsonReader& json, const rapidjson::Value& entry, StarData& star) {
    const vl::Vec2 control{static_cast<float>(json.getNumber(entry, "controlX").value_or(0.0)),
                           static_cast<float>(json.getNumber(entry, "controlY").value_or(0.0))};
    star.control1 = control;
    star.control2 = control;
}

void EndSceneBg::onEntered() {
    if (m_pRoot == nullptr) return;  // nothing to show; the way out is installed
    vl::Node* panel = m_pRoot->findDescendantByName("BingGanXiePanel");
    const GafData* cooky = gafData("Cooky");
    if (panel != nullptr && cooky != nullptr) {
        m_pCooky = Actor::createWithGafConfigFile(cooky->file);
        if (m_pCooky != nullptr && m_pCooky->getGafObject() != nullptr) {
            panel->addChild(m_pCooky);
            recordGaf(m_pCooky);
            // Set before start() so that the end of the roll finds its callback; with Cooky on
            // screen, nothing else here calls slideUp.
            m_pCooky->setAnimationFinishedPlayDelegate([this] { slideUp(0.25f); });
            m_pCooky->start();
            return;
        }
        vlLog("EndSceneBg: \"Cooky\" has no animation (%s); the screen goes on without it", cooky->file.c_str());
        m_pCooky = nullptr;
    }
    if (panel == nullptr) vlLog("EndSceneBg: no \"BingGanXiePanel\"; the screen goes on without the intro");
    // Without the intro the tin stays in view for 2 s, so the reward starts 2 + 0.25 + 0.25 = 2.5
    // s after this call.
    slideUp(2.f);
}

// Needs a non-null m_pRoot, which onEntered checks before either call.
void EndSceneBg::slideUp(float delay) {
    const float height = vl::Director::getInstance()->getVisibleSize().height;
    // After the intro, with or without Cooky, the reward comes: Jiqi's
    // "spit" brings the stars and then the reward, the score and the buttons.
    m_pRoot->runAction(vl::Sequence::create(vl::DelayTime::create(delay), vl::MoveBy::create(0.25f, {0.f, height}),
                                            vl::DelayTime::create(0.25f),
                                            vl::CallFunc::create([this] { playRewardAnim(); })));
}

void EndSceneBg::playRewardAnim() {
    const auto skipAhead = [this](const char* why) {
        vlLog("EndSceneBg: %s; stars and reward at once", why);
        m_starsShown = true;
        playStarAnim();
        playRewardReactions();
    };
    if (m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr) {
        skipAhead("no Jiqi");
        return;
    }
    m_pJiqi->stop();
    m_pJiqi->playWithSequenceAliasName("spit", false);
    // An alias that did not start would bring neither frame cues nor an end, so the reward is
    // shown right away.
    if (!m_pJiqi->getAnimRunning("spit")) {
        skipAhead("Jiqi has no \"spit\"");
        return;
    }
    vl::GafObject* object = m_pJiqi->getGafObject();
    object->setFramePlayedDelegate([this, object](vl::GafObject*, std::uint32_t frame) {
        if (frame == STARS_FRAME && !m_starsShown) {
            m_starsShown = true;
            playStarAnim();
        }
        // With >=, a skipped frame 180 still brings the reward at the next frame reported.
        if (frame >= REWARD_FRAME) {
            object->setFramePlayedDelegate(nullptr);
            playRewardReactions();
        }
    });
    // A "spit" shorter than its cues still brings what it has not shown.
    m_pJiqi->setAnimationFinishedPlayDelegate([this, object] {
        object->setFramePlayedDelegate(nullptr);
        if (!m_starsShown) {
            m_starsShown = true;
            playStarAnim();
        }
        playRewardReactions();
    });
}

void EndSceneBg::playRewardReactions() {
    // A full-length "spit" gets here twice, at its reward frame and at its end; the second call
    // must not schedule the buttons again.
    if (m_reactionsShown) return;
    m_reactionsShown = true;
    const std::string name = levelName();
    if (Actor* jiangli = createReward()) {
        jiangli->playWithSequenceAliasName(name, false);
        jiangli->setAnimationFinishedPlayDelegate([this] {
            // Looked up only when the reward's animation ends; the light then scales for 1 s,
            // holds for 1.5 s, fades for 2.5 s and is removed.
            vl::Node* light = m_pRoot->findDescendantByName("end_scene_light");
            if (light == nullptr) return;
            light->runAction(vl::Sequence::create(vl::ScaleTo::create(1.f, 1.f), vl::DelayTime::create(1.5f),
                                                  vl::FadeOut::create(2.5f), vl::RemoveSelf::create()));
        });
    }
    if (m_pAimi) m_pAimi->playWithSequenceAliasName(name, false);
    // The score and the buttons come also when there is no Aimi.
    scheduleNumberAndButtons(0.5f);
    if (m_pBeibei) m_pBeibei->playWithSequenceAliasName(name, false);
}

/*
 * Runs a round in which the player has to touch one odd element, which is the last entry of
 * m_elements; the answer check, the hint and the demonstration rely on that place. Control passes
 * through timers and animation callbacks: entering the scene starts the rise, an optional
 * demonstration follows, then touches open. An answer stops the clock and the listeners and leads
 * through endRound to the flight and the completion report. Steps that wait for an animation also
 * have a timeout, and flags such as m_flightStarted and m_arrived let only the first of the two
 * triggers through.
 */
#include "rounds/RoundDif.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Actor.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "rounds/RoundHost.h"
#include "vl/actions/BezierBy.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/DelayTime.h"
#include "vl/actions/EaseBackOut.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/MoveTo.h"
#include "vl/actions/Repeat.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/base/Log.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/gaf/GafAsset.h"
#include "vl/media/ParticleSystem.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"

namespace {

const std::string kHandGaf = AppConfig::resPath("/stage/common/YS-shouzhi01/YS-shouzhi01.gaf");
constexpr int kBobTag = 100;
// Extra time a wait on an animation's end allows before it goes on without it.
constexpr float kAnimationGrace = 0.5f;
// Screen width the gauge takes at the left, and the margin kept at the right.
constexpr float kGaugeWidth = 320.f;
constexpr float kScreenMargin = 40.f;

// The length of one frame, used to put off the removal of an actor until its own callback has
// returned.
float frameSeconds() { return static_cast<float>(vl::Director::getInstance()->getAnimationInterval()); }

// Three beats of 0.1 seconds up and 0.2 seconds down make 0.9 seconds. Each beat ends at the
// resting scale, so the pulse can be repeated without drift.
vl::FiniteTimeAction* pulse(float big, float mid, float small, float rest) {
    return vl::Sequence::create(vl::ScaleTo::create(0.1f, big), vl::ScaleTo::create(0.2f, rest),
                                vl::ScaleTo::create(0.1f, mid), vl::ScaleTo::create(0.2f, rest),
                                vl::ScaleTo::create(0.1f, small), vl::ScaleTo::create(0.2f, rest));
}

// The pulse a touch or a hint gives an element of scale s: three beats,
// each smaller, back to s.
vl::FiniteTimeAction* pulseAt(float s) {
    // A scale of 0.8 beats to 0.88, 0.848 and 0.824. Half size has its own, stronger values: its
    // first beat goes to 0.6, where the general rule would give 0.55. The comparison allows a
    // small difference because the scale is a float.
    return std::fabs(s - 0.5f) < 0.0001f ? pulse(0.6f, 0.56f, 0.53f, 0.5f) : pulse(s * 1.1f, s * 1.06f, s * 1.03f, s);
}

}  // namespace

RoundDif* RoundDif::createRoundWithIndex(unsigned roundIndex, RoundHost* scene) {
    auto* round = new RoundDif();
    if (!round->initRoundWithIndex(roundIndex, scene)) {
        // Autorelease comes only after a successful init, so a failed round can be deleted
        // directly.
        delete round;
        return nullptr;
    }
    round->autorelease();
    return round;
}

bool RoundDif::initRoundWithIndex(unsigned roundIndex, RoundHost* scene) {
    if (!RoundBase::initRoundWithIndex(roundIndex, scene)) return false;
    // The reveal waits until the round enters the scene, because fitting the elements needs a
    // parent and a position on the screen, which the round lacks during init.
    setOnEnterCallback([this] { reveal(); });
    return true;
}

// Gives the playing time of a sequence, or of the whole asset when the alias is empty. Zero means
// that there is nothing to wait for: no actor, an unknown alias, no frames or no frame rate.
// Callers add kAnimationGrace to it, so their timeouts still fire in that case.
float RoundDif::sequenceSeconds(const Actor* actor, const std::string& alias) {
    if (actor == nullptr || actor->getGafObject() == nullptr) return 0.f;
    const vl::GafObject* object = actor->getGafObject();
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (alias.empty()) {
        const std::uint32_t frames = object->getAsset()->getFrameCount();
        if (frames == 0) return 0.f;
        last = frames - 1;
    } else {
        const auto it = actor->getSequenceAliasMap().find(alias);
        if (it == actor->getSequenceAliasMap().end()) return 0.f;
        first = object->getStartFrame(it->second);
        last = object->getEndFrame(it->second);
        // The last test also keeps the unsigned subtraction below from wrapping.
        if (first == vl::GafObject::NO_FRAME || last == vl::GafObject::NO_FRAME || last < first) return 0.f;
    }
    const float fps = object->getFps();
    // Both ends count: frames 10 to 39 are 30 frames, which at 30 frames per second last 1 second.
    return fps > 0.f ? static_cast<float>(last - first + 1) / fps : 0.f;
}

void RoundDif::reveal() {
    if (m_elementCount == 0) {
        // Nothing to touch: the round is over as soon as it is shown.
        vlLog("RoundDif: %s: round without elements, it completes on the next frame", stageFile().c_str());
        // The report goes through a timer because its callback may take the round out of the
        // scene, and the round is still entering it here.
        scheduleOnce([this](float) { endRoundComplete(); }, 0.f, "emptyRound");
        return;
    }
    // The touch handlers read this number back to find the element, so the order of m_elements
    // must not change from here on.
    for (std::size_t i = 0; i < m_elements.size(); ++i) m_elements[i]->getImage()->setUserData(static_cast<int>(i));
    // Only x is changed here, and the rise that follows only changes y, so the two don't disturb
    // each other.
    fitElementsToScreen();
    schedule([this](float dt) { beganRoundSchedule(dt); }, 0.1f, REPEAT_FOREVER, 0.f, "beganRoundSchedule");
}

void RoundDif::fitElementsToScreen() {
    // The layouts are drawn for the design width. On a narrower screen (4:3)
    // the outer figures would slide under the gauge or off the right edge, so
    // their columns are moved (and, if need be, drawn closer) into the free
    // width. Heights stay as designed.
    vl::Node* parent = getParent();
    if (parent == nullptr || m_elements.empty()) return;
    auto* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    // The screen edges are converted into the round's own space, because the containers' positions
    // are given in it.
    const float safeLeft = convertToNodeSpace({origin.x + kGaugeWidth, 0.f}).x;
    const float safeRight = convertToNodeSpace({origin.x + visible.width - kScreenMargin, 0.f}).x;
    float half = 0.f;
    float low = 0.f;
    float high = 0.f;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const vl::Sprite* image = m_elements[i]->getImage();
        // Half the width of the widest image is kept free on both sides, so that this image fits
        // in an outer column too. The absolute value covers mirrored images with a negative scale.
        half = std::max(half, image->getContentSize().width * std::fabs(image->getScaleX()) * 0.5f);
        const float x = m_elements[i]->getParentNode()->getPosition().x;
        low = i == 0 ? x : std::min(low, x);
        high = i == 0 ? x : std::max(high, x);
    }
    const float from = safeLeft + half;
    const float to = safeRight - half;
    // Nothing moves when the free width can't hold even the widest image, or when the columns
    // already lie inside it.
    if (to <= from || (low >= from && high <= to)) return;
    const float span = high - low;
    const float room = to - from;
    for (const auto& element : m_elements) {
        vl::Node* container = element->getParentNode();
        vl::Vec2 at = container->getPosition();
        if (span <= room) {
            // The columns fit, so they shift together and keep their distances. With the limits
            // 400 and 1000 and columns from 300 to 700, each x grows by 100.
            at.x += low < from ? from - low : to - high;
        } else {
            // The columns are too wide, so they are squeezed in proportion. With the limits 400
            // and 1000 and columns from 200 to 1400, the factor is 600 / 1200, and x = 800 becomes
            // 400 + 600 * 0.5 = 700. The span is larger than a positive room here, so it can't be
            // zero.
            at.x = from + (at.x - low) * (room / span);
        }
        container->setPosition(at);
    }
}

void RoundDif::beganRoundSchedule(float /*dt*/) {
    // Each tick starts one element, so the rises begin 0.1 seconds apart. The containers begin
    // 1300 units below their final place. The bobbing starts from the callback at the end of the
    // rise, so the two movements don't add up.
    if (m_showIndex < m_elementCount) {
        vl::Node* container = m_elements[static_cast<std::size_t>(m_showIndex)]->getParentNode();
        container->runAction(vl::Sequence::create(
            vl::EaseBackOut::create(vl::MoveBy::create(1.3f, {0.f, 1300.f})), vl::CallFunc::create([container] {
                auto* bob = vl::RepeatForever::create(
                    vl::Sequence::create(vl::MoveBy::create(1.f, {0.f, 10.f}), vl::MoveBy::create(1.f, {0.f, -10.f})));
                bob->setTag(kBobTag);
                container->runAction(bob);
            })));
        ++m_showIndex;
        // The wait before play counts from the start of the last rise, not from
        // the tick after it.
        if (m_showIndex < m_elementCount) return;
    }
    unschedule("beganRoundSchedule");
    // Play starts 1.2 seconds after the last rise began, 0.1 seconds before that rise of 1.3
    // seconds is over.
    scheduleOnce([this](float) { startPlay(); }, 1.2f, "delaytimeBeganTime");
}

void RoundDif::startPlay() {
    if (m_answered || m_endScheduled) return;  // the time ran out meanwhile
    if (AppData::getInstance()->getIsShowOperate()) {
        addDemonstration();
        return;
    }
    // These steps open play and stand in finishDemonstration as well, so a change here is needed
    // there too. The clock starts last, when touches are already accepted.
    schedule([this](float dt) { changeFactorState(dt); }, 2.f, "guilian");
    openTouch();
    if (m_stageScene != nullptr) m_stageScene->beganTimeSchedule();
}

void RoundDif::addDemonstration() {
    Actor* hand = Actor::createWithGafFile(kHandGaf, false, 1.f, vl::Vec2::ZERO);
    _ElementUnit* odd = m_elements.empty() ? nullptr : m_elements.back().get();
    if (hand == nullptr || odd == nullptr) {
        vlLog("RoundDif: no demonstration hand (%s), play starts now", kHandGaf.c_str());
        m_demoDone = false;
        // Even without a hand, play opens through finishDemonstration, which skips the clean-up of
        // the hand when it gets null.
        scheduleOnce([this](float) { finishDemonstration(nullptr); }, 0.f, "demoTimeout");
        return;
    }
    hand->setPosition({200.f, -200.f});
    hand->setPosAtNode({-1308.f, 1033.f});
    // As a child of the odd element's image, the hand follows that element while it bobs.
    odd->getImage()->addChild(hand, 10);
    MyAudioPlayer::getInstance()->play_ts_zbt_effect();
    hand->setAnimationFinishedPlayDelegate([this, hand] {
        // One frame later: the hand is still inside its own notification now.
        hand->scheduleOnce([this, hand](float) { finishDemonstration(hand); }, frameSeconds(), "delay");
    });
    const float seconds = sequenceSeconds(hand, "");
    if (seconds <= 0.f) vlLog("RoundDif: the demonstration hand %s has no animation", kHandGaf.c_str());
    // This is the second way out of the demonstration: an animation of 3 seconds gets 3.5 seconds
    // to report its end. Whichever trigger comes first sets m_demoDone, and the other then has no
    // effect.
    scheduleOnce(
        [this, hand](float) {
            if (!m_demoDone) vlLog("RoundDif: the demonstration hand did not finish, play starts anyway");
            finishDemonstration(hand);
        },
        seconds + kAnimationGrace, "demoTimeout");
}

void RoundDif::finishDemonstration(Actor* hand) {
    if (m_demoDone) return;
    m_demoDone = true;
    unschedule("demoTimeout");
    if (hand != nullptr) {
        // The delegate and the pending timer both hold the hand's plain pointer, so they are
        // cleared before the hand is removed.
        hand->setAnimationFinishedPlayDelegate(nullptr);
        hand->unschedule("delay");
        hand->removeFromParent();
        vl::TextureCache::getInstance()->removeTextureForKey(kHandGaf);
    }
    if (m_answered || m_endScheduled) return;
    schedule([this](float dt) { changeFactorState(dt); }, 2.f, "guilian");
    openTouch();
    if (m_stageScene != nullptr) m_stageScene->beganTimeSchedule();
}

void RoundDif::changeFactorState(float /*dt*/) {
    // Without this test the range would be [0, -1], which randomIndex turns round, and -1 could
    // come out as an index.
    if (m_elementCount == 0) return;
    const int pick = randomIndex(0, m_elementCount - 1);
    Actor* face = m_elements[static_cast<std::size_t>(pick)]->getFace();
    if (face == nullptr) return;
    face->playWithSequenceAliasName("guilian", false);
    MyAudioPlayer::getInstance()->play_element_guilian_effect();
    // The grimace plays once and then gives way to the looping animation. Handlers that show a
    // result must clear this delegate first.
    face->setAnimationFinishedPlayDelegate([face] { face->playWithSequenceAliasName("daiji", true); });
}

void RoundDif::openTouch() {
    // The flag keeps a second call from registering another set of listeners, which would handle
    // one touch twice.
    if (m_touchOpen || m_elements.empty()) return;
    m_touchOpen = true;
    // With idle hints on, the odd element pulses as a touch would make it.
    startIdleHints([this] { return m_touchOpen && !m_answered && !m_endScheduled; },
                   [this] {
                       const _ElementUnit* odd = m_elements.back().get();
                       odd->getImage()->runAction(pulseAt(odd->getScale()));
                   });
    vl::EventListenerTouchOneByOne* listener = vl::EventListenerTouchOneByOne::create();
    // A touch claimed by one image doesn't go on to another that lies beneath it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](vl::Touch* touch, vl::Event* event) {
        auto* image = dynamic_cast<vl::Node*>(event->getCurrentTarget());
        if (image == nullptr) return false;
        return onTouchBegan(static_cast<std::size_t>(image->getUserData()), touch->getLocation());
    };
    listener->onTouchEnded = [this](vl::Touch* touch, vl::Event* event) {
        auto* image = dynamic_cast<vl::Node*>(event->getCurrentTarget());
        if (image == nullptr) return;
        onTouchEnded(static_cast<std::size_t>(image->getUserData()), touch->getLocation());
    };
    vl::EventDispatcher& dispatcher = getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(listener, m_elements[0]->getImage());
    for (std::size_t i = 1; i < m_elements.size(); ++i) {
        // Each image gets its own copy of the listener. The shared lambdas tell the elements apart
        // by the event's current target and the index in its user data.
        dispatcher.addEventListenerWithSceneGraphPriority(listener->clone(), m_elements[i]->getImage());
    }
}

bool RoundDif::onTouchBegan(std::size_t index, const vl::Vec2& world) {
    if (m_answered || index >= m_elements.size()) return false;
    _ElementUnit* element = m_elements[index].get();
    vl::Sprite* image = element->getImage();
    // The point is tested in the image's own space, so scale and rotation are taken into account.
    // The whole rectangle counts, including transparent corners.
    const vl::Vec2 local = image->convertToNodeSpace(world);
    const vl::Size size = image->getContentSize();
    if (!vl::Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return false;
    const float s = element->getScale();
    if (std::fabs(s - 0.5f) < 0.0001f) {
        image->runAction(pulse(0.6f, 0.56f, 0.53f, 0.5f));
    } else if (std::fabs(s - 1.f) < 0.0001f) {
        image->runAction(pulse(1.1f, 1.06f, 1.03f, 1.f));
    }
    unschedule("guilian");
    return true;
}

void RoundDif::onTouchEnded(std::size_t index, const vl::Vec2& world) {
    // Two fingers lifted in one event: the first answer is the answer.
    if (m_answered || index >= m_elements.size()) return;
    vl::Sprite* image = m_elements[index]->getImage();
    const vl::Vec2 local = image->convertToNodeSpace(world);
    const vl::Size size = image->getContentSize();
    // Lifting the finger outside the image is no answer: m_answered stays false and the player can
    // touch again.
    if (!vl::Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return;
    // Set before the answer is handled, so that another finger is turned away and the idle hints
    // are no longer due.
    m_answered = true;
    // With 5 elements, only index 4 is the right answer.
    if (static_cast<int>(index) == m_elementCount - 1) {
        answerCorrect(index);
    } else if (isGentle()) {
        answerWrongGently(index);
    } else {
        answerWrong();
    }
}

void RoundDif::answerCorrect(std::size_t index) {
    m_isAnswerRight = true;
    _ElementUnit* element = m_elements[index].get();
    char file[64];
    std::snprintf(file, sizeof file, "/stage/common/GD-TX-baozha-%02d.json", element->getColor() + 1);
    vl::Node* container = element->getParentNode();
    Actor* bomp = createBompActor(AppConfig::resPath(file), container->getPosition());
    if (bomp != nullptr) {
        // The explosion is added to the round and not to the container, which is hidden below and
        // would hide the explosion with it.
        addChild(bomp, 10);
        bomp->playWithSequenceAliasName("bomp", false);
        bomp->setAnimationFinishedPlayDelegate([this, bomp] { startFlight(bomp); }, false);
        const float seconds = sequenceSeconds(bomp, "bomp");
        if (seconds <= 0.f) vlLog("RoundDif: explosion %s has no \"bomp\" animation", file);
        // The flight starts at the end of the animation or at this timeout, whichever comes first;
        // m_flightStarted turns the later one away.
        scheduleOnce([this, bomp](float) { startFlight(bomp); }, seconds + kAnimationGrace, "bompTimeout");
    } else {
        vlLog("RoundDif: no explosion actor %s", file);
        // The timer lets the rest of this method stop the clock and the listeners before the
        // flight step runs.
        scheduleOnce([this](float) { startFlight(nullptr); }, 0.f, "bompTimeout");
    }
    MyAudioPlayer::getInstance()->play_PPB_effect();
    container->setVisible(false);
    MyAudioPlayer::getInstance()->play_daui_effect();
    if (m_elementVoiceId == -1 || MyAudioEngine::getInstance()->getState(m_elementVoiceId) != 1) {
        m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_chenggong_effect();
    }
    playCorrectAction();
    if (m_stageScene != nullptr) m_stageScene->stopScheduleUpdate();
    stopTouchEventListener();
}

void RoundDif::startFlight(Actor* bomp) {
    if (m_flightStarted) return;
    m_flightStarted = true;
    unschedule("bompTimeout");
    if (bomp == nullptr) {
        // Without an explosion there is nothing to move, but progress must still be reported and
        // the round ended.
        arrive(nullptr);
        return;
    }
    const vl::Vec2 target{AppConfig::getInstance()->getSceneOffsetX() + 180.f, 480.f};
    bomp->runAction(vl::MoveTo::create(0.8f, target));
    bomp->playWithSequenceAliasName("move", false);
    bomp->setAnimationFinishedPlayDelegate([this, bomp] { arrive(bomp); }, false);
    // The move itself takes 0.8 s; the "move" animation may be shorter, longer or missing.
    const float seconds = std::max(sequenceSeconds(bomp, "move"), 0.8f);
    // An animation of 0.5 seconds gives 0.8 + 0.5 = 1.3 seconds, and one of 2 seconds gives 2.5,
    // so the timeout can't cut the movement short.
    scheduleOnce([this, bomp](float) { arrive(bomp); }, seconds + kAnimationGrace, "moveTimeout");
}

void RoundDif::arrive(Actor* bomp) {
    if (m_arrived) return;
    m_arrived = true;
    unschedule("moveTimeout");
    if (bomp != nullptr) {
        // This method may be running inside the actor's own notification, so the actor is removed
        // one frame later.
        bomp->scheduleOnce([bomp](float) { bomp->removeFromParent(); }, frameSeconds(), "delay");
    }
    reportRoundProgress();
    endRound();
    // Cleared last, because the call may have come through this very delegate.
    if (bomp != nullptr) bomp->setAnimationFinishedPlayDelegate(nullptr);
}

void RoundDif::answerWrong() {
    if (m_stageScene != nullptr) m_stageScene->stopScheduleUpdate();
    MyAudioPlayer::getInstance()->play_dacuo_effect();
    if (m_elementVoiceId == -1 || MyAudioEngine::getInstance()->getState(m_elementVoiceId) != 1) {
        m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_chenggong_effect();
    }
    playErrorAction();
    // The callback is called through a copy, so it stays whole even if the member is cleared
    // meanwhile, as cleanUp() does.
    if (Callback onError = m_answerErrorCallback) onError();
    stopTouchEventListener();
    if (m_stageScene != nullptr) m_stageScene->updateAnswerErrorTimes();
    endRound();
}

void RoundDif::answerWrongGently(std::size_t index) {
    // No buzzer and no sulking: the touched element wobbles, then the odd
    // one shows itself, happy, twice, and the elements fly away as after any
    // answer. The mistake still counts for the stars.
    if (m_stageScene != nullptr) m_stageScene->stopScheduleUpdate();
    // Touches are closed before the callback and the animations, since the round stays on screen
    // for a while with its elements in view.
    stopTouchEventListener();
    if (m_stageScene != nullptr) m_stageScene->updateAnswerErrorTimes();
    if (Callback onError = m_answerErrorCallback) onError();
    m_elements[index]->getImage()->runAction(createGentleWobble());
    _ElementUnit* odd = m_elements.back().get();
    vl::FiniteTimeAction* show = vl::Repeat::create(pulseAt(odd->getScale()), 2);
    odd->getImage()->runAction(
        vl::Sequence::create(vl::DelayTime::create(kGentleWobbleSeconds), vl::CallFunc::create([this, odd] {
                                 if (Actor* face = odd->getFace()) {
                                     face->setAnimationFinishedPlayDelegate(nullptr);
                                     face->playWithSequenceAliasName("chenggong", true);
                                 }
                                 m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_chenggong_effect();
                             }),
                             show));
    // Two pulses of 0.9 seconds after the wobble of 0.55 make 2.35 seconds. With the wait of 1
    // second in endRound, the elements fly away 3.35 seconds after the answer.
    scheduleOnce([this](float) { endRound(); }, kGentleWobbleSeconds + show->getDuration(), "gentleShow");
}

Actor* RoundDif::createBompActor(const std::string& path, const vl::Vec2& position) {
    if (path.empty()) return nullptr;
    Actor* actor = Actor::createWithGafConfigFile(path);
    if (actor == nullptr) return nullptr;
    // The actor's own offset is added, so the result can differ from the position passed in.
    actor->setPosition(position + actor->getOffset());
    return actor;
}

void RoundDif::playCorrectAction() {
    for (const auto& element : m_elements) {
        if (Actor* face = element->getFace()) {
            face->setAnimationFinishedPlayDelegate(nullptr);  // a pending grimace must not bring back the idle
            face->playWithSequenceAliasName("chenggong", true);
        }
    }
    MyAudioPlayer::getInstance()->play_element_chenggong_effect();
}

void RoundDif::playErrorAction() {
    // Stopped before the faces change, so that a later tick can't replace the looping animation
    // started below.
    unschedule("guilian");
    for (const auto& element : m_elements) {
        if (Actor* face = element->getFace()) {
            face->setAnimationFinishedPlayDelegate(nullptr);
            face->playWithSequenceAliasName("shibai", true);
        }
    }
    MyAudioPlayer::getInstance()->play_element_jusang_effect();
}

void RoundDif::stopTouchEventListener() {
    m_answered = true;  // also after a time-out: no answer counts any more
    unschedule("guilian");
    for (const auto& element : m_elements) {
        // This removes only the listeners bound to the images. The idle-hint listener stays until
        // onExit, but m_answered already keeps hints from showing.
        getEventDispatcher().removeEventListenersForTarget(element->getImage());
    }
}

void RoundDif::endRound() {
    // An answer and a time-out may both ask for the end; the first request wins. The flag also
    // keeps startPlay and finishDemonstration from opening play afterwards.
    if (m_endScheduled) return;
    m_endScheduled = true;
    scheduleOnce([this](float) { flyAway(); }, 1.f, "delayEnd");
}

void RoundDif::flyAway() {
    MyAudioPlayer::getInstance()->play_win_chongwu_effect();
    const vl::BezierConfig path{{-300.f, 200.f}, {300.f, 400.f}, {0.f, 600.f}};
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        vl::Node* container = m_elements[i]->getParentNode();
        vl::FiniteTimeAction* flight = vl::Repeat::create(vl::BezierBy::create(0.7f, path), 3);
        // Only the last element's sequence carries the completion: three curves of 0.7 seconds and
        // a pause of 1 second, so it comes 3.1 seconds after take-off. After a right answer that
        // container is hidden, yet it has to fly too, or the round would not complete.
        if (i + 1 == m_elements.size()) {
            container->runAction(vl::Sequence::create(flight, vl::DelayTime::create(1.f),
                                                      vl::CallFunc::create([this] { endRoundComplete(); })));
        } else {
            container->runAction(flight);
        }
        if (m_isAnswerRight) createPartical(m_elements[i].get());
    }
}

// The empty round and the last flight both end here; the base lets just one report through.
void RoundDif::endRoundComplete() { reportRoundComplete(); }

void RoundDif::createPartical(_ElementUnit* element) {
    if (element == nullptr) return;
    vl::Node* container = element->getParentNode();
    // One level below the image, so the effects are drawn behind it. They are children of the
    // container and travel with it.
    const int z = element->getImage()->getLocalZOrder() - 1;
    const std::string particles = AppConfig::resPath("/stage/stage_01/yellowStar.plist");
    // The stars and the glow are independent: if one can't be loaded, the other is still shown.
    if (vl::ParticleSystem* stars = vl::ParticleSystem::create(particles)) {
        container->addChild(stars, z);
    } else {
        vlLog("RoundDif: no particle system %s", particles.c_str());
    }
    if (Actor* glow = Actor::createWithGafConfigFile(AppConfig::resPath("/stage/common/XL-xiaoguo.json"))) {
        glow->playWithSequenceAliasName("daiji", true);
        container->addChild(glow, z);
    }
}

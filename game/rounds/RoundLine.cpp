/*
 * Runs a round in which matching elements are joined by drawing a line through them. The elements
 * are sorted into groups, grow into view with random delays, and play opens, if asked for after a
 * finger demonstration that uses the same three touch checks as a real touch. These checks build
 * m_lineElements from one group; a full line is right, a foreign element is wrong, and either way
 * the group leaves m_groups. Once m_groups is empty, a clean round ends on a timer and a spoiled
 * one when its last explosion has arrived. Each ending calls endRound and then endRoundComplete.
 */
#include "rounds/RoundLine.h"

#include <vl/actions/CallFunc.h>
#include <vl/actions/CatmullRomTo.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/EaseBackOut.h>
#include <vl/actions/EaseBounceOut.h>
#include <vl/actions/FadeIn.h>
#include <vl/actions/FadeOut.h>
#include <vl/actions/Hide.h>
#include <vl/actions/MoveBy.h>
#include <vl/actions/MoveTo.h>
#include <vl/actions/RemoveSelf.h>
#include <vl/actions/RepeatForever.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/base/Log.h>
#include <vl/base/RandomEngine.h>
#include <vl/base/StringFormat.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/events/Touch.h>
#include <vl/math/Color4F.h>
#include <vl/math/Rect.h>
#include <vl/media/DrawNode.h>
#include <vl/media/ParticleSystem.h>
#include <vl/media/Sprite.h>
#include <vl/ui/ImageView.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "actors/Actor.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "rounds/RoundHost.h"
#include "widgets/ReSizeTo.h"

namespace {

constexpr float kRevealInterval = 0.1f;
// The spread of the delays is wider than the 0.1 s between two ticks, so a later element can
// overtake an earlier one: delays of 0.5 s and then 0.15 s finish 1.0 s and 0.75 s after the first
// tick.
constexpr float kRevealDelayMin = 0.15f;
constexpr float kRevealDelayMax = 0.5f;
constexpr float kRevealScaleSeconds = 0.5f;
constexpr int kBobbingTag = 100;
constexpr float kGrimaceInterval = 8.f;

// Segment growth: 1.6 x 20 = 32 units a step; drawn when the cursor is within 40.
constexpr float kStepLength = 1.6f * 20.f;
// Must stay above half of kStepLength, or the cursor could jump over the end of a segment without
// ever being found near it. With 40 against 32 there is always a step that lands inside.
constexpr float kDrawnDistance = 40.f;
constexpr float kDotRadius = 20.f;
constexpr float kSegmentHeight = 80.f;
constexpr float kAssistHeight = 50.f;
constexpr float kAssistShrinkSeconds = 0.15f;
constexpr float kPi = 3.141592653f;

// Counted from the right answer. A clean round therefore ends 0.5 + 2 = 2.5 s after its last group
// was joined.
constexpr float kExplodeDelay = 0.5f;
constexpr float kCleanEndDelay = 2.f;
// Starts only when the last sulking element has finished its own animations, not when the time
// runs out.
constexpr float kTimeUpEndDelay = 0.5f;
constexpr float kFlySeconds = 0.8f;
// Gentle mode: how long a failed group glows before it shrinks away.
constexpr float kGentleShowSeconds = 1.6f;
constexpr float kGentleLeaveSeconds = 0.4f;

// Rotation (degrees, clockwise) that turns the +x axis towards `delta`.
float rotationTowards(const vl::Vec2& delta) { return -std::atan2(delta.y, delta.x) * 180.f / kPi; }

// An alias counts as playable only if it is in the actor's alias map and the sequence it maps to
// has a start frame in the loaded animation; a listed alias alone isn't enough.
bool hasAnimation(const Actor* actor, const std::string& alias) {
    if (actor == nullptr || actor->getGafObject() == nullptr) return false;
    const auto& aliases = actor->getSequenceAliasMap();
    const auto it = aliases.find(alias);
    return it != aliases.end() && actor->getGafObject()->getStartFrame(it->second) != vl::GafObject::NO_FRAME;
}

}  // namespace

// The round is handed out autoreleased: the caller must add it to a parent or retain it to keep
// it. A round whose set-up fails is deleted here, before anyone else holds it.
RoundLine* RoundLine::createRoundWithIndex(unsigned roundIndex, RoundHost* stage) {
    auto* round = new RoundLine();
    if (round->initRoundWithIndex(roundIndex, stage)) {
        round->autorelease();
        return round;
    }
    delete round;
    return nullptr;
}

RoundLine::~RoundLine() = default;

// --- set-up and reveal ----------------------------------------------------------------

bool RoundLine::initRoundWithIndex(unsigned roundIndex, RoundHost* stage) {
    // The base goes first, since the loop below and calculateTotalNumber read m_elements.
    RoundBase::initRoundWithIndex(roundIndex, stage);
    for (const auto& e : m_elements) {
        // Only the image is scaled to nothing; its container keeps its scale and position.
        // beganRoundSchedule later grows the image to the element's own scale.
        if (e != nullptr && e->getImage() != nullptr) e->getImage()->setScale(0.f);
    }
    calculateTotalNumber();
    schedule(&RoundLine::beganRoundSchedule, kRevealInterval);
    return true;
}

// Groups keep the order in which their first element appears, and that first element is the key.
// Elements A, B, A give the groups A with two elements and B with one, so both A elements get the
// total 2 and B gets 1. checkLineFulled compares this total with the length of the line.
void RoundLine::calculateTotalNumber() {
    m_groups.clear();
    for (const auto& unit : m_elements) {
        auto* e = dynamic_cast<_ElementLineUnit*>(unit.get());
        if (e == nullptr) continue;
        const auto group = _groupOf(e);
        if (group != m_groups.end()) {
            group->second.push_back(e);
        } else {
            m_groups.emplace_back(e, std::vector<_ElementLineUnit*>{e});
        }
    }
    for (auto& [key, elements] : m_groups) {
        for (_ElementLineUnit* e : elements) e->setTotal(static_cast<int>(elements.size()));
    }
}

// Each tick reveals one element. The tick after the last element finds the index at the end and
// stops the schedule, so it runs once more than there are elements.
void RoundLine::beganRoundSchedule(float) {
    if (m_elements.empty()) {
        // Nothing to reveal or join: the round is over before it starts.
        unschedule(&RoundLine::beganRoundSchedule);
        vlLog("RoundLine: the round has no elements; it ends at once");
        endRound();
        endRoundComplete();
        return;
    }
    if (m_revealIndex >= m_elements.size()) {
        unschedule(&RoundLine::beganRoundSchedule);
        return;
    }
    auto* e = dynamic_cast<_ElementLineUnit*>(m_elements[m_revealIndex++].get());
    if (e == nullptr || e->getImage() == nullptr) {
        // An element that can't be shown still has to be counted, otherwise m_revealedCount would
        // never reach the number of elements and play would never open.
        _revealFinished(e);
        return;
    }
    const float delay = vl::RandomEngine::uniformReal(kRevealDelayMin, kRevealDelayMax);
    e->getImage()->runAction(vl::Sequence::create(
        vl::DelayTime::create(delay), vl::EaseBackOut::create(vl::ScaleTo::create(kRevealScaleSeconds, e->getScale())),
        vl::CallFunc::create([this, e] { _revealFinished(e); })));
}

// Called once for each entry of m_elements, with null for one that isn't a line element. Bobbing
// runs on the container, so the image, its highlight and its glow move together.
void RoundLine::_revealFinished(_ElementLineUnit* e) {
    if (e != nullptr) {
        if (vl::Node* container = e->getParentNode()) {
            auto* bob = vl::RepeatForever::create(vl::Sequence::create(vl::MoveBy::create(1.f, vl::Vec2{0.f, 10.f}),
                                                                       vl::MoveBy::create(1.f, vl::Vec2{0.f, -10.f})));
            // The tag lets createClickAnim stop the bobbing alone and leave other actions of the
            // container running.
            bob->setTag(kBobbingTag);
            container->runAction(bob);
        }
        if (Actor* face = e->getFace()) {
            face->stop();
            face->playWithSequenceAliasName("daiji", true);
        }
    }
    // Random delays let the elements finish out of order: the count decides.
    if (++m_revealedCount == static_cast<int>(m_elements.size())) showOperate();
}

// --- opening play and the demonstration ---------------------------------------------------

void RoundLine::showOperate() {
    // Both ways lead to _openPlay, so the clock and the touch listener start only after the
    // demonstration, or at once when there is none.
    if (!AppData::getInstance()->getIsShowOperate()) {
        _openPlay();
        return;
    }
    // The finger needs a group of two to show a line; the first such group in
    // layout order. Without one there is nothing to show and play opens at once.
    const std::vector<_ElementLineUnit*>* group = nullptr;
    for (const auto& [key, elements] : m_groups) {
        if (elements.size() >= 2) {
            group = &elements;
            break;
        }
    }
    if (group == nullptr || group->front()->getParentNode() == nullptr) {
        vlLog("RoundLine: no group of two elements to demonstrate; play opens at once");
        _openPlay();
        return;
    }

    MyAudioPlayer::getInstance()->play_ts_lx_effect();
    Actor* finger = Actor::createWithGafConfigFile(AppConfig::resPath("/stage/common/YS-shouzhi02.json"));
    if (finger == nullptr) {
        _openPlay();
        return;
    }
    addChild(finger, getHighestChildZOrder() + 1);
    finger->setAnchorPoint(vl::Vec2{0.f, 1.f});
    finger->setPosition(group->front()->getParentNode()->getPosition());
    // The group is copied into the callback because the local pointer leads into m_groups, whose
    // entries are erased as groups are answered.
    _playOnceThen(finger, "chuxian", [this, finger, elements = *group] { _demonstrate(finger, elements); });
}

// Plays the group for real: the finger's position is fed to touchBeginCheck, touchMoveCheck and
// touchEndCheck. Elements it passes over are lit and joined, and a line it completes is judged
// like a player's, so that group is gone when play opens. No listener exists yet, so a real touch
// can't interfere.
void RoundLine::_demonstrate(Actor* finger, const std::vector<_ElementLineUnit*>& group) {
    _playOnceThen(finger, "statetwo", {});
    touchBeginCheck(convertToWorldSpace(finger->getPosition()));

    std::vector<vl::Vec2> path;
    path.reserve(10);
    for (const _ElementLineUnit* e : group) {
        if (e->getParentNode() != nullptr) path.push_back(e->getParentNode()->getPosition());
    }
    auto fingerInWorld = [this, finger] { return convertToWorldSpace(finger->getPosition()); };
    std::vector<vl::FiniteTimeAction*> steps;
    steps.push_back(vl::DelayTime::create(1.f));
    // The checks run every frame while the finger moves, in place of the move events a real touch
    // would send.
    steps.push_back(vl::CallFunc::create([this, fingerInWorld] {
        schedule(
            [this, fingerInWorld](float) {
                const vl::Vec2 p = fingerInWorld();
                updateAssistLine(p);
                touchMoveCheck(p);
            },
            "ShowOperate");
    }));
    // Without a move action the finger stays where it is and the remaining steps still run, so
    // play opens all the same.
    if (auto* move = vl::CatmullRomTo::create(1.5f, path)) steps.push_back(move);
    steps.push_back(vl::CallFunc::create([this, fingerInWorld] {
        // The ticks stop before the lift is judged, so no move check can add an element to a line
        // already judged.
        if (isScheduled("ShowOperate")) unschedule("ShowOperate");
        touchEndCheck(fingerInWorld());
    }));
    steps.push_back(vl::DelayTime::create(0.5f));
    steps.push_back(vl::CallFunc::create([this, finger] {
        finger->removeFromParent();
        _openPlay();
    }));
    finger->runAction(vl::Sequence::createWithActions(steps));
}

void RoundLine::_openPlay() {
    // This schedule also serves as the sign that play is running: endRound and the time-up
    // playErrorAction stop it, and the idle hints' condition tests it.
    schedule(&RoundLine::changeFactorState, kGrimaceInterval);
    openTouch();
    if (m_stageScene != nullptr) m_stageScene->beganTimeSchedule();
    // With idle hints on, the next element of the open line (or of the first
    // group) glows twice with the highlight a joined element gets.
    startIdleHints([this] { return !m_groups.empty() && isScheduled(&RoundLine::changeFactorState); },
                   [this] {
                       const auto group = m_lineElements.empty() ? m_groups.begin() : _groupOf(m_lineElements.front());
                       if (group == m_groups.end()) return;
                       const auto next = std::find_if(group->second.begin(), group->second.end(),
                                                      [this](const _ElementLineUnit* e) { return !_isOnLine(e); });
                       if (next != group->second.end()) _glow(*next);
                   });
}

void RoundLine::_glow(_ElementLineUnit* e) {
    if (e == nullptr || e->getImage() == nullptr || e->getParentNode() == nullptr) return;
    // The picture's name is built from the shape plus one and a fixed 4: shape 2 gives
    // "03-04.png". createLight uses the same picture for joined elements.
    vl::Sprite* glow =
        vl::Sprite::createWithSpriteFrameName(vl::StringFormat::format("%02d-%02d.png", e->getShape() + 1, 4));
    if (glow == nullptr) return;
    glow->setName(kIdleHintGlow);
    glow->setAnchorPoint(e->getImage()->getAnchorPoint());
    glow->setPosition(e->getImage()->getPosition());
    glow->setScale(e->getScale() * 1.25f);  // a halo around the element
    glow->setOpacity(0);
    e->getParentNode()->addChild(glow, e->getImage()->getLocalZOrder() - 1);
    // The four fades add up to 1.6 s, the same as kGentleShowSeconds, so in gentle mode a failed
    // group starts to shrink just as its glow has gone. The glow then removes itself and nobody
    // needs to keep track of it.
    glow->runAction(vl::Sequence::create(vl::FadeIn::create(0.4f), vl::FadeOut::create(0.4f), vl::FadeIn::create(0.4f),
                                         vl::FadeOut::create(0.4f), vl::RemoveSelf::create()));
}

// --- touch ------------------------------------------------------------------------------

void RoundLine::openTouch() {
    if (m_elements.empty()) return;
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listener is captured as a plain pointer because the lambda is stored in that same
    // listener; a counted reference would keep it alive for ever.
    listener->onTouchBegan = [this, listener](vl::Touch* touch, vl::Event*) {
        if (m_activeTouchId != -1) {
            if (m_activeTouch && listener->hasClaimed(m_activeTouch.get())) return false;
            // The dispatcher let that touch go without an end or a cancel (a
            // transition ran meanwhile): it no longer blocks new touches.
            _releaseActiveTouch();
        }
        m_activeTouchId = touch->getId();
        m_activeTouch = touch;
        if (!touchBeginCheck(touch->getLocation())) {
            // A touch on empty space is given up at once. Otherwise its id would stay in
            // m_activeTouchId and look like a finger still drawing.
            _releaseActiveTouch();
            return false;
        }
        return true;
    };
    listener->onTouchMoved = [this](vl::Touch* touch, vl::Event*) {
        if (touch->getId() != m_activeTouchId) return;
        updateAssistLine(touch->getLocation());
        touchMoveCheck(touch->getLocation());
    };
    listener->onTouchEnded = [this](vl::Touch* touch, vl::Event*) {
        if (touch->getId() != m_activeTouchId) return;
        // Released before judging, so the next touch is accepted whatever the judgement sets off.
        _releaseActiveTouch();
        touchEndCheck(touch->getLocation());
    };
    // The system took the touch away: nothing is judged, the line stays open
    // as after a lift over empty space, and the next touch is accepted.
    listener->onTouchCancelled = [this](vl::Touch* touch, vl::Event*) {
        if (touch->getId() != m_activeTouchId) return;
        _releaseActiveTouch();
        _shrinkAssistLine();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void RoundLine::stopTouchEventListener() {
    getEventDispatcher().removeEventListenersForTarget(this, false);
    // With the listeners gone no end or cancel will arrive for a finger still down, so its id has
    // to be dropped here.
    _releaseActiveTouch();
}

void RoundLine::_releaseActiveTouch() {
    m_activeTouchId = -1;
    m_activeTouch.reset();
}

// The point is brought into the image's own space, so the test follows bobbing, scaling and
// rotation. The whole picture rectangle counts, transparent corners included.
bool RoundLine::_hits(const _ElementLineUnit* e, const vl::Vec2& worldPoint) const {
    const vl::Sprite* image = e != nullptr ? e->getImage() : nullptr;
    if (image == nullptr) return false;
    const vl::Vec2 p = image->convertToNodeSpace(worldPoint);
    const vl::Size& size = image->getContentSize();
    return vl::Rect(0.f, 0.f, size.width, size.height).containsPoint(p);
}

bool RoundLine::_isOnLine(const _ElementLineUnit* e) const {
    return std::find(m_lineElements.begin(), m_lineElements.end(), e) != m_lineElements.end();
}

RoundLine::GroupMap::iterator RoundLine::_groupOf(const _ElementLineUnit* e) {
    return std::find_if(m_groups.begin(), m_groups.end(), map_finder(e));
}

// Only elements still in m_groups can be hit; answered and failed ones no longer react. Where
// pictures overlap, the first in group order wins. A touch begins on an empty line, on an element
// already joined (the line goes on from there), on a new one of the same group, or on a foreign
// one, which is a wrong answer.
bool RoundLine::touchBeginCheck(const vl::Vec2& point) {
    _ElementLineUnit* hit = nullptr;
    for (const auto& [key, elements] : m_groups) {
        for (_ElementLineUnit* e : elements) {
            if (_hits(e, point)) {
                hit = e;
                break;
            }
        }
        if (hit != nullptr) break;
    }
    if (hit == nullptr) return false;

    createClickAnim(hit);
    // Touching again before the last segment is drawn takes back the pending judgement; the next
    // lift decides anew.
    m_completeWhenDrawn = false;
    if (m_lineElements.empty()) {
        createLight(hit);
    } else if (!_isOnLine(hit)) {
        if (m_lineElements.front()->Equal(hit)) {
            // Must come before m_currentElement changes, since the segment starts at the element
            // joined last.
            createLightLine(m_currentElement, hit);
        } else {
            answerInCorrect();
        }
        createLight(hit);  // after a wrong answer this starts a new line
    }
    m_currentElement = hit;
    return true;
}

// Only the open line's own group is tested, so sliding across a foreign element costs nothing; it
// is wrong only to lift or to begin a touch on one.
void RoundLine::touchMoveCheck(const vl::Vec2& point) {
    if (m_lineElements.empty()) return;
    const auto group = _groupOf(m_lineElements.front());
    if (group == m_groups.end()) return;
    for (_ElementLineUnit* e : group->second) {
        if (!_hits(e, point)) continue;
        if (!_isOnLine(e)) {
            createClickAnim(e);
            createLightLine(m_currentElement, e);
            createLight(e);
            m_currentElement = e;
        }
        // Staying on an element, or crossing one already joined, changes nothing, so each element
        // enters the line once.
        return;
    }
}

void RoundLine::touchEndCheck(const vl::Vec2& point) {
    _shrinkAssistLine();
    if (isSegmentGrowing()) {
        // While a segment is still growing the lift isn't judged here. cretaeLightLine looks at
        // this flag after its last step and then tests only whether the line is full.
        m_completeWhenDrawn = true;
        return;
    }
    if (m_lineElements.empty()) return;
    // A touch may have begun on an element in the middle of the line. The next segment has to
    // start from the end of the line again, so the current element is set back to the last one
    // joined.
    m_currentElement = m_lineElements.back();
    const _ElementLineUnit* first = m_lineElements.front();
    for (const auto& [key, elements] : m_groups) {
        for (const _ElementLineUnit* e : elements) {
            if (!_hits(e, point)) continue;
            if (!first->Equal(e)) {
                answerInCorrect();
                return;
            }
            // Leaves this group only; the others are still searched, so a foreign element
            // overlapping at the same point still makes the answer wrong.
            break;
        }
    }
    if (checkLineFulled()) answerCorrect();
}

void RoundLine::_shrinkAssistLine() {
    if (m_assistLine == nullptr) return;
    vl::ui::ImageView* line = m_assistLine;
    const float height = line->getContentSize().height;
    // The width shrinks to nothing over 0.15 s and only then is the line hidden. The node is kept,
    // and updateAssistLine uses it again for later touches.
    line->runAction(vl::Sequence::create(ReSizeTo::create(kAssistShrinkSeconds, vl::Vec2{0.f, height}),
                                         vl::CallFunc::create([line] { line->setVisible(false); })));
}

void RoundLine::updateAssistLine(const vl::Vec2& point) {
    if (m_assistLine == nullptr && m_currentElement != nullptr && m_currentElement->getParentNode() != nullptr) {
        m_assistLine = vl::ui::ImageView::create(AppConfig::resPath("/stage/stage_02/lx-xiandian.png"));
        m_assistLine->setScale9Enabled(true);
        // Anchored at the middle of its left edge, the picture stretches from the element towards
        // the finger when its width changes. The segments in createLightLine rely on the same
        // anchor.
        m_assistLine->setAnchorPoint(vl::Vec2{0.f, 0.5f});
        m_assistLine->setVisible(false);
        addChild(m_assistLine, m_currentElement->getParentNode()->getLocalZOrder() - 1);
    }
    if (m_assistLine == nullptr || m_currentElement == nullptr) return;
    const vl::Node* container = m_currentElement->getParentNode();
    if (container == nullptr || container->getParent() == nullptr) return;
    const vl::Vec2 s = container->getPosition();
    const vl::Vec2 q = container->getParent()->convertToNodeSpace(point);
    // A shrink still running from the last lift would fight the new size.
    m_assistLine->stopAllActions();
    m_assistLine->setPosition(s);
    // The angle turns clockwise, against the sense of atan2, hence the sign: a finger straight
    // above the element gives -90, a quarter turn to the left.
    m_assistLine->setRotation(rotationTowards(q - s));
    m_assistLine->setVisible(true);
    // Keeps the height and sets the width to the distance, so the far end meets the finger.
    m_assistLine->setContentSize(vl::Size{s.distance(q), kAssistHeight});
}

void RoundLine::createClickAnim(_ElementLineUnit* e) {
    vl::Node* container = e != nullptr ? e->getParentNode() : nullptr;
    if (container == nullptr) return;
    container->stopActionByTag(kBobbingTag);  // the bobbing ends for good
    container->runAction(vl::Sequence::create(vl::ScaleTo::create(0.2f, 1.2f),
                                              vl::EaseBounceOut::create(vl::ScaleTo::create(0.5f, 1.0f))));
}

// --- the line -------------------------------------------------------------------------------

void RoundLine::createLight(_ElementLineUnit* e) {
    // Joins an element to the line. The highlight goes into the same container just below the
    // image and is stored in the element, so that a wrong answer or the end of the time can find
    // and remove it.
    vl::Sprite* image = e != nullptr ? e->getImage() : nullptr;
    if (image == nullptr) return;
    vl::Sprite* highlight =
        vl::Sprite::createWithSpriteFrameName(vl::StringFormat::format("%02d-%02d.png", e->getShape() + 1, 4));
    if (highlight != nullptr && e->getParentNode() != nullptr) {
        highlight->setAnchorPoint(image->getAnchorPoint());
        highlight->setPosition(image->getPosition());
        highlight->setScale(e->getScale());
        e->getParentNode()->addChild(highlight, image->getLocalZOrder() - 1);
        e->setHighedLight(highlight);
    }
    // The element joins even when its highlight picture is missing, because this list, not what is
    // on screen, decides whether the group is complete.
    m_lineElements.push_back(e);
    if (highlight != nullptr) {
        if (Actor* sparkle = Actor::createWithGafConfigFile(AppConfig::resPath("/stage/common/XL-xiaoguo.json"))) {
            const vl::Size& size = highlight->getContentSize();
            sparkle->setPosition(size.width * 0.5f, size.height * 0.5f);
            sparkle->playWithSequenceAliasName("daiji", true);
            highlight->addChild(sparkle);
        }
    }
    playCorrectAction(e);
    MyAudioPlayer::getInstance()->play_element_chenggong_effect();
}

void RoundLine::playCorrectAction(const _ElementLineUnit* e) {
    if (e != nullptr && e->getFace() != nullptr) e->getFace()->playWithSequenceAliasName("chenggong", true);
}

void RoundLine::createLightLine(const _ElementLineUnit* from, const _ElementLineUnit* to) {
    if (from == nullptr || to == nullptr || from->getParentNode() == nullptr || to->getParentNode() == nullptr) return;
    if (isSegmentGrowing()) {
        // The start, the end and the cursor describe a single segment, and resizeColorBg changes
        // the last one in the list. The unfinished segment must therefore be completed before
        // these values are overwritten and a new picture is appended.
        unschedule(&RoundLine::cretaeLightLine);
        createLightLineImidately();  // the previous segment is completed first
    }
    const vl::Node* fromContainer = from->getParentNode();
    m_segmentStart = m_segmentCursor = fromContainer->getPosition();
    m_segmentEnd = to->getParentNode()->getPosition();

    auto* segment = vl::ui::ImageView::create(
        AppConfig::resPath(vl::StringFormat::format("/stage/stage_02/LX-dian-%02d.png", from->getColor() + 1)));
    segment->setScale9Enabled(true);
    segment->setAnchorPoint(vl::Vec2{0.f, 0.5f});
    segment->setPosition(m_segmentStart);
    segment->setRotation(rotationTowards(m_segmentEnd - m_segmentStart));
    // Grows from nothing; without this the picture's own width would show
    // for the frame before the first step.
    segment->setContentSize(vl::Size{0.f, kSegmentHeight});
    // Two below the container, one below the dots and particles: the strip lies under its dots,
    // and both lie under the elements.
    addChild(segment, fromContainer->getLocalZOrder() - 2);
    m_lineSegments.emplace_back(segment);

    if (m_dotLayer == nullptr) {
        m_dotLayer = vl::DrawNode::create();
        addChild(m_dotLayer, fromContainer->getLocalZOrder() - 1);
    }
    // An interval of 0 runs the step every frame. Whether this schedule exists is also what
    // isSegmentGrowing reports, so stopping it ends the growth.
    schedule(&RoundLine::cretaeLightLine, 0.f);
}

bool RoundLine::isSegmentGrowing() const { return isScheduled(&RoundLine::cretaeLightLine); }

// Draws at the cursor first and moves it afterwards, so the first dot lies on the starting element
// and the strip's width is always that of the last point drawn.
void RoundLine::cretaeLightLineStep() {
    createDot(m_segmentCursor);
    createPartical(m_segmentCursor);
    resizeColorBg(vl::Size{m_segmentStart.distance(m_segmentCursor), kSegmentHeight});
    updateCurPos();
}

bool RoundLine::checkLineCreatedOver() const {
    // Written as "not farther than" so that a cursor that isn't a number
    // (never expected) ends the segment instead of growing it for ever.
    return !(m_segmentCursor.distance(m_segmentEnd) > kDrawnDistance);
}

void RoundLine::updateCurPos() {
    const vl::Vec2 delta = m_segmentEnd - m_segmentStart;
    const float length = delta.length();
    if (!(length > 0.f) || !std::isfinite(length)) {
        // Two elements at one point: the segment has nothing to grow through.
        m_segmentCursor = m_segmentEnd;
        return;
    }
    // Moves 32 units along the straight line. For a distance of 210 the points 0, 32, 64, 96, 128
    // and 160 are drawn; the cursor then stands at 192, only 18 from the end, and the segment is
    // finished after six steps.
    m_segmentCursor += delta / length * kStepLength;
}

// Takes up to two steps, or 64 units, a frame. The first is made without a test, so even elements
// closer together than 40 units get one dot.
void RoundLine::cretaeLightLine(float) {
    cretaeLightLineStep();
    if (!checkLineCreatedOver()) cretaeLightLineStep();
    if (!checkLineCreatedOver()) return;
    unschedule(&RoundLine::cretaeLightLine);
    // Reached with the flag set when the finger was lifted during the growth; a finger still down
    // leaves the judgement to touchEndCheck.
    if (m_completeWhenDrawn && checkLineFulled()) answerCorrect();
}

// Ends because each step either brings the cursor nearer or sets it on the end. It never judges
// the line, unlike cretaeLightLine.
void RoundLine::createLightLineImidately() {
    while (!checkLineCreatedOver()) cretaeLightLineStep();
}

void RoundLine::createDot(const vl::Vec2& point) {
    if (m_dotLayer != nullptr) m_dotLayer->drawDot(point, kDotRadius, vl::Color4F{1.f, 1.f, 1.f, 1.f});
}

void RoundLine::createPartical(const vl::Vec2& point) {
    if (m_dotLayer == nullptr) return;
    vl::ParticleSystem* particles =
        vl::ParticleSystem::create(AppConfig::resPath("/stage/stage_02/star_partical.plist"));
    if (particles == nullptr) return;
    particles->setPosition(point);
    addChild(particles, m_dotLayer->getLocalZOrder());
    m_lineParticles.emplace_back(particles);
}

void RoundLine::resizeColorBg(const vl::Size& size) {
    if (!m_lineSegments.empty()) m_lineSegments.back()->setContentSize(size);
}

bool RoundLine::checkLineFulled() const {
    return !m_lineElements.empty() && m_lineElements.front()->getTotal() == static_cast<int>(m_lineElements.size());
}

bool RoundLine::checkRoundOver() const { return m_groups.empty(); }

// --- judging ------------------------------------------------------------------------------------

void RoundLine::answerCorrect() {
    if (m_lineElements.empty()) return;
    const auto group = _groupOf(m_lineElements.front());
    if (group == m_groups.end()) return;
    if (isSegmentGrowing()) unschedule(&RoundLine::cretaeLightLine);
    resetLineData();  // the line stays on screen until its explosions start

    // Copied before the erase destroys the group's list. The elements themselves stay in
    // m_elements, so the pointers hold for the delayed call.
    std::vector<_ElementLineUnit*> elements = group->second;
    m_groups.erase(group);
    m_lineElements.clear();
    // The number of groups left only falls, so every answer gets its own key.
    char key[48];
    std::snprintf(key, sizeof key, "answerCorrect:%ld", static_cast<long>(m_groups.size()));
    scheduleOnce([this, elements](float) { _explodeAnsweredGroup(elements); }, kExplodeDelay, key);

    if (checkRoundOver()) {
        // The clock stops as soon as the last group is joined, so the time can't run out during
        // the explosions.
        if (m_stageScene != nullptr) m_stageScene->stopScheduleUpdate();
        MyAudioPlayer::getInstance()->play_win_chongwu_effect();
    }
    MyAudioPlayer::getInstance()->play_daui_effect();
}

void RoundLine::_explodeAnsweredGroup(const std::vector<_ElementLineUnit*>& group) {
    // State 1 is a round without a mistake, 0 a spoiled one. Setting 2 marks a clean round as
    // ending on its timer, which keeps _arrived from ending it a second time.
    if (checkRoundOver() && m_roundState == 1) {
        m_roundState = 2;
        reportRoundProgress();
        scheduleOnce(
            [this](float) {
                endRound();
                endRoundComplete();
            },
            kCleanEndDelay, "RoundOver");
    }
    for (_ElementLineUnit* e : group) {
        vl::Node* container = e->getParentNode();
        if (container == nullptr) continue;
        Actor* explosion = createBompActor(
            AppConfig::resPath(vl::StringFormat::format("/stage/common/GD-TX-baozha-%02d.json", e->getColor() + 1)),
            container->getPosition());
        if (explosion == nullptr) continue;
        addChild(explosion, container->getLocalZOrder());
        // Counts only explosions really added, across all groups, because those of an earlier
        // group may still be flying. _arrived takes them off again.
        ++m_flyingCount;
        MyAudioPlayer::getInstance()->play_PPB_effect();
        container->setVisible(false);
        _playOnceThen(explosion, "bomp", [this, explosion] { _flyOff(explosion); });
    }
    clearLine();
    // A spoiled round whose last group left nothing to fly off ends here.
    if (m_flyingCount == 0 && checkRoundOver() && m_roundState == 0) {
        endRound();
        endRoundComplete();
    }
}

void RoundLine::_flyOff(Actor* explosion) {
    const vl::Vec2 collection{AppConfig::getInstance()->getSceneOffsetX() + 180.f, 480.f};
    explosion->runAction(vl::MoveTo::create(kFlySeconds, collection));
    _playOnceThen(explosion, "move", [this, explosion] { _arrived(explosion); });
}

void RoundLine::_arrived(Actor* explosion) {
    explosion->setVisible(false);
    if (m_flyingCount > 0) --m_flyingCount;
    if (m_flyingCount == 0 && checkRoundOver() && m_roundState == 0) {
        endRound();
        endRoundComplete();
    }
}

Actor* RoundLine::createBompActor(const std::string& path, const vl::Vec2& point) const {
    if (path.empty()) return nullptr;
    Actor* actor = Actor::createWithGafConfigFile(path);
    if (actor != nullptr) actor->setPosition(point + actor->getOffset());
    return actor;
}

// The whole group of the open line fails, including elements not yet joined; the foreign element
// that was touched stays in play. touchBeginCheck counts on the line being empty afterwards, as it
// starts a new one with that element.
void RoundLine::answerInCorrect() {
    if (m_lineElements.empty()) return;
    if (isGentle()) {
        _answerInCorrectGently();
        return;
    }
    m_roundState = 0;
    if (m_stageScene != nullptr) m_stageScene->updateAnswerErrorTimes();
    MyAudioPlayer::getInstance()->play_dacuo_effect();
    if (isSegmentGrowing()) unschedule(&RoundLine::cretaeLightLine);
    resetLineData();
    clearLine();
    // The line's first element is the way to its group, so m_lineElements is cleared only at the
    // very end.
    const auto group = _groupOf(m_lineElements.front());
    if (group != m_groups.end()) {
        for (_ElementLineUnit* e : group->second) {
            if (vl::Node* highlight = e->getHighedLight()) {
                highlight->removeFromParent();
                e->setHighedLight(nullptr);
            }
            playErrorAction(e, {});
        }
        m_groups.erase(group);
    }
    m_lineElements.clear();
}

void RoundLine::_answerInCorrectGently() {
    // No buzzer, sulks or explosions: the broken line goes, its elements
    // wobble, the whole group glows to show which ones belonged together,
    // then it shrinks away and the round goes on with the others. The
    // mistake counts for the stars and spoils the round, as without the mode.
    m_roundState = 0;
    if (m_stageScene != nullptr) m_stageScene->updateAnswerErrorTimes();
    if (isSegmentGrowing()) unschedule(&RoundLine::cretaeLightLine);
    resetLineData();
    clearLine();
    const auto group = _groupOf(m_lineElements.front());
    if (group != m_groups.end()) {
        for (_ElementLineUnit* e : group->second) {
            if (vl::Node* highlight = e->getHighedLight()) {
                highlight->removeFromParent();
                e->setHighedLight(nullptr);
            }
            vl::Node* container = e->getParentNode();
            if (container == nullptr) continue;
            // The wobble is for elements that were joined, while the glow and the shrinking are
            // for the whole group. This test needs m_lineElements still filled.
            if (_isOnLine(e)) {
                container->runAction(createGentleWobble());
                if (Actor* face = e->getFace()) face->playWithSequenceAliasName("daiji", true);
            }
            _glow(e);
            container->runAction(vl::Sequence::create(vl::DelayTime::create(kGentleShowSeconds),
                                                      vl::ScaleTo::create(kGentleLeaveSeconds, 0.f),
                                                      vl::Hide::create()));
        }
        m_groups.erase(group);
    }
    m_lineElements.clear();
}

void RoundLine::_stopVoice() {
    // An id of -1 means that no element voice has been started yet. Sulks and grimaces share this
    // one id, so a new voice cuts off the one before.
    if (m_elementVoiceId != -1) MyAudioEngine::getInstance()->stopAudio(m_elementVoiceId, false);
}

// Sulk, hide the element, explode, then call `done`. Each branch that breaks the chain early, such
// as a missing explosion, still calls it, because the time-up version hangs the end of the round
// on it.
void RoundLine::playErrorAction(_ElementLineUnit* e, std::function<void()> done) {
    if (e == nullptr) {
        if (done) done();
        return;
    }
    _stopVoice();
    m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_jusang_effect();
    // The face may be null: _playOnceThen then goes on by timer, so the element still explodes.
    _playOnceThen(e->getFace(), "shibai", [this, e, done = std::move(done)] {
        vl::Node* container = e->getParentNode();
        Actor* explosion = container == nullptr
                               ? nullptr
                               : createBompActor(AppConfig::resPath(vl::StringFormat::format(
                                                     "/stage/common/GD-TX-baozha-%02d.json", e->getColor() + 1)),
                                                 container->getPosition());
        if (container != nullptr) container->setVisible(false);
        if (explosion == nullptr) {
            if (done) done();
            return;
        }
        addChild(explosion, container->getLocalZOrder());
        MyAudioPlayer::getInstance()->play_PPB_effect();
        _playOnceThen(explosion, "bomp", [explosion, done] {
            explosion->setVisible(false);
            if (done) done();
        });
    });
}

// Fails all the groups left when the time has run out. The growing segment is stopped first, so
// its last step can't judge the line any more.
void RoundLine::playErrorAction() {
    m_roundState = 0;
    if (isSegmentGrowing()) unschedule(&RoundLine::cretaeLightLine);
    if (isScheduled(&RoundLine::changeFactorState)) unschedule(&RoundLine::changeFactorState);

    auto goToNextRound = [this] {
        scheduleOnce(
            [this](float) {
                // With the groups gone checkRoundOver is true. An explosion arriving later may ask
                // for the end again, which endRoundComplete allows for.
                m_groups.clear();
                endRound();
                endRoundComplete();
            },
            kTimeUpEndDelay, "gotoNextRound");
    };
    // The line's graphics go at once, highlights included, so the sulking
    // elements no longer look joined.
    if (!m_lineElements.empty()) {
        // The open line joins the queue of retired ones and the loop below empties the whole
        // queue, so lines still waiting for their explosions disappear too.
        resetLineData();
        while (getRetiredLineCount() > 0) clearLine();
        for (_ElementLineUnit* e : m_lineElements) {
            if (vl::Node* highlight = e->getHighedLight()) {
                highlight->removeFromParent();
                e->setHighedLight(nullptr);
            }
        }
        if (m_assistLine != nullptr && m_assistLine->getContentSize().width > 1.f) _shrinkAssistLine();
        m_lineElements.clear();
    }

    // Copies: the failing elements' callbacks outlive this loop.
    std::vector<std::vector<_ElementLineUnit*>> groups;
    for (const auto& [key, elements] : m_groups) groups.push_back(elements);
    bool endScheduled = false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            _ElementLineUnit* e = groups[g][i];
            if (e == nullptr) continue;
            // Only the last element of the last group carries the end of the round. With groups of
            // 2 and 3 elements that is g = 1, i = 2; the other four get no callback.
            if (g + 1 == groups.size() && i + 1 == groups[g].size()) {
                playErrorAction(e, goToNextRound);
                endScheduled = true;
            } else {
                playErrorAction(e, {});
            }
        }
    }
    // Nothing left to sulk (all answered, or the explosions of the last
    // answer are still on their way): the round still has to end.
    if (!endScheduled) goToNextRound();
    MyAudioPlayer::getInstance()->play_win_chongwu_effect();
}

// --- retiring lines ---------------------------------------------------------------------------

void RoundLine::resetLineData() {
    if (!m_lineSegments.empty()) m_retiredSegments.push_back(std::move(m_lineSegments));
    m_lineSegments.clear();
    if (!m_lineParticles.empty()) m_retiredParticles.push_back(std::move(m_lineParticles));
    m_lineParticles.clear();
    if (m_dotLayer != nullptr) {
        m_retiredDotLayers.emplace_back(m_dotLayer);
        // Null makes createLightLine create a fresh layer, so clearing the retired dots can't wipe
        // those of the new line.
        m_dotLayer = nullptr;
    }
}

// Removes the oldest entry of each queue, one line's worth a call. An empty queue is skipped, so a
// line that never had a segment does no harm.
void RoundLine::clearLine() {
    if (!m_retiredDotLayers.empty()) {
        // The reference is moved out before the entry is popped, so the node stays alive until it
        // has been cleared and removed.
        vl::RefPtr<vl::DrawNode> dots = std::move(m_retiredDotLayers.front());
        m_retiredDotLayers.pop_front();
        dots->clear();
        dots->removeFromParent();
    }
    if (!m_retiredSegments.empty()) {
        for (const auto& node : m_retiredSegments.front()) node->removeFromParent();
        m_retiredSegments.pop_front();
    }
    if (!m_retiredParticles.empty()) {
        for (const auto& node : m_retiredParticles.front()) node->removeFromParent();
        m_retiredParticles.pop_front();
    }
}

// --- the end and the grimaces -------------------------------------------------------------------

void RoundLine::endRound() {
    // Stops touches and grimaces, and with them the idle hints' condition, but reports nothing;
    // endRoundComplete has to follow.
    stopTouchEventListener();
    if (isScheduled(&RoundLine::changeFactorState)) unschedule(&RoundLine::changeFactorState);
}

void RoundLine::endRoundComplete() {
    // Paths can cross (the time running out while an answer's explosions
    // fly); the base tells the stage scene once.
    reportRoundComplete();
}

void RoundLine::changeFactorState(float) {
    std::vector<_ElementLineUnit*> candidates;
    for (const auto& [key, elements] : m_groups) {
        for (_ElementLineUnit* e : elements) {
            // Joined elements are left out, so a grimace doesn't replace the happy face that
            // playCorrectAction keeps looping.
            if (!_isOnLine(e)) candidates.push_back(e);
        }
    }
    if (candidates.empty()) return;
    _ElementLineUnit* chosen =
        candidates[static_cast<std::size_t>(vl::RandomEngine::uniformInt(0, static_cast<int>(candidates.size()) - 1))];
    Actor* face = chosen->getFace();
    if (face == nullptr) return;
    face->playWithSequenceAliasName("guilian", false);
    _stopVoice();
    m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_guilian_effect();
    // The grimace plays once; without this the face wouldn't return to its looping idle animation.
    face->setAnimationFinishedPlayDelegate([face] { face->playWithSequenceAliasName("daiji", true); }, true);
}

// --- animations that may be missing -----------------------------------------------------------------

void RoundLine::_playOnceThen(Actor* actor, const std::string& alias, std::function<void()> then) {
    if (hasAnimation(actor, alias)) {
        actor->playWithSequenceAliasName(alias, false);
        if (then) actor->setAnimationFinishedPlayDelegate(std::move(then), true);
        return;
    }
    vlLog("RoundLine: no \"%s\" animation in %s; going on after %.1f s", alias.c_str(),
          actor == nullptr              ? "(no actor)"
          : actor->getGafFile().empty() ? "(no file)"
                                        : actor->getGafFile().c_str(),
          static_cast<double>(kMissingAnimationSeconds));
    if (!then) return;
    char key[48];
    // The running number gives each wait its own key, so several elements lacking the same
    // animation each keep their own timer.
    std::snprintf(key, sizeof key, "missingAnimation:%u", static_cast<unsigned>(++m_fallbackCount));
    scheduleOnce([then = std::move(then)](float) { then(); }, kMissingAnimationSeconds, key);
}

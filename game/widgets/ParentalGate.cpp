/*
 * Runs a gate from its first question to one of its two callbacks. Entering the scene builds the
 * panel and asks; after that touches only start or drop a hold, or cancel, while update() times
 * the hold and judges it. A hold is m_heldIndex, m_heldTouch and m_heldTime together, with -1 in
 * the first two when there is none. The ways out all lead through finish(), which sets m_done so
 * that later touches, keys and ticks do nothing. Answer and close positions are kept in the
 * panel's space, so hit tests convert the world point first.
 */
#include "widgets/ParentalGate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <vl/actions/EaseBackOut.h>
#include <vl/actions/MoveBy.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/base/Log.h>
#include <vl/base/RandomEngine.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerKeyboard.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/events/Touch.h>
#include <vl/math/Color4F.h>
#include <vl/media/DrawNode.h>
#include <vl/media/Label.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/platform/FileUtils.h>
#include <vl/scene/Director.h>

namespace {

const std::string kPanelImage = "res/end/fengjiang-kuang.png";
const std::string kCloseImage = "res/end/fengjiang-guanbi.png";
// Used only when the frame image can't be had; otherwise the image's own size drives the layout,
// which is why the positions in buildPanel() are fractions of the size.
const vl::Size kDrawnPanel{1500.f, 860.f};
const vl::Color4B kInk{92, 52, 24, 255};
const vl::Color4F kDisc{1.f, 0.87f, 0.45f, 1.f};
const vl::Color4F kDiscLocked{0.78f, 0.74f, 0.68f, 1.f};
const vl::Color4F kRing{0.36f, 0.7f, 0.2f, 1.f};
const vl::Color4F kRim{0.6f, 0.36f, 0.12f, 1.f};

// `at` is in the parent's space. Order 2 keeps the text above the answer discs, which are added at
// 1.
vl::Label* addLabel(vl::Node* parent, const std::string& text, float size, const vl::Vec2& at) {
    vl::Label* label = vl::Label::createWithSystemFont(text, "", size);
    label->setTextColor(kInk);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

}  // namespace

// The callbacks are in place before init(). A gate that fails init() is deleted by hand because it
// isn't in the autorelease pool yet; one that succeeds has to be added to a scene or retained by
// the caller to live on.
ParentalGate* ParentalGate::create(Callback passed, Callback cancelled) {
    auto* gate = new ParentalGate();
    gate->m_passed = std::move(passed);
    gate->m_cancelled = std::move(cancelled);
    if (!gate->init()) {
        delete gate;
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

// m_textures names just the images buildPanel() managed to load, so a gate made of drawn shapes
// removes nothing from the cache.
ParentalGate::~ParentalGate() {
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const std::string& key : m_textures) {
        textures->removeTextureForKey(key);
        vlLog("remove texture:%s", key.c_str());
    }
}

bool ParentalGate::init() {
    if (!SwallowTouchLayer::init()) return false;
    // Building waits for the scene entry. Until then m_pPanel is null, which the hit tests and the
    // position getters check for.
    setOnEnterCallback([this] { onEnterCallback(); });
    return true;
}

void ParentalGate::setTouchProperty() {
    // One finger at a time holds an answer; every touch is swallowed. A
    // cancelled touch (the app sent away) lets go like a lifted one.
    auto* touches = vl::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Each path returns true, so even a touch that counts for nothing is claimed and swallowed.
    // EaseBackOut overshoots its end value, so the scale reaches 1 a little before the 0.3 seconds
    // are over, and touches count from there.
    touches->onTouchBegan = [this](vl::Touch* touch, vl::Event*) {
        // Nothing counts before the panel has popped in (nor a second finger during a hold).
        if (m_done || m_pPanel == nullptr || m_pPanel->getScale() < 1.f || m_heldTouch >= 0) return true;
        const vl::Vec2 at = touch->getLocation();
        // Tested before the lock, so the gate can still be closed while the answers are locked.
        if (isOnClose(at)) {
            cancel();
            return true;
        }
        const int index = m_lockLeft > 0.f ? -1 : answerAt(at);
        if (index >= 0) {
            m_heldIndex = index;
            m_heldTouch = touch->getId();
            m_heldTime = 0.f;
            drawAnswers();
        }
        return true;
    };
    touches->onTouchMoved = [this](vl::Touch* touch, vl::Event*) {
        // Sliding off the held disc ends the hold, even when the finger lands on another answer.
        // Only onTouchBegan starts a hold, so the finger has to be lifted and put down again.
        if (touch->getId() == m_heldTouch && answerAt(touch->getLocation()) != m_heldIndex) releaseHold();
    };
    touches->onTouchEnded = [this](vl::Touch* touch, vl::Event*) {
        if (touch->getId() == m_heldTouch) releaseHold();
    };
    touches->onTouchCancelled = touches->onTouchEnded;
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    // The back key leaves the gate, not the screen under it.
    auto* keys = vl::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](vl::KeyCode code, vl::Event* event) {
        if (code != vl::KeyCode::BACK || m_done) return;
        event->stopPropagation();
        cancel();
    };
    // The press is stopped as well, so a listener further down that acts on key down doesn't see
    // it; cancelling waits for the release.
    keys->onKeyPressed = [this](vl::KeyCode code, vl::Event* event) {
        if (code == vl::KeyCode::BACK && !m_done) event->stopPropagation();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void ParentalGate::onEnterCallback() {
    if (m_pPanel != nullptr) return;  // built on the first entry only
    // Black at 150 of 255 dims the scene by about 59%. With both cascades off the panel keeps its
    // own colour and full opacity.
    setColor(vl::Color3B::BLACK);
    setOpacity(150);
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    // The panel comes first because newQuestion() writes into the labels and discs made here.
    buildPanel();
    newQuestion();
    scheduleUpdate();
    vlLog("ParentalGate: asking %s", m_question.c_str());
}

void ParentalGate::buildPanel() {
    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 centre = director->getVisibleOrigin() +
                            vl::Vec2{director->getVisibleSize().width / 2.f, director->getVisibleSize().height / 2.f};
    vl::Size size = kDrawnPanel;
    if (vl::FileUtils::getInstance()->isFileExist(kPanelImage)) {
        if (vl::Sprite* frame = vl::Sprite::create(kPanelImage)) {
            m_textures.push_back(kPanelImage);
            m_pPanel = frame;
            size = frame->getContentSize();
        }
    }
    if (m_pPanel == nullptr) {
        auto* drawn = vl::DrawNode::create();
        drawn->drawSolidRect({0.f, 0.f}, {size.width, size.height}, vl::Color4F{1.f, 0.97f, 0.88f, 1.f});
        drawn->drawRect({0.f, 0.f}, {size.width, size.height}, kRim);
        drawn->setContentSize(size);
        // The shape is drawn from its lower left corner; the centred anchor makes it sit on
        // `centre` and grow from its middle.
        drawn->setAnchorPoint({0.5f, 0.5f});
        m_pPanel = drawn;
    }
    m_pPanel->setPosition(centre);
    m_pPanel->setScale(0.f);
    addChild(m_pPanel, 1);
    m_pPanel->runAction(vl::EaseBackOut::create(vl::ScaleTo::create(0.3f, 1.f)));

    addLabel(m_pPanel, "For grown-ups", 84.f, {size.width / 2.f, size.height * 0.82f});
    m_pQuestion = addLabel(m_pPanel, "", 130.f, {size.width / 2.f, size.height * 0.62f});
    addLabel(m_pPanel, "Hold the right answer down", 60.f, {size.width / 2.f, size.height * 0.14f});

    m_pDiscs = vl::DrawNode::create();
    m_pPanel->addChild(m_pDiscs, 1);
    // Keeps the row inside the panel with 120 to spare: the drawn panel gives min(240, 1380 / 6) =
    // 230, and panels from 1560 wide up stay at 240.
    const float spacing = std::min(240.f, (size.width - 120.f) / ANSWER_COUNT);
    for (int i = 0; i < ANSWER_COUNT; ++i) {
        // Centres the row: with a spacing of 230 the six offsets from the middle are -575, -345,
        // -115, 115, 345 and 575.
        const vl::Vec2 at{size.width / 2.f + (static_cast<float>(i) + 0.5f - ANSWER_COUNT / 2.f) * spacing,
                          size.height * 0.36f};
        m_answerPositions.push_back(at);
        m_answerLabels.push_back(addLabel(m_pPanel, "", 100.f, at));
    }

    m_closePosition = {size.width * 0.9f, size.height * 0.9f};
    vl::Sprite* close =
        vl::FileUtils::getInstance()->isFileExist(kCloseImage) ? vl::Sprite::create(kCloseImage) : nullptr;
    if (close != nullptr) {
        m_textures.push_back(kCloseImage);
        close->setPosition(m_closePosition);
        // Half the image's longer side, but at least 80, so a small image still leaves a target a
        // finger can hit.
        m_closeRadius = std::max(80.f, std::max(close->getContentSize().width, close->getContentSize().height) / 2.f);
        m_pPanel->addChild(close, 2);
    } else {
        // Without the image m_closeRadius keeps its initial 80, which serves both the drawn disc
        // and the hit test.
        auto* cross = vl::DrawNode::create();
        cross->drawDot(m_closePosition, m_closeRadius, kRim);
        const float d = m_closeRadius * 0.45f;
        cross->drawSegment(m_closePosition + vl::Vec2{-d, -d}, m_closePosition + vl::Vec2{d, d}, 9.f,
                           vl::Color4F{1.f, 1.f, 1.f, 1.f});
        cross->drawSegment(m_closePosition + vl::Vec2{-d, d}, m_closePosition + vl::Vec2{d, -d}, 9.f,
                           vl::Color4F{1.f, 1.f, 1.f, 1.f});
        m_pPanel->addChild(cross, 2);
    }
}

void ParentalGate::newQuestion() {
    // Two numbers of 4 to 9: a sum of two digits that a child who can't add
    // yet doesn't know, and easy for a grown-up.
    const int a = vl::RandomEngine::uniformInt(4, 9);
    const int b = vl::RandomEngine::uniformInt(4, 9);
    const int sum = a + b;
    m_question = std::to_string(a) + " + " + std::to_string(b) + " = ?";
    // Six neighbouring numbers holding the sum at a random place.
    const int first = sum - vl::RandomEngine::uniformInt(0, ANSWER_COUNT - 1);
    m_answers.clear();
    for (int i = 0; i < ANSWER_COUNT; ++i) m_answers.push_back(first + i);
    // For 7 + 8 the sum is 15; a random offset of 2 makes the answers 13 to 18 and the right index
    // 2. The smallest sum, 8, with the largest offset, 5, starts at 3, so answers stay positive.
    m_rightIndex = sum - first;
    if (m_pQuestion != nullptr) m_pQuestion->setString(m_question);
    for (int i = 0; i < ANSWER_COUNT && i < static_cast<int>(m_answerLabels.size()); ++i) {
        m_answerLabels[static_cast<std::size_t>(i)]->setString(std::to_string(m_answers[static_cast<std::size_t>(i)]));
    }
    drawAnswers();
}

// Redraws the whole row from m_lockLeft, m_heldIndex and m_heldTime, so it has to run after a
// change to these that should show.
void ParentalGate::drawAnswers() {
    if (m_pDiscs == nullptr) return;
    m_pDiscs->clear();
    for (int i = 0; i < static_cast<int>(m_answerPositions.size()); ++i) {
        const vl::Vec2 at = m_answerPositions[static_cast<std::size_t>(i)];
        m_pDiscs->drawDot(at, ANSWER_RADIUS + 6.f, kRim);
        m_pDiscs->drawDot(at, ANSWER_RADIUS, m_lockLeft > 0.f ? kDiscLocked : kDisc);
        if (i != m_heldIndex) continue;
        // The held answer fills a ring around it as the hold goes on.
        const float part = std::clamp(m_heldTime / HOLD_SECONDS, 0.f, 1.f);
        constexpr int kSteps = 48;
        // Rounded up so that a started step is drawn, while the min() below cuts the last one to
        // the exact fraction. After 0.5 of 2 seconds, part is 0.25 and 12 steps run clockwise from
        // the top to the right-hand side.
        const int steps = static_cast<int>(std::ceil(part * kSteps));
        const float ring = ANSWER_RADIUS + 24.f;
        for (int s = 0; s < steps; ++s) {
            const float from = std::numbers::pi_v<float> / 2.f - 2.f * std::numbers::pi_v<float> * s / kSteps;
            const float to = std::numbers::pi_v<float> / 2.f - 2.f * std::numbers::pi_v<float> *
                                                                   std::min(static_cast<float>(s + 1), part * kSteps) /
                                                                   kSteps;
            m_pDiscs->drawSegment(at + vl::Vec2{std::cos(from), std::sin(from)} * ring,
                                  at + vl::Vec2{std::cos(to), std::sin(to)} * ring, 12.f, kRing);
        }
    }
}

void ParentalGate::update(float dt) {
    if (m_done) return;
    if (m_lockLeft > 0.f) {
        // Clamping to 0 makes the exact comparison below hold, so the discs get their normal
        // colour back once, on the tick the lock ends.
        m_lockLeft = std::max(0.f, m_lockLeft - dt);
        if (m_lockLeft == 0.f) drawAnswers();
    }
    if (m_heldIndex < 0) return;
    m_heldTime += dt;
    if (m_heldTime < HOLD_SECONDS) {
        drawAnswers();
        return;
    }
    if (m_heldIndex == m_rightIndex) {
        finish(true);
        return;
    }
    // Held to the end on a wrong answer: a new sum, and a pause before the next try.
    vlLog("ParentalGate: wrong answer, a new question");
    // Hold and lock are set before newQuestion(), whose drawAnswers() reads them: the new row
    // appears greyed and without a ring. A finger still down no longer holds anything.
    m_heldIndex = -1;
    m_heldTouch = -1;
    m_heldTime = 0.f;
    m_lockLeft = LOCK_SECONDS;
    newQuestion();
    if (m_pQuestion != nullptr) {
        // The moves add up to zero (-24 + 48 - 24), so the label ends where it began. They take
        // 0.24 seconds, well within the lock, so two shakes can't overlap.
        m_pQuestion->runAction(vl::Sequence::create(vl::MoveBy::create(0.06f, {-24.f, 0.f}),
                                                    vl::MoveBy::create(0.12f, {48.f, 0.f}),
                                                    vl::MoveBy::create(0.06f, {-24.f, 0.f})));
    }
}

void ParentalGate::releaseHold() {
    m_heldIndex = -1;
    m_heldTouch = -1;
    m_heldTime = 0.f;
    drawAnswers();
}

void ParentalGate::cancel() { finish(false); }

void ParentalGate::finish(bool passed) {
    // Lets at most one callback run, and run once, whichever of a full hold, the close button or
    // the back key comes first.
    if (m_done) return;
    m_done = true;
    vlLog(passed ? "ParentalGate: passed" : "ParentalGate: cancelled");
    unscheduleUpdate();
    // Held while the callback runs: it may add the next panel to the same scene.
    vl::RefPtr<ParentalGate> self(this);
    // This may drop the last other reference; `self` keeps the gate and its stored callbacks alive
    // until the call below returns.
    removeFromParent();
    if (passed) {
        if (m_passed) m_passed();
    } else if (m_cancelled) {
        m_cancelled();
    }
}

// Zero before the panel is built or for an index out of range. While the panel pops in, the result
// follows its current scale.
vl::Vec2 ParentalGate::getAnswerCentre(int index) const {
    if (m_pPanel == nullptr || index < 0 || index >= static_cast<int>(m_answerPositions.size())) return vl::Vec2::ZERO;
    return m_pPanel->convertToWorldSpace(m_answerPositions[static_cast<std::size_t>(index)]);
}

vl::Vec2 ParentalGate::getCloseCentre() const {
    return m_pPanel == nullptr ? vl::Vec2::ZERO : m_pPanel->convertToWorldSpace(m_closePosition);
}

// The radius is measured in panel space and leaves out the rim. Should discs overlap on a narrow
// frame, the lower index wins.
int ParentalGate::answerAt(const vl::Vec2& worldPoint) const {
    if (m_pPanel == nullptr) return -1;
    const vl::Vec2 local = m_pPanel->convertToNodeSpace(worldPoint);
    for (int i = 0; i < static_cast<int>(m_answerPositions.size()); ++i) {
        if ((local - m_answerPositions[static_cast<std::size_t>(i)]).length() <= ANSWER_RADIUS) return i;
    }
    return -1;
}

bool ParentalGate::isOnClose(const vl::Vec2& worldPoint) const {
    if (m_pPanel == nullptr) return false;
    return (m_pPanel->convertToNodeSpace(worldPoint) - m_closePosition).length() <= m_closeRadius;
}

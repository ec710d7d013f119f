/*
 * Runs a sorting round: figures float in up to three columns, and the player drags each into the
 * bottle whose key (colour, shape or decoration) equals its own. Set-up creates the starting
 * elements; on entry the bottles rise, the elements drop in one after another, and a demonstration
 * or startPlay opens touch. A release over a bottle is an answer: the element flies or explodes,
 * leaves m_elements, and is replaced in its column while fewer than the target number exist. Lists
 * of serials track elements under way, and checkLastAnswer waits for them to empty before endRound
 * picks the celebration or the sinking. m_ending is shared by these paths so that one ending runs
 * per round.
 */
#include "rounds/RoundSort.h"

#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/EaseBackOut.h>
#include <vl/actions/JumpBy.h>
#include <vl/actions/JumpTo.h>
#include <vl/actions/MoveBy.h>
#include <vl/actions/MoveTo.h>
#include <vl/actions/RotateBy.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/actions/Spawn.h>
#include <vl/base/Log.h>
#include <vl/base/RandomEngine.h>
#include <vl/base/StringFormat.h>
#include <vl/events/Event.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/events/Touch.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/physics/PhysicsBody.h>
#include <vl/scene/Director.h>

#include <algorithm>
#include <cstdio>

#include "actors/Actor.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "core/StageData.h"
#include "rounds/RoundHost.h"
#include "rounds/SortPhysics.h"

namespace {

// Loops and range checks below also use a literal 3 or 2 for the same limit, and the position
// arrays are filled for three slots, so changing this value alone is not enough.
constexpr int kStartCount = 3;  // bottles, columns and first elements
constexpr int kFiguresPerSlot = 15;
// Indexed by size group, the place of a count in the stage's size list: an element of group 1 is
// shown at 0.8 of its image size.
constexpr float kSizeScales[] = {1.f, 0.8f, 0.6f};
// Single, distinct bits, used as both category and collision mask for elements drifting back to
// their column. 2 & 4 is 0, so two drifting elements with different masks do not collide, nor does
// either collide with a body on mask 1.
constexpr std::uint32_t kDriftMasks[] = {2, 4, 8};
constexpr int kFaceTag = 200;
constexpr int kPlayingState = 1;

// Z-orders inside the round.
constexpr int kZBottle = 4;
// Between kZBottle and kZGlass, so that an element with this order is drawn in front of the
// bottle's back and behind its front, and so looks to be inside it.
constexpr int kZResting = 5;
constexpr int kZGlass = 6;
constexpr int kZLabel = 7;
constexpr int kZFirstElement = 8;
constexpr int kZDragged = 10;

// Returns an index from 0 to n - 1. The 0 given for an empty container is not a valid index, so
// callers check for emptiness before they subscript with the result.
int randomBelow(std::size_t n) {
    // The engine's shared generator: a fresh draw each time, never reseeded,
    // so figures and replacements made within one second still differ.
    return n == 0 ? 0 : vl::RandomEngine::uniformInt(0, static_cast<int>(n) - 1);
}

}  // namespace

// Ownership: a round that initialises is autoreleased, so the caller must not delete it; one that
// fails is deleted here and the caller gets null.
RoundSort* RoundSort::createRoundWithIndex(unsigned roundIndex, RoundHost* stage) {
    auto* round = new RoundSort();
    if (round->initRoundWithIndex(roundIndex, stage)) {
        round->autorelease();
        return round;
    }
    delete round;
    return nullptr;
}

RoundSort::RoundSort() {
    const float startX[] = {931.f, 1483.f, 2035.f};
    const float mouthX[] = {935.f, 1490.f, 2035.f};
    const float glassX[] = {935.f, 1487.f, 2040.f};
    for (int i = 0; i < 3; ++i) {
        m_bottleStartPos[i] = {startX[i], -265.f};
        // The mouths rise with the bottles (361 at a rise of 400).
        m_bottleMouthPos[i] = {mouthX[i], 361.f + kBottleRise - 400.f};
        m_glassStartPos[i] = {glassX[i], -239.f};
        // Each column is 550 wide and they touch edge to edge, with y from 600 to 1400. Column 2
        // spans x 1745 to 2295, and its centre below is 920 + 1100 = 2020. openingStep repeats
        // these numbers for the physics boxes, so the two must change together.
        m_columnRects[i] = vl::Rect{645.f + 550.f * static_cast<float>(i), 600.f, 550.f, 800.f};
        m_columnCentres[i] = {920.f + 550.f * static_cast<float>(i), 1000.f};
    }
}

// The engine drops the listeners of each image as it goes.
RoundSort::~RoundSort() = default;

// --- set-up --------------------------------------------------------------------

bool RoundSort::initRoundWithIndex(unsigned roundIndex, RoundHost* stage) {
    RoundBase::initRoundWithIndex(roundIndex, stage);
    // The bottles are built on entry, not here: createElementBeganRound reads the keys of the
    // elements in m_elements, so these must have their colours, shapes and decorations by the time
    // the round enters the scene.
    setOnEnterCallback([this] { createElementBeganRound(); });
    return true;
}

_ElementSortUnit* RoundSort::newRecord() {
    // The base owns every record until the round goes, so callbacks still
    // pending when an element leaves never meet a freed one.
    auto record = std::make_unique<_ElementSortUnit>();
    _ElementSortUnit* element = record.get();
    // Two containers share this name. The base's m_elements owns the records through unique_ptr
    // and keeps them; this class's own m_elements holds plain pointers to the elements still in
    // play. Taking an element out of the latter frees nothing.
    RoundBase::m_elements.push_back(std::move(record));
    return element;
}

// Shape and colour count from 0 while the frame names count from 1: shape 0 with colour 2 gives
// "01-03.png".
vl::Sprite* RoundSort::createFigureImage(int shape, int colour) {
    vl::Sprite* image =
        vl::Sprite::createWithSpriteFrameName(vl::StringFormat::format("%02d-%02d.png", shape + 1, colour + 1));
    // A missing frame logs in the sprite; an empty sprite keeps the element playable.
    return image != nullptr ? image : vl::Sprite::create();
}

// The sprite becomes a child of the carrier, so it moves and scales with it, and positions are in
// the carrier's unscaled units. On a carrier of 200 by 300, decoration 0 sits at (100, 90),
// decoration 1 at (100, 280) and the rest at (100, 300). With a missing frame the carrier stays
// bare.
void RoundSort::addDecoration(vl::Node* carrier, int decoration) {
    vl::Sprite* sprite = vl::Sprite::createWithSpriteFrameName(vl::StringFormat::format("sp-%02d.png", decoration + 1));
    if (sprite == nullptr) return;
    const vl::Size size = carrier->getContentSize();
    switch (decoration) {
        case 0:
            sprite->setPosition({size.width / 2, size.height / 2 - 60.f});
            sprite->setScale(0.8f);
            break;
        case 1:
            sprite->setPosition({size.width / 2, size.height - 20.f});
            break;
        default:
            sprite->setPosition({size.width / 2, size.height});
            break;
    }
    carrier->addChild(sprite);
}

// Group 1 gives 0.8 and group 4 gives min(4, 2) = 2, so 0.6. A negative group falls back to full
// size.
float RoundSort::scaleOfGroup(int group) const {
    // Groups past the third have no scale of their own: they take the smallest.
    if (group < 0) return kSizeScales[0];
    return kSizeScales[std::min(group, 2)];
}

// The key is what makes an element and a bottle match. It is stored as user data on both the
// bottle and the element's image, and touch handling compares just those two numbers, so both must
// come from here with the same m_sortKind.
int RoundSort::sortKeyOf(const _ElementUnit* element) const {
    switch (m_sortKind) {
        case 2:
            return element->getShape();
        case 4:
            return element->getDecotate();
        default:
            return element->getColor();
    }
}

// Picks one layout variant and creates the starting elements from it. m_layoutIndex, m_colorList
// and m_shapeList stay in use for the whole round: sizes, decorations, replacements and
// celebration figures draw on them. Without stage data, or without colours or shapes, m_elements
// stays empty and openingStep ends the round.
void RoundSort::createElementBGAndFace() {
    const StageData* data = stageData();
    if (data == nullptr) return;
    const unsigned variants = data->getFactorInfoNum();
    m_layoutIndex = variants > 0 ? randomIndex(0, static_cast<int>(variants) - 1) : 0;
    const unsigned v = static_cast<unsigned>(m_layoutIndex);
    if (const std::vector<vl::Vec2>* poses = data->getPoses(v)) m_positions = *poses;
    const std::vector<unsigned>* colours = data->getRoundElementColorInfoes(v);
    const std::vector<unsigned>* shapes = data->getRoundElementShapeInfoes(v);
    if (colours == nullptr || shapes == nullptr) {
        vlLog("RoundSort: %s: variant %u has no colours or shapes; the round has no elements", stageFile().c_str(), v);
        return;
    }
    std::vector<int> usedColours, usedShapes;
    // The stage gives counts, not colours: entry i says how many elements share the i-th randomly
    // drawn colour. Counts {2, 1} with draws 2 and 0 give m_colorList {2, 2, 0}. Shapes are built
    // the same way from their own draws, and element i takes entry i of both lists.
    for (std::size_t i = 0; i < colours->size() && usedColours.size() < 3; ++i) {
        const int c = getRandomNumber(usedColours, 0, 2);
        m_colorList.insert(m_colorList.end(), (*colours)[i], c);
    }
    for (std::size_t i = 0; i < shapes->size() && usedShapes.size() < 3; ++i) {
        const int s = getRandomNumber(usedShapes, 0, 2);
        m_shapeList.insert(m_shapeList.end(), (*shapes)[i], s);
    }

    // The round has three columns and bottles: more starting elements than
    // that have nowhere to go, fewer play with what there is.
    const std::size_t wanted = std::min(m_colorList.size(), m_shapeList.size());
    // Three limits apply at once: with lists of 4 and 3 entries wanted is 3, and with only 2
    // positions count becomes 2. Limiting by positions keeps the slot lookup below inside
    // m_positions.
    const std::size_t count = std::min<std::size_t>({wanted, kStartCount, m_positions.size()});
    if (wanted != kStartCount || count != wanted) {
        vlLog("RoundSort: %s gives %zu starting elements and %zu positions; playing %zu", stageFile().c_str(), wanted,
              m_positions.size(), count);
    }
    std::vector<int> usedSlots;
    for (std::size_t i = 0; i < count; ++i) {
        _ElementSortUnit* element = newRecord();
        element->setColor(m_colorList[i]);
        element->setShape(m_shapeList[i]);
        addElementNum();
        // Slots are drawn from 0 to count - 1 without repeats, so with two elements columns 0 and
        // 1 are used and column 2 stays empty. The slot serves both as the index of the starting
        // position and as the element's column.
        const int slot = getRandomNumber(usedSlots, 0, static_cast<int>(count) - 1);
        m_positionOrder.push_back(slot);
        vlLog("randNum %d", slot);

        vl::Sprite* image = createFigureImage(element->getShape(), element->getColor());
        image->setPosition(m_positions[static_cast<std::size_t>(slot)]);
        addChild(image, kZFirstElement);
        element->setImage(image);
        element->setRectIndex(slot);
        // The serial identifies the element in the in-flight lists and in m_pendingRemoval, so it
        // must be unique within the round. It is read after addElementNum for that reason, here
        // and in createNewElement.
        element->setElementUserData(m_createdCount);
        element->setBitMask(m_createdCount + 1);

        Actor* face = Actor::createWithGafConfigFile(vl::StringFormat::format(
            "res/stage/common/BQ-%02d-%02d.json", element->getShape() + 1, element->getColor() + 1));
        if (face != nullptr) {
            image->addChild(face);
            face->playWithSequenceAliasName("daiji", true);
        }
        // The face may be null when its file can't be loaded. Code that plays on a face therefore
        // checks it first, and the element is still playable without one.
        element->setFace(face);
        m_elements.push_back(element);
    }
    // The id is kept so that playElementVoice can tell whether this voice is still sounding before
    // it starts another.
    m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_daiji_effect();
}

// Needs m_layoutIndex and m_elements, so it has to run after createElementBGAndFace. Counts {2, 1}
// expand to scales {1, 1, 0.8}, handed out in element order; elements beyond the end of that list
// keep the scale they have.
void RoundSort::setElementSize() {
    const StageData* data = stageData();
    const std::vector<unsigned>* sizes =
        data != nullptr ? data->getRoundElementSizeInfoes(static_cast<unsigned>(m_layoutIndex)) : nullptr;
    if (sizes == nullptr) return;
    std::vector<float> scales;
    for (std::size_t group = 0; group < sizes->size() && group < 3; ++group) {
        scales.insert(scales.end(), (*sizes)[group], kSizeScales[group]);
    }
    for (std::size_t j = 0; j < m_elements.size() && j < scales.size(); ++j) {
        m_elements[j]->getImage()->setScale(scales[j]);
        m_elements[j]->setScale(scales[j]);
    }
}

// Expands counts into decoration kinds just as the colours are expanded, again after
// createElementBGAndFace. It must also run before createElementBeganRound, because with sort kind
// 4 the decoration is the key copied to the bottles. m_decotateList stays for later draws.
void RoundSort::addElementDecotate() {
    const StageData* data = stageData();
    const std::vector<unsigned>* decorations =
        data != nullptr ? data->getRoundElementDecotateInfoes(static_cast<unsigned>(m_layoutIndex)) : nullptr;
    if (decorations == nullptr) return;
    std::vector<int> used;
    for (std::size_t i = 0; i < decorations->size() && used.size() < 3; ++i) {
        const int kind = getRandomNumber(used, 0, 2);
        m_decotateList.insert(m_decotateList.end(), (*decorations)[i], kind);
    }
    for (std::size_t b = 0; b < m_elements.size() && b < m_decotateList.size(); ++b) {
        addDecoration(m_elements[b]->getImage(), m_decotateList[b]);
        m_elements[b]->setDecotate(m_decotateList[b]);
    }
}

// Builds one bottle, glass front and label per starting element, gives both sides their keys, and
// starts the rise and the drops. The three vectors grow together, so index i is valid in each of
// them.
void RoundSort::createElementBeganRound() {
    // The engine calls this on every entry; the round is built once.
    if (m_began) return;
    m_began = true;
    const StageData* data = stageData();
    const int passType = data != nullptr ? data->getPassType() : 1;
    const int passFactor = data != nullptr ? data->getPassFactor() : -1;
    m_sortKind = passType;
    if (passType != 1 && passType != 2 && passType != 4) {
        vlLog("RoundSort: %s: pass type %d is none of 1, 2, 4; sorting by colour", stageFile().c_str(), passType);
        m_sortKind = 1;
    }
    m_targetCount = data != nullptr ? data->getElementNum() : 0;
    // The starting elements count towards the target, so it can't be lower than their number: a
    // stage asking for 2 with 3 elements on screen plays 3.
    if (m_targetCount < static_cast<int>(m_elements.size())) {
        vlLog("RoundSort: %s: element count %d is below the %zu starting elements; playing those", stageFile().c_str(),
              m_targetCount, m_elements.size());
        m_targetCount = static_cast<int>(m_elements.size());
    }
    // The check for zero guards the division. The step is the gauge's share for one answer: 10
    // elements give 670 / 10 = 67.
    if (m_stageScene != nullptr && m_targetCount > 0) {
        m_stageScene->setProgressStep(670.f / static_cast<float>(m_targetCount));
    }

    std::vector<int> usedSlots;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const _ElementSortUnit* element = m_elements[i];
        Actor* bottle = Actor::createWithGafConfigFile("res/stage/stage_03/SP-boliping.json");
        if (bottle == nullptr) bottle = Actor::createWithGafFile("");
        bottle->playWithSequenceAliasName("standby", true);
        const int slot = getRandomNumber(usedSlots, 0, static_cast<int>(m_elements.size()) - 1);
        // Bottle i belongs to starting element i but stands in slot m_bottleSlots[i]. Mouth
        // positions and bottle contents are indexed by slot, bottles and labels by i, so code
        // going from one to the other has to use this vector.
        m_bottleSlots.push_back(slot);
        bottle->setPosition(m_bottleStartPos[slot]);
        bottle->setAnchorPoint({0.5f, 0.5f});
        addChild(bottle, kZBottle);
        m_bottles.push_back(bottle);

        vl::Sprite* glass = vl::Sprite::createWithSpriteFrameName("SP-boliping-qian.png");
        if (glass == nullptr) glass = vl::Sprite::create();
        // The fronts are alike: front i stands in slot i whichever bottle is there.
        glass->setPosition(m_glassStartPos[i]);
        addChild(glass, kZGlass);
        m_glasses.push_back(glass);

        // An odd factor shows the colour alone; -1 and (left open) an even
        // factor show shape and colour, which names any kind of key.
        const bool colourOnly = passFactor != -1 && passFactor % 2 != 0;
        // For shape 0 and colour 1 this gives "00-00-02.png" when the colour stands alone and
        // "00-01-02.png" otherwise.
        const std::string frame =
            colourOnly ? vl::StringFormat::format("00-00-%02d.png", element->getColor() + 1)
                       : vl::StringFormat::format("00-%02d-%02d.png", element->getShape() + 1, element->getColor() + 1);
        vl::Sprite* label = vl::Sprite::createWithSpriteFrameName(frame);
        if (label == nullptr) label = vl::Sprite::create();
        label->setPosition(m_glassStartPos[slot]);
        m_labels.push_back(label);
        addChild(label, kZLabel);
        // With sort kind 4 the decoration is the key, which the shape and colour frames don't
        // show, so it is added to the label. An element without one leaves the label plain.
        if (m_sortKind == 4 && element->getDecotate() >= 0) addDecoration(label, element->getDecotate());

        bottle->setUserData(sortKeyOf(element));
    }
    for (std::size_t i = 0; i < m_bottles.size(); ++i) {
        m_bottles[i]->runAction(vl::MoveBy::create(0.5f, {0.f, kBottleRise}));
        m_glasses[i]->runAction(vl::MoveBy::create(0.5f, {0.f, kBottleRise}));
        m_labels[i]->runAction(vl::MoveBy::create(0.5f, {0.f, kBottleRise}));
    }
    // The images get their keys only now because m_sortKind is settled at the top of this method,
    // after the elements were made.
    for (_ElementSortUnit* element : m_elements) element->getImage()->setUserData(sortKeyOf(element));

    std::string path = "res/json/stage/bottle.json";
    // Must follow the loop that fills m_glasses, since the walls are attached to the fronts. As
    // children they rise along with them.
    createBottleBody(path);
    schedule([this](float dt) { beganRoundSchedule(dt); }, 0.1f, "beganRoundSchedule");
}

void RoundSort::beganRoundSchedule(float /*dt*/) {
    if (m_stepIndex >= static_cast<int>(m_elements.size())) {
        unschedule("beganRoundSchedule");
        scheduleOnce([this](float) { openingStep(); }, 1.0f, "delaytime");
        return;
    }
    m_elements[static_cast<std::size_t>(m_stepIndex)]->getImage()->runAction(
        vl::EaseBackOut::create(vl::MoveBy::create(1.0f, {0.f, -900.f})));
    ++m_stepIndex;
    // Grimaces may begin with the first drop. The flag matters as well as the unschedule in
    // onTouchBegan and sinkRound, since this line would otherwise start the timer again.
    if (!m_grimaceStopped) schedule([this](float dt) { changeFactorState(dt); }, 4.f, "guilian");
}

// Turns the dropped pictures into a physical scene and then opens play. One box per element is
// enough, because the starting slots run from 0 to the number of elements minus one. Bodies come
// after the drop so that physics doesn't interfere with the move actions.
void RoundSort::openingStep() {
    if (m_ending) return;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        vl::Node* box = vl::Node::create();
        box->setPhysicsBody(SortPhysics::createColumnBox({550.f, 800.f}));
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition({920.f + 550.f * static_cast<float>(i), 1000.f});
        box->setTag(100 + static_cast<int>(i));
        addChild(box);
        createElementBody(m_elements[i]);
    }
    if (m_elements.empty()) {
        // Nothing to sort: the round is over as soon as it has shown itself.
        vlLog("RoundSort: no elements to play; the round ends");
        // Set before the delay so that endRound and startPlay, both of which test it, do nothing
        // while the completion is pending.
        m_ending = true;
        scheduleOnce([this](float) { endRoundComplete(); }, 1.0f, "delayEnd");
        return;
    }
    if (AppData::getInstance()->getIsShowOperate()) {
        addDemonstration();
    } else {
        startPlay();
    }
}

// Reached directly or at the end of the demonstration. The stage's clock starts here, so the
// opening and the demonstration take none of the player's time.
void RoundSort::startPlay() {
    if (m_ending) return;
    openTouch();
    if (m_stageScene != nullptr) m_stageScene->beganTimeSchedule();
    // An interval of 0 runs the check on each scheduler update, so a drifting element is stopped
    // soon after it is back in its column.
    schedule([this](float dt) { beganForStopSchedule(dt); }, 0.f, "beganForStopSchedule");
}

// --- demonstration ------------------------------------------------------------------

void RoundSort::addDemonstration() {
    _ElementSortUnit* element = m_elements[static_cast<std::size_t>(randomBelow(m_elements.size()))];
    Actor* finger = Actor::createWithGafConfigFile("res/stage/common/YS-shouzhi02.json");
    if (finger == nullptr) finger = Actor::createWithGafFile("");
    finger->setPosition({200.f, -200.f});
    // A child of the element's image, so the finger travels with it during the move below without
    // an action of its own.
    element->getImage()->addChild(finger, 10);
    MyAudioPlayer::getInstance()->play_ts_sp_effect();

    finger->runAction(
        vl::Sequence::create(vl::MoveBy::create(0.4f, {-100.f, 100.f}), vl::CallFunc::create([this, element, finger] {
                                 int slot = -1;
                                 for (std::size_t i = 0; i < m_bottles.size(); ++i) {
                                     if (m_bottles[i]->getUserData() == element->getImage()->getUserData()) {
                                         slot = m_bottleSlots[i];
                                         break;
                                     }
                                 }
                                 if (slot < 0) {
                                     // No bottle takes this key (odd stage data): take the finger
                                     // away and let the player start.
                                     vlLog("RoundSort: no bottle for the demonstrated element; play opens without it");
                                     finger->removeFromParent();
                                     startPlay();
                                     return;
                                 }
                                 // Recorded before the flight. No answer can arrive meanwhile, so
                                 // the demonstrated element needs no entry in m_correctInFlight;
                                 // it counts as resting by the time the first answer lands.
                                 m_bottleContents[slot].push_back(element);
                                 playThen(finger, "chuxian", [this, element, slot, finger] {
                                     finger->playWithSequenceAliasName("statetwo", true);
                                     // An action and a physics body would both try to place the
                                     // image, so the body goes before the move.
                                     // createElementSmallBody gives it a new one on arrival.
                                     removeBody(element->getImage());
                                     const vl::Vec2 mouth = m_bottleMouthPos[slot];
                                     element->getImage()->runAction(
                                         vl::Sequence::create(vl::MoveTo::create(1.0f, {mouth.x, mouth.y - 200.f}),
                                                              vl::CallFunc::create([this, element, slot, finger] {
                                                                  demonstrationArrived(element, slot, finger);
                                                              })));
                                 });
                             })));
}

// The demonstrated element counts as an answer and raises the gauge. Its replacement is created
// before the jump: that drop takes 0.5 s against 1.0 s for the jump, so normally it has landed
// when play opens.
void RoundSort::demonstrationArrived(_ElementSortUnit* element, int slot, Actor* finger) {
    ++m_answeredCount;
    if (m_createdCount < m_targetCount) createNewElement(element->getRectIndex());
    reportRoundProgress();
    playThen(finger, "xiaoshi", [this, finger] {
        // The removal waits one animation interval, so the finger isn't taken away from inside its
        // own finish callback.
        scheduleOnce(
            [finger](float) {
                finger->removeFromParent();
                vl::TextureCache::getInstance()->removeTextureForKey("res/stage/common/YS-shouzhi02/YS-shouzhi02.gaf");
            },
            static_cast<float>(vl::Director::getInstance()->getAnimationInterval()), nextDelayKey());
    });
    vl::Node* image = element->getImage();
    image->runAction(vl::Sequence::create(
        vl::Spawn::create(vl::JumpTo::create(1.0f, m_bottleMouthPos[slot], 300.f, 1), vl::ScaleTo::create(1.0f, 0.3f)),
        vl::CallFunc::create([this, element] {
            element->setIsOpenBack(false);
            // Given after the shrink to 0.3 has finished, when the image is at its resting size
            // and place.
            createElementSmallBody(element);
            element->getImage()->setLocalZOrder(kZResting);
            if (element->getFace() != nullptr) element->getFace()->playWithSequenceAliasName("daiji", true);
            // Before startPlay, which attaches listeners to the elements in m_elements: the one
            // now resting in the bottle must not become draggable again.
            removeFrom(m_elements, element);
            startPlay();
        })));
}

// --- touch ---------------------------------------------------------------------------

void RoundSort::addTouchListener(vl::Node* image) {
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](vl::Touch* t, vl::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](vl::Touch* t, vl::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](vl::Touch* t, vl::Event* e) { onTouchEnded(t, e); };
    // A cancelled drag (the app leaving, a system gesture) lets go over
    // nothing; without it the round would wait for that finger for ever.
    listener->onTouchCancelled = [this](vl::Touch* t, vl::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, image);
}

void RoundSort::openTouch() {
    m_playable = true;
    // With idle hints on, the bottle of the element in hand (or of the first
    // free one) nods.
    startIdleHints([this] { return m_playable && !m_overTime; },
                   [this] {
                       const _ElementSortUnit* element = m_currentElement;
                       for (std::size_t i = 0; element == nullptr && i < m_elements.size(); ++i) {
                           // An element whose body is missing or disabled is still dropping, being
                           // dragged or already answered, and one with the open-back flag is
                           // drifting home. The hint passes over these when it looks for a free
                           // one.
                           const vl::PhysicsBody* body = m_elements[i]->getImage()->getPhysicsBody();
                           if (body != nullptr && body->isEnabled() && !m_elements[i]->getIsOpenBack())
                               element = m_elements[i];
                       }
                       if (element == nullptr) return;
                       const int own = bottleIndexOfKey(element->getImage()->getUserData());
                       if (own >= 0) nodBottle(static_cast<std::size_t>(own));
                   });
    for (std::size_t i = 0; i < m_elements.size() && i < kStartCount; ++i) {
        vl::Node* image = m_elements[i]->getImage();
        // A replacement that dropped in during the demonstration has its own already.
        if (getEventDispatcher().getListenersForTarget(image).empty()) addTouchListener(image);
    }
}

// Same outcome as letting go outside the bottles: the face calms, the body comes back and the
// column check runs. It counts as no answer.
void RoundSort::onTouchCancelled(vl::Touch* touch, vl::Event* event) {
    if (touch->getId() != m_activeTouchId || m_currentElement == nullptr) return;
    vl::Node* target = event->getCurrentTarget();
    if (m_currentElement->getFace() != nullptr) m_currentElement->getFace()->playWithSequenceAliasName("daiji", true);
    if (vl::PhysicsBody* body = target->getPhysicsBody()) body->setEnabled(true);
    judgeContainRect();
    m_activeTouchId = -1;
}

// Searches the elements in play only, so an image whose element already rests in a bottle gives
// null and onTouchBegan refuses the touch.
_ElementSortUnit* RoundSort::elementOfImage(const vl::Node* image) const {
    for (_ElementSortUnit* element : m_elements) {
        if (element->getImage() == image) return element;
    }
    return nullptr;
}

// Keeps element voices from talking over each other: a new one is started only when none has been
// played or the last has stopped. The callback must start the sound and return its id.
void RoundSort::playElementVoice(const std::function<int()>& play) {
    if (m_elementVoiceId == -1 || MyAudioEngine::getInstance()->getState(m_elementVoiceId) != kPlayingState) {
        m_elementVoiceId = play();
    }
}

// One element is dragged at a time: m_activeTouchId is -1 when the hand is free, and a second
// finger is refused until it is again. Returning false lets the touch go on to other listeners.
bool RoundSort::onTouchBegan(vl::Touch* touch, vl::Event* event) {
    if (m_activeTouchId != -1 || m_ending || !m_playable) return false;
    vl::Node* target = event->getCurrentTarget();
    if (target == nullptr) return false;
    // The test is made in the image's own coordinates, so its scale is taken into account: an
    // image 200 wide at scale 0.6 answers to 120 units on screen. Points on the edge count as
    // inside.
    const vl::Vec2 local = target->convertToNodeSpace(touch->getLocation());
    const vl::Size size = target->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    _ElementSortUnit* element = elementOfImage(target);
    if (element == nullptr) return false;

    unschedule("guilian");
    m_grimaceStopped = true;  // for good
    m_currentElement = element;
    m_activeTouchId = touch->getId();
    if (element->getFace() != nullptr) element->getFace()->playWithSequenceAliasName("tuodong", false);
    playElementVoice([] { return MyAudioPlayer::getInstance()->play_element_tuodong_effect(); });
    // Physics must not move the element or let it push others while the finger holds it. A release
    // over nothing enables the body again.
    if (vl::PhysicsBody* body = target->getPhysicsBody()) body->setEnabled(false);
    // Both starting points are kept so that onTouchMoved adds the finger's travel, not its
    // position. An image at (920, 1000) touched at (950, 1020) and dragged to (1000, 1100) goes to
    // (970, 1080), with no jump under the finger.
    m_elementStartPos = target->getPosition();
    m_touchStartPos = touch->getLocation();
    target->setLocalZOrder(kZDragged);
    return true;
}

void RoundSort::onTouchMoved(vl::Touch* touch, vl::Event* event) {
    if (touch->getId() != m_activeTouchId) return;
    event->getCurrentTarget()->setPosition(m_elementStartPos + (touch->getLocation() - m_touchStartPos));
}

// Decides what a release means: over nothing, a gentle mistake, a correct answer or a wrong one.
// The last three count as answers and send the element on a flight; the first puts it back under
// physics.
void RoundSort::onTouchEnded(vl::Touch* touch, vl::Event* event) {
    if (touch->getId() != m_activeTouchId || m_currentElement == nullptr) return;
    vl::Node* target = event->getCurrentTarget();
    _ElementSortUnit* element = m_currentElement;
    const int key = target->getUserData();
    if (element->getFace() != nullptr) element->getFace()->playWithSequenceAliasName("daiji", true);

    int slot = -1;
    bool missed = false;
    bool correct = false;
    // A wrong bottle doesn't end the search, but a matching one does. If the point lies in two
    // bottles and either matches, the answer is correct; otherwise slot is that of the last wrong
    // bottle hit.
    for (std::size_t i = 0; i < m_bottles.size(); ++i) {
        Actor* bottle = m_bottles[i];
        const vl::Vec2 local = bottle->convertToNodeSpace(touch->getLocation());
        const vl::Size size = bottle->getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) continue;
        slot = m_bottleSlots[i];
        if (key == bottle->getUserData()) {
            correct = true;
            break;
        }
        missed = true;
    }

    if (!correct && !missed) {
        if (vl::PhysicsBody* body = target->getPhysicsBody()) body->setEnabled(true);
        judgeContainRect();
        m_activeTouchId = -1;
        return;
    }
    // Freed as soon as the answer is taken, so another element can be picked up while this one is
    // still flying. Several flights may therefore overlap, which is why their serials are kept in
    // lists.
    m_activeTouchId = -1;
    // Wrong answers count too. A round with a target of 10 is over after 10 answers, whatever the
    // mix of right and wrong.
    ++m_answeredCount;
    const int serial = element->getElementUserData();
    const int own = bottleIndexOfKey(key);
    // Without a bottle for the key there is nowhere to jump to, so even in gentle mode such an
    // element takes the ordinary wrong path.
    if (!correct && isGentle() && own >= 0) {
        // Gentle mode: no buzzer, sulk or explosion. The element wobbles
        // where it was let go while its own bottle nods, then it jumps into
        // that bottle; the mistake counts, the gauge does not rise.
        if (m_stageScene != nullptr) m_stageScene->updateAnswerErrorTimes();
        // Entered before the wobble, so checkLastAnswer waits for the wobble as well as for the
        // jump.
        m_correctInFlight.push_back(serial);
        removeBody(target);
        nodBottle(static_cast<std::size_t>(own));
        target->runAction(vl::Sequence::create(createGentleWobble(), vl::CallFunc::create([this, element, own] {
                                                   jumpIntoBottle(element,
                                                                  m_bottleSlots[static_cast<std::size_t>(own)]);
                                               })));
        // The image stays on screen during its flight; pausing its listener stops the player from
        // catching it and answering with it twice.
        getEventDispatcher().pauseEventListenersForTarget(target);
        return;
    }
    if (correct) {
        MyAudioPlayer::getInstance()->play_daui_effect();
        playCorrectAction();
        playElementVoice([] { return MyAudioPlayer::getInstance()->play_element_chenggong_effect(); });
        m_correctInFlight.push_back(serial);
        reportRoundProgress();
        jumpIntoBottle(element, slot);
    } else {
        m_wrongInFlight.push_back(serial);
        if (element->getFace() != nullptr) element->getFace()->playWithSequenceAliasName("shibai", true);
        playElementVoice([] { return MyAudioPlayer::getInstance()->play_element_jusang_effect(); });
        const vl::Vec2 mouth = m_bottleMouthPos[slot];
        target->runAction(vl::Sequence::create(vl::MoveTo::create(0.5f, {mouth.x, mouth.y + 400.f}),
                                               vl::CallFunc::create([this, element] { wrongArrival(element); })));
        MyAudioPlayer::getInstance()->play_dacuo_effect();
        if (m_stageScene != nullptr) m_stageScene->updateAnswerErrorTimes();
    }
    // Covers both the correct and the wrong flight. The listener of an exploding element is
    // removed for good in explode.
    getEventDispatcher().pauseEventListenersForTarget(target);
}

// --- answers -----------------------------------------------------------------------------

int RoundSort::bottleIndexOfKey(int key) const {
    for (std::size_t i = 0; i < m_bottles.size(); ++i) {
        if (m_bottles[i]->getUserData() == key) return static_cast<int>(i);
    }
    return -1;
}

void RoundSort::nodBottle(std::size_t index) {
    if (index >= m_bottles.size() || index >= m_labels.size()) return;
    // The bottle plays the animation it has for taking an element in; its
    // label wobbles. The glass front, which holds the walls, stays still.
    Actor* bottle = m_bottles[index];
    bottle->playWithSequenceAliasName("trigger", false);
    bottle->setAnimationFinishedPlayDelegate([bottle] { bottle->playWithSequenceAliasName("standby", true); });
    // The turns add up to zero (-10 + 20 - 20 + 10), so the label ends upright after 0.9 s, and
    // two overlapping nods still cancel out.
    vl::Action* nod = vl::Sequence::create(vl::RotateBy::create(0.15f, -10.f), vl::RotateBy::create(0.3f, 20.f),
                                           vl::RotateBy::create(0.3f, -20.f), vl::RotateBy::create(0.15f, 10.f));
    nod->setTag(kIdleHintNodTag);
    m_labels[index]->runAction(nod);
}

void RoundSort::jumpIntoBottle(_ElementSortUnit* element, int slot) {
    // The element's serial is in m_correctInFlight already.
    vl::Node* image = element->getImage();
    // Listed in the bottle from take-off, so contents are in order of departure.
    // removeBeyondElement tells flying from resting by the serial, not by this list.
    m_bottleContents[slot].push_back(element);
    removeBody(image);
    for (std::size_t i = 0; i < m_bottles.size(); ++i) {
        if (m_bottleSlots[i] == slot) m_bottles[i]->playWithSequenceAliasName("trigger", false);
    }
    MyAudioPlayer::getInstance()->play_feiru_effect();
    const vl::Vec2 mouth = m_bottleMouthPos[slot];
    // The jump, the shrink and the layer change run side by side. Halfway, at 0.5 s of 1.0 s, the
    // element leaves the dragged layer in front and drops behind the glass; the target 150 below
    // the mouth is thus reached inside the bottle.
    image->runAction(vl::Sequence::create(
        vl::Spawn::create(
            vl::JumpTo::create(1.0f, {mouth.x, mouth.y - 150.f}, 400.f, 1), vl::ScaleTo::create(1.0f, 0.3f),
            vl::Sequence::create(vl::DelayTime::create(0.5f), vl::CallFunc::create([this] {
                                     // Behind the glass: inside the bottle.
                                     for (_ElementSortUnit* e : m_elements) {
                                         if (std::find(m_correctInFlight.begin(), m_correctInFlight.end(),
                                                       e->getElementUserData()) != m_correctInFlight.end()) {
                                             e->getImage()->setLocalZOrder(kZResting);
                                         }
                                     }
                                 }))),
        vl::CallFunc::create([this, element] { correctArrival(element); })));
}

// End of a correct or gentle flight. The order matters: the serial must be erased before
// removeBeyondElement, or the newcomer would pass as still flying and the older one would stay;
// and both lists must be up to date before checkLastAnswer reads them.
void RoundSort::correctArrival(_ElementSortUnit* element) {
    element->setIsOpenBack(false);
    // Replacements stop once the target number has been created. With 3 starting elements and a
    // target of 10, seven more drop in and the last answers empty the columns.
    if (m_createdCount < m_targetCount) createNewElement(element->getRectIndex());
    createElementSmallBody(element);
    if (element->getFace() != nullptr) element->getFace()->playWithSequenceAliasName("daiji", true);
    eraseSerial(m_correctInFlight, element->getElementUserData());  // resting from now on
    removeBeyondElement();
    removeFrom(m_elements, element);
    checkLastAnswer(1.5f);
}

// The replacement is ordered now, not after the explosion, so the column is refilled sooner. The
// serial moves from one list to the other, which keeps the round open until explode has taken it
// out.
void RoundSort::wrongArrival(_ElementSortUnit* element) {
    if (m_createdCount < m_targetCount) createNewElement(element->getRectIndex());
    MyAudioPlayer::getInstance()->play_element_jingya_effect();
    m_wrongExploding.push_back(element->getElementUserData());
    eraseSerial(m_wrongInFlight, element->getElementUserData());
    playThen(element->getFace(), "jingya", [this, element] { explode(element); });
}

// Hides the element at once but keeps its image until the bomb's sequence has run. The round's
// bookkeeping doesn't wait for that: the element leaves the lists here. If the bomb can't be made,
// the image is removed straight away.
void RoundSort::explode(_ElementSortUnit* element) {
    element->setIsOpenBack(false);
    vl::Node* image = element->getImage();
    image->setVisible(false);
    takeOutOfWorld(image);
    Actor* bomb =
        createBompActor(vl::StringFormat::format("res/stage/common/GD-TX-baozha-%02d.json", element->getColor() + 1),
                        image->getPosition());
    auto removeImage = [this, image] {
        getEventDispatcher().removeEventListenersForTarget(image);
        image->removeFromParent();
    };
    if (bomb != nullptr) {
        addChild(bomb, 10);
        MyAudioPlayer::getInstance()->play_PPB_effect();
        playThen(bomb, "bomp", [this, bomb, removeImage] {
            removeImage();
            // One interval later, so the bomb isn't removed inside its own finish callback.
            scheduleOnce([bomb](float) { bomb->removeFromParent(); },
                         static_cast<float>(vl::Director::getInstance()->getAnimationInterval()), nextDelayKey());
        });
    } else {
        removeImage();
    }
    removeFrom(m_elements, element);
    eraseSerial(m_wrongExploding, element->getElementUserData());
    checkLastAnswer(1.0f);
}

// Called after each arrival or explosion and does nothing until the last one. The delay leaves
// time to see the result: 1.5 s after a landing, 1.0 s after an explosion. The clock is stopped
// first, so that it doesn't run on during that wait.
void RoundSort::checkLastAnswer(float delay) {
    if (m_answeredCount < m_targetCount || m_ending) return;
    // The end is timed from the last answer to finish its way (an arrival or
    // an explosion), not from one that finished while another was under way.
    if (!m_correctInFlight.empty() || !m_wrongInFlight.empty() || !m_wrongExploding.empty()) return;
    if (m_stageScene != nullptr) m_stageScene->stopScheduleUpdate();
    unschedule("delayEnd");
    scheduleOnce([this](float) { endRound(); }, delay, "delayEnd");
}

void RoundSort::playCorrectAction() {
    if (m_currentElement != nullptr && m_currentElement->getFace() != nullptr) {
        m_currentElement->getFace()->playWithSequenceAliasName("chenggong", true);
    }
}

void RoundSort::playErrorAction() {
    for (_ElementSortUnit* element : m_elements) {
        if (element->getFace() != nullptr) element->getFace()->playWithSequenceAliasName("shibai", true);
    }
}

// Returns null for an empty path or a file that doesn't load, and explode then does without the
// bomb. The actor isn't added to the round here; the caller does that.
Actor* RoundSort::createBompActor(const std::string& path, const vl::Vec2& pos) {
    if (path.empty()) return nullptr;
    Actor* actor = Actor::createWithGafConfigFile(path);
    if (actor == nullptr) return nullptr;
    actor->setPosition(pos + actor->getOffset());
    return actor;
}

// Fills a column with a random element that drops in from above. Refused once an ending has begun,
// so a late arrival can't add to a round that is closing, and for a column outside 0 to 2, which
// has no entry in the position arrays.
void RoundSort::createNewElement(int column) {
    if (m_overTime || m_ending || column < 0 || column > 2) return;
    if (m_colorList.empty() || m_shapeList.empty()) return;
    const StageData* data = stageData();
    _ElementSortUnit* element = newRecord();
    addElementNum();
    // The lists hold repeats, so the draw is weighted: from {2, 2, 0} colour 2 comes two times in
    // three. Drawing from the starting lists keeps to values the stage gave out, so that with
    // lists no longer than the number of bottles the new key has a bottle.
    element->setColor(m_colorList[static_cast<std::size_t>(randomBelow(m_colorList.size()))]);
    element->setShape(m_shapeList[static_cast<std::size_t>(randomBelow(m_shapeList.size()))]);
    vl::Sprite* image = createFigureImage(element->getShape(), element->getColor());
    // Above its column, where the stage's layout puts it (or 900 above the
    // column's centre when the layout has fewer positions than columns).
    const auto slot = static_cast<std::size_t>(column);
    // The drop below is 800 long. From the fallback height, 1000 + 900 = 1900, it ends at 1100,
    // within the column's 600 to 1400.
    image->setPosition(slot < m_positions.size() ? m_positions[slot] : m_columnCentres[column] + vl::Vec2{0.f, 900.f});
    addChild(image, 0);
    element->setImage(image);
    element->setRectIndex(column);
    element->setElementUserData(m_createdCount);
    element->setBitMask(m_createdCount + 1);
    m_elements.push_back(element);

    Actor* face = Actor::createWithGafConfigFile(vl::StringFormat::format(
        "res/stage/common/BQ-%02d-%02d.json", element->getShape() + 1, element->getColor() + 1));
    if (face != nullptr) {
        face->playWithSequenceAliasName("daiji", true);
        image->addChild(face, 0, kFaceTag);
    }
    element->setFace(face);

    const unsigned v = static_cast<unsigned>(m_layoutIndex);
    if (const std::vector<unsigned>* sizes = data != nullptr ? data->getRoundElementSizeInfoes(v) : nullptr) {
        if (!sizes->empty()) {
            // Draws a group, not an element, so each group is equally likely whatever its count in
            // the stage data.
            const float scale = scaleOfGroup(randomBelow(sizes->size()));
            image->setScale(scale);
            element->setScale(scale);
        }
    }
    if (data != nullptr && data->getRoundElementDecotateInfoes(v) != nullptr && !m_decotateList.empty()) {
        const int d = m_decotateList[static_cast<std::size_t>(randomBelow(m_decotateList.size()))];
        addDecoration(image, d);
        element->setDecotate(d);
    }
    // Must come after colour, shape and decoration are set, as any of them may be the key.
    image->setUserData(sortKeyOf(element));
    image->runAction(vl::Sequence::create(vl::EaseBackOut::create(vl::MoveBy::create(0.5f, {0.f, -800.f})),
                                          vl::CallFunc::create([this, element] {
                                              // The round may end during the 0.5 s drop. The
                                              // element then gets neither body nor listener, so
                                              // nothing holds it back from sinking and it can't be
                                              // grabbed.
                                              if (m_ending) return;
                                              createElementBody(element);
                                              addTouchListener(element->getImage());
                                          })));
}

// Leaves at most one resting element per bottle. With A resting, B just landed and C still flying,
// A is the oldest of two resting, so it shrinks away; B and C stay.
void RoundSort::removeBeyondElement() {
    for (int slot = 0; slot < 3; ++slot) {
        std::vector<_ElementSortUnit*>& contents = m_bottleContents[slot];
        // Only resting elements count: the newest of them stays, and one
        // still jumping in (dropped while another arrived) is left alone, as
        // its flight still uses its image.
        for (;;) {
            // Searched afresh on each pass, since erasing from the vector invalidates the
            // iterators.
            auto oldest = contents.end();
            int resting = 0;
            for (auto it = contents.begin(); it != contents.end(); ++it) {
                if (std::find(m_correctInFlight.begin(), m_correctInFlight.end(), (*it)->getElementUserData()) !=
                    m_correctInFlight.end()) {
                    continue;
                }
                if (oldest == contents.end()) oldest = it;
                ++resting;
            }
            if (resting < 2) break;
            _ElementSortUnit* element = *oldest;
            // Out of the list at once, so a second call before the shrink has
            // ended finds nothing more to do.
            contents.erase(oldest);
            vl::Node* image = element->getImage();
            removeBody(image);
            // Holds the element from the moment it leaves the bottle's list until its image is
            // gone, 0.2 s later.
            m_pendingRemoval.emplace(element->getElementUserData(), element);
            image->runAction(vl::Sequence::create(vl::ScaleTo::create(0.2f, 0.f), vl::CallFunc::create([this, element] {
                                                      element->getImage()->removeFromParent();
                                                      m_pendingRemoval.erase(element->getElementUserData());
                                                  })));
        }
    }
}

// Picks one of the first three elements in play for a grimace, then returns its face to the idle
// loop. Does nothing once grimaces were stopped, so a tick that still comes can't interrupt a
// drag.
void RoundSort::changeFactorState(float /*dt*/) {
    const std::size_t count = std::min<std::size_t>(m_elements.size(), kStartCount);
    if (count == 0 || m_grimaceStopped) return;
    _ElementSortUnit* element =
        m_elements[static_cast<std::size_t>(vl::RandomEngine::uniformInt(0, static_cast<int>(count) - 1))];
    Actor* face = element->getFace();
    if (face == nullptr) return;
    face->playWithSequenceAliasName("guilian", false);
    m_elementVoiceId = MyAudioPlayer::getInstance()->play_element_guilian_effect();
    face->setAnimationFinishedPlayDelegate([face] { face->playWithSequenceAliasName("daiji", true); }, true);
}

// --- ending -------------------------------------------------------------------------------

void RoundSort::endRound() {
    if (m_ending) return;  // one path per round, whichever came first
    // Set before either branch: from here on createNewElement, onTouchBegan and checkLastAnswer
    // refuse to act, and flights still under way can land without starting anything new.
    m_ending = true;
    const bool overTime = m_stageScene != nullptr && m_stageScene->isOverTime();
    if (overTime) {
        sinkRound();
    } else {
        finishRound();
    }
}

// Ending for a round whose time ran out: closes touch and lets the elements sink one by one. An
// element in the player's hand is released by clearing the touch id and sinks like the rest.
void RoundSort::sinkRound() {
    m_overTime = true;
    m_playable = false;
    unschedule("guilian");
    m_grimaceStopped = true;
    for (_ElementSortUnit* element : m_elements)
        getEventDispatcher().removeEventListenersForTarget(element->getImage());
    m_activeTouchId = -1;
    // Elements already on their way into a bottle or to an explosion finish that.
    for (_ElementSortUnit* element : m_elements) {
        const int serial = element->getElementUserData();
        const auto inList = [serial](const std::vector<int>& l) {
            return std::find(l.begin(), l.end(), serial) != l.end();
        };
        if (!inList(m_correctInFlight) && !inList(m_wrongInFlight) && !inList(m_wrongExploding))
            m_sinking.push_back(element);
    }
    // The counter served the opening drops before; that timer is done, so it starts again from 0
    // over m_sinking.
    m_stepIndex = 0;
    MyAudioPlayer::getInstance()->play_win_chongwu_effect();
    schedule([this](float dt) { overTimeDownElementsSchedule(dt); }, 1.0f, "overTimeDownElementsSchedule");
}

// One element per second. Three start at 1, 2 and 3 s, and the third tick also stops the timer, so
// the round completes at about 4 s. With none to sink the first tick stops it.
void RoundSort::overTimeDownElementsSchedule(float /*dt*/) {
    if (m_stepIndex < static_cast<int>(m_sinking.size())) {
        vl::Node* image = m_sinking[static_cast<std::size_t>(m_stepIndex)]->getImage();
        // Out of the physics world first, so that collisions and velocity don't disturb the move
        // down.
        takeOutOfWorld(image);
        image->runAction(vl::MoveTo::create(1.0f, {image->getPositionX(), -400.f}));
        ++m_stepIndex;
    }
    // The round ends as the last one has sunk out of sight (its move takes
    // 1.0 s), not a tick later.
    if (m_stepIndex >= static_cast<int>(m_sinking.size())) {
        unschedule("overTimeDownElementsSchedule");
        scheduleOnce([this](float) { endRoundComplete(); }, 1.0f, "delaytimeEnd");
    }
}

// Ending for a round played to its last answer: empties the bottles, hides 45 random figures
// behind them and starts three timers that throw them out. With no colours or shapes there are no
// figures, and the timers go straight to the closing step.
void RoundSort::finishRound() {
    m_playable = false;
    for (auto& contents : m_bottleContents) {
        for (_ElementSortUnit* element : contents) {
            removeBody(element->getImage());
            element->getImage()->runAction(vl::ScaleTo::create(0.2f, 0.f));
        }
    }
    const StageData* data = stageData();
    const unsigned v = static_cast<unsigned>(m_layoutIndex);
    const std::vector<unsigned>* sizes = data != nullptr ? data->getRoundElementSizeInfoes(v) : nullptr;
    const bool decorated =
        data != nullptr && data->getRoundElementDecotateInfoes(v) != nullptr && !m_decotateList.empty();
    if (!m_colorList.empty() && !m_shapeList.empty()) {
        for (int j = 0; j < 3 * kFiguresPerSlot; ++j) {
            const int colour = m_colorList[static_cast<std::size_t>(randomBelow(m_colorList.size()))];
            const int shape = m_shapeList[static_cast<std::size_t>(randomBelow(m_shapeList.size()))];
            vl::Sprite* figure = createFigureImage(shape, colour);
            // Whole division sorts the figures into slots: 0 to 14 go to slot 0, 15 to 29 to slot
            // 1 and 30 to 44 to slot 2.
            const int slot = j / kFiguresPerSlot;
            figure->setScale(0.f);
            figure->setPosition({m_bottleMouthPos[slot].x, m_bottleMouthPos[slot].y - 200.f});
            // Layer 0 is behind the bottles, and at scale 0 the figures can't be seen until
            // jumpElements sets them off.
            addChild(figure, 0);
            (slot == 0 ? m_celebrationLeft : slot == 1 ? m_celebrationCentre : m_celebrationRight).push_back(figure);
            Actor* face = Actor::createWithGafConfigFile(
                vl::StringFormat::format("res/stage/common/BQ-%02d-%02d.json", shape + 1, colour + 1));
            if (face != nullptr) {
                face->playWithSequenceAliasName("chenggong", true);
                figure->addChild(face, 0, kFaceTag);
            }
            if (decorated)
                addDecoration(figure, m_decotateList[static_cast<std::size_t>(randomBelow(m_decotateList.size()))]);
            // It grows from nothing to its size as it jumps.
            m_figureScales[figure] =
                sizes != nullptr && !sizes->empty() ? scaleOfGroup(randomBelow(sizes->size())) : 1.f;
        }
    }
    MyAudioPlayer::getInstance()->play_win_chongwu_effect();
    schedule([this](float dt) { jumpElementsLeftSchedule(dt); }, 0.2f, "jumpElementsLeftSchedule");
    schedule([this](float dt) { jumpElementsCenterSchedule(dt); }, 0.2f, "jumpElementsCenterSchedule");
    schedule([this](float dt) { jumpElementsRightSchedule(dt); }, 0.2f, "jumpElementsRightSchedule");
}

void RoundSort::jumpElementsLeftSchedule(float /*dt*/) { jumpElements(0); }
void RoundSort::jumpElementsCenterSchedule(float /*dt*/) { jumpElements(1); }
void RoundSort::jumpElementsRightSchedule(float /*dt*/) { jumpElements(2); }

// Sends one figure out of the given slot on each 0.2 s tick. The references pick that slot's
// members, so the same code serves three timers with separate counters.
void RoundSort::jumpElements(int slot) {
    std::vector<vl::Sprite*>& figures = slot == 0   ? m_celebrationLeft
                                        : slot == 1 ? m_celebrationCentre
                                                    : m_celebrationRight;
    std::vector<vl::Sprite*>& jumped = slot == 0 ? m_jumpedLeft : slot == 1 ? m_jumpedCentre : m_jumpedRight;
    int& index = slot == 0 ? m_jumpIndexLeft : slot == 1 ? m_jumpIndexCentre : m_jumpIndexRight;
    static const char* const keys[] = {"jumpElementsLeftSchedule", "jumpElementsCenterSchedule",
                                       "jumpElementsRightSchedule"};
    if (index < static_cast<int>(figures.size())) {
        vl::Sprite* figure = figures[static_cast<std::size_t>(index)];
        // Seven landing offsets, from 0 * 100 - 300 = -300 to 6 * 100 - 300 = 300, spread the
        // figures to both sides of the bottle.
        const int r = vl::RandomEngine::uniformInt(0, 6);
        jumped.push_back(figure);
        ++index;
        const auto found = m_figureScales.find(figure);
        figure->runAction(
            vl::Spawn::create(vl::ScaleTo::create(1.0f, found != m_figureScales.end() ? found->second : 1.f),
                              vl::JumpBy::create(1.0f, {static_cast<float>(r * 100 - 300), -500.f}, 1300.f, 1),
                              vl::CallFunc::create([&jumped] {
                                  for (vl::Sprite* f : jumped) f->setLocalZOrder(10);
                                  jumped.clear();
                              })));
        return;
    }
    unschedule(keys[slot]);
    // The three timers run in step, so the right one alone closes the round; otherwise the bottles
    // would be lowered three times.
    if (slot != 2) return;
    // The last of 15 figures starts at about 3.0 s and lands at 4.0 s. The tick at 3.2 s plus 1.5
    // s makes 4.7 s, so the bottles go down after the last landing. They need 0.3 s, and
    // completion follows 0.5 s after they start.
    scheduleOnce(
        [this](float) {
            for (std::size_t i = 0; i < m_bottles.size(); ++i) {
                m_bottles[i]->runAction(vl::MoveBy::create(0.3f, {0.f, -kBottleRise}));
                m_glasses[i]->runAction(vl::MoveBy::create(0.3f, {0.f, -kBottleRise}));
                m_labels[i]->runAction(vl::MoveBy::create(0.3f, {0.f, -kBottleRise}));
            }
            scheduleOnce([this](float) { endRoundComplete(); }, 0.5f, "endStageComplete");
        },
        1.5f, "endStage");
}

void RoundSort::endRoundComplete() {
    // Once per round, whichever ending path gets here (the base guards it).
    if (isCompleteReported()) return;
    reportRoundComplete();
}

// The figures stay in these vectors after they have jumped, so the count doesn't fall during the
// celebration.
std::size_t RoundSort::getCelebrationCount() const {
    return m_celebrationLeft.size() + m_celebrationCentre.size() + m_celebrationRight.size();
}

// A slot out of range is moved to the nearest valid one: -1 reads slot 0 and 7 reads slot 2. The
// column and mouth getters below do the same. The list may include an element still on its way in.
const std::vector<_ElementSortUnit*>& RoundSort::getBottleContents(int slot) const {
    return m_bottleContents[std::clamp(slot, 0, 2)];
}

const vl::Rect& RoundSort::getColumnRect(int column) const { return m_columnRects[std::clamp(column, 0, 2)]; }

vl::Vec2 RoundSort::getBottleMouthPos(int slot) const { return m_bottleMouthPos[std::clamp(slot, 0, 2)]; }

// --- bodies --------------------------------------------------------------------------------

void RoundSort::createElementBody(_ElementSortUnit* element) {
    element->getImage()->setPhysicsBody(SortPhysics::createFloatingBody(element->getShape()));
}

// Replaces the floating body with the resting one. Call it after the flight, when the element is
// inside the walls.
void RoundSort::createElementSmallBody(_ElementSortUnit* element) {
    element->getImage()->setPhysicsBody(SortPhysics::createRestingBody(element->getShape()));
}

// Builds the walls as a chain of straight segments: 5 outline points give 4 segments on each glass
// front. Fewer than two points give no walls. Each segment gets its own carrier sprite, since a
// node has a single physics body.
void RoundSort::createBottleBody(std::string& path) {
    const std::vector<vl::Vec2> points = SortPhysics::readBottleOutline(path);
    if (points.size() < 2) return;
    for (vl::Sprite* glass : m_glasses) {
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            vl::Sprite* carrier = vl::Sprite::create();
            carrier->setPhysicsBody(SortPhysics::createWallSegment(points[k], points[k + 1]));
            glass->addChild(carrier);
        }
    }
}

// Called after a release over nothing. Inside its column the element just floats on; outside, it
// is put on a drift mask and sent home. If it was already drifting and is dropped inside, its
// open-back flag is still set and beganForStopSchedule restores the normal mask.
void RoundSort::judgeContainRect() {
    _ElementSortUnit* element = m_currentElement;
    if (element == nullptr || element->getImage() == nullptr) return;
    const int column = element->getRectIndex();
    if (column < 0 || column > 2) return;
    const vl::Size size = element->getFace() != nullptr ? element->getFace()->getActorSize() : vl::Size::ZERO;
    if (SortPhysics::isContained(m_columnRects[column], element->getImage()->getPosition(), size)) return;
    if (vl::PhysicsBody* body = element->getImage()->getPhysicsBody()) {
        body->setCategoryBitmask(kDriftMasks[m_maskIndex]);
        body->setCollisionBitmask(kDriftMasks[m_maskIndex]);
    }
    // Takes the masks in turn, 2, 4, 8 and then 2 again, so that elements sent home one after
    // another pass through each other.
    m_maskIndex = (m_maskIndex + 1) % 3;
    reBackEdgeBodyRect();
}

// Sets the element moving towards its column's centre. The flag hands it to beganForStopSchedule,
// which has to stop it: the velocity alone would carry it on past the column.
void RoundSort::reBackEdgeBodyRect() {
    _ElementSortUnit* element = m_currentElement;
    if (element == nullptr) return;
    vl::Node* image = element->getImage();
    const int column = std::clamp(element->getRectIndex(), 0, 2);
    if (vl::PhysicsBody* body = image->getPhysicsBody()) {
        body->setVelocity(SortPhysics::driftVelocity(image->getPosition(), m_columnCentres[column]));
    }
    element->setIsOpenBack(true);
}

// Watches the elements drifting home and, once one is contained in its column, clears its flag and
// gives it back the floating velocity and mask 1, so that it collides with others again.
void RoundSort::beganForStopSchedule(float /*dt*/) {
    for (_ElementSortUnit* element : m_elements) {
        if (!element->getIsOpenBack()) continue;
        vl::Node* image = element->getImage();
        const int column = element->getRectIndex();
        if (column < 0 || column > 2) continue;
        const vl::Size size = element->getFace() != nullptr ? element->getFace()->getActorSize() : vl::Size::ZERO;
        if (!SortPhysics::isContained(m_columnRects[column], image->getPosition(), size)) continue;
        element->setIsOpenBack(false);
        if (vl::PhysicsBody* body = image->getPhysicsBody()) {
            body->setVelocity({SortPhysics::FLOAT_VELOCITY_X, SortPhysics::FLOAT_VELOCITY_Y});
            body->setCategoryBitmask(1);
            body->setCollisionBitmask(1);
        }
    }
}

// Works on the bottles' contents only, not on the columns. Elements flying in have no body yet and
// are passed over, so they are unaffected. The resume method below is its counterpart.
void RoundSort::pauseEnabledPhysicsBodyBottlesElement() {
    for (const auto& contents : m_bottleContents) {
        for (_ElementSortUnit* element : contents) {
            if (vl::PhysicsBody* body = element->getImage()->getPhysicsBody()) body->setEnabled(false);
        }
    }
}

void RoundSort::resumeEnabledPhysicsbodyBottleElement() {
    for (const auto& contents : m_bottleContents) {
        for (_ElementSortUnit* element : contents) {
            if (vl::PhysicsBody* body = element->getImage()->getPhysicsBody()) body->setEnabled(true);
        }
    }
}

// --- helpers ---------------------------------------------------------------------------------

void RoundSort::playThen(Actor* actor, const std::string& alias, std::function<void()> then) {
    // Guarded so that the animation's end and the stand-in wait can't both run it.
    auto done = std::make_shared<bool>(false);
    auto once = [done, then = std::move(then)] {
        if (*done) return;
        *done = true;
        then();
    };
    if (actor != nullptr && actor->getGafObject() != nullptr && actor->getSequenceAliasMap().count(alias) != 0) {
        // The delegate is set before the sequence starts, so that its end can't be missed.
        actor->setAnimationFinishedPlayDelegate(once, true);
        actor->playWithSequenceAliasName(alias, false);
        return;
    }
    vlLog("RoundSort: no \"%s\" to play; going on after %.1f s", alias.c_str(),
          static_cast<double>(MISSING_SEQUENCE_WAIT));
    // The rising number gives each wait its own key, so waits running at the same time don't
    // replace one another. nextDelayKey uses the same counter with another prefix.
    scheduleOnce([once](float) { once(); }, MISSING_SEQUENCE_WAIT, "wait:" + std::to_string(++m_waitSerial));
}

std::string RoundSort::nextDelayKey() {
    // One key per removal: two explosions ending in the same frame must not
    // replace each other's removal and leave an actor behind.
    return "delay:" + std::to_string(++m_waitSerial);
}

// Detaches the body altogether, for elements that will be moved by actions or get a different
// body. Harmless when there is none.
void RoundSort::removeBody(vl::Node* image) {
    if (image != nullptr && image->getPhysicsBody() != nullptr) image->setPhysicsBody(nullptr);
}

// Unlike removeBody, this leaves the body attached to the image and only takes it out of the
// simulation. It is used for elements that are about to explode or sink and won't return to play.
void RoundSort::takeOutOfWorld(vl::Node* image) {
    if (image != nullptr && image->getPhysicsBody() != nullptr) image->getPhysicsBody()->removeFromWorld();
}

// Drops the pointer and nothing else; the record stays with the base. An element not in the list
// leaves it unchanged.
void RoundSort::removeFrom(std::vector<_ElementSortUnit*>& list, const _ElementSortUnit* element) {
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
}

// Erases the first match only, which is enough because a serial is entered once per answer. A
// serial that isn't there is ignored.
void RoundSort::eraseSerial(std::vector<int>& list, int serial) {
    const auto it = std::find(list.begin(), list.end(), serial);
    if (it != list.end()) list.erase(it);
}

/*
 * Lays out a round from one randomly picked variant of the stage record: it draws colours, shapes,
 * places and decorations and turns them into nodes, faces and element records. Creation runs
 * first, then sizes, then decorations, because the later two steps read the variant index and the
 * elements that creation stored. The lists pair up by index, so element 2 takes entry 2 of the
 * colour, shape, scale and decoration lists. While the round is shown, a timer gives hints after a
 * quiet spell, and callbacks carry progress and completion back to the owner.
 */
#include "rounds/RoundBase.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

#include "actors/Actor.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/StageData.h"
#include "rounds/ElementFactory.h"
#include "rounds/RoundHost.h"
#include "vl/actions/RotateTo.h"
#include "vl/actions/Sequence.h"
#include "vl/base/Log.h"
#include "vl/base/RandomEngine.h"
#include "vl/base/RefPtr.h"
#include "vl/base/StringFormat.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace {

// One class per count: every class gets its own random kind 0..2 and repeats
// it `count` times. Classes past the third have no kind left and are dropped.
std::vector<int> drawClassList(RoundBase& round, const std::vector<unsigned>& counts, const char* what) {
    // The order of the counts survives in the list, only the kinds are random: counts {3, 1} with
    // the draws 2 and 0 give {2, 2, 2, 0}. A class of one at the end therefore lands on the last
    // element, which RoundDif takes as the right answer.
    std::vector<int> used;
    std::vector<int> list;
    for (unsigned count : counts) {
        const int kind = round.getRandomNumber(used, 0, 2);
        if (kind < 0) {
            vlLog("RoundBase: %s: more than 3 %s classes, the rest are left out", round.stageFile().c_str(), what);
            break;
        }
        // The list can't grow past kMaxElements, so this unsigned subtraction doesn't wrap. Counts
        // {60, 10} give 60 entries of the first kind and 4 of the second.
        const unsigned room = static_cast<unsigned>(RoundBase::kMaxElements) - static_cast<unsigned>(list.size());
        list.insert(list.end(), std::min(count, room), kind);
    }
    return list;
}

}  // namespace

RoundBase::~RoundBase() { cleanUp(); }

bool RoundBase::initRoundWithIndex(unsigned roundIndex, RoundHost* scene) {
    (void)roundIndex;  // the base lays out every round the same way
    // The scene must be stored first, since stageData() reads it. The sheets come next, because
    // the sprites below are looked up by frame name.
    m_stageScene = scene;
    if (const StageData* data = stageData()) {
        for (const std::string& sheet : data->getPlistsFile()) {
            vl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
    createElementBGAndFace();
    setElementSize();
    addElementDecotate();
    m_elementCount = static_cast<int>(m_elements.size());
    return true;
}

void RoundBase::cleanUp() {  // NOLINT(bugprone-virtual-near-miss): not Node::cleanup, see the header
    // The destructor runs this too. Once the scene is null, stageData() returns null, so layout
    // steps called later do nothing.
    m_answerErrorCallback = nullptr;
    m_stageScene = nullptr;
    m_elements.clear();
}

bool RoundBase::isGentle() { return AppData::getInstance()->getGameOptions().gentle; }

// The five steps last 0.1 + 0.15 + 0.12 + 0.1 + 0.08 = 0.55 seconds. kGentleWobbleSeconds must
// stay equal to that sum, since callers time their next step by it.
vl::FiniteTimeAction* RoundBase::createGentleWobble() {
    // Absolute angles: the element is upright again at the end whatever it was
    // doing when the wobble started.
    return vl::Sequence::create(vl::RotateTo::create(0.1f, -8.f), vl::RotateTo::create(0.15f, 7.f),
                                vl::RotateTo::create(0.12f, -5.f), vl::RotateTo::create(0.1f, 3.f),
                                vl::RotateTo::create(0.08f, 0.f));
}

void RoundBase::startIdleHints(std::function<bool()> due, Callback show) {
    // While a listener exists, a second call is ignored and the first pair of callbacks stays in
    // use.
    if (!AppData::getInstance()->getGameOptions().idleHints || m_idleListener) return;
    m_idleHintDue = std::move(due);
    m_idleHintShow = std::move(show);
    m_idleSeconds = 0.f;
    // Before every other listener and claiming nothing, so that each touch
    // anywhere (also one an element swallows) starts the wait again.
    m_idleListener = vl::EventListenerTouchOneByOne::create();
    m_idleListener->onTouchBegan = [this](vl::Touch*, vl::Event*) {
        m_idleSeconds = 0.f;
        return false;
    };
    getEventDispatcher().addEventListenerWithFixedPriority(m_idleListener.get(), -1000);
    schedule([this](float dt) { tickIdleHints(dt); }, "RoundBase::idleHint");
}

void RoundBase::stopIdleHints() {
    if (!m_idleListener) return;
    unschedule("RoundBase::idleHint");
    getEventDispatcher().removeEventListener(m_idleListener.get());
    m_idleListener.reset();
    m_idleHintDue = nullptr;
    m_idleHintShow = nullptr;
}

void RoundBase::onExit() {
    // The timer and the listener's lambda hold a plain pointer to this round, so both must go when
    // it leaves the scene.
    stopIdleHints();
    vl::Node::onExit();
}

void RoundBase::tickIdleHints(float dt) {
    const vl::Scene* running = vl::Director::getInstance()->getRunningScene();
    // The condition is asked on each tick. If it turns false after 7 seconds of waiting, those 7
    // seconds are lost and the full wait starts again.
    const bool due = m_idleHintDue && m_idleHintDue();
    if (!due || running == nullptr || running->isTransition()) {
        m_idleSeconds = 0.f;  // the wait starts when play can go on
        return;
    }
    m_idleSeconds += dt;
    if (m_idleSeconds < kIdleHintSeconds) return;
    m_idleSeconds = 0.f;
    ++m_idleHintCount;
    vlLog("RoundBase: idle hint %d", m_idleHintCount);
    // A copy is called, so that a hint which stops the hints and clears m_idleHintShow doesn't
    // destroy the function while it runs.
    if (Callback show = m_idleHintShow) show();
}

const StageData* RoundBase::stageData() const { return m_stageScene ? m_stageScene->getStageData() : nullptr; }

std::string RoundBase::stageFile() const {
    const StageData* data = stageData();
    return data != nullptr && !data->getFile().empty() ? data->getFile() : std::string("no stage file");
}

int RoundBase::randomIndex(int a, int b) { return vl::RandomEngine::uniformInt(a, b); }

bool RoundBase::numberIsRepeat(std::vector<int>& list, int n) {
    // True means the number is still free: for the list {0, 2}, 1 gives true and 2 gives false.
    return std::find(list.begin(), list.end(), n) == list.end();
}

int RoundBase::getRandomNumber(std::vector<int>& used, int a, int b) {
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    // Drawing until an unused value comes up only ends if there is one. The
    // search stops at the first free value, so it looks at most at
    // used.size() + 1 values.
    bool anyFree = false;
    // The wide counter lets the loop end even when high is the largest int, where an int counter
    // would overflow.
    for (long long v = low; v <= high; ++v) {
        if (numberIsRepeat(used, static_cast<int>(v))) {
            anyFree = true;
            break;
        }
    }
    if (!anyFree) {
        vlLog("RoundBase: no undrawn value left in [%d, %d]", low, high);
        // The callers in this file draw from ranges that start at 0, so -1 can't be mistaken for a
        // drawn value.
        return -1;
    }
    int value = randomIndex(low, high);
    while (!numberIsRepeat(used, value)) value = randomIndex(low, high);
    used.push_back(value);
    return value;
}

void RoundBase::createElementBGAndFace() {
    const StageData* data = stageData();
    if (data == nullptr) {
        vlLog("RoundBase: no stage record, the round has no elements");
        return;
    }
    const unsigned variants = data->getFactorInfoNum();
    if (variants == 0) {
        vlLog("RoundBase: %s has no layout variant, the round has no elements", stageFile().c_str());
        return;
    }
    // The index is kept in a member because sizes and decorations must come from the same variant
    // as the figures.
    m_layoutIndex = randomIndex(0, static_cast<int>(variants) - 1);
    const auto variant = static_cast<unsigned>(m_layoutIndex);
    if (const std::vector<vl::Vec2>* poses = data->getPoses(variant)) m_positions = *poses;

    const std::vector<unsigned>* colors = data->getRoundElementColorInfoes(variant);
    const std::vector<unsigned>* shapes = data->getRoundElementShapeInfoes(variant);
    if (colors == nullptr || shapes == nullptr) return;  // a variant without figures

    // Colours and shapes are drawn independently. Colour counts {2, 1} and shape counts {3} may
    // give colours {0, 0, 2} and shapes {1, 1, 1}: three equal shapes, the last in another colour.
    m_colorList = drawClassList(*this, *colors, "colour");
    m_shapeList = drawClassList(*this, *shapes, "shape");
    std::size_t count = std::min(m_colorList.size(), m_shapeList.size());
    if (m_colorList.size() != m_shapeList.size()) {
        vlLog("RoundBase: %s: variant %d lists %zu colours but %zu shapes, %zu elements made", stageFile().c_str(),
              m_layoutIndex, m_colorList.size(), m_shapeList.size(), count);
    }
    if (count > m_positions.size()) {
        vlLog("RoundBase: %s: variant %d has %zu positions for %zu elements, %zu elements made", stageFile().c_str(),
              m_layoutIndex, m_positions.size(), count, m_positions.size());
        count = m_positions.size();
    }

    std::vector<int> usedPositions;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<_ElementUnit> element = ElementFactory::getInstance()->createElementUnit();
        if (!element) break;
        element->setColor(m_colorList[i]);
        element->setShape(m_shapeList[i]);

        // The container carries the position and the image carries the scale, so a round can move
        // an element and pulse it at the same time.
        vl::Node* container = vl::Node::create();
        addChild(container, 10);
        // One value is drawn per pass from exactly count values, so a free one is left each time
        // and -1 can't reach the cast below. The count was cut to the number of positions, which
        // keeps the index in range.
        const int p = getRandomNumber(usedPositions, 0, static_cast<int>(count) - 1);
        m_positionOrder.push_back(p);
        container->setPosition(m_positions[static_cast<std::size_t>(p)]);

        // Kinds count from 0 and file names from 1: shape 0 with colour 2 gives "01-03.png".
        const std::string frame =
            vl::StringFormat::format("%02d-%02d.png", element->getShape() + 1, element->getColor() + 1);
        vl::Sprite* image = vl::Sprite::createWithSpriteFrameName(frame);
        if (image == nullptr) {
            // Keep the element (the round still has its answer) as an empty picture.
            vlLog("RoundBase: no sprite frame %s, the element is blank", frame.c_str());
            image = vl::Sprite::create();
        }
        container->setContentSize(image->getContentSize());
        image->setPosition(vl::Vec2::ZERO);
        container->addChild(image);

        const std::string faceFile = AppConfig::resPath(vl::StringFormat::format(
            "/stage/common/BQ-%02d-%02d.json", element->getShape() + 1, element->getColor() + 1));
        Actor* face = Actor::createWithGafConfigFile(faceFile);
        if (face != nullptr) {
            image->addChild(face);
            face->playWithSequenceAliasName("daiji", true);
        }
        element->setParentNode(container);
        element->setImage(image);
        // The face may be null when its file can't be loaded, so code that plays it has to test
        // it.
        element->setFace(face);
        m_elements.push_back(std::move(element));
    }
    MyAudioPlayer::getInstance()->play_element_daiji_effect();
}

void RoundBase::setElementSize() {
    const StageData* data = stageData();
    if (data == nullptr || data->getFactorInfoNum() == 0) return;
    const std::vector<unsigned>* sizes = data->getRoundElementSizeInfoes(static_cast<unsigned>(m_layoutIndex));
    if (sizes == nullptr) return;
    // Unlike colours, sizes aren't shuffled: the class at index 0 gets 1.0, the next 0.8. Sizes
    // {2, 1} give the scales {1.0, 1.0, 0.8}.
    static constexpr float kScales[3] = {1.0f, 0.8f, 0.6f};
    std::vector<float> scales;
    for (std::size_t c = 0; c < sizes->size() && c < 3; ++c) {
        const unsigned room = static_cast<unsigned>(kMaxElements) - static_cast<unsigned>(scales.size());
        scales.insert(scales.end(), std::min((*sizes)[c], room), kScales[c]);
    }
    if (!scales.empty() && scales.size() < m_elements.size()) {
        vlLog("RoundBase: %s: variant %d sizes only %zu of %zu elements, the rest keep 1.0", stageFile().c_str(),
              m_layoutIndex, scales.size(), m_elements.size());
    }
    for (std::size_t j = 0; j < m_elements.size() && j < scales.size(); ++j) {
        m_elements[j]->getImage()->setScale(scales[j]);
        // The record keeps the resting scale, because the node's own scale changes during a pulse.
        m_elements[j]->setScale(scales[j]);
    }
}

void RoundBase::addElementDecotate() {
    const StageData* data = stageData();
    if (data == nullptr || data->getFactorInfoNum() == 0) return;
    const std::vector<unsigned>* counts = data->getRoundElementDecotateInfoes(static_cast<unsigned>(m_layoutIndex));
    if (counts == nullptr) return;
    m_decotateList = drawClassList(*this, *counts, "decoration");
    if (!m_decotateList.empty() && m_decotateList.size() < m_elements.size()) {
        vlLog("RoundBase: %s: variant %d decorates only %zu of %zu elements", stageFile().c_str(), m_layoutIndex,
              m_decotateList.size(), m_elements.size());
    }
    for (std::size_t b = 0; b < m_elements.size() && b < m_decotateList.size(); ++b) {
        const int kind = m_decotateList[b];
        char frame[32];
        std::snprintf(frame, sizeof frame, "sp-%02d.png", kind + 1);
        vl::Sprite* decoration = vl::Sprite::createWithSpriteFrameName(frame);
        if (decoration == nullptr) {
            vlLog("RoundBase: no sprite frame %s, element %zu stays undecorated", frame, b);
            continue;
        }
        vl::Sprite* image = m_elements[b]->getImage();
        const vl::Size size = image->getContentSize();
        // Offsets are in the image's unscaled space, since the decoration becomes its child and
        // shrinks with it. For an image 200 high, the heights are 40, 180 and 200 for the kinds 0,
        // 1 and 2.
        switch (kind) {
            case 0:
                decoration->setPosition({size.width * 0.5f, size.height * 0.5f - 60.f});
                decoration->setScale(0.8f);
                break;
            case 1:
                decoration->setPosition({size.width * 0.5f, size.height - 20.f});
                break;
            default:
                decoration->setPosition({size.width * 0.5f, size.height});
                break;
        }
        image->addChild(decoration);
        m_elements[b]->setDecotate(kind);
    }
}

void RoundBase::reportRoundComplete() {
    if (m_completeReported) {
        vlLog("RoundBase: round already reported complete, ignored");
        return;
    }
    // Set before the callback runs, so that a report made from inside it is only logged.
    m_completeReported = true;
    // The callback may start the next round, which takes this one out of the
    // scene graph: stay alive until it has returned.
    vl::RefPtr<RoundBase> keepAlive(this);
    Callback callback = m_roundCompleteCallback;
    if (callback) callback();
}

void RoundBase::reportRoundProgress() {
    Callback callback = m_roundProgressCallback;
    if (callback) callback();
}

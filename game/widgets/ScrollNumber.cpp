/*
 * Rolls a row of digit sprites by changing m_curDigits on a timer and then copying those digits to
 * the sprites. init() splits both numbers into digits and builds the row; startScroll() schedules
 * updateNumber(), which does all the stepping. m_autoStopScroll selects the phase: while it is off
 * all digits roll and time is counted, and once it is on the indices in m_stopOrder are the digits
 * still rolling. The roll ends through stopScroll(), which also reports it.
 */
#include "widgets/ScrollNumber.h"

#include <algorithm>

#include <vl/base/Log.h>
#include <vl/base/RandomEngine.h>
#include <vl/media/Sprite.h>
#include <vl/media/SpriteFrameCache.h>

namespace {

std::string frameName(int digit) { return std::to_string(digit) + ".png"; }

// Decimal digits, most significant first; none for 0.
std::vector<std::int8_t> digitsOf(unsigned value) {
    std::vector<std::int8_t> digits;
    // 405 is collected as 5, 0, 4 and then reversed.
    for (; value != 0; value /= 10) {
        digits.push_back(static_cast<std::int8_t>(value % 10));
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace

ScrollNumber::ScrollNumber(int initScore, int targetScore, std::string numberFile)
    : m_initScore(initScore), m_targetScore(targetScore), m_numberFile(std::move(numberFile)) {}

ScrollNumber* ScrollNumber::create(int initScore, int targetScore, const std::string& numberFile) {
    auto* number = new ScrollNumber(initScore, targetScore, numberFile);
    if (!number->init()) {
        delete number;
        return nullptr;
    }
    number->autorelease();
    return number;
}

bool ScrollNumber::init() {
    if (!Node::init()) return false;
    if (m_numberFile.empty()) {
        vlLog("ScrollNumber: no digit sheet given");
        return false;
    }
    m_targetDigits = digitsOf(static_cast<unsigned>(m_targetScore));
    const std::size_t n = m_targetDigits.size();
    // The start shows as many digits as the target: its n lowest, zero-padded.
    unsigned start = static_cast<unsigned>(m_initScore);
    m_curDigits.assign(n, 0);
    // Start 1234 with target 56 gives 3 4; start 7 with target 500 gives 0 0 7.
    for (std::size_t i = n; i-- > 0; start /= 10) {
        m_curDigits[i] = static_cast<std::int8_t>(start % 10);
    }
    createNumbers();
    return true;
}

void ScrollNumber::setHAlignment(int alignment) {
    m_hAlignment = alignment;
    sortNumberPosition();
}

void ScrollNumber::createNumbers() {
    vl::SpriteFrameCache* frames = vl::SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(m_numberFile)) {
        frames->addSpriteFramesWithFile(m_numberFile);
    }
    createNumber(m_curDigits);
}

void ScrollNumber::createNumber(const std::vector<std::int8_t>& digits) {
    for (const std::int8_t digit : digits) {
        appendDynamicNumber(digit);
    }
}

void ScrollNumber::refillStopOrder() {
    m_stopOrder.clear();
    // Three digits are queued as 2, 1, 0.
    for (int i = static_cast<int>(m_curDigits.size()); i-- > 0;) {
        m_stopOrder.push_back(i);
    }
}

void ScrollNumber::setAutoStopScroll(bool on) {
    m_autoStopScroll = on;
    if (on) refillStopOrder();
}

void ScrollNumber::startScroll(float interval) {
    // Only the clock is reset. The stopping flag stays on after a finished roll, so another free
    // phase needs setAutoStopScroll(false) first.
    m_elapsed = 0.f;
    schedule(&ScrollNumber::updateNumber, interval);
}

bool ScrollNumber::isScrolling() const { return isScheduled(&ScrollNumber::updateNumber); }

void ScrollNumber::stopScroll() {
    // Without a running roll the end callback is neither called nor used up.
    if (!isScrolling()) return;
    // Unscheduled before the callback runs, so a roll started from the callback isn't cancelled
    // here.
    unschedule(&ScrollNumber::updateNumber);
    // Moved out first: the callback may set a new one or drop this node.
    Callback done = std::move(m_endFinishCallback);
    m_endFinishCallback = nullptr;
    if (done) done();
}

// The sprite goes into m_allNumbers only, so it is placed with the row but drawNumber() never
// changes it.
void ScrollNumber::appendStaticNumber(unsigned digit) {
    appendNumber(digit);
    sortNumberPosition();
}

void ScrollNumber::appendDynamicNumber(std::int8_t digit) {
    // A missing frame still takes its place in the list, so the i-th sprite
    // keeps showing the i-th digit.
    m_dynamicNumbers.push_back(appendNumber(static_cast<unsigned>(digit)));
    sortNumberPosition();
}

vl::Sprite* ScrollNumber::appendNumber(unsigned digit) {
    const vl::Size size = getContentSize();
    vl::Sprite* sprite = vl::Sprite::createWithSpriteFrameName(frameName(static_cast<int>(digit)));
    if (sprite == nullptr) {
        vlLog("ScrollNumber: no frame %s in %s", frameName(static_cast<int>(digit)).c_str(), m_numberFile.c_str());
        return nullptr;
    }
    sprite->setPositionY(0.f);
    addChild(sprite);
    updateContentSize(sprite, size);
    m_allNumbers.push_back(sprite);
    return sprite;
}

void ScrollNumber::updateContentSize(vl::Sprite* sprite, const vl::Size& size) {
    const vl::Size& own = sprite->getContentSize();
    // Widths add up while the height is that of the newest sprite: three digits of 40 x 60 make
    // 120 x 60.
    setContentSize(vl::Size{size.width + own.width, own.height});
}

// For three sprites 40 wide the centres are 20, 60, 100 (left), -40, 0, 40 (centre) and -100, -60,
// -20 (right).
float ScrollNumber::getX(std::size_t index, std::size_t count, float width) const {
    const auto i = static_cast<float>(index);
    const auto n = static_cast<float>(count);
    switch (m_hAlignment) {
        case ALIGN_LEFT:
            return width / 2.f + i * width;
        case ALIGN_CENTER:
            return (i - (n - 1.f) / 2.f) * width;
        case ALIGN_RIGHT:
            return -width / 2.f - (n - 1.f - i) * width;
        default:
            return 0.f;
    }
}

void ScrollNumber::sortNumberPosition() {
    const std::size_t n = m_allNumbers.size();
    for (std::size_t i = 0; i < n; ++i) {
        vl::Sprite* sprite = m_allNumbers[i];
        // Each sprite is placed by its own width, so the row is evenly spaced only when all frames
        // are equally wide.
        sprite->setPositionX(getX(i, n, sprite->getContentSize().width));
    }
}

void ScrollNumber::drawNumber() {
    vl::SpriteFrameCache* frames = vl::SpriteFrameCache::getInstance();
    // The lists can differ in length, as appendDynamicNumber() adds a sprite without adding a
    // digit.
    const std::size_t n = std::min(m_dynamicNumbers.size(), m_curDigits.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (m_dynamicNumbers[i] == nullptr) continue;
        if (vl::SpriteFrame* frame = frames->getSpriteFrameByName(frameName(m_curDigits[i]))) {
            m_dynamicNumbers[i]->setSpriteFrame(frame);
        }
    }
}

bool ScrollNumber::stepDigit(std::int8_t& digit, std::int8_t target) const {
    switch (m_scrollType) {
        case SCROLL_RANDOM:
            // Reported as a step even when the same digit is drawn again, or updateNumber() could
            // take the roll for finished.
            digit = static_cast<std::int8_t>(vl::RandomEngine::uniformInt(0, 9));
            return true;
        case SCROLL_UP:
            digit = static_cast<std::int8_t>(digit == 9 ? 0 : digit + 1);
            return true;
        case SCROLL_DOWN:
            digit = static_cast<std::int8_t>(digit == 0 ? 9 : digit - 1);
            return true;
        case SCROLL_TOWARD_TARGET:
            // Goes straight to the target without wrapping: 2 to 9 takes seven steps up, not three
            // down through 0.
            if (digit == target) return false;
            digit = static_cast<std::int8_t>(digit < target ? digit + 1 : digit - 1);
            return true;
        default:
            return false;
    }
}

void ScrollNumber::updateNumber(float dt) {
    if (!m_autoStopScroll) {
        m_elapsed += dt;
        for (std::int8_t& digit : m_curDigits) {
            // This rule leaves the digits at their start values during the free phase; the time
            // still runs.
            if (m_scrollType == SCROLL_TOWARD_TARGET) {
                vlLog("no this type implementation");
            } else {
                stepDigit(digit, digit);
            }
        }
        // With a scroll time of 0 the first tick already ends the free phase.
        if (m_elapsed >= m_scrollTime) {
            setAutoStopScroll(true);
            Callback started = std::move(m_startFinishCallback);
            m_startFinishCallback = nullptr;
            if (started) started();
        }
        drawNumber();
        return;
    }

    // Nothing left to stop (a number without digits): the roll is over, and
    // whoever waits for its end must hear of it.
    if (m_stopOrder.empty()) {
        stopScroll();
        return;
    }
    // Read once per tick, so at most one digit comes to rest in each tick even if its neighbour is
    // in place too.
    const int front = m_stopOrder.front();
    bool changed = false;
    const std::size_t n = std::min(m_targetDigits.size(), m_curDigits.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int index = static_cast<int>(i);
        // The check comes before the step, so a digit rests one tick after reaching its target.
        // Target 42, digits 3 1, rolling up: the first tick gives 4 2, the second rests the 2
        // while the left digit goes on to 5, and that one has to come round to 4 again.
        if (index == front && m_curDigits[i] == m_targetDigits[i] && !m_stopOrder.empty() &&
            m_stopOrder.front() == front) {
            m_stopOrder.pop_front();
        }
        if (std::find(m_stopOrder.begin(), m_stopOrder.end(), index) == m_stopOrder.end()) continue;
        if (stepDigit(m_curDigits[i], m_targetDigits[i])) changed = true;
    }
    // With the rolling rules no change means that every digit has been taken off the queue. Toward
    // the target it can come earlier, as digits already in place report no step even while still
    // queued.
    if (!changed) stopScroll();
    drawNumber();
}

/*
 * Works out each size from the start size and the progress t, not from the last step, so rounding
 * doesn't add up. The size set last is kept as well, to tell outside changes from the action's
 * own.
 */
#include "widgets/ReSizeBy.h"

#include "vl/scene/Node.h"

ReSizeBy* ReSizeBy::create(float duration, const vl::Vec2& deltaSize) {
    auto* action = new ReSizeBy();
    if (!action->initWithDuration(duration, deltaSize)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ReSizeBy::initWithDuration(float duration, const vl::Vec2& deltaSize) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_sizeDelta = deltaSize;
    return true;
}

ReSizeBy* ReSizeBy::clone() const { return ReSizeBy::create(getDuration(), m_sizeDelta); }

ReSizeBy* ReSizeBy::reverse() const { return ReSizeBy::create(getDuration(), {-m_sizeDelta.x, -m_sizeDelta.y}); }

void ReSizeBy::startWithTarget(vl::Node* target) {
    ActionInterval::startWithTarget(target);
    const vl::Size size = target->getContentSize();
    m_startSize = {size.width, size.height};
    m_previousSize = m_startSize;
}

void ReSizeBy::update(float t) {
    vl::Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    const vl::Size current = target->getContentSize();
    // Whatever resized the node since our last step stays in effect.
    m_startSize.x += current.width - m_previousSize.x;
    // Start width 100, delta 50: t = 0.5 sets 125. If something else then makes it 135, the start
    // becomes 110 and t = 1 ends at 160.
    m_startSize.y += current.height - m_previousSize.y;
    const vl::Vec2 size{m_startSize.x + m_sizeDelta.x * t, m_startSize.y + m_sizeDelta.y * t};
    target->setContentSize({size.x, size.y});
    m_previousSize = size;
}

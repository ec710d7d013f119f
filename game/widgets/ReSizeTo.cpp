/*
 * Turns a fixed end size into a delta when the action starts and leaves the stepping to ReSizeBy.
 */
#include "widgets/ReSizeTo.h"

#include "vl/scene/Node.h"

ReSizeTo* ReSizeTo::create(float duration, const vl::Vec2& size) {
    auto* action = new ReSizeTo();
    if (!action->initWithDuration(duration, size)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ReSizeTo::initWithDuration(float duration, const vl::Vec2& size) {
    // A placeholder: the real delta needs the node's size, known only in startWithTarget.
    if (!ReSizeBy::initWithDuration(duration, {0.f, 0.f})) {
        return false;
    }
    m_endSize = size;
    return true;
}

ReSizeTo* ReSizeTo::clone() const { return ReSizeTo::create(getDuration(), m_endSize); }

ReSizeTo* ReSizeTo::reverse() const { return nullptr; }

void ReSizeTo::startWithTarget(vl::Node* target) {
    ReSizeBy::startWithTarget(target);
    const vl::Size size = target->getContentSize();
    // A node 80 wide with an end width of 200 gets a delta of 120.
    m_sizeDelta = {m_endSize.x - size.width, m_endSize.y - size.height};
}

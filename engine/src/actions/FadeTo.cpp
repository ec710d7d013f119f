/*
 * Changes a node's opacity in a straight line from the value found at the start to a fixed end
 * value.
 */
#include "vl/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    return detail::finishCreate(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_end = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(getDuration(), m_end); }

// Only the end is known before a run, so there is nothing to fade back to.
FadeTo* FadeTo::reverse() const { return nullptr; }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    const float value = static_cast<float>(m_start) + (static_cast<float>(m_end) - static_cast<float>(m_start)) * t;
    // Clamped before narrowing, since an ease can push t past 1: a value of 280 would otherwise
    // wrap to 24.
    target->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

}  // namespace vl

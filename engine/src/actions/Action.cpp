#include "vl/actions/Action.h"

namespace vl {

Action::~Action() = default;

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::update(float) {}

}  // namespace vl

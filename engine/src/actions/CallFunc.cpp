#include "vl/actions/CallFunc.h"

#include "ActionFactory.h"
#include "vl/base/RefPtr.h"

namespace vl {

CallFunc* CallFunc::create(Function function) {
    auto* action = new CallFunc();
    return detail::finishCreate(action, action->initWithFunction(std::move(function)));
}

bool CallFunc::initWithFunction(Function function) {
    m_function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const { return create(m_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
    if (!m_function) return;
    // The function may drop the last reference to this action (by stopping the
    // sequence that holds it, say); stay alive until it has returned.
    RefPtr<CallFunc> self(this);
    m_function();
}

}  // namespace vl

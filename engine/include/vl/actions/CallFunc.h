#pragma once

#include <functional>

#include "vl/actions/ActionInstant.h"

namespace vl {

// Calls a function object when reached. The function may stop this action,
// its sequence or every action of the node, or remove and release the node:
// the action manager keeps the node and the action alive until the step returns.
class CallFunc : public ActionInstant {
public:
    using Function = std::function<void()>;

    static CallFunc* create(Function function);

    [[nodiscard]] CallFunc* clone() const override;
    // A call of the same function (a moment in time has no direction).
    [[nodiscard]] CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    bool initWithFunction(Function function);

private:
    Function m_function;
};

}  // namespace vl

#pragma once

#include "vl/base/Ref.h"

namespace umeng {

// The analytics library's per-frame hook: schedule mainloop on the director's
// scheduler (every frame); the scheduler keeps the delegate alive.
class MobClickCppDelegate : public vl::Ref {
public:
    [[nodiscard]] static MobClickCppDelegate* create();

    // Forwards the frame time to MobClickCpp::mainloop.
    virtual void mainloop(float dt);

protected:
    MobClickCppDelegate() = default;
};

}  // namespace umeng

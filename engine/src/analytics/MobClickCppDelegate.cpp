/*
 * Passes its per-frame tick on to MobClickCpp; create returns an autoreleased object, so a caller
 * keeping it must retain it.
 */
#include "vl/analytics/MobClickCppDelegate.h"

#include "vl/analytics/MobClickCpp.h"

namespace umeng {

MobClickCppDelegate* MobClickCppDelegate::create() {
    auto* delegate = new MobClickCppDelegate();
    delegate->autorelease();
    return delegate;
}

void MobClickCppDelegate::mainloop(float dt) { MobClickCpp::mainloop(dt); }

}  // namespace umeng

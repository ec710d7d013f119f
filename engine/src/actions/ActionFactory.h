#pragma once

namespace vl::detail {

// Ends a create(...) factory: hands an initialised action to the autorelease
// pool, or deletes it when its init failed.
template <class T>
T* finishCreate(T* action, bool initialised) {
    if (!initialised) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace vl::detail

/*
 * Intrusive reference counting: the release() that brings the count to zero deletes the object, so
 * it must have been created with new.
 */
#include "vl/base/Ref.h"

#include <cassert>

#include "vl/base/AutoreleasePool.h"

namespace vl {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain on a destroyed object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release on a destroyed object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    // The count is unchanged until the pool drains.
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace vl

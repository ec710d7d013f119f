/*
 * Defers releases: add() stores a pointer without retaining it, and drain() calls release() once
 * per stored entry.
 */
#include "vl/base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

#include "vl/base/Ref.h"

namespace vl {

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never deleted, so it stays usable while static objects are destroyed at exit.
    static auto* pool = new AutoreleasePool();
    return *pool;
}

AutoreleasePool::~AutoreleasePool() { drain(); }

void AutoreleasePool::add(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::drain() {
    // A nested call returns; the outer loop picks up what was added.
    if (m_draining) return;
    m_draining = true;
    // A destructor may autorelease more objects; keep going until none are left.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        // Releasing may grow m_objects, which would invalidate a loop running over it directly.
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
    m_draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace vl

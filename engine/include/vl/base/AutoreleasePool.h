#pragma once

#include <vector>

namespace vl {

class Ref;

// Objects whose first reference is released at the end of the current frame.
// There is one pool per process, so that handing an object to it needs no
// director; the director drains it after drawing and when it is destroyed.
class AutoreleasePool {
public:
    // The process's pool; never destroyed, so objects left in it at exit are
    // not released while other singletons go away.
    [[nodiscard]] static AutoreleasePool& getInstance();

    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool();

    void add(Ref* object);
    // Releases every object added so far, including ones added while draining.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    bool m_draining = false;
};

}  // namespace vl

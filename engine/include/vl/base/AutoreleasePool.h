#pragma once

#include <vector>

namespace vl {

class Ref;

// Objects whose first reference is released at the end of the current frame.
// The director owns the one pool and drains it after drawing.
class AutoreleasePool {
public:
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

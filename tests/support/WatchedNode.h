#pragma once

#include "vl/scene/Node.h"

namespace vl::test {

// A node that sets a flag when it is destroyed, for lifetime tests.
class WatchedNode : public Node {
public:
    [[nodiscard]] static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *m_destroyed = true; }

private:
    explicit WatchedNode(bool* destroyed) : m_destroyed(destroyed) {}
    bool* m_destroyed;
};

}  // namespace vl::test

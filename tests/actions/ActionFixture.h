#pragma once

// Shared by the action tests: a running scene to put nodes in, and an interval
// action that records the times it is given.

#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "vl/actions/ActionInterval.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

namespace vl::test {

// Records every t it receives; its reverse is another probe.
class TimeProbe : public ActionInterval {
public:
    static TimeProbe* create(float duration) {
        auto* probe = new TimeProbe();
        if (!probe->initWithDuration(duration)) {
            delete probe;
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }
    [[nodiscard]] TimeProbe* clone() const override { return create(getDuration()); }
    [[nodiscard]] TimeProbe* reverse() const override { return create(getDuration()); }
    void update(float t) override { times.push_back(t); }

    [[nodiscard]] float last() const { return times.empty() ? -100.f : times.back(); }

    std::vector<float> times;

private:
    TimeProbe() = default;
};

class ActionFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director = Director::getInstance();
        scene = Scene::create();
        runScene(scene);
        ASSERT_TRUE(scene->isRunning());
    }

    // A plain node in the running scene at `position`.
    Node* addNode(const Vec2& position = Vec2::ZERO) {
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
};

}  // namespace vl::test

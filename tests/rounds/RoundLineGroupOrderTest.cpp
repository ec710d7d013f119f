#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RoundLineFixture.h"

namespace {

using vl::test::RoundLineFixture;

class RoundLineGroupOrderTest : public RoundLineFixture {
protected:
    // Leaves holes of an element's size in the heap, freed lowest address
    // first, between blocks that stay taken (so they can't merge): the
    // allocator hands recently freed blocks out first, so the round's elements
    // get addresses out of layout order and an order by address shows.
    void leaveHoles() {
        std::vector<std::unique_ptr<_ElementLineUnit>> blocks;
        blocks.reserve(512);
        for (int i = 0; i < 512; ++i) blocks.push_back(std::make_unique<_ElementLineUnit>());
        std::sort(blocks.begin(), blocks.end());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i % 2 == 0)
                blocks[i].reset();
            else
                m_kept.push_back(std::move(blocks[i]));
        }
    }
    // The element's position in the layout, or -1.
    [[nodiscard]] int layoutIndex(const _ElementLineUnit* e) const {
        const auto& elements = round()->getElements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].get() == e) return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<std::unique_ptr<_ElementLineUnit>> m_kept;
};

// The groups (and so the demonstrated group and the grimacing element) come
// in the order their elements are laid out, whatever the memory they live in.
TEST_F(RoundLineGroupOrderTest, GroupsFollowTheLayoutOrder) {
    for (unsigned stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        leaveHoles();
        openStage(stage);
        ASSERT_NE(round(), nullptr);
        const std::vector<Group> all = groups();
        ASSERT_GE(all.size(), 2u);
        int previousKey = -1;
        for (const Group& g : all) {
            ASSERT_FALSE(g.empty());
            const int key = layoutIndex(g.front());
            EXPECT_GT(key, previousKey) << "groups out of layout order";
            previousKey = key;
            int previous = -1;
            for (const _ElementLineUnit* e : g) {
                EXPECT_GT(layoutIndex(e), previous) << "a group's elements out of layout order";
                previous = layoutIndex(e);
            }
        }
        vl::Director::destroyInstance();
        m_stage = nullptr;
    }
}

}  // namespace

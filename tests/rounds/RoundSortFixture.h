#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContentPack.h"
#include "EngineFixture.h"
#include "RoundPlayFixture.h"
#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/MyAudioEngine.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "rounds/RoundSort.h"
#include "rounds/SortPhysics.h"
#include "rounds/_ElementSortUnit.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/base/RefPtr.h"
#include "vl/events/EventDispatcher.h"
#include "vl/media/Sprite.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace vl::test {

// Shape-sorting rounds (type 2) on the real physics world; see RoundPlayFixture.
class RoundSortFixture : public RoundPlayFixture<RoundSort, 2> {
protected:
    struct Custom {
        std::string colours = "[1, 1, 1]";
        std::string shapes = "[3]";
        std::string sizes = "[]";
        std::string decorations = "[]";
        int passType = 1;
        int passFactor = 1;
        int elementNum = 6;
        float seconds = 120.f;  // per round
        std::string positions =
            R"([{"posx": 920, "posy": 1900}, {"posx": 1470, "posy": 1900}, {"posx": 2020, "posy": 1900}])";
    };
    // A stage of type 2 made here, cached under stage index `stageIndex` (use 90 and up).
    StageScene* openCustomStage(int stageIndex, const Custom& c) {
        const std::string file = "res/json/stage/sort" + std::to_string(stageIndex) + ".json";
        tempDir().write("override/" + file, R"({"typeIndex": 2, "stageIndex": )" + std::to_string(stageIndex) +
                                                R"(, "roundNum": 1, "elementNum": )" + std::to_string(c.elementNum) +
                                                R"(, "csb": "res/stage/stage_03/StageScene.csb",
                            "plistsFile": ["res/stage/common/yuansu.plist"],
                            "factorInfoes": [[)" +
                                                c.colours + ", " + c.shapes + ", " + c.sizes + ", " + c.decorations +
                                                R"(]], "factorsPos": [)" + c.positions + R"(], "passType": )" +
                                                std::to_string(c.passType) + R"(, "passFactor": )" +
                                                std::to_string(c.passFactor) + R"(, "passStageLimitTime": )" +
                                                std::to_string(c.seconds) + "}");
        return openRecord(StageDataManager::getInstance()->loadStageDataWithJson(file));
    }

    void untilPlayable() {
        ASSERT_TRUE(until([this] { return round() != nullptr && round()->isPlayable(); }, 10.f))
            << "the round never opened play";
    }

    // --- elements and bottles -------------------------------------------------------------
    [[nodiscard]] std::vector<_ElementSortUnit*> live() const { return round()->getLiveElements(); }
    [[nodiscard]] bool isLive(const _ElementSortUnit* e) const {
        for (const _ElementSortUnit* l : live()) {
            if (l == e) return true;
        }
        return false;
    }
    // The live element floating in `column`, or null.
    [[nodiscard]] _ElementSortUnit* inColumn(int column) const {
        for (_ElementSortUnit* e : live()) {
            if (e->getRectIndex() == column && e->getImage()->getPhysicsBody() != nullptr) return e;
        }
        return nullptr;
    }
    // World point of an element's centre.
    [[nodiscard]] static Vec2 at(const _ElementSortUnit* e) {
        const Sprite* image = e->getImage();
        return image->getParent()->convertToWorldSpace(image->getPosition());
    }
    // The index of a bottle keyed `key` (or not keyed so, with `matching` false); -1 when none.
    [[nodiscard]] int bottleWithKey(int key, bool matching = true) const {
        const auto& bottles = round()->getBottles();
        for (std::size_t i = 0; i < bottles.size(); ++i) {
            if ((bottles[i]->getUserData() == key) == matching) return static_cast<int>(i);
        }
        return -1;
    }
    [[nodiscard]] Vec2 bottlePoint(int bottle) const {
        const Actor* b = round()->getBottles()[static_cast<std::size_t>(bottle)];
        return b->getParent()->convertToWorldSpace(b->getPosition());
    }
    [[nodiscard]] int slotOf(int bottle) const { return round()->getBottleSlots()[static_cast<std::size_t>(bottle)]; }

    // Drags from the element's centre to `to` in a few moves and lets go there.
    void drag(const _ElementSortUnit* e, const Vec2& to, std::intptr_t id = 0) {
        const Vec2 from = at(e);
        touchBegin(from, id);
        for (int k = 1; k <= 4; ++k) {
            frames(1);
            touchMove(from + (to - from) * (static_cast<float>(k) / 4.f), id);
        }
        touchEnd(to, id);
    }
    // Drops `e` on the bottle of its key (false when there is none).
    bool dropCorrect(const _ElementSortUnit* e) {
        const int bottle = bottleWithKey(e->getImage()->getUserData());
        if (bottle < 0) return false;
        drag(e, bottlePoint(bottle));
        return true;
    }
    bool dropWrong(const _ElementSortUnit* e) {
        const int bottle = bottleWithKey(e->getImage()->getUserData(), false);
        if (bottle < 0) return false;
        drag(e, bottlePoint(bottle));
        return true;
    }

    // Plays the round to its end (after countReports) with a correct drop
    // where a bottle takes the element and a wrong one otherwise; false when
    // it stalls.
    bool playToTheEnd() {
        for (int guard = 0; guard < 40 && m_completeCount == 0; ++guard) {
            _ElementSortUnit* e = nullptr;
            const bool found = until(
                [&] {
                    if (m_completeCount > 0 || round()->getAnsweredCount() >= round()->getTargetCount()) return true;
                    const auto free = touchable();
                    e = free.empty() ? nullptr : free.front();
                    return e != nullptr;
                },
                5.f);
            if (!found) return false;
            if (e == nullptr) break;
            if (!dropCorrect(e) && !dropWrong(e)) return false;
        }
        return until([&] { return m_completeCount > 0; }, 20.f);
    }

    // The live elements that can be dragged now (floating, not on their way anywhere).
    [[nodiscard]] std::vector<_ElementSortUnit*> touchable() const {
        std::vector<_ElementSortUnit*> out;
        for (_ElementSortUnit* l : live()) {
            const PhysicsBody* body = l->getImage()->getPhysicsBody();
            if (body != nullptr && body->isEnabled() && !l->getIsOpenBack()) out.push_back(l);
        }
        return out;
    }
};

}  // namespace vl::test

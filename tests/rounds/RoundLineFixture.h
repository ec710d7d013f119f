#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
#include "rounds/RoundLine.h"
#include "rounds/_ElementLineUnit.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/audio/AudioEngine.h"
#include "vl/audio/HeadlessAudioBackend.h"
#include "vl/base/RandomEngine.h"
#include "vl/events/EventDispatcher.h"
#include "vl/gaf/GafAsset.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace vl::test {

// Connect-the-dots rounds (type 1); see RoundPlayFixture.
class RoundLineFixture : public RoundPlayFixture<RoundLine, 1> {
protected:
    using Group = std::vector<_ElementLineUnit*>;

    // A stage of type 1 with one layout variant made here: colour counts and
    // shape counts (as a stage file lists them), positions in design units,
    // seconds per round. Cached under stage index `stageIndex` (use 90 and up).
    StageScene* openCustomStage(int stageIndex, const std::string& colours, const std::string& shapes,
                                const std::string& positions, float seconds = 40.f, int rounds = 1) {
        const std::string file = "res/json/stage/custom" + std::to_string(stageIndex) + ".json";
        tempDir().write("override/" + file, R"({"typeIndex": 1, "stageIndex": )" + std::to_string(stageIndex) +
                                                R"(, "roundNum": )" + std::to_string(rounds) +
                                                R"(, "csb": "res/stage/stage_02/StageScene.csb",
                            "plistsFile": ["res/stage/common/yuansu.plist"],
                            "factorInfoes": [[)" +
                                                colours + ", " + shapes + R"(, [], []]],
                            "factorsPos": [)" + positions +
                                                R"(],
                            "passStageLimitTime": )" +
                                                std::to_string(seconds * static_cast<float>(rounds)) + "}");
        return openRecord(StageDataManager::getInstance()->loadStageDataWithJson(file));
    }

    // Steps until the round is playable (touch listener registered).
    void untilPlayable() {
        ASSERT_TRUE(until([this] { return isPlayable(); }, 10.f)) << "the round never opened play";
    }
    [[nodiscard]] bool isPlayable() const {
        return round() != nullptr &&
               !Director::getInstance()->getEventDispatcher().getListenersForTarget(round()).empty();
    }

    // --- the elements --------------------------------------------------------------------
    [[nodiscard]] std::vector<Group> groups() const {
        std::vector<Group> out;
        for (const auto& [key, elements] : round()->getGroups()) out.push_back(elements);
        return out;
    }
    // The remaining groups of at least `size` elements, in layout order.
    [[nodiscard]] std::vector<Group> groupsOfAtLeast(std::size_t size) const {
        std::vector<Group> out;
        for (const Group& g : groups()) {
            if (g.size() >= size) out.push_back(g);
        }
        return out;
    }
    // Whether the element's group is still to be answered.
    [[nodiscard]] bool inGroups(const _ElementLineUnit* element) const {
        for (const Group& g : groups()) {
            if (std::find(g.begin(), g.end(), element) != g.end()) return true;
        }
        return false;
    }
    // The world point at the centre of an element's picture.
    [[nodiscard]] static Vec2 at(const _ElementLineUnit* e) {
        const Sprite* image = e->getImage();
        const Size& size = image->getContentSize();
        return image->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f});
    }
    // A point far from every element and button.
    static constexpr Vec2 kEmpty{260.f, 180.f};

    // Touches the first element, drags over the others one move each, lifts on
    // the last; frames pass between the moves so segments grow.
    void drawLine(const Group& elements, int framesPerMove = 1) {
        touchBegin(at(elements.front()));
        for (std::size_t i = 1; i < elements.size(); ++i) {
            frames(framesPerMove);
            touchMove(at(elements[i]));
        }
        touchEnd(at(elements.back()));
    }

    // --- animation lengths -----------------------------------------------------------------
    // Seconds of a sequence of a .gaf file of the pack.
    static float sequenceSeconds(const std::string& gaf, const std::string& sequence) {
        RefPtr<GafAsset> asset = GafAsset::load(FileUtils::getInstance()->fullPathForFilename(gaf));
        if (!asset) return 0.f;
        const GafSequence* s = asset->findSequence(sequence);
        if (s == nullptr) return 0.f;
        return static_cast<float>(s->end - s->start + 1) / asset->getFrameRate();
    }
};

}  // namespace vl::test

#pragma once

// Animation and actor files for the actor tests, written into the test's
// temporary folder, and a fixture with a running scene.

#include <string>

#include "../gaf/GafTestFiles.h"
#include "EngineFixture.h"

#include "actors/GafAssetCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Scene.h"

namespace actortest {

// 12 frames at 30 fps (a step every second display frame at 60 Hz):
//   s_idle 0-1, s_over 1-3, s_happy 2-4, s_wait 5-6, s_jump 7, s_walk 8-9, s_sad 10-11.
inline vl::GafWriter characterTimeline() {
    return gaftest::timeline(30.f, 12,
                             {{"s_idle", 0, 1},
                              {"s_over", 1, 3},
                              {"s_happy", 2, 4},
                              {"s_wait", 5, 6},
                              {"s_jump", 7, 7},
                              {"s_walk", 8, 9},
                              {"s_sad", 10, 11}});
}

// The aliases of a leading character, as an actor file's "sequenceAlias".
inline const char* kCharacterAliases =
    R"([{"alias": "wait", "sequence": "s_wait"}, {"alias": "walk", "sequence": "s_walk"},
        {"alias": "happy", "sequence": "s_happy"}, {"alias": "unhappy", "sequence": "s_sad"},
        {"alias": "jump", "sequence": "s_jump"}, {"alias": "sleep", "sequence": "s_idle"},
        {"alias": "standby", "sequence": "s_wait"}, {"alias": "trigger", "sequence": "s_happy"}])";

class ActorFixture : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
        m_gafPath = tempDir().file("res/chars/hero.gaf");
        tempDir().write("res/chars/.keep", "");
        ASSERT_TRUE(characterTimeline().writeToFile(m_gafPath));
        m_scene = vl::Scene::create();
        runScene(m_scene);
    }
    void TearDown() override {
        // The cache holds textures: it goes before the director.
        GafAssetCache::destroyInstance();
        EngineFixture::TearDown();
    }

    // An actor file with the hero animation and `aliases`, plus `extra` members.
    std::string actorFile(const std::string& name, const std::string& aliases, const std::string& extra = {}) {
        std::string json =
            R"({"key": ")" + name + R"(", "gafFile": "res/chars/hero.gaf", "scaleFactor": 1, "posX": 0, "posY": 0)";
        if (!aliases.empty()) json += R"(, "sequenceAlias": )" + aliases;
        if (!extra.empty()) json += ", " + extra;
        json += "}";
        return tempDir().write("res/json/" + name + ".json", json);
    }

    std::string m_gafPath;
    vl::Scene* m_scene = nullptr;
};

}  // namespace actortest

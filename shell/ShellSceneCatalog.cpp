#include "ShellSceneCatalog.h"

#include <cstdio>
#include <functional>
#include <utility>

#include "app/AppData.h"
#include "app/Player.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"
#include "stage/StageDataManager.h"
#include "stage/StageScene.h"
#include "vl/scene/Scene.h"

namespace {

struct Entry {
    const char* name;
    const char* help;  // what ARG means, "" when the entry takes none
    std::function<vl::Scene*(const std::string& arg, std::string& error)> make;
};

// A stage as the game opens it: the mode chosen (game type 0-2), then
// Player's stage scene for the stage index (from 0).
vl::Scene* makeStage(const std::string& arg, std::string& error) {
    int type = 0;
    int stage = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str(), "%d:%d%c", &type, &stage, &tail) != 2 || type < 0 || type > 2 || stage < 0 ||
        stage >= StageDataManager::getTypeStageNumber(type)) {
        error = "stage wants TYPE:STAGE with TYPE 0-2 and STAGE from 0 below the type's stage count, not '" + arg + "'";
        return nullptr;
    }
    AppData::getInstance()->setCurrentGameType(type);
    Player::getInstance()->setCurrentGameType(type);
    Player::getInstance()->setCurrentStageIndex(static_cast<unsigned>(stage));
    return Player::getInstance()->createCurrentStageScene();
}

// A themed result for the star level LEVEL (1-3), as after a run.
template <class Result>
vl::Scene* makeThemedResult(const std::string& arg, std::string& error) {
    int level = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str(), "%d%c", &level, &tail) != 1 || level < 1 || level > 3) {
        error = "a themed result wants LEVEL 1-3 (the run's star level), not '" + arg + "'";
        return nullptr;
    }
    AppData::getInstance()->setGameStarLevel(level);
    return Result::create();
}

// One line per scene; keep them in the order a player meets the scenes.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        {"empty", "", [](const std::string&, std::string&) -> vl::Scene* { return vl::Scene::create(); }},
        {"stage", "TYPE:STAGE", makeStage},
        {"home-bg", "", [](const std::string&, std::string&) { return MainSceneBg::createScene(); }},
        {"home-ym", "", [](const std::string&, std::string&) { return MainSceneYm::createScene(); }},
        {"end-bg", "LEVEL", makeThemedResult<EndSceneBg>},
        {"end-ym", "LEVEL", makeThemedResult<EndSceneYm>},
    };
    return table;
}

}  // namespace

vl::Scene* ShellSceneCatalog::create(const std::string& spec, std::string& error) {
    const std::size_t colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : spec.substr(colon + 1);
    for (const Entry& entry : entries()) {
        if (name == entry.name) {
            vl::Scene* scene = entry.make(arg, error);
            if (scene == nullptr && error.empty()) {
                error = "the scene '" + name + "' could not be created";
            }
            return scene;
        }
    }
    error = "no scene named '" + name + "' (known:";
    for (const std::string& known : names()) {
        error += " " + known;
    }
    error += ")";
    return nullptr;
}

std::vector<std::string> ShellSceneCatalog::names() {
    std::vector<std::string> out;
    for (const Entry& entry : entries()) {
        out.push_back(std::string(entry.name) + (entry.help[0] != '\0' ? std::string(":") + entry.help : ""));
    }
    return out;
}

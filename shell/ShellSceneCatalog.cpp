#include "ShellSceneCatalog.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "actors/Actor.h"
#include "core/AppData.h"
#include "core/SceneFlow.h"
#include "core/StageDataManager.h"
#include "rounds/RoundDif.h"
#include "rounds/RoundLine.h"
#include "rounds/RoundSort.h"
#include "rounds/_ElementSortUnit.h"
#include "scenes/ChooseScene.h"
#include "scenes/EndScene.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"
#include "scenes/SelStageScene.h"
#include "scenes/TitlesScene.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/base/Log.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/InputRouter.h"
#include "vl/media/Sprite.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace {

// A whole decimal integer. (Not std::stoi: the browser build has no exceptions.)
bool parseWhole(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// "TYPE" or "TYPE:STAGE" with TYPE 0..2 and STAGE within the mode.
bool parseTypeStage(const std::string& arg, bool wantStage, int& type, int& stage, std::string& error) {
    const std::size_t colon = arg.find(':');
    stage = 0;
    if (!parseWhole(arg.substr(0, colon), type) ||
        (wantStage && colon != std::string::npos && !parseWhole(arg.substr(colon + 1), stage))) {
        error = "expected TYPE" + std::string(wantStage ? "[:STAGE]" : "") + ", got '" + arg + "'";
        return false;
    }
    const int stages = StageDataManager::getTypeStageNumber(type);
    if (stages == 0 || stage < 0 || stage >= stages) {
        error = "no stage " + std::to_string(stage) + " of type " + std::to_string(type);
        return false;
    }
    return true;
}

struct Entry {
    const char* name;
    const char* help;  // what ARG means, "" when the entry takes none
    std::function<vl::Scene*(const std::string& arg, std::string& error)> make;
};

// A stage as the game opens it: the mode chosen (game type 0-2), then
// Player's stage scene for the stage index (from 0). An optional third field
// answers the first spot-the-difference round by a touch as soon as it can be
// played ("right": the odd element, "wrong": the first), so that the screens
// after an answer can be looked at.
vl::Scene* makeStage(const std::string& arg, std::string& error) {
    int type = 0;
    int stage = 0;
    char answer[16] = {};
    const int fields = std::sscanf(arg.c_str(), "%d:%d:%15s", &type, &stage, answer);
    const std::string how = fields == 3 ? answer : "";
    if (fields < 2 || type < 0 || type > 2 || stage < 0 || stage >= StageDataManager::getTypeStageNumber(type) ||
        (how != "" && how != "right" && how != "wrong")) {
        error =
            "stage wants TYPE:STAGE[:right|wrong] with TYPE 0-2 and STAGE from 0 below the type's stage count, not '" +
            arg + "'";
        return nullptr;
    }
    AppData::getInstance()->setCurrentGameType(type);
    Player::getInstance()->setCurrentGameType(type);
    Player::getInstance()->setCurrentStageIndex(static_cast<unsigned>(stage));
    StageScene* scene = Player::getInstance()->createCurrentStageScene();
    if (scene == nullptr || how.empty()) return scene;
    scene->schedule(
        [scene, right = how == "right"](float) {
            auto* round = dynamic_cast<RoundDif*>(scene->getCurRound());
            if (round == nullptr || !round->isTouchOpen()) return;
            scene->unschedule("shellAnswer");
            const _ElementUnit* element = round->getElement(right ? round->getElementCount() - 1 : 0);
            const vl::Size size = element->getImage()->getContentSize();
            const vl::Vec2 point = element->getImage()->convertToWorldSpace({size.width / 2, size.height / 2});
            const std::intptr_t id = 0;
            vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
            input.touchesBegan({&id, 1}, {&point, 1});
            input.touchesEnded({&id, 1}, {&point, 1});
        },
        "shellAnswer");
    return scene;
}

// A shape-sorting stage played by the shell's own finger, so that the screens
// of a drag and of the answers can be looked at headless: "drag" holds the
// first free element over its bottle, "right" / "wrong" drop it on its own /
// another bottle, "all" sorts every element into its bottle (the celebration).
vl::Scene* makeSortStage(const std::string& arg, std::string& error) {
    int stage = 0;
    char how[16] = {};
    const int fields = std::sscanf(arg.c_str(), "%d:%15s", &stage, how);
    const std::string mode = fields == 2 ? how : "";
    if (fields != 2 || stage < 0 || stage >= StageDataManager::getTypeStageNumber(2) ||
        (mode != "drag" && mode != "right" && mode != "wrong" && mode != "all")) {
        error = "sort wants STAGE:drag|right|wrong|all, not '" + arg + "'";
        return nullptr;
    }
    AppData::getInstance()->setCurrentGameType(2);
    Player::getInstance()->setCurrentGameType(2);
    Player::getInstance()->setCurrentStageIndex(static_cast<unsigned>(stage));
    StageScene* scene = Player::getInstance()->createCurrentStageScene();
    if (scene == nullptr) return nullptr;
    struct Drag {
        int frame = -1;  // frames into the current drag, -1 between drags
        int idle = 0;
        vl::Vec2 from, to;
        bool done = false;
    };
    auto drag = std::make_shared<Drag>();
    scene->schedule(
        [scene, drag, mode](float) {
            auto* round = dynamic_cast<RoundSort*>(scene->getCurRound());
            if (round == nullptr || !round->isPlayable() || drag->done) return;
            const auto world = [](const vl::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
            vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
            const std::intptr_t id = 0;
            constexpr int kMoves = 20;
            if (drag->frame < 0) {
                if (++drag->idle < 30) return;  // let the last answer settle a little
                const _ElementSortUnit* element = nullptr;
                for (const _ElementSortUnit* e : round->getLiveElements()) {
                    const vl::PhysicsBody* body = e->getImage()->getPhysicsBody();
                    if (body != nullptr && body->isEnabled() && !e->getIsOpenBack()) {
                        element = e;
                        break;
                    }
                }
                if (element == nullptr) return;
                const Actor* target = nullptr;
                for (const Actor* bottle : round->getBottles()) {
                    const bool own = bottle->getUserData() == element->getImage()->getUserData();
                    if (own == (mode != "wrong")) target = bottle;
                    if (target != nullptr) break;
                }
                if (target == nullptr) return;
                drag->from = world(element->getImage());
                drag->to = world(target);
                drag->frame = 0;
                input.touchesBegan({&id, 1}, {&drag->from, 1});
                return;
            }
            if (drag->frame < kMoves) {
                ++drag->frame;
                const vl::Vec2 p = drag->from + (drag->to - drag->from) * (static_cast<float>(drag->frame) / kMoves);
                input.touchesMoved({&id, 1}, {&p, 1});
                return;
            }
            if (mode == "drag") return;  // held over the bottle
            input.touchesEnded({&id, 1}, {&drag->to, 1});
            drag->frame = -1;
            drag->idle = 0;
            drag->done = mode != "all";
        },
        "shellSort");
    return scene;
}

// A connect-the-dots stage played by the shell's own finger once the round is
// open (after the demonstration of a fresh start), for pictures taken
// headless: "draw" drags slowly over the elements of a group of the most and
// holds the finger on the last, "assist" holds it in empty space after the
// first element, "wrong" lifts it over an element of another group, "right"
// lifts it after the whole group.
vl::Scene* makeLineStage(const std::string& arg, std::string& error) {
    int stage = 0;
    char how[16] = {};
    const int fields = std::sscanf(arg.c_str(), "%d:%15s", &stage, how);
    const std::string mode = fields == 2 ? how : "";
    if (fields != 2 || stage < 0 || stage >= StageDataManager::getTypeStageNumber(1) ||
        (mode != "draw" && mode != "assist" && mode != "wrong" && mode != "right")) {
        error = "line wants STAGE:draw|assist|wrong|right, not '" + arg + "'";
        return nullptr;
    }
    AppData::getInstance()->setCurrentGameType(1);
    Player::getInstance()->setCurrentGameType(1);
    Player::getInstance()->setCurrentStageIndex(static_cast<unsigned>(stage));
    StageScene* scene = Player::getInstance()->createCurrentStageScene();
    if (scene == nullptr) return nullptr;
    struct Finger {
        std::vector<vl::Vec2> path;  // points the finger passes, world coordinates
        int frame = -1;
        bool done = false;
    };
    auto finger = std::make_shared<Finger>();
    scene->schedule(
        [scene, finger, mode](float) {
            auto* round = dynamic_cast<RoundLine*>(scene->getCurRound());
            if (round == nullptr || finger->done ||
                vl::Director::getInstance()->getEventDispatcher().getListenersForTarget(round).empty()) {
                return;
            }
            const auto centre = [](const _ElementLineUnit* e) {
                const vl::Size size = e->getImage()->getContentSize();
                return e->getImage()->convertToWorldSpace({size.width / 2, size.height / 2});
            };
            vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
            const std::intptr_t id = 0;
            constexpr int kFramesPerLeg = 14;
            if (finger->frame < 0) {
                const std::vector<_ElementLineUnit*>* group = nullptr;
                const std::vector<_ElementLineUnit*>* other = nullptr;
                for (const auto& [key, elements] : round->getGroups()) {
                    if (group == nullptr || elements.size() > group->size()) {
                        if (group != nullptr) other = group;
                        group = &elements;
                    } else if (other == nullptr) {
                        other = &elements;
                    }
                }
                if (group == nullptr) return;
                if (mode == "wrong" && other == nullptr) {
                    vlLog(
                        "shell: one group left, nothing to go wrong on (a stage of three groups has two after the "
                        "demonstration)");
                    finger->done = true;
                    return;
                }
                finger->path.push_back(centre(group->front()));
                if (mode == "assist") {
                    finger->path.push_back(finger->path.front() + vl::Vec2{380.f, -260.f});
                } else if (mode == "wrong") {
                    finger->path.push_back(centre(other->front()));
                } else {
                    for (std::size_t i = 1; i < group->size(); ++i) finger->path.push_back(centre((*group)[i]));
                }
                finger->frame = 0;
                input.touchesBegan({&id, 1}, {&finger->path.front(), 1});
                return;
            }
            const int legs = static_cast<int>(finger->path.size()) - 1;
            if (finger->frame < legs * kFramesPerLeg) {
                ++finger->frame;
                const int leg = (finger->frame - 1) / kFramesPerLeg;
                const float t = static_cast<float>(finger->frame - leg * kFramesPerLeg) / kFramesPerLeg;
                const vl::Vec2 p =
                    finger->path[static_cast<std::size_t>(leg)] +
                    (finger->path[static_cast<std::size_t>(leg) + 1] - finger->path[static_cast<std::size_t>(leg)]) * t;
                input.touchesMoved({&id, 1}, {&p, 1});
                return;
            }
            if (mode == "draw" || mode == "assist") return;  // the finger stays down
            input.touchesEnded({&id, 1}, {&finger->path.back(), 1});
            finger->done = true;
        },
        "shellLine");
    return scene;
}

// The result of a run of spot the difference at star level 1-3: the run's
// stage stars set up as a run ending there would leave them.
bool setUpFinishedRun(const std::string& arg, std::string& error) {
    int level = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str(), "%d%c", &level, &tail) != 1 || level < 1 || level > 3) {
        error = "a result wants LEVEL 1, 2 or 3, not '" + arg + "'";
        return false;
    }
    AppData* data = AppData::getInstance();
    data->setCurrentGameType(0);
    data->clearTypeStarNum();
    for (int stage = 0; stage < StageDataManager::getTypeStageNumber(0); ++stage) {
        data->updateTypeStarNum(static_cast<unsigned>(level));
    }
    data->makeTypeAllStarNum();
    data->setGameStarLevel(level);
    return true;
}

// "LEVEL:share" also opens the share panel once the buttons are up;
// "LEVEL:share:CHANNEL" then shares through that channel (0 to 3). Sets up
// the finished run of LEVEL; `channel` is -1 without one.
bool parseResultArg(const std::string& arg, bool& share, int& channel, std::string& error) {
    const std::size_t at = arg.find(":share");
    share = at != std::string::npos;
    channel = -1;
    if (share && at + 6 < arg.size()) {
        const std::string rest = arg.substr(at + 6);
        if (rest.size() != 2 || rest[0] != ':' || rest[1] < '0' || rest[1] > '3') {
            error = "the channel of LEVEL:share:CHANNEL is 0, 1, 2 or 3";
            return false;
        }
        channel = rest[1] - '0';
    }
    return setUpFinishedRun(share ? arg.substr(0, at) : arg, error);
}

// Opens the share panel of `result` (shown in `scene`) after `after`
// seconds, and shares through `channel` two seconds later.
template <class Result>
void scheduleShare(vl::Scene* scene, Result* result, int channel, float after) {
    scene->scheduleOnce([result](float) { result->shareBtnClickCallback(); }, after, "catalog:share");
    if (channel >= 0) {
        scene->scheduleOnce([result, channel](float) { result->share(channel); }, after + 2.f, "catalog:channel");
    }
}

vl::Scene* makeEnd(const std::string& arg, std::string& error) {
    bool share = false;
    int channel = -1;
    if (!parseResultArg(arg, share, channel, error)) return nullptr;
    vl::Scene* scene = EndScene::create();
    auto* result = dynamic_cast<EndScene*>(scene->getChildByName("EndScene"));
    if (share && result != nullptr) scheduleShare(scene, result, channel, 8.f);
    return scene;
}

// The biscuit (EndSceneBg) or corn (EndSceneYm) result of such a run; its
// buttons are up later than the plain result's.
template <class Result>
vl::Scene* makeThemedResult(const std::string& arg, std::string& error) {
    bool share = false;
    int channel = -1;
    if (!parseResultArg(arg, share, channel, error)) return nullptr;
    Result* result = Result::create();
    if (share && result != nullptr) scheduleShare(result, result, channel, 12.f);
    return result;
}

// One line per scene; keep them in the order a player meets the scenes.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        {"empty", "", [](const std::string&, std::string&) -> vl::Scene* { return vl::Scene::create(); }},
        {"title", "", [](const std::string&, std::string&) -> vl::Scene* { return TitlesScene::createScene(); }},
        {"home", "", [](const std::string&, std::string&) -> vl::Scene* { return MainScene::createScene(); }},
        {"choose", "", [](const std::string&, std::string&) -> vl::Scene* { return ChooseScene::createScene(); }},
        // The loading scene of a mode (it then opens the mode's first stage);
        // "loading:end" is the one before the result.
        {"loading", "TYPE|end",
         [](const std::string& arg, std::string& error) -> vl::Scene* {
             if (arg == "end") {
                 return SceneFlow::createResultLoadingScene();
             }
             int type = 0;
             int stage = 0;
             if (!parseTypeStage(arg, false, type, stage, error)) return nullptr;
             AppData::getInstance()->setCurrentGameType(type);
             Player::getInstance()->setCurrentGameType(type);
             Player::getInstance()->setCurrentStageIndex(0);
             return LoadingScene::createWithIndex(LoadingScene::kIndexFirstStage,
                                                  "res/json/load/type_0" + std::to_string(type + 1) + ".json");
         }},
        {"stage", "TYPE:STAGE[:right|wrong]", makeStage},
        {"line", "STAGE:draw|assist|wrong|right", makeLineStage},
        {"sort", "STAGE:drag|right|wrong|all", makeSortStage},
        // The map right after STAGE of TYPE was played, the stages so far with 3, 2, 1, 3, ... stars.
        {"selstage", "TYPE:STAGE",
         [](const std::string& arg, std::string& error) -> vl::Scene* {
             int type = 0;
             int stage = 0;
             if (!parseTypeStage(arg, true, type, stage, error)) return nullptr;
             AppData* data = AppData::getInstance();
             data->setCurrentGameType(type);
             data->clearTypeStarNum();
             for (int i = 0; i <= stage; ++i) data->updateTypeStarNum(static_cast<unsigned>(3 - i % 3));
             Player::getInstance()->setCurrentGameType(type);
             Player::getInstance()->setCurrentStageIndex(static_cast<unsigned>(stage));
             return SelStageScene::createWithStageConfig("res/json/selStage/selStage00" + std::to_string(type + 1) +
                                                         ".json");
         }},
        {"end", "LEVEL[:share[:CHANNEL]]", makeEnd},
        {"home-bg", "", [](const std::string&, std::string&) { return MainSceneBg::createScene(); }},
        {"home-ym", "", [](const std::string&, std::string&) { return MainSceneYm::createScene(); }},
        {"end-bg", "LEVEL[:share[:CHANNEL]]", makeThemedResult<EndSceneBg>},
        {"end-ym", "LEVEL[:share[:CHANNEL]]", makeThemedResult<EndSceneYm>},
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

/*
 * Shows the stage map of one mode and animates the run's progress on it. The first onEnter() reads
 * the JSON file, builds the node tree and the marker records, and then updateStage() puts the
 * earlier markers to rest and starts a chain of animations on the current one. The chain is linked
 * by finish callbacks: road, marker, stars, for the last stage also the goal, and at the end
 * goNextStage(). The chain, the back button and the back key share m_leaving, so the scene is left
 * only once. Both ways out release the preloads before the next scene is made.
 */
#include "scenes/SelStageScene.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <utility>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppData.h"
#include "core/JsonReader.h"
#include "core/SceneFlow.h"
#include "core/StageDataManager.h"
#include "scenes/SceneBackdrop.h"
#include "stage/Player.h"
#include "vl/base/Log.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/TransitionProgressOutIn.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/Helper.h"
#include "vl/ui/ImageView.h"
#include "widgets/CornerButtons.h"

// Indexed by star count. Two stars arrive with "020" and rest with "021"; zero stars have an
// arrival but no rest animation, so updateStage() tests doneAlias before it plays it.
const std::array<STAR_GAF_STAR_UNIT, 4> SelStageScene::s_starUnits = {{
    {"000", ""},
    {"010", "011"},
    {"020", "021"},
    {"030", "031"},
}};

namespace {

constexpr float kBackTransition = 0.2f;
constexpr std::size_t kSlots = 3;
constexpr std::size_t kStarSlot = 2;
// Names the postponed goNextStage() call, so that backToChooseScene() can cancel it.
const std::string kNextStageKey = "SelStageScene::nextStage";

const STAR_GAF_STAR_UNIT& starUnitFor(int stars) {
    // A count outside 0..3 (a damaged run) shows the nearest one.
    return SelStageScene::s_starUnits[static_cast<std::size_t>(std::clamp(stars, 0, 3))];
}

// Gives the place of an entry for log messages: record 2, slot 0 becomes "gafObjs[2][0]".
std::string elementName(rapidjson::SizeType record, std::size_t slot) {
    return "gafObjs[" + std::to_string(record) + "][" + std::to_string(slot) + "]";
}

// One stage marker of the map file. Slots beyond the third are ignored and
// missing ones stay empty, both with a log line, so the records never hold
// more or less than three slots.
_StageUnit readStageUnit(const JsonReader& reader, const rapidjson::Value& element, rapidjson::SizeType record,
                         vl::Node* stage) {
    _StageUnit unit;
    const std::string where = "gafObjs[" + std::to_string(record) + "]";
    if (!reader.isArray(element, where)) return unit;
    if (element.Size() != kSlots) {
        vlLog("SelStageScene: %s: %s holds %u objects instead of 3; the missing slots stay empty",
              reader.getFile().c_str(), where.c_str(), element.Size());
    }
    for (std::size_t k = 0; k < kSlots && k < element.Size(); ++k) {
        const rapidjson::Value& object = element[static_cast<rapidjson::SizeType>(k)];
        if (!reader.isObject(object, elementName(record, k))) continue;
        const std::string file = reader.getString(object, "gafConfigFile").value_or("");
        // An entry without a file name, or whose actor cannot be made, leaves its slot null.
        // playThen() treats such a slot as an animation that has already ended.
        if (file.empty()) continue;
        Actor* actor = Actor::createWithGafConfigFile(file);
        if (actor == nullptr) continue;
        actor->setPosition({static_cast<float>(reader.getNumber(object, "posx").value_or(0.0)),
                            static_cast<float>(reader.getNumber(object, "posy").value_or(0.0))});
        if (const auto action = reader.getString(object, "action")) actor->playWithSequenceAliasName(*action, true);
        actor->setRotation(static_cast<float>(reader.getNumber(object, "rotatex").value_or(0.0)));
        // The scales are read as whole numbers: -1 mirrors the marker, and a missing value leaves
        // it at 1.
        actor->setScaleX(static_cast<float>(reader.getInt(object, "scalex").value_or(1)));
        actor->setScaleY(static_cast<float>(reader.getInt(object, "scaley").value_or(1)));
        stage->addChild(actor, reader.getInt(object, "zorder").value_or(0));
        unit.actors[k] = actor;
    }
    return unit;
}

}  // namespace

// Returns an autoreleased scene, or null when one of the two init steps fails. The file is not
// opened here, so a wrong path is noticed only when the scene enters.
SelStageScene* SelStageScene::createWithStageConfig(const std::string& path) {
    auto* scene = new SelStageScene();
    if (!scene->init() || !scene->initWithStageConfig(path)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Covers a scene that goes without using either way out. After goNextStage() or
// backToChooseScene() the call does nothing, because m_released is already set.
SelStageScene::~SelStageScene() { releasePreloads(); }

bool SelStageScene::initWithStageConfig(const std::string& path) {
    m_configFile = path;
    return true;
}

void SelStageScene::onEnter() {
    vl::Scene::onEnter();
    // Built once: entering again must not stack a second map on the first.
    if (m_built) return;
    m_built = true;
    initLayer();
}

// The order of the steps matters. Sprite sheets are added before the end sprite asks for a frame
// by name, sizes are set before the layout runs, pictures are measured after it, and the marker
// records must be complete before updateStage() looks them up.
void SelStageScene::initLayer() {
    const JsonReader reader(m_configFile);
    const rapidjson::Value& doc = reader.getDocument();
    m_typeIndex = reader.getInt(doc, "typeIndex").value_or(-1);

    if (const rapidjson::Value* preload = reader.getObject(doc, "preload")) {
        const auto remember = [&reader, preload](const char* key, std::set<std::string>& into) {
            const rapidjson::Value* list = reader.getArray(*preload, key);
            if (list == nullptr) return;
            for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
                const auto path = reader.asString((*list)[i], std::string("preload/") + key);
                // The sets drop duplicates, so a path listed twice is released once.
                if (path && !path->empty()) into.insert(*path);
            }
        };
        remember("plists", m_plistFiles);
        remember("imgs", m_imgFiles);
        remember("gafs", m_gafFiles);
        // Only the sprite sheets are loaded at this point. The "imgs" and "gafs" lists are just
        // remembered for releasePreloads().
        for (const std::string& plist : m_plistFiles)
            vl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }

    auto* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 origin = director->getVisibleOrigin();

    vl::Node* root = nullptr;
    if (const auto csb = reader.getString(doc, "csb")) root = vl::ui::CsbLoader::createNode(*csb);
    if (root != nullptr) {
        root->setIgnoreAnchorPointForPosition(false);
        root->setContentSize(visible);
        root->setPosition({origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f});
        root->setAnchorPoint({0.5f, 0.5f});
        addChild(root);
    } else {
        vlLog("SelStageScene: %s names no scene file that loads; the markers go on the scene itself",
              m_configFile.c_str());
    }
    // Reports a missing node only when there is a root, since the failed scene file has been
    // logged above.
    const auto find = [root](const char* name) -> vl::Node* {
        vl::Node* node = root != nullptr ? root->findDescendantByName(name) : nullptr;
        if (node == nullptr && root != nullptr) vlLog("SelStageScene: the map has no \"%s\" node", name);
        return node;
    };
    if (vl::Node* bg = find("bg")) bg->setContentSize(visible);
    vl::Node* stage = find("stage");
    if (vl::Node* decorate = find("decorate")) decorate->setContentSize(visible);
    if (stage == nullptr) stage = root != nullptr ? root : this;

    if (const rapidjson::Value* gafObjs = reader.getArray(doc, "gafObjs")) {
        for (rapidjson::SizeType i = 0; i < gafObjs->Size(); ++i) {
            // A malformed element still adds a record, with empty slots. The position in
            // m_stageUnits is the stage index, so leaving one out would shift the markers of the
            // stages after it.
            m_stageUnits.push_back(readStageUnit(reader, (*gafObjs)[i], i, stage));
        }
    }
    if (const rapidjson::Value* end = reader.getObject(doc, "endSprite")) {
        const std::string frame = reader.getString(*end, "spFile").value_or("");
        if (vl::Sprite* sprite = frame.empty() ? nullptr : vl::Sprite::createWithSpriteFrameName(frame)) {
            sprite->setPosition({static_cast<float>(reader.getNumber(*end, "posx").value_or(0.0)),
                                 static_cast<float>(reader.getNumber(*end, "posy").value_or(0.0))});
            stage->addChild(sprite, reader.getInt(*end, "zorder").value_or(0));
        } else {
            vlLog("SelStageScene: no sprite frame \"%s\" for the end sprite", frame.c_str());
        }
    }
    if (vl::Node* ui = find("ui")) ui->setContentSize(visible);

    CornerButtons::addTo(this, [this] {
        if (m_leaving) return;  // two fingers on the button sound once
        MyAudioPlayer::getInstance()->play_fanhui01_effect();
        backToChooseScene();
    });
    // Has to follow the setContentSize() calls above, whose sizes it lays out, and to precede
    // coverScreen(), which measures each picture where it sits on screen.
    if (root != nullptr) vl::ui::Helper::doLayout(root);
    if (vl::Node* bg = root != nullptr ? root->findDescendantByName("bg") : nullptr) {
        // Children that are no image views become null in the cast, and coverScreen() returns at
        // once for null.
        for (vl::Node* picture : bg->getChildren())
            SceneBackdrop::coverScreen(dynamic_cast<vl::ui::ImageView*>(picture));
    }
    // The markers are laid out for the design width: on a narrower screen the
    // whole road is shrunk about its centre so the first and last stay on screen.
    if (stage != root && stage != this && visible.width < stage->getContentSize().width) {
        // One factor for both axes keeps the shape of the road: a stage 2730 wide on a screen 2048
        // wide is drawn at about 0.75.
        stage->setScale(visible.width / stage->getContentSize().width);
    }

    vlLog("++++++++++++++++++\ntotal textures size:%s \n++++++++++++++++++",
          vl::TextureCache::getInstance()->getCachedTextureInfo().c_str());
    updateStage();
    initKeypadCallback();
}

// The record index is the stage index. The bounds check matters because the loop in updateStage()
// runs to the mode's stage count, which may exceed the number of records in the file.
Actor* SelStageScene::slot(std::size_t record, std::size_t index) const {
    if (record >= m_stageUnits.size() || index >= kSlots) return nullptr;
    return m_stageUnits[record].actors[index];
}

// Sorts the stages by comparing them with the current index. With five stages and index 2, stages
// 0 and 1 are shown as complete, stage 2 starts the chain, and 3 and 4 keep the action the file
// gave them. With index 5 no stage matches and chainStarted stays false.
void SelStageScene::updateStage() {
    const int n = StageDataManager::getTypeStageNumber(m_typeIndex);
    const unsigned current = Player::getInstance()->getCurrentStageIndex();
    bool chainStarted = false;
    for (int i = 0; i < n; ++i) {
        const auto stage = static_cast<unsigned>(i);
        if (stage == current) {
            chainStarted = true;
            updateBtnState(i);
        } else if (stage < current) {
            for (std::size_t k = 0; k < kSlots; ++k) {
                Actor* actor = slot(stage, k);
                if (actor == nullptr) continue;
                if (k == kStarSlot) {
                    const STAR_GAF_STAR_UNIT& unit = starUnitFor(AppData::getInstance()->getStageStarNum(stage));
                    vlLog("action name %s", unit.passAlias.c_str());
                    if (!unit.doneAlias.empty()) actor->playWithSequenceAliasName(unit.doneAlias, false);
                } else {
                    actor->playWithSequenceAliasName(kStateComplete, false);
                }
            }
        }
    }
    if (!chainStarted) {
        // No marker for the stage just played (an unknown mode, or a stage
        // past the mode's last): move on rather than wait for ever.
        vlLog("SelStageScene: no marker for stage %u of mode %d; moving on", current, m_typeIndex);
        // The scheduler makes this call after onEnter() has returned, so the scene is not left
        // while it is still being built.
        scheduleOnce([this](float) { goNextStage(); }, 0.f, kNextStageKey);
    }
}

void SelStageScene::playThen(Actor* actor, const std::string& alias, std::function<void()> next) {
    if (m_leaving) return;  // left by the back button or key: the chain stops here
    const bool playable =
        actor != nullptr && actor->getGafObject() != nullptr && actor->getSequenceAliasMap().count(alias) != 0;
    if (!playable) {
        next();
        return;
    }
    // The delegate is set before the animation starts, so that its end cannot come before there is
    // something to call.
    actor->setAnimationFinishedPlayDelegate(std::move(next), true);
    actor->playWithSequenceAliasName(alias, false);
}

// Builds the chain from its end: the star step is captured by the marker step, which is handed to
// playThen() as the follow-up of the road. Steps whose animation is missing run straight on, so
// with an empty record the whole chain finishes inside this call.
void SelStageScene::updateBtnState(int index) {
    const auto a = static_cast<std::size_t>(index);
    Actor* road = slot(a, 0);
    const bool beganAtSlot0 = road != nullptr;
    auto stars = [this, a, beganAtSlot0] {
        if (m_leaving) return;
        const STAR_GAF_STAR_UNIT& unit = starUnitFor(AppData::getInstance()->getStageStarNum(static_cast<unsigned>(a)));
        Actor* starActor = slot(a, kStarSlot);
        const bool lastStage = StageDataManager::getTypeStageNumber(Player::getInstance()->getCurrentGameType()) ==
                               static_cast<int>(a) + 1;
        // The goal's record follows that of the last stage. With five stages the last index is 4,
        // 4 + 1 equals the count, and passGoal(5) plays record 5. A record without a road actor
        // skips the goal.
        const bool toGoal = beganAtSlot0 && lastStage;
        const bool playable = starActor != nullptr && starActor->getGafObject() != nullptr &&
                              starActor->getSequenceAliasMap().count(unit.passAlias) != 0;
        // On the way to the goal the stars get no finish callback: it would call goNextStage()
        // while the goal animation was still running. In that case passGoal(), started below
        // without waiting for the stars, moves the map on.
        if (playable && !toGoal) {
            starActor->setAnimationFinishedPlayDelegate([this] { goNextStage(); }, true);
        }
        if (starActor != nullptr) {
            starActor->playWithSequenceAliasName(std::vector<std::string>{unit.passAlias, unit.doneAlias}, false, 1,
                                                 false, nullptr);
        }
        MyAudioPlayer::getInstance()->play_xingxingdiaoluo_effect();
        if (toGoal) {
            passGoal(a + 1);
        } else if (!playable) {
            vlLog("SelStageScene: stage %zu has no star animation to wait for; moving on", a);
            goNextStage();
        }
    };
    auto marker = [this, a, stars = std::move(stars)] {
        // The back button may have been used while the road was playing. playThen() tests
        // m_leaving as well, but only after the sound below has started.
        if (m_leaving) return;
        Actor* actor = slot(a, 1);
        if (actor == nullptr) vlLog("SelStageScene: stage %zu has no marker; its stars come at once", a);
        MyAudioPlayer::getInstance()->play_yetishangsheng_effect();
        playThen(actor, kStatePass, stars);
    };
    playThen(road, kStatePass, std::move(marker));
}

// Plays slot 0 and then slot 1 of the goal record before moving on. If both are empty, playThen()
// passes straight through to goNextStage().
void SelStageScene::passGoal(std::size_t record) {
    if (record >= m_stageUnits.size()) {
        vlLog("SelStageScene: %s has no goal record after the last stage; moving on", m_configFile.c_str());
        goNextStage();
        return;
    }
    playThen(slot(record, 0), kStatePass,
             [this, record] { playThen(slot(record, 1), kStatePass, [this] { goNextStage(); }); });
}

void SelStageScene::goNextStage() {
    // The star callback, the goal chain and the scheduled call all end here; the first to arrive
    // wins, unless the player has already gone back.
    if (m_leaving) return;
    m_leaving = true;
    // Before the next scene is made, so that it can load the same sheets and
    // keep them.
    releasePreloads();
    Player::getInstance()->nextStage();
}

void SelStageScene::initKeypadCallback() {
    auto* listener = vl::EventListenerKeyboard::create();
    // Needs no test of its own, since backToChooseScene() checks m_leaving. The corner button
    // tests earlier only because of its sound.
    listener->onKeyReleased = [this](vl::KeyCode code, vl::Event*) {
        if (code == vl::KeyCode::BACK) backToChooseScene();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void SelStageScene::backToChooseScene() {
    if (m_leaving) {
        vlLog("SelStageScene::backToChooseScene: this scene is already being left; ignored");
        return;
    }
    m_leaving = true;
    // Drops a goNextStage() that updateStage() may have scheduled and that has not run yet.
    unschedule(kNextStageKey);
    AppData::getInstance()->clearTypeStarNum();
    // Comes before createModeChoiceScene(), so whatever that scene loads is not taken away again
    // by this one; the later call from the destructor finds m_released set.
    releasePreloads();
    vl::Director::getInstance()->replaceScene(
        vl::TransitionProgressOutIn::create(kBackTransition, SceneFlow::createModeChoiceScene()));
}

// The three sets are filled only in initLayer(), so a scene that never entered has nothing to
// release.
void SelStageScene::releasePreloads() {
    if (m_released) return;
    m_released = true;
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const std::string& path : m_imgFiles) {
        textures->removeTextureForKey(path);
        vlLog("remove texture:%s", path.c_str());
    }
    vl::SpriteFrameCache* frames = vl::SpriteFrameCache::getInstance();
    for (const std::string& path : m_plistFiles) {
        frames->removeSpriteFramesFromFile(path);
        vlLog("remove sprite frame file:%s", path.c_str());
    }
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const std::string& path : m_gafFiles) {
        gafs->removeGafAssetForKey(path, false);
        vlLog("remove gaf file:%s", path.c_str());
    }
}

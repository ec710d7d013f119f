/*
 * Builds the mode picker in stages and lets the player leave it at most once. init reads the JSON
 * description into plain data; the enter callback then makes the controls at scale 0 and adds the
 * listeners, and the end of the enter transition starts the pops and the clouds. m_modeNodes is a
 * ring: whoever handles a control takes it from the front and puts it at the back, so the wobble
 * turns pass round by themselves. A choice, from a button or a touched character, runs through
 * modelBtnClicked and gotoGameScene, and beginLeaving lets just the first exit through.
 */
#include "scenes/ChooseScene.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <utility>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/JsonReader.h"
#include "core/SceneFlow.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/SceneWithLayer.h"
#include "stage/Player.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/DelayTime.h"
#include "vl/actions/EaseBackOut.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/RotateBy.h"
#include "vl/actions/ScaleBy.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/actions/Spawn.h"
#include "vl/base/Log.h"
#include "vl/base/RandomEngine.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/Touch.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Button.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/Helper.h"
#include "vl/ui/ImageView.h"
#include "widgets/CornerButtons.h"

namespace {

const std::string kConfigFile = AppConfig::resPath("/json/choose/chooseScene.json");

constexpr float kPopDuration = 0.6f;
// Shorter than kPopDuration, so the pops overlap: the third control starts at 0.6 s, just as the
// first one ends its pop.
constexpr float kPopInterval = 0.3f;
constexpr float kWobbleStartDelay = 0.15f;
constexpr float kWobbleWait = 0.75f;
constexpr float kWobbleStep = 0.15f;
constexpr float kWobbleScale = 1.1f;
constexpr int kWobbleMaxAngle = 15;
// Each swing goes out and back, so one turn lasts 0.75 + 4 * 2 * 0.15 = 1.95 seconds.
constexpr int kWobbleSwings = 4;
// Seconds for one crossing, not a distance: a cloud with a longer way to go moves faster.
constexpr float kCloudDrift = 150.f;

}  // namespace

vl::Scene* ChooseScene::createScene() { return sceneWithLayer(&ChooseScene::create); }

ChooseScene* ChooseScene::create() {
    auto* layer = new ChooseScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ChooseScene::~ChooseScene() { releaseTxetures(); }

// Needs no instance and appends to both lists without clearing them.
void ChooseScene::listFiles(std::vector<std::string>& images, std::vector<std::string>& gafFiles) {
    const JsonReader reader(kConfigFile);
    const rapidjson::Value& doc = reader.getDocument();
    if (const rapidjson::Value* textures = reader.getArray(doc, "textures")) {
        for (const rapidjson::Value& entry : textures->GetArray()) {
            if (const auto texture = reader.getString(entry, "texture")) images.push_back(*texture);
        }
    }
    if (const rapidjson::Value* gafs = reader.getArray(doc, "gafs")) {
        for (const rapidjson::Value& entry : gafs->GetArray()) {
            if (const auto gaf = reader.getString(entry, "gaf")) gafFiles.push_back(*gaf);
        }
    }
    // The corner buttons, as they are about to show.
    images.emplace_back(CornerButtons::backImage());
    images.emplace_back(CornerButtons::musicImageFor(AppData::getInstance()->getMuteState()));
}

bool ChooseScene::init() {
    if (!vl::Layer::init()) return false;
    initConfig(kConfigFile);
    setOnEnterCallback([this] {
        initSceneObject();
        initGafTouch();
        initKeypadCallback();
    });
    return true;
}

// Fills m_csbFile, m_textures, m_gafDatas and m_gafKeys. Without "csb" it stops before the rest,
// and initSceneObject then finds m_csbFile empty and builds nothing. Without "gafs" the layout
// still shows, but with no mode controls.
void ChooseScene::initConfig(const std::string& path) {
    if (path.empty()) return;
    const JsonReader reader(path);
    const rapidjson::Value& doc = reader.getDocument();
    const std::optional<std::string> csb = reader.getString(doc, "csb");
    if (!csb) return;
    m_csbFile = *csb;

    if (const rapidjson::Value* textures = reader.getArray(doc, "textures")) {
        for (const rapidjson::Value& entry : textures->GetArray()) {
            if (const auto texture = reader.getString(entry, "texture")) m_textures.insert(*texture);
        }
    }
    const rapidjson::Value* gafs = reader.getArray(doc, "gafs");
    if (gafs == nullptr) return;
    for (const rapidjson::Value& entry : gafs->GetArray()) {
        const std::optional<int> key = reader.getInt(entry, "key");
        const std::optional<std::string> gaf = reader.getString(entry, "gaf");
        if (!key || !gaf) continue;
        // A pair counts only when both halves are there; otherwise it stays zero.
        _GafData data;
        data.gaf = *gaf;
        const auto x = reader.getInt(entry, "x");
        const auto y = reader.getInt(entry, "y");
        if (x && y) data.pos = {static_cast<float>(*x), static_cast<float>(*y)};
        const auto w = reader.getNumber(entry, "w");
        const auto h = reader.getNumber(entry, "h");
        if (w && h) data.size = {static_cast<float>(*w), static_cast<float>(*h)};
        const auto inerX = reader.getInt(entry, "inerX");
        const auto inerY = reader.getInt(entry, "inerY");
        if (inerX && inerY) data.iner = {static_cast<float>(*inerX), static_cast<float>(*inerY)};
        m_gafDatas[*key] = std::move(data);
        // The unordered map loses the order of the file, so it is kept here: it decides the order
        // of the pops and which of two overlapping characters gets the touch.
        m_gafKeys.push_back(*key);
    }
}

// The m_pRoot check keeps a second entry from building the tree again.
void ChooseScene::initSceneObject() {
    if (m_csbFile.empty() || m_pRoot != nullptr) return;
    auto* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();

    vl::Node* root = vl::ui::CsbLoader::createNode(m_csbFile);
    if (root == nullptr) {
        vlLog("ChooseScene: the scene file %s could not be loaded; only the back key works", m_csbFile.c_str());
        return;
    }
    m_pRoot = root;
    root->setIgnoreAnchorPointForPosition(false);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition({origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f});
    root->setContentSize(visible);
    addChild(root);

    m_pBtnParent = root->findDescendantByName("ModelBtnPatener");
    if (m_pBtnParent == nullptr) {
        // Without it the characters would have no parent at all; on the layer
        // they are still seen and can be touched.
        vlLog("ChooseScene: %s has no \"ModelBtnPatener\"; the mode characters go on the scene itself",
              m_csbFile.c_str());
    }
    // A mode gets a control only if "gafs" lists its key, even when the scene file has a button
    // for it.
    for (const int key : m_gafKeys) {
        switch (key) {
            case kModeDiff:
                initDiffBtn();
                break;
            case kModeLine:
                initLineBtn();
                break;
            case kModeAdapt:
                initAdaptBtn();
                break;
            default:
                break;
        }
    }

    CornerButtons::addTo(this, [this] {
        if (m_leaving) return;  // two fingers on the button sound once
        MyAudioPlayer::getInstance()->play_fanhui01_effect();
        backToMainScene();
    });

    vl::ui::Helper::doLayout(root);
    if (vl::Node* bg = root->findDescendantByName("bg")) {
        for (vl::Node* picture : bg->getChildren())
            SceneBackdrop::coverScreen(dynamic_cast<vl::ui::ImageView*>(picture));
    }
    setOnEnterTransitionDidFinishCallback([this] {
        initPlayAnim();
        initOtherAction();
    });
}

void ChooseScene::initDiffBtn() { initModeControl(kModeDiff, "ModelDiffBtn"); }
void ChooseScene::initLineBtn() { initModeControl(kModeLine, "ModelLineBtn"); }
void ChooseScene::initAdaptBtn() { initModeControl(kModeAdapt, "ModelAdaptBtn"); }

// Puts the control for mode `key` into m_modeNodes. A button from the scene file wins; otherwise
// the "gafs" entry supplies an animated character. The tag holds the mode in both cases, which is
// how modelBtnClicked can treat the two senders alike.
void ChooseScene::initModeControl(int key, const char* buttonName) {
    if (auto* button = findDescendantByName<vl::ui::Button>(buttonName)) {
        button->addClickEventListener([this](vl::Ref* sender) { modelBtnClicked(sender); });
        button->setScale(0.f);
        button->setTag(key);
        m_modeNodes.push_back(button);
        return;
    }
    const auto it = m_gafDatas.find(key);
    if (it == m_gafDatas.end()) return;
    const _GafData& data = it->second;
    Actor* actor = Actor::createWithGafFile(data.gaf, true, 1.f, vl::Vec2::ZERO);
    if (actor == nullptr || actor->getGafObject() == nullptr) {
        // An empty actor would be an invisible touch area: leave the mode out
        // so that the others still work.
        vlLog("ChooseScene: the mode %d character %s could not be loaded; that mode is not offered", key,
              data.gaf.c_str());
        return;
    }
    actor->setSize(data.size);
    actor->start();
    actor->setPosAtNode(data.iner);
    actor->setPosition(data.pos);
    (m_pBtnParent != nullptr ? m_pBtnParent : this)->addChild(actor);

    vl::GafObject* object = actor->getGafObject();
    // The animation goes into m_modeNodes, the actor around it into m_touchActors. Pops and
    // wobbles therefore scale the picture alone, while the touch test reads the actor's own
    // position and size.
    m_modeNodes.push_back(object);
    object->setAnchorPoint({0.5f, 0.5f});
    actor->setIgnoreAnchorPointForPosition(false);
    object->setScale(0.f);
    actor->setTag(key);
    m_gafFiles.insert(data.gaf);
    m_touchActors.push_back(actor);
}

// Touch handling for the characters; the scene file's buttons have their own click listener. The
// choice falls on release, at the point where the finger is lifted, so sliding off a character
// takes the choice back.
void ChooseScene::initGafTouch() {
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](vl::Touch*, vl::Event*) { return true; };
    listener->onTouchEnded = [this](vl::Touch* touch, vl::Event*) {
        if (m_leaving) return;  // a second finger lifted in the same event
        for (vl::Node* node : m_touchActors) {
            auto* actor = static_cast<Actor*>(node);
            const vl::Node* parent = actor->getParent();
            if (parent == nullptr) continue;
            // Both sides of the test are in the parent's coordinates. An actor at (100, 200) with
            // size 300 by 400 is hit from x 100 to 400 and y 200 to 600.
            const vl::Rect rect{actor->getPosition(), actor->getActorSize()};
            if (rect.containsPoint(parent->convertToNodeSpace(touch->getLocation()))) {
                MyAudioPlayer::getInstance()->play_shouyeannu_effect();
                modelBtnClicked(actor);
                // Overlapping characters: the first one listed wins.
                return;
            }
        }
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void ChooseScene::initKeypadCallback() {
    auto* listener = vl::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](vl::KeyCode code, vl::Event*) {
        if (code == vl::KeyCode::BACK) backToMainScene();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// Goes once round the ring, so m_modeNodes ends in the order it began. Control i waits i * 0.3 s,
// and the last one also starts the wobbling after its own pop. With three controls that is 0.6 +
// 0.6 + 0.15 = 1.35 s after the call.
void ChooseScene::initPlayAnim() {
    const std::size_t n = m_modeNodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        vl::Node* node = m_modeNodes.front();
        m_modeNodes.pop_front();
        m_modeNodes.push_back(node);
        if (node == nullptr) continue;
        node->setScale(0.f);
        auto* pop = vl::Spawn::create(vl::EaseBackOut::create(vl::ScaleTo::create(kPopDuration, 1.f)),
                                      vl::CallFunc::create([] { MyAudioPlayer::getInstance()->play_tan02_effect(); }));
        auto* delay = vl::DelayTime::create(kPopInterval * static_cast<float>(i));
        if (i + 1 < n) {
            node->runAction(vl::Sequence::create(delay, pop));
        } else {
            node->runAction(vl::Sequence::create(delay, pop, vl::DelayTime::create(kWobbleStartDelay),
                                                 vl::CallFunc::create([this] { playAnim(); })));
        }
    }
}

// Takes the front control, gives it one turn and puts it at the back; the closing CallFunc starts
// the next control's turn, so one control at a time wobbles. The chain lives in the running
// action, and stopping that action ends it.
void ChooseScene::playAnim() {
    const int angle = vl::RandomEngine::uniformInt(-kWobbleMaxAngle, kWobbleMaxAngle);
    // A pattern to copy from, not run itself. The angle is drawn once, so the four swings of a
    // turn lean the same way, and each reverse undoes its clone, leaving scale and rotation as
    // they were.
    auto* wobble = vl::Spawn::create(vl::ScaleBy::create(kWobbleStep, kWobbleScale),
                                     vl::RotateBy::create(kWobbleStep, static_cast<float>(angle)));
    while (!m_modeNodes.empty() && m_modeNodes.front() == nullptr) m_modeNodes.pop_front();
    if (m_modeNodes.empty()) return;
    vl::Node* node = m_modeNodes.front();
    m_modeNodes.pop_front();
    std::vector<vl::FiniteTimeAction*> steps{vl::DelayTime::create(kWobbleWait)};
    for (int i = 0; i < kWobbleSwings; ++i) {
        steps.push_back(wobble->clone());
        steps.push_back(wobble->reverse());
    }
    steps.push_back(vl::CallFunc::create([this] { playAnim(); }));
    node->runAction(vl::Sequence::createWithActions(steps));
    m_modeNodes.push_back(node);
}

void ChooseScene::initOtherAction() {
    const float visibleHeight = vl::Director::getInstance()->getVisibleSize().height;
    for (const char* name : {"choose_yun_1", "choose_yun_2"}) {
        vl::Node* cloud = findDescendantByName(name);
        if (cloud == nullptr) continue;
        // Takes the cloud to two of its widths left of x 0. At x 1000 with width 300 the distance
        // is 1600: it drifts to -600 and is then moved back to 1000 for the next lap.
        const float distance = cloud->getPositionX() + 2.f * cloud->getContentSize().width;
        auto* back = vl::CallFunc::create([cloud, distance, visibleHeight] {
            const float h = cloud->getContentSize().height;
            cloud->setPositionX(cloud->getPositionX() + distance);
            // Each lap gets a new height at least h from the bottom and the top. With h 200 and a
            // visible height of 1000 that is 200 to 800; with h 600 there is no such range and the
            // cloud takes the middle, 500.
            cloud->setPositionY(h < visibleHeight - h ? vl::RandomEngine::uniformReal(h, visibleHeight - h)
                                                      : visibleHeight * 0.5f);
        });
        cloud->runAction(
            vl::RepeatForever::create(vl::Sequence::create(vl::MoveBy::create(kCloudDrift, {-distance, 0.f}), back)));
    }
}

// Button clicks and character touches meet here. m_leaving is tested before the mode is stored, so
// a second tap can't change the current game type while the first choice is on its way out.
void ChooseScene::modelBtnClicked(vl::Ref* sender) {
    auto* node = dynamic_cast<vl::Node*>(sender);
    if (node == nullptr || m_leaving) return;
    AppData::getInstance()->setCurrentGameType(node->getTag());
    gotoGameScene(static_cast<unsigned int>(node->getTag()));
}

void ChooseScene::gotoGameScene(unsigned int type) {
    if (!beginLeaving("ChooseScene::gotoGameScene")) return;
    vlLog("ChooseScene::gotoGameScene");
    // A run left half way (back button or key in a stage or on the map) must
    // not carry its stars into this one.
    AppData::getInstance()->clearTypeStarNum();
    // Stopping the actions also breaks the playAnim chain. One character among the controls is
    // enough to remove this layer's own listeners, touch and back key; with buttons alone the back
    // key stays, and beginLeaving turns it down.
    for (std::size_t i = 0, n = m_modeNodes.size(); i < n; ++i) {
        vl::Node* node = m_modeNodes.front();
        m_modeNodes.pop_front();
        m_modeNodes.push_back(node);
        if (node == nullptr) continue;
        node->stopAllActions();
        if (auto* button = dynamic_cast<vl::ui::Button*>(node)) {
            button->setEnabled(false);
        } else {
            getEventDispatcher().removeEventListenersForTarget(this);
        }
    }
    runAction(vl::CallFunc::create([type] {
        Player* player = Player::getInstance();
        player->setCurrentGameType(static_cast<int>(type));
        // Mode and stage are set on the player before the loading scene is made.
        player->setCurrentStageIndex(0);
        char path[64];
        // File names count from 1: mode 0 loads type_01.json, mode 2 type_03.json.
        std::snprintf(path, sizeof path, "%s/json/load/type_%02u.json", AppConfig::RES_ROOT, type + 1);
        if (vl::Scene* loading = LoadingScene::createWithIndex(0, path)) {
            vl::Director::getInstance()->replaceScene(loading);
        }
    }));
}

void ChooseScene::backToMainScene() {
    if (!beginLeaving("ChooseScene::backToMainScene")) return;
    vl::Director::getInstance()->replaceScene(SceneFlow::createHomeScene());
}

// m_leaving is never set back, so gotoGameScene and backToMainScene share a single chance between
// them. `why` names the refused caller in the log.
bool ChooseScene::beginLeaving(const char* why) {
    if (m_leaving) {
        vlLog("%s: this scene is already being left; ignored", why);
        return false;
    }
    m_leaving = true;
    return true;
}

// The sets are emptied, so a second call finds nothing to release. The corner button pictures that
// listFiles adds are not in m_textures unless the JSON names them as well.
void ChooseScene::releaseTxetures() {
    vlLog("ChooseScene::releaseTxetures");
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const std::string& key : m_textures) {
        textures->removeTextureForKey(key);
        vlLog("remove texture:%s", key.c_str());
    }
    m_textures.clear();
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const std::string& path : m_gafFiles) {
        gafs->removeGafAssetForKey(path, false);
        vlLog("gafFile:%s", path.c_str());
    }
    m_gafFiles.clear();
}

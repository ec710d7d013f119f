/*
 * Runs the result screen as a chain of timed callbacks, each starting the next: Jiqi drops in,
 * playStarAnim shows the stars, the last star calls playTomkoAnim for the reactions, and a second
 * later the score number and the rising buttons follow. The JSON read in init supplies the cast,
 * the star paths and the score ranges; the nodes are made on the first entry. Where a part can't
 * be shown, the chain jumps ahead to playTomkoAnim or playUIAnim, so the player still gets a way
 * out. m_uiShown, m_keypadInstalled and m_leaving keep the buttons, the back key and the exit from
 * happening twice.
 */
#include "scenes/EndScene.h"

#include <rapidjson/document.h>
#include <vl/actions/BezierTo.h>
#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
#include <vl/actions/EaseBackOut.h>
#include <vl/actions/EaseSineInOut.h>
#include <vl/actions/MoveBy.h>
#include <vl/actions/RotateBy.h>
#include <vl/actions/ScaleTo.h>
#include <vl/actions/Sequence.h>
#include <vl/actions/Spawn.h>
#include <vl/base/Log.h>
#include <vl/base/RandomEngine.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerKeyboard.h>
#include <vl/events/KeyCode.h>
#include <vl/gaf/GafObject.h>
#include <vl/math/Color4B.h>
#include <vl/media/RenderTexture.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/platform/FileUtils.h>
#include <vl/scene/Director.h>
#include <vl/scene/LayerColor.h>
#include <vl/scene/Scene.h>
#include <vl/ui/Button.h>
#include <vl/ui/CsbLoader.h>
#include <vl/ui/Helper.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/JsonReader.h"
#include "core/SceneFlow.h"
#include "scenes/SceneWithLayer.h"
#include "scenes/WideScreenFill.h"
#include "widgets/ParentalGate.h"
#include "widgets/ScrollNumber.h"
#include "widgets/ShareChannel.h"
#include "widgets/ShareWidget.h"
#include "widgets/SocialUtils.h"

namespace {

const char* kStarImage = "res/end/end_star.png";
const char* kStarSparkle = "res/end/JS-TX-xingxing.gaf";
const char* kFallbackOkImage = "res/end/end_ok.png";
// Effect positions relative to the node they are added to: a star's holder for this one, the score
// number for the next.
const vl::Vec2 kSparkleOffset{-1355.f, 747.f};
const vl::Vec2 kNumberGlowOffset{-1355.f, 800.f};
const vl::Vec2 kNumberPosition{0.f, 1547.f};
// Used in two roles: as animation sequence names of the characters and as the "key" of the
// "starData" entry that holds a level's score range.
const char* kLevelNames[] = {"oneStar", "twoStar", "threeStar"};

// Level 2 gives "twoStar"; anything outside 1 to 3 gives an empty string instead of reading past
// the table.
std::string levelName(int level) { return level >= 1 && level <= 3 ? kLevelNames[level - 1] : std::string(); }

}  // namespace

vl::Scene* EndScene::create() {
    return sceneWithLayer([] {
        EndScene* layer = initLayer(new EndScene());
        if (layer != nullptr) layer->setName("EndScene");
        return layer;
    });
}

EndScene::~EndScene() { releaseTxetures(); }

bool EndScene::init() {
    if (!Layer::init()) return false;
    // The result's loading list preloads the landing sparkle for this scene,
    // but only one or two stars play it: released even when none did.
    m_gafFiles.insert(kStarSparkle);
    // Has to come before the loop below, which walks the m_gafDatas it fills.
    initConfig(SCENE_FILE);
    // So are the effects of the scene file: a level that plays none of them
    // still gives back what was preloaded.
    for (const auto& [key, data] : m_gafDatas) {
        // An entry may name an actor file instead of an animation. Those are left out here;
        // createCharacter adds the animation the actor turns out to use.
        if (data.file.ends_with(".gaf")) m_gafFiles.insert(data.file);
    }
    setOnEnterCallback([this] { initSceneObject(); });
    return true;
}

// Fills m_csbFile, m_textures, m_gafDatas and m_starDatas. Without "csb" nothing after it is read,
// and initSceneObject then offers just the back key.
void EndScene::initConfig(const std::string& path) {
    if (path.empty()) return;
    const JsonReader json(path);
    if (!json.isReadable()) return;  // logged
    const rapidjson::Value& doc = json.getDocument();
    auto csb = json.getString(doc, "csb");
    if (!csb) return;
    m_csbFile = std::move(*csb);

    // Calls `read` for each object in the array `key`; a missing array counts as empty, and an
    // entry that is no object is passed over. The label built for an entry looks like "gafs[2]".
    const auto entries = [&json, &doc](const char* key, auto&& read) {
        const rapidjson::Value* list = json.getArray(doc, key);
        if (list == nullptr) return;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            const rapidjson::Value& entry = (*list)[i];
            if (json.isObject(entry, std::string(key) + "[" + std::to_string(i) + "]")) read(entry);
        }
    };
    // A missing number counts as 0, so an incomplete star entry is kept with zeros in the gaps.
    const auto number = [&json](const rapidjson::Value& entry, const char* key) {
        return static_cast<float>(json.getNumber(entry, key).value_or(0.0));
    };
    entries("textures", [&](const rapidjson::Value& entry) {
        if (auto texture = json.getString(entry, "texture")) m_textures.insert(std::move(*texture));
    });
    entries("gafs", [&](const rapidjson::Value& entry) {
        const auto key = json.getString(entry, "key");
        if (!key) return;
        GafData data;
        // "json" names an actor file; without one, "gaf" names the animation itself.
        auto file = json.getString(entry, "json");
        if (!file) file = json.getString(entry, "gaf");
        data.file = file.value_or("");
        data.initAnim = json.getString(entry, "initAnim").value_or("");
        // A key that comes twice keeps its last entry.
        m_gafDatas[*key] = data;
    });
    entries("starData", [&](const rapidjson::Value& entry) {
        StarData star;
        star.key = json.getString(entry, "key").value_or("");
        star.start = {number(entry, "startX"), number(entry, "startY")};
        star.end = {number(entry, "endX"), number(entry, "endY")};
        star.control = {number(entry, "controlX"), number(entry, "controlY")};
        star.minScore = number(entry, "minScore");
        star.maxScore = number(entry, "maxScore");
        // File order matters: starEnd and playThreeStarAnim go by position in this list, while
        // playNumberAnim goes by key. One entry can thus serve as a star's path and as a level's
        // score range.
        m_starDatas.push_back(star);
    });
}

// Null for a key the JSON doesn't have. An entry that exists may still have an empty file, so
// callers that load it test both.
const EndScene::GafData* EndScene::gafData(const std::string& key) const {
    const auto it = m_gafDatas.find(key);
    return it != m_gafDatas.end() ? &it->second : nullptr;
}

// Null when the entry, its file, the parent or the actor is missing, so the members set from it
// may be null and the later steps test them. Which animation file an actor file uses is known only
// after loading, so it is noted for release here.
Actor* EndScene::createCharacter(const std::string& key, vl::Node* parent, int zOrder) {
    const GafData* data = gafData(key);
    if (data == nullptr || data->file.empty() || parent == nullptr) return nullptr;
    Actor* actor = Actor::createWithGafConfigFile(data->file);
    if (actor == nullptr) return nullptr;
    parent->addChild(actor, zOrder);
    if (!data->initAnim.empty()) actor->playWithSequenceAliasName(data->initAnim, true);
    if (!actor->getGafFile().empty()) m_gafFiles.insert(actor->getGafFile());
    return actor;
}

// Plays an animation and, when it ends, stops and hides the effect, which stays a child of
// `parent`. `parent` must not be null. Returns null if the animation can't be loaded.
Actor* EndScene::addOneShotEffect(const std::string& gafFile, vl::Node* parent, const vl::Vec2& position) {
    Actor* effect = Actor::createWithGafFile(gafFile, false, 1.f, vl::Vec2::ZERO);
    if (effect == nullptr) return nullptr;
    effect->setPosition(position);
    parent->addChild(effect, 0);
    effect->start();
    effect->setAnimationFinishedPlayDelegate(
        [effect] {
            effect->stop();
            effect->setVisible(false);
        },
        true);
    m_gafFiles.insert(gafFile);
    return effect;
}

// Builds the tree in an order that counts: the share button is looked up before a replacement OK
// button is placed beside it, Aimi is made before Jiangli, which goes on the same parent, and the
// layout is done before fitToScreen reads the sizes.
void EndScene::initSceneObject() {
    if (m_pRoot != nullptr) return;  // built on the first entry only
    vl::Director* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 origin = director->getVisibleOrigin();
    if (m_csbFile.empty() || (m_pRoot = vl::ui::CsbLoader::createNode(m_csbFile)) == nullptr) {
        // Nothing to show, but the player can still leave.
        vlLog("EndScene: no result screen to show (scene file '%s')", m_csbFile.c_str());
        m_pRoot = nullptr;
        initKeypadCallback();
        return;
    }
    m_pRoot->setIgnoreAnchorPointForPosition(false);
    m_pRoot->setAnchorPoint(vl::Vec2{0.5f, 0.5f});
    m_pRoot->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    addChild(m_pRoot);

    // Null when the widget is absent or is not a button.
    m_pOkButton = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(m_pRoot, "OkButton"));
    m_pShareButton = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(m_pRoot, "ShareButton"));
    // Buttons wait, untouchable, until they have risen.
    for (vl::ui::Button* button : {m_pOkButton, m_pShareButton}) {
        if (button != nullptr) button->setEnabled(false);
    }
    if (m_pOkButton == nullptr) m_pOkButton = makeFallbackOkButton();

    vl::Node* bg = m_pRoot->findDescendantByName("bg");
    if (bg != nullptr) {
        m_pAimi = createCharacter("Aimi", bg, 1);
        m_pBeibei = createCharacter("Beibei", bg, 1);
        // Jiqi goes on the layer and not on "bg", centred across the visible width.
        m_pJiqi = createCharacter("Jiqi", this, 1);
        if (m_pJiqi != nullptr) m_pJiqi->setPositionX(origin.x + visible.width / 2.f);
        // Jiangli stands beside Aimi; without Aimi, on "bg" where Aimi would be.
        m_pJiangli = createCharacter("Jiangli", m_pAimi != nullptr ? m_pAimi->getParent() : bg, 1);
        if (m_pJiangli != nullptr) {
            m_pJiangli->setVisible(false);
            m_pJiangli->stop();
        }
        createBompAnim(m_pJiqi);
    } else {
        vlLog("EndScene: %s has no \"bg\"", m_csbFile.c_str());
    }
    vl::ui::Helper::doLayout(m_pRoot);
    if (bg != nullptr) fitToScreen(bg);

    setOnEnterTransitionDidFinishCallback([this] {
        if (m_pJiqi == nullptr) {
            // No one to award the stars: show the way out.
            vlLog("EndScene: no Jiqi, only the buttons are shown");
            playUIAnim();
            return;
        }
        // The drop equals the actor's own height. The stars begin 0.25 + 1 + 0.25 = 1.5 s after
        // the transition ends.
        const float h = m_pJiqi->getActorSize().height;
        m_pJiqi->runAction(vl::Sequence::create(
            vl::DelayTime::create(0.25f), vl::EaseBackOut::create(vl::MoveBy::create(1.f, vl::Vec2{0.f, -h})),
            vl::DelayTime::create(0.25f), vl::CallFunc::create([this] { playStarAnim(); })));
    });
}

void EndScene::fitToScreen(vl::Node* bg) {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    const vl::Size design = m_pRoot->getContentSize();
    if (design.width <= 0.f || design.height <= 0.f) return;
    // A backdrop narrower than the screen grows until it covers it instead of
    // leaving bars at the sides; one made wide enough keeps its size, so its
    // top and bottom (the stage the characters stand on) stay on screen.
    for (vl::Node* child : bg->getChildren()) {
        const vl::Size& size = child->getContentSize();
        // A child counts as a backdrop when it is at least 90% as wide as the root; characters are
        // excluded by type. The height test also keeps a zero out of the division below.
        if (dynamic_cast<Actor*>(child) != nullptr || size.width < 0.9f * design.width || size.height <= 0.f) continue;
        // The larger ratio covers both directions. With a visible size of 2800 by 1500, a 2000 by
        // 1600 picture gives max(1.4, 0.94) = 1.4 and grows; a 3000 by 1600 one gives 0.94 and
        // stays.
        const float cover = std::max(visible.width / size.width, visible.height / size.height);
        if (cover > 1.f) child->setScale(cover);
    }
    // On a narrower screen the characters at the sides step in just far
    // enough to be seen whole: all the way in, they would stand where the
    // buttons rise beside the chest.
    WideScreenFill::pullIn(m_pAimi);
    WideScreenFill::pullIn(m_pBeibei);
}

// Carries the same name as the scene file's button and waits, disabled, under the bottom edge for
// playUIAnim to raise it. If the picture doesn't load either, a fixed size and a text title give
// the player something to see and touch.
vl::ui::Button* EndScene::makeFallbackOkButton() {
    vlLog("EndScene: %s has no \"OkButton\", a plain one takes its place", m_csbFile.c_str());
    vl::ui::Button* button = vl::ui::Button::create();
    if (!button->loadTextureNormal(kFallbackOkImage)) {
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(vl::Size{300.f, 160.f});
        button->setTitleFontSize(90.f);
        button->setTitleText("OK");
    }
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    const vl::Vec2 origin = vl::Director::getInstance()->getVisibleOrigin();
    // Below the bottom edge like the file's buttons; left of the share button when there is one.
    const float x = m_pShareButton != nullptr ? m_pShareButton->convertToWorldSpaceAR(vl::Vec2::ZERO).x - 430.f
                                              : origin.x + visible.width / 2.f;
    button->setPosition(x, origin.y - 110.f);
    button->setName("OkButton");
    button->setEnabled(false);
    // Added to the layer, not to the root, hence the world coordinates above; 5 puts it over Jiqi,
    // which has 1.
    addChild(button, 5);
    return button;
}

// Positions are relative to Jiqi, the parent of the bursts: x from -1860 to -820, y from 2280 to
// 2550.
void EndScene::moveBomp(Actor* bomp) {
    const int x = vl::RandomEngine::uniformInt(820, 1860);
    const int y = vl::RandomEngine::uniformInt(2280, 2550);
    bomp->setPosition(static_cast<float>(-x), static_cast<float>(y));
}

// Makes up to three bursts, from the entries Bomp1 to Bomp3, skipping those that are absent or
// don't load. They stay hidden and stopped until playBompAnim, which the score number sets off.
void EndScene::createBompAnim(vl::Node* node) {
    if (node == nullptr) return;
    for (int k = 1; k <= 3; ++k) {
        const GafData* data = gafData("Bomp" + std::to_string(k));
        if (data == nullptr || data->file.empty()) continue;
        Actor* bomp = Actor::createWithGafFile(data->file, true, 1.f, vl::Vec2::ZERO);
        if (bomp == nullptr) continue;
        node->addChild(bomp, node->getHighestChildZOrder() - 1);
        moveBomp(bomp);
        bomp->setVisible(false);
        bomp->stop();
        m_gafFiles.insert(data->file);
        if (vl::GafObject* object = bomp->getGafObject()) {
            // Each burst goes off somewhere new every time it starts over.
            object->setAnimationStartedNextLoopDelegate([this, bomp](vl::GafObject*) { moveBomp(bomp); });
        }
        m_bompActors.insert(bomp);
    }
}

void EndScene::playBompAnim() {
    for (Actor* bomp : m_bompActors) {
        bomp->setVisible(true);
        bomp->start();
    }
}

// Brings the stored level into 1 to 3, so 0 shows one star and 5 shows three. levelName and the
// switch in playStarAnim count on this range.
int EndScene::shownStarLevel() { return std::clamp(AppData::getInstance()->getGameStarLevel(), 1, 3); }

// Picks the show for the level. Each branch ends in playTomkoAnim, which leads on to the score and
// the buttons.
void EndScene::playStarAnim() {
    const int level = AppData::getInstance()->getGameStarLevel();
    if (level < 1 || level > 3) vlLog("EndScene: star level %d shown as %d", level, shownStarLevel());
    if (m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr || m_starDatas.empty()) {
        // No way to show stars: the reactions and the buttons still follow.
        vlLog("EndScene: no stars can be shown");
        playTomkoAnim();
        return;
    }
    switch (shownStarLevel()) {
        case 1:
            playOneStarAnim();
            break;
        case 2:
            playTwoStarAnim();
            break;
        default:
            playThreeStarAnim();
            break;
    }
}

// Where star `index` comes to rest. Past the end of the list it steps 250 to the right per missing
// entry: with one entry ending at (100, 50), index 1 gives (350, 50). The list must not be empty,
// or `last` would wrap round; the callers check that first.
vl::Vec2 EndScene::starEnd(std::size_t index) const {
    if (index < m_starDatas.size()) return m_starDatas[index].end;
    const std::size_t last = m_starDatas.size() - 1;
    return m_starDatas[last].end + vl::Vec2{250.f * static_cast<float>(index - last), 0.f};
}

void EndScene::playOneStarAnim() {
    if (m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr || m_starDatas.empty()) return;
    playStarScaleAnim(starEnd(0), [this] { playTomkoAnim(); });
}

// The second star starts from the first one's callback, so they appear 0.25 + 0.75 = 1 s apart.
void EndScene::playTwoStarAnim() {
    if (m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr || m_starDatas.empty()) return;
    playStarScaleAnim(starEnd(0), [this] { playStarScaleAnim(starEnd(1), [this] { playTomkoAnim(); }); });
}

// Sends off one star per "starData" entry, 0.375 s apart, all set up in this one call. With three
// entries the last leaves at 0.75 s, flies for 0.75 s and waits 0.5 s, so playTomkoAnim comes
// after 2 s.
void EndScene::playThreeStarAnim() {
    if (m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr || m_starDatas.empty()) return;
    const std::size_t count = m_starDatas.size();
    for (std::size_t i = 0; i < count; ++i) {
        const StarData& star = m_starDatas[i];
        // Only the last star moves the show on. The others get a function that does nothing rather
        // than a null one, because playStarMoveAnim returns on a null callback and would show no
        // star.
        Callback then = i + 1 == count ? Callback([this] { playTomkoAnim(); }) : Callback([] {});
        playStarMoveAnim(star.start, star.end, star.control, static_cast<float>(i) * 0.5f * 0.75f, std::move(then));
    }
}

// Shows a star growing from a quarter to full size, holds it for 0.75 s and then calls `callback`;
// a null callback shows nothing. The holder hangs on Jiqi's animation object, so `position` is in
// that object's coordinates.
void EndScene::playStarScaleAnim(const vl::Vec2& position, Callback callback) {
    if (!callback || m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr) return;
    vl::Node* holder = vl::Node::create();
    holder->setPosition(position);
    m_pJiqi->getGafObject()->addChild(holder);
    m_stars.push_back(holder);
    vl::Sprite* star = vl::Sprite::create(kStarImage);
    addOneShotEffect(kStarSparkle, holder, kSparkleOffset);
    MyAudioPlayer::getInstance()->play_daqianru_effect();
    auto* steps = vl::Sequence::create(vl::ScaleTo::create(0.25f, 1.f), vl::DelayTime::create(0.75f),
                                       vl::CallFunc::create(std::move(callback)));
    if (star == nullptr) {
        // The timing goes on without the picture.
        holder->runAction(steps);
        return;
    }
    star->setScale(0.25f);
    holder->addChild(star, 1);
    star->runAction(steps);
}

// Flies one star from `start` to `end` after `delay` and calls `callback` 1.25 s after take-off.
// The holder moves, not the sprite, so the timing and the landing effect go on when the picture
// can't be loaded.
void EndScene::playStarMoveAnim(const vl::Vec2& start, const vl::Vec2& end, const vl::Vec2& control, float delay,
                                Callback callback) {
    if (!callback || m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr) return;
    vl::Node* holder = vl::Node::create();
    holder->setScale(2.f);
    holder->setPosition(start);
    m_pJiqi->getGafObject()->addChild(holder);
    m_stars.push_back(holder);
    if (vl::Sprite* star = vl::Sprite::create(kStarImage)) holder->addChild(star, 1);

    // Turn, curve and shrinking from 2 to 1 run together under a single easing, so they finish at
    // the same moment. The sign of the full turn depends on whether the star flies left or right.
    // The curve has one point for both of its controls and bends towards it.
    auto* flight = vl::EaseSineInOut::create(vl::Spawn::create(
        vl::RotateBy::create(0.75f, start.x > end.x ? 360.f : -360.f),
        vl::BezierTo::create(0.75f, vl::BezierConfig{control, control, end}), vl::ScaleTo::create(0.75f, 1.f)));
    // The sparkle and its sound depend on the entry "Xingxing"; without it the star lands silently
    // and the sequence goes on.
    auto* landing = vl::CallFunc::create([this, holder] {
        const GafData* sparkle = gafData("Xingxing");
        if (sparkle == nullptr || sparkle->file.empty()) return;
        MyAudioPlayer::getInstance()->play_daqianru_effect();
        addOneShotEffect(sparkle->file, holder, kSparkleOffset);
    });
    holder->runAction(vl::Sequence::create(vl::DelayTime::create(delay), flight, landing, vl::DelayTime::create(0.5f),
                                           vl::CallFunc::create(std::move(callback))));
    // All flights whoosh together, at the call.
    MyAudioPlayer::getInstance()->play_feijin_effect();
}

// Reached in two ways at level 3: when Jiangli's first sequence ends, and from the 15 second
// timer.
void EndScene::playThreeStarRepeat() {
    const std::vector<std::string> cheer{"threeStar2", "standby"};
    if (m_pAimi != nullptr) m_pAimi->playWithSequenceAliasName(cheer, true, 1, false, nullptr);
    if (m_pBeibei != nullptr) m_pBeibei->playWithSequenceAliasName(cheer, true, 1, false, nullptr);
    if (m_pJiangli != nullptr) {
        m_pJiangli->playWithSequenceAliasName({"threeStar3", "threeStar2"}, true, 1, false, nullptr);
    }
}

// The turning point after the stars: Jiqi's "spit", the characters' reactions and a one second
// timer start here together. The timer brings the number first and then the buttons. Without Jiqi
// there is nothing to carry a number, so the buttons come at once.
void EndScene::playTomkoAnim() {
    if (m_pJiqi == nullptr) {
        playUIAnim();
        return;
    }
    m_pJiqi->stop();
    m_pJiqi->playWithSequenceAliasName("spit", false);
    const int level = shownStarLevel();
    const std::string name = levelName(level);
    scheduleOnce(
        [this, name](float) {
            playNumberAnim(name);
            playUIAnim();
        },
        1.f, "EndScene::playUIAnim");

    // Lists the level's sequence and then, if the JSON gives one, the character's initial
    // animation; with "standby" as that animation, level 2 gives twoStar, standby.
    const auto react = [&](Actor* actor, const char* key) {
        const GafData* data = gafData(key);
        std::vector<std::string> list{name};
        if (data != nullptr && !data->initAnim.empty()) list.push_back(data->initAnim);
        actor->playWithSequenceAliasName(list, true, 1, false, nullptr);
    };
    if (m_pAimi != nullptr) {
        MyAudioPlayer::getInstance()->play_js_aimi_effect(static_cast<unsigned>(level));
        react(m_pAimi, "Aimi");
    }
    // Jiangli is Aimi's reward: without Aimi it stays hidden and nothing repeats.
    if (m_pAimi != nullptr && m_pJiangli != nullptr) {
        m_pJiangli->setVisible(true);
        m_pJiangli->playWithSequenceAliasName(name, false);
        // Chooses what follows the first sequence: levels 1 and 2 go on to "oneStar2" or
        // "twoStar2", level 3 to the joint cheer.
        m_pJiangli->setAnimationFinishedPlayDelegate(
            [this, level, name] {
                if (level == 3) {
                    playThreeStarRepeat();
                } else {
                    m_pJiangli->playWithSequenceAliasName(name + "2", true);
                }
            },
            true);
    }
    // Tied to Aimi but not to Jiangli, so the cheer comes round every 15 s even when Jiangli could
    // not be made.
    if (level == 3 && m_pAimi != nullptr) {
        schedule([this](float) { playThreeStarRepeat(); }, 15.f, "updateStarNpcState");
    }
    if (m_pBeibei != nullptr) {
        MyAudioPlayer::getInstance()->play_js_beibei_effect(static_cast<unsigned>(level));
        react(m_pBeibei, "Beibei");
    }
}

// Draws a score at random from the range in the "starData" entry whose key is the level name; if
// several match, the last one counts. Without a range or Jiqi there is no number and no burst, but
// the buttons still come, since the caller raises them itself.
void EndScene::playNumberAnim(const std::string& levelName) {
    int min = -1;
    int max = -1;
    for (const StarData& star : m_starDatas) {
        if (star.key == levelName) {
            min = static_cast<int>(star.minScore);
            max = static_cast<int>(star.maxScore);
        }
    }
    if (min == -1 || max == -1 || m_pJiqi == nullptr) {
        vlLog("EndScene: no score range for '%s'", levelName.c_str());
        return;
    }
    // Gives uniformInt its bounds in rising order even if the JSON has them the other way round.
    if (max < min) std::swap(min, max);
    MyAudioPlayer::getInstance()->play_zuihoudejiangli_effect();
    MyAudioPlayer::getInstance()->play_fenxiang_effect();
    // The target is a round thousand: a range of 60000 to 80000 draws from 60 to 80 and multiplies
    // by 1000. The start may be any whole number in the range.
    const int target = 1000 * vl::RandomEngine::uniformInt(min / 1000, max / 1000);
    const int start = vl::RandomEngine::uniformInt(min, max);
    ScrollNumber* number = ScrollNumber::create(start, target, AppConfig::resPath("/common/number.plist"));
    if (number == nullptr) return;
    m_pJiqi->addChild(number, m_pJiqi->getHighestChildZOrder() + 2);
    number->setPosition(kNumberPosition);
    number->setScrollType(ScrollNumber::SCROLL_UP);
    number->setAutoStopScroll(false);
    number->setScrollTime(2.5f);
    number->setHAlignment(ScrollNumber::ALIGN_CENTER);
    number->startScroll(1.f / 60.f);
    number->setStartFinishScrollCallback([number] { number->startScroll(1.f / 30.f); });
    m_pNumber = number;
    // m_share has the number before the share button can be pressed, because the caller raises the
    // buttons after this method.
    m_share.setNumber(number);
    if (const GafData* glow = gafData("Number"); glow != nullptr && !glow->file.empty()) {
        addOneShotEffect(glow->file, number, kNumberGlowOffset);
    }
    playBompAnim();
}

// Lifts the button by `distance`, squashes it to 85% of its height and lets it spring back. It is
// enabled once the 0.25 + 0.2 + 0.1 = 0.55 s after `delay` are over, and `done` runs right after
// that. `button` must not be null; `done` may be.
void EndScene::riseButton(vl::ui::Button* button, float delay, float distance, Callback done) {
    button->setEnabled(false);
    button->runAction(vl::Sequence::create(vl::DelayTime::create(delay),
                                           vl::MoveBy::create(0.25f, vl::Vec2{0.f, distance}),
                                           vl::ScaleTo::create(0.2f, 1.f, 0.85f), vl::ScaleTo::create(0.1f, 1.f, 1.f),
                                           vl::CallFunc::create([button, done = std::move(done)] {
                                               button->setEnabled(true);
                                               if (done) done();
                                           })));
}

// Can be reached from the timer and from the fallbacks, so m_uiShown lets it through once; a
// second run would add the click listeners again and lift the buttons too high.
void EndScene::playUIAnim() {
    if (m_uiShown) return;
    m_uiShown = true;
    float rise = DEFAULT_RISE;
    if (m_pOkButton != nullptr) {
        // The scene file can set the rise in the OK button's custom property: "420" lifts both
        // buttons by 420, while a text that doesn't start with a number leaves DEFAULT_RISE.
        const std::string& text = m_pOkButton->getCustomProperty();
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        // An empty or unreadable property would leave the buttons out of sight.
        if (end != text.c_str() && value != 0.f) rise = value;
    }
    if (m_pOkButton != nullptr) {
        m_pOkButton->addClickEventListener([this](vl::Ref*) { okBtnClickCallback(); });
        // Without a share button the back key comes with this one.
        riseButton(m_pOkButton, 0.f, rise,
                   m_pShareButton == nullptr ? Callback([this] { initKeypadCallback(); }) : nullptr);
    }
    if (m_pShareButton != nullptr) {
        m_pShareButton->addClickEventListener([this](vl::Ref*) { shareBtnClickCallback(); });
        // Starts later than the OK button and so ends last, at 0.1875 + 0.55 = 0.7375 s; the back
        // key begins to work at that moment.
        riseButton(m_pShareButton, 0.1875f, rise, [this] { initKeypadCallback(); });
    }
    // With no button there is no rise to wait for, so the back key works at once.
    if (m_pOkButton == nullptr && m_pShareButton == nullptr) initKeypadCallback();
}

// Serves the OK button and the back key. m_leaving is never cleared, so two presses in a row
// replace the scene once.
void EndScene::okBtnClickCallback() {
    if (m_leaving) return;
    vlLog("EndScene::okBtnClickCallback()");
    AppData::getInstance()->clearTypeStarNum();
    m_leaving = true;
    vl::Director::getInstance()->replaceScene(SceneFlow::createModeChoiceScene());
}

void EndScene::shareBtnClickCallback() {
    if (m_leaving) return;  // confirmed in the same event: no panel over the leaving scene
    vlLog("EndScene::shareBtnClickCallback()");
    m_share.open();
}

void EndScene::share(int index) { m_share.share(index); }

// Called from several places, and m_keypadInstalled keeps the listener single; with two, one press
// would call okBtnClickCallback twice.
void EndScene::initKeypadCallback() {
    if (m_keypadInstalled) return;
    m_keypadInstalled = true;
    auto* listener = vl::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](vl::KeyCode code, vl::Event*) {
        if (code == vl::KeyCode::BACK) okBtnClickCallback();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// Gives back the textures named in the JSON and the animations gathered in init, createCharacter,
// addOneShotEffect and createBompAnim. The sets are emptied afterwards, so a second call finds
// nothing to release.
void EndScene::releaseTxetures() {
    vlLog("EndScene::releaseTxetures");
    for (const std::string& key : m_textures) {
        vl::TextureCache::getInstance()->removeTextureForKey(key);
        vlLog("remove texture:%s", key.c_str());
    }
    m_textures.clear();
    for (const std::string& path : m_gafFiles) {
        GafAssetCache::getInstance()->removeGafAssetForKey(path, false);
        vlLog("gafFile:%s", path.c_str());
    }
    m_gafFiles.clear();
}

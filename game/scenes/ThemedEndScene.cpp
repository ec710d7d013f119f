/*
 * Runs a result screen whose look and timing come from a Style and a JSON file. init() reads the
 * file into tables of textures, animations and stars, then builds the node tree and the characters
 * from them. After the transition onEntered() is called; the star animations report their end
 * through onStarsDone(), and scheduleNumberAndButtons() brings in the score and the buttons. If
 * the scene file or the OK button is missing, installWayOut() lets a tap or the back key confirm
 * instead. Textures and animation files are collected in sets along the way and released by the
 * exit callback.
 */
#include "scenes/ThemedEndScene.h"

#include <vl/actions/BezierTo.h>
#include <vl/actions/CallFunc.h>
#include <vl/actions/DelayTime.h>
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
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/gaf/GafObject.h>
#include <vl/media/Sprite.h>
#include <vl/media/TextureCache.h>
#include <vl/scene/Director.h>
#include <vl/ui/Button.h>
#include <vl/ui/CsbLoader.h>
#include <vl/ui/Helper.h>
#include <vl/ui/ImageView.h>

#include <cstdlib>
#include <utility>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "core/AppData.h"
#include "core/JsonReader.h"
#include "core/SceneFlow.h"
#include "scenes/WideScreenFill.h"
#include "widgets/ScrollNumber.h"

ThemedEndScene::ThemedEndScene(const Style& style) : m_style(style) {}

ThemedEndScene::~ThemedEndScene() = default;

// A missing or unreadable scene file does not make this fail. initConfig() then leaves m_csbFile
// empty, and initSceneObject(), which must run after it, installs the way out.
bool ThemedEndScene::init() {
    if (!vl::Scene::init()) return false;
    initConfig(themed("/json/end/endScene.json"));
    initSceneObject();
    setOnEnterTransitionDidFinishCallback([this] { onEntered(); });
    setOnExitCallback([this] { releaseTxetures(); });
    return true;
}

// --- the scene file -------------------------------------------------------------------

void ThemedEndScene::initConfig(const std::string& path) {
    const JsonReader json(path);
    if (!json.isReadable()) {
        vlLog("%s: cannot read %s", m_style.name, path.c_str());
        return;
    }
    const rapidjson::Document& doc = json.getDocument();
    const std::optional<std::string> csb = json.getString(doc, "csb");
    // Without "csb" the rest of the file is not read either, so the textures, animations and stars
    // stay empty too.
    if (!csb) {
        vlLog("%s: %s names no \"csb\"", m_style.name, path.c_str());
        return;
    }
    m_csbFile = *csb;
    if (const rapidjson::Value* textures = json.getArray(doc, "textures")) {
        for (const rapidjson::Value& entry : textures->GetArray()) {
            if (!entry.IsObject()) continue;
            // Recorded for releaseTxetures() only; nothing is loaded here.
            if (const auto texture = json.getString(entry, "texture")) m_textures.insert(*texture);
        }
    }
    if (const rapidjson::Value* gafs = json.getArray(doc, "gafs")) {
        for (const rapidjson::Value& entry : gafs->GetArray()) {
            if (!entry.IsObject()) continue;
            const auto key = json.getString(entry, "key");
            if (!key) continue;
            GafData data;
            // "json" takes precedence over "gaf". An entry with neither is stored with an empty
            // file name, which gafData() reports as missing.
            if (const auto file = json.getString(entry, "json")) {
                data.file = *file;
            } else if (const auto gaf = json.getString(entry, "gaf")) {
                data.file = *gaf;
            }
            data.initAnim = json.getString(entry, "initAnim").value_or("");
            m_gafDatas[*key] = data;  // a later entry of the same key wins
        }
    }
    if (const rapidjson::Value* stars = json.getArray(doc, "starData")) {
        const auto number = [&](const rapidjson::Value& entry, const char* key) {
            return static_cast<float>(json.getNumber(entry, key).value_or(0.0));
        };
        for (const rapidjson::Value& entry : stars->GetArray()) {
            if (!entry.IsObject()) continue;
            StarData star;
            star.key = json.getString(entry, "key").value_or("");
            star.start = {number(entry, "startX"), number(entry, "startY")};
            star.end = {number(entry, "endX"), number(entry, "endY")};
            star.minScore = number(entry, "minScore");
            star.maxScore = number(entry, "maxScore");
            // Defaults to 1, unlike the other numbers, because a scale of 0 would make the star
            // invisible.
            star.endScale = static_cast<float>(json.getNumber(entry, "endScale").value_or(1.0));
            readStarControls(json, entry, star);
            // The order of the file is kept: playStarAnim() takes the stars by position, while
            // playNumberAnim() looks them up by key.
            m_starDatas.push_back(star);
        }
    }
}

// Returns a pointer into m_gafDatas, not a copy. An unknown key and an entry without a file both
// give null, so callers need a single test.
const ThemedEndScene::GafData* ThemedEndScene::gafData(const std::string& key) const {
    const auto it = m_gafDatas.find(key);
    return it == m_gafDatas.end() || it->second.file.empty() ? nullptr : &it->second;
}

// Asks the actor for its GAF file, since the table entry may name a JSON file instead, and the
// cache is released by GAF file.
void ThemedEndScene::recordGaf(const Actor* actor) {
    if (actor != nullptr && !actor->getGafFile().empty()) m_gafFiles.insert(actor->getGafFile());
}

// Null means that the key has no data, which is not logged, or that the place or the actor is
// missing, which is. Callers store the result as it is, so m_pAimi, m_pBeibei, m_pJiqi and
// m_pJiangli may be null.
Actor* ThemedEndScene::createCharacter(const std::string& key, vl::Node* parent) {
    const GafData* data = gafData(key);
    if (data == nullptr) return nullptr;
    if (parent == nullptr) {
        vlLog("%s: no place for \"%s\"", m_style.name, key.c_str());
        return nullptr;
    }
    Actor* actor = Actor::createWithGafConfigFile(data->file);
    if (actor == nullptr) {
        vlLog("%s: \"%s\" could not be made from %s", m_style.name, key.c_str(), data->file.c_str());
        return nullptr;
    }
    parent->addChild(actor, 1);
    if (!data->initAnim.empty()) actor->playWithSequenceAliasName(data->initAnim, true);
    recordGaf(actor);
    return actor;
}

void ThemedEndScene::initSceneObject() {
    if (m_csbFile.empty()) {
        installWayOut("there is no scene file");
        return;
    }
    m_pRoot = vl::ui::CsbLoader::createNode(m_csbFile);
    if (m_pRoot == nullptr) {
        installWayOut("the scene file cannot be loaded");
        return;
    }
    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    m_pRoot->setIgnoreAnchorPointForPosition(false);
    m_pRoot->setAnchorPoint({0.5f, 0.5f});
    // A scene that starts below has its centre a full screen height lower. With origin 0 and a
    // height of 1536 that is y = -768 instead of 768.
    const float y = m_style.startsBelow ? origin.y - visible.height / 2 : origin.y + visible.height / 2;
    m_pRoot->setPosition(origin.x + visible.width / 2, y);
    addChild(m_pRoot, 0, ROOT_TAG);

    vl::Node* npcPanel = m_pRoot->findDescendantByName("NpcPanel");
    if (npcPanel == nullptr) vlLog("%s: %s has no \"NpcPanel\"; no Aimi and Beibei", m_style.name, m_csbFile.c_str());
    m_pAimi = createCharacter("Aimi", npcPanel);
    m_pBeibei = createCharacter("Beibei", npcPanel);
    m_pJiqi = createCharacter("Jiqi", m_pRoot);
    // Runs once the characters are in the tree and before the side fills and pull-ins, so that
    // those start from the laid-out positions.
    vl::ui::Helper::doLayout(m_pRoot);

    // Other screen shapes: the backgrounds go on behind the bars of a wide
    // screen, and the characters step in from the cut-off sides of a
    // narrow one (Jiqi's stars still land where they were meant to).
    for (const char* panel : {"bg", "BingGanXiePanel"}) {
        vl::Node* holder = m_pRoot->findDescendantByName(panel);
        if (holder == nullptr) continue;
        for (vl::Node* child : holder->getChildren()) {
            if (auto* picture = dynamic_cast<vl::ui::ImageView*>(child)) {
                // Only the first image view of each panel is mirrored; the loop stops after it.
                WideScreenFill::mirrorSides(picture, picture->getTextureName());
                break;
            }
        }
    }
    // In every frame: they stay in their places and wave or cheer later.
    WideScreenFill::pullIn(m_pAimi, WideScreenFill::Frames::EVERY);
    WideScreenFill::pullIn(m_pBeibei, WideScreenFill::Frames::EVERY);
    // The distance is kept because the stars are children of Jiqi's animation and move with it;
    // both star animations subtract it from their end points.
    m_jiqiShift = WideScreenFill::pullIn(m_pJiqi, WideScreenFill::Frames::EVERY);
}

void ThemedEndScene::installWayOut(const char* why) {
    // Both initSceneObject() and playUIAnim() can ask for the way out; the flag keeps it to one
    // pair of listeners.
    if (m_wayOut) return;
    m_wayOut = true;
    vlLog("%s: %s; the back key or a tap confirms", m_style.name, why);
    vl::EventListenerKeyboard* keys = vl::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](vl::KeyCode code, vl::Event*) {
        if (code == vl::KeyCode::BACK) okBtnClickCallback();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    vl::EventListenerTouchOneByOne* touches = vl::EventListenerTouchOneByOne::create();
    // Accepts a touch anywhere on the screen, so that the tap need not hit a particular spot.
    touches->onTouchBegan = [](vl::Touch*, vl::Event*) { return true; };
    touches->onTouchEnded = [this](vl::Touch*, vl::Event*) { okBtnClickCallback(); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
}

// --- stars -------------------------------------------------------------------------------

std::string ThemedEndScene::levelName() {
    // The names are the "key" values of the star entries, by which playNumberAnim() finds the
    // score range. A level outside 1 to 3 gives an empty name.
    switch (AppData::getInstance()->getGameStarLevel()) {
        case 1:
            return "oneStar";
        case 2:
            return "twoStar";
        case 3:
            return "threeStar";
        default:
            return {};
    }
}

// Each branch leads to done(), also when Jiqi, the entries or the level are missing, so that
// whatever follows in onStarsDone() is not held up by incomplete data.
void ThemedEndScene::playStarAnim() {
    const int level = AppData::getInstance()->getGameStarLevel();
    auto done = [this] { onStarsDone(); };
    if (m_pJiqi == nullptr || m_pJiqi->getGafObject() == nullptr) {
        vlLog("%s: no Jiqi to show the stars in", m_style.name);
        done();
        return;
    }
    // Fewer entries than stars: the stars there are, then on.
    const std::size_t count = m_starDatas.size();
    switch (level) {
        case 1:
        case 2: {
            const std::size_t stars = std::min<std::size_t>(static_cast<std::size_t>(level), count);
            if (stars < static_cast<std::size_t>(level)) {
                vlLog("%s: %zu star entries for %d stars", m_style.name, count, level);
            }
            if (stars == 0) {
                done();
            } else if (stars == 1) {
                playStarScaleAnim(m_starDatas[0].end, m_starDatas[0].endScale, done);
            } else {
                // The second star starts from the callback of the first. Each takes 0.25 s to grow
                // and 0.75 s to rest, so done() comes about 2 s after the start.
                playStarScaleAnim(m_starDatas[0].end, m_starDatas[0].endScale, [this, done] {
                    playStarScaleAnim(m_starDatas[1].end, m_starDatas[1].endScale, done);
                });
            }
            break;
        }
        case 3:
            if (count == 0) {
                vlLog("%s: no star entries for 3 stars", m_style.name);
                done();
            }
            for (std::size_t i = 0; i < count; ++i) {
                // The stars set off half a flight apart. With a flight time of 1 s and three
                // entries they start at 0, 0.5 and 1 s, and the last one reports at 2.5 s: its
                // landing at 2 s plus the pause of 0.5 s.
                const float delay = static_cast<float>(i) * 0.5f * m_style.flightTime;
                // All flights last equally long, so the last to start is also the last to end and
                // carries done. The others get an empty lambda rather than a null function,
                // because playStarMoveAnim() does nothing without a callback.
                playStarMoveAnim(
                    m_starDatas[i], delay, i + 1 == count ? std::function<void()>(done) : [] {});
            }
            break;
        default:
            vlLog("%s: star level %d has no stars", m_style.name, level);
            done();
            break;
    }
}

void ThemedEndScene::addOneShotEffect(const std::string& key, vl::Node* parent, const vl::Vec2& at) {
    const GafData* data = gafData(key);
    if (data == nullptr || parent == nullptr) return;
    Actor* effect = Actor::createWithGafFile(data->file, false);
    if (effect == nullptr) return;
    parent->addChild(effect, 0);
    effect->setPosition(at);
    // The finished effect is only stopped and hidden. It stays a child of its parent and is not
    // removed here.
    effect->setAnimationFinishedPlayDelegate([effect] {
        effect->stop();
        effect->setVisible(false);
    });
    effect->start();
    recordGaf(effect);
}

void ThemedEndScene::playStarScaleAnim(const vl::Vec2& position, float endScale, std::function<void()> callback) {
    // Needs Jiqi and its GAF object, which playStarAnim() checks before it calls this.
    if (!callback) return;
    vl::Node* holder = vl::Node::create();
    // The holder moves along with Jiqi, so the shift is taken off again: with a shift of 40, an x
    // of 300 becomes 260.
    holder->setPosition(position - vl::Vec2{m_jiqiShift, 0.f});
    m_pJiqi->getGafObject()->addChild(holder);
    vl::Sprite* star = vl::Sprite::create(themed("/end/end_scene_star.png"));
    if (star == nullptr) {
        vlLog("%s: no star picture %s", m_style.name, themed("/end/end_scene_star.png").c_str());
        // An empty sprite takes the place of the missing picture, so that there is still a node to
        // run the sequence and the callback arrives.
        star = vl::Sprite::create();
    }
    star->setScale(0.25f);
    holder->addChild(star, 1);
    addOneShotEffect("Xingxing", holder, {SPARKLE_X, SPARKLE_Y});
    // The star grows and its callback comes with or without the sparkle.
    star->runAction(vl::Sequence::create(vl::ScaleTo::create(0.25f, endScale), vl::DelayTime::create(0.75f),
                                         vl::CallFunc::create(std::move(callback))));
}

void ThemedEndScene::playStarMoveAnim(const StarData& data, float delay, std::function<void()> callback) {
    if (!callback) return;
    vl::Node* holder = vl::Node::create();
    // The holder shrinks from 2 to 1 in flight while the star inside keeps endScale. With an
    // endScale of 0.8 the star starts at 1.6 and lands at 0.8.
    holder->setScale(2.f);
    holder->setPosition(data.start);
    m_pJiqi->getGafObject()->addChild(holder, 0, FLYING_STAR_TAG);
    vl::Sprite* star = vl::Sprite::create(themed("/end/end_scene_star.png"));
    if (star == nullptr) star = vl::Sprite::create();
    star->setScale(data.endScale);
    holder->addChild(star, 1);

    const float t = m_style.flightTime;
    vl::BezierConfig curve;
    // The flight starts at Jiqi's mouth, wherever Jiqi stands, and ends
    // where the screen wants the star.
    const vl::Vec2 shift{m_jiqiShift, 0.f};
    curve.controlPoint1 = data.control1 - shift;
    curve.controlPoint2 = data.control2 - shift;
    curve.endPosition = data.end - shift;
    // The easing wraps the whole spawn, so turn, path and size stay in step. A star that ends to
    // the left of its start turns by 360 degrees, any other by -360.
    auto flight = vl::EaseSineInOut::create(
        vl::Spawn::create(vl::RotateBy::create(t, data.start.x > curve.endPosition.x ? 360.f : -360.f),
                          vl::BezierTo::create(t, curve), vl::ScaleTo::create(t, 1.f)));
    // The sparkle is added at landing, when the holder has reached its end position and scale 1,
    // and so appears around the star.
    auto land = vl::CallFunc::create([this, holder] { addOneShotEffect("Xingxing", holder, {SPARKLE_X, SPARKLE_Y}); });
    holder->runAction(vl::Sequence::create(vl::DelayTime::create(delay), flight, land, vl::DelayTime::create(0.5f),
                                           vl::CallFunc::create(std::move(callback))));
}

// --- reward, number, buttons ---------------------------------------------------------------

Actor* ThemedEndScene::createReward() {
    // Tested first so that a theme without a reward passes silently; a missing panel is logged
    // only when there is a reward to place.
    if (gafData("Jiangli") == nullptr) return nullptr;
    vl::Node* panel = m_pRoot ? m_pRoot->findDescendantByName(m_style.rewardPanel) : nullptr;
    if (panel == nullptr) {
        vlLog("%s: no \"%s\" for the reward", m_style.name, m_style.rewardPanel);
        return nullptr;
    }
    m_pJiangli = createCharacter("Jiangli", panel);
    return m_pJiangli;
}

void ThemedEndScene::scheduleNumberAndButtons(float delay) {
    scheduleOnce(
        [this](float) {
            // The result is not used: the buttons come even when no score can be shown, as the
            // player needs them to leave.
            playNumberAnim(levelName());
            playUIAnim();
        },
        delay, std::string(m_style.name) + "::playUIAnim");
}

bool ThemedEndScene::playNumberAnim(const std::string& name) {
    int min = -1;
    int max = -1;
    // The loop does not stop at a match, so the last entry with this key sets the range. If none
    // matches, both values stay at -1.
    for (const StarData& star : m_starDatas) {
        if (star.key != name) continue;
        min = static_cast<int>(star.minScore);
        max = static_cast<int>(star.maxScore);
    }
    if (min == -1 || max == -1) {
        vlLog("%s: no score range for \"%s\"", m_style.name, name.c_str());
        return false;
    }
    if (max < min) std::swap(min, max);
    // Start and target are drawn independently from the same range. For 80 to 90 the number may
    // scroll from 88 to 83 as well as upwards.
    const int start = vl::RandomEngine::uniformInt(min, max);
    const int target = vl::RandomEngine::uniformInt(min, max);

    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 at{origin.x + visible.width / 2, origin.y + 0.65f * visible.height};
    // Two above the highest child leaves a level in between for the bursts: if the highest is 5,
    // the number gets 7 and the bursts 6.
    const int z = getHighestChildZOrder() + 2;
    ScrollNumber* number = ScrollNumber::create(start, target, NUMBER_FILE);
    if (number == nullptr) {
        vlLog("%s: the score cannot be shown", m_style.name);
        return false;
    }
    addChild(number, z);
    number->setPosition(at);
    number->setScrollType(1);
    number->setAutoStopScroll(false);
    number->setScrollTime(2.5f);
    number->setHAlignment(1);
    number->startScroll(1.f / 60.f);
    number->setStartFinishScrollCallback([number] { number->startScroll(1.f / 30.f); });
    // Three fixed zeros follow the scrolling digits, so a drawn 85 reads as 85000.
    for (int i = 0; i < 3; ++i) number->appendStaticNumber(0);
    // Must be set before the bursts are added, because addBurst() takes its position, size and
    // parent from m_pNumber.
    m_pNumber = number;
    m_share.setNumber(number);
    addOneShotEffect("Number", m_pNumber, {NUMBER_GAF_X, NUMBER_GAF_Y});
    for (int k = 1; k <= 3; ++k) addBurst("Bomp" + std::to_string(k), m_pNumber->getLocalZOrder() - 1);
    return true;
}

void ThemedEndScene::addBurst(const std::string& key, int zOrder) {
    const GafData* data = gafData(key);
    if (data == nullptr) return;
    Actor* burst = Actor::createWithGafFile(data->file, true);
    if (burst == nullptr || burst->getGafObject() == nullptr) {
        vlLog("%s: no burst from %s", m_style.name, data->file.c_str());
        return;
    }
    const vl::Vec2 at = m_pNumber->getPosition();
    const vl::Size size = m_pNumber->getContentSize();
    // Picks a random spot around the number, from half its height below the centre to a full
    // height above it. With the centre at 650 and a height of 100, y lies between 600 and 750.
    // Position and size are copied, so the area stays the same if the number changes later.
    const auto place = [burst, at, size] {
        burst->setPosition(vl::RandomEngine::uniformReal(at.x - size.width / 2, at.x + size.width / 2),
                           vl::RandomEngine::uniformReal(at.y - size.height / 2, at.y + size.height));
    };
    place();
    burst->setPosAtNode({BURST_X, BURST_Y});
    m_pNumber->getParent()->addChild(burst, zOrder);
    // Each new loop of the animation moves the burst to another spot; the direct call above only
    // sets the first one.
    burst->getGafObject()->setAnimationStartedNextLoopDelegate([place](vl::GafObject*) { place(); });
    burst->start();
    recordGaf(burst);
    m_bompActors.push_back(burst);
}

void ThemedEndScene::playUIAnim() {
    // A second run would add another click listener to each button and move the buttons up by the
    // rise once more.
    if (m_uiStarted) return;
    m_uiStarted = true;
    auto* ok = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(m_pRoot, "OkButton"));
    auto* share = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(m_pRoot, "ShareButton"));
    float rise = DEFAULT_RISE;
    if (ok != nullptr) {
        char* end = nullptr;
        // The rise distance is kept as text in the button's custom property. strtof leaves end at
        // the start of the text when it finds no number, so "320" gives 320 and an empty text
        // falls back to DEFAULT_RISE.
        const std::string& text = ok->getCustomProperty();
        const float value = std::strtof(text.c_str(), &end);
        if (end != text.c_str()) {
            rise = value;
        } else {
            vlLog("%s: \"OkButton\" holds no rise distance (\"%s\"); %g is used", m_style.name, text.c_str(),
                  static_cast<double>(DEFAULT_RISE));
        }
    } else {
        installWayOut("there is no \"OkButton\"");
    }
    const auto animate = [this, rise](vl::ui::Button* button, float delay) {
        // A button cannot be pressed while it moves; the last step of the sequence enables it
        // again. OK is ready after 0.25 s and Share after 0.4375 s, each 0.3 s later when the
        // squash is on.
        button->setEnabled(false);
        std::vector<vl::FiniteTimeAction*> steps{vl::DelayTime::create(delay), vl::MoveBy::create(0.25f, {0.f, rise})};
        if (m_style.squashButtons) {
            steps.push_back(vl::ScaleTo::create(0.2f, 1.f, 0.85f));
            steps.push_back(vl::ScaleTo::create(0.1f, 1.f, 1.f));
        }
        steps.push_back(vl::CallFunc::create([button] { button->setEnabled(true); }));
        button->runAction(vl::Sequence::createWithActions(steps));
    };
    if (ok != nullptr) {
        ok->addClickEventListener([this](vl::Ref*) { okBtnClickCallback(); });
        animate(ok, 0.f);
    }
    if (share != nullptr) {
        share->addClickEventListener([this](vl::Ref*) { shareBtnClickCallback(); });
        animate(share, 0.1875f);
    }
}

void ThemedEndScene::okBtnClickCallback() {
    // The button, the back key and a tap all lead here, and two of them may come close together;
    // only the first creates a scene.
    if (m_leaving) return;
    m_leaving = true;
    vlLog("%s::okBtnClickCallback()", m_style.name);
    // Unlike the plain result, the run's stars are kept: choosing a mode
    // clears them before the next run.
    vl::Scene* next = SceneFlow::createModeChoiceScene();
    vl::Director::getInstance()->replaceScene(next);
}

void ThemedEndScene::shareBtnClickCallback() {
    if (m_leaving) return;  // confirmed in the same event: no panel over the leaving scene
    vlLog("%s::shareBtnClickCallback()", m_style.name);
    m_share.open();
}

// Adds files that the scene file does not list. It has to be called before the scene exits,
// because releaseTxetures() goes through the sets once. Entries already present are not doubled.
void ThemedEndScene::releaseAlso(const std::vector<std::string>& textures, const std::vector<std::string>& gafFiles) {
    m_textures.insert(textures.begin(), textures.end());
    m_gafFiles.insert(gafFiles.begin(), gafFiles.end());
}

// Releases the textures named in the scene file, the GAF files noted by recordGaf() as actors were
// made, and whatever releaseAlso() added. The flag makes a second exit do nothing.
void ThemedEndScene::releaseTxetures() {
    if (m_released) return;
    m_released = true;
    vlLog("%s::releaseTxetures", m_style.name);
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    for (const std::string& texture : m_textures) {
        textures->removeTextureForKey(texture);
        vlLog("remove texture:%s", texture.c_str());
    }
    GafAssetCache* gafs = GafAssetCache::getInstance();
    for (const std::string& file : m_gafFiles) {
        gafs->removeGafAssetForKey(file, false);
        vlLog("gafFile:%s", file.c_str());
    }
}

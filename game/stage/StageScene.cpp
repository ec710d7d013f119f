/*
 * Plays one stage from its record to its stars. Initialisation settles the game type, the round
 * limit and the gauge step, then builds the editor scene, the corner buttons and the layer for the
 * countdown digits. startRound puts a round on the element layer; the round opens and stops the
 * clock through the RoundHost calls, and its completion raises the round index and leads to the
 * next startRound or to stageEnd. The errors and the round time gathered on the way decide the
 * stars. m_left lets the back exit happen once, m_stageEnded the ending.
 */
#include "stage/StageScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "audio/MyAudioPlayer.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/JsonReader.h"
#include "core/SceneFlow.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "rounds/RoundBase.h"
#include "rounds/RoundDif.h"
#include "rounds/RoundLine.h"
#include "rounds/RoundSort.h"
#include "stage/Player.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/FadeOut.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/analytics/MobClickCpp.h"
#include "vl/base/Log.h"
#include "vl/base/StringFormat.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/KeyCode.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/physics/PhysicsWorld.h"
#include "vl/scene/Director.h"
#include "vl/scene/Layer.h"
#include "vl/scene/TransitionProgressRadialCW.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/Helper.h"
#include "vl/ui/ImageView.h"
#include "widgets/CornerButtons.h"

namespace {

const char* const kNumberSheet = "res/common/number.plist";
const char* const kElementSheet = "res/stage/common/GD-ZJM-yuansu.plist";
const char* const kTomkoGaf = "res/stage/common/SJ-tomko/SJ-tomko.gaf";
// Used twice: Tomko starts this far below his top position, and the rounds divide the same
// distance among them. A change has to suit both.
constexpr float kGaugeHeight = 670.f;
constexpr int kGameTypes = 3;  // spot the difference, connect the dots, shape sorting

// Stages per game type; a stage index outside it is not judged for time-outs.
int typeStageCount(int type) { return StageDataManager::getTypeStageNumber(type); }

// File names count the types from 1, the code from 0: type 0 with "type_%02d.json" gives
// "type_01.json". The pattern must hold exactly one integer conversion.
std::string typeFile(const char* pattern, int type) { return vl::StringFormat::format(pattern, type + 1); }

}  // namespace

StageScene* StageScene::createSceneWithStageData(const StageData* data) {
    auto* scene = new StageScene();
    // The physics world first, so that anything built with a body finds it.
    if (!scene->initWithPhysics() || !scene->initWithStageData(data)) {
        // Not autoreleased yet, so it is deleted directly; after autorelease() the pool would
        // release it a second time.
        delete scene;
        return nullptr;
    }
    scene->getPhysicsWorld()->setGravity({0.f, -500.f});
    scene->getPhysicsWorld()->setSpeed(1.f);
    scene->autorelease();
    return scene;
}

StageScene::~StageScene() {
    // Rounds go with the scene graph; our handles only kept them alive.
    m_curRound.reset();
    m_nextRound.reset();
    // addTimeHintImageView adds these frames. They stay until the scene itself goes, so cleanUpRes
    // leaves them alone.
    vl::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kNumberSheet);
}

// Returns true even for a null record or one without rounds: m_roundsPlayable is then false, the
// scene is still built, and startRound ends the stage instead of loading a round.
bool StageScene::initWithStageData(const StageData* data) {
    m_stageData = data;
    initKeypadCallback();

    Player* player = Player::getInstance();
    m_typeIndex = data ? data->getTypeIndex() : player->getCurrentGameType();
    m_stageIndex = data ? data->getStageIndex() : static_cast<int>(player->getCurrentStageIndex());
    // Only the log messages below use this name; the record itself has already been handed in.
    const std::string file = data != nullptr && !data->getFile().empty()
                                 ? data->getFile()
                                 : StageDataManager::getInstance()->getStageConfigFile(m_typeIndex, m_stageIndex);
    // The mode chosen decides, so that the round, its element records (made
    // for the chosen mode) and the level name all agree.
    const int chosen = AppData::getInstance()->getCurrentGameType();
    // If the record says 0 and the chosen type is 2, the stage is played as type 2 and keeps the
    // record's stage index. A choice outside 0 to 2 leaves the record's type in force.
    if (data != nullptr && chosen >= 0 && chosen < kGameTypes && chosen != m_typeIndex) {
        vlLog("StageScene: %s has typeIndex %d but game type %d was chosen; it is played as type %d", file.c_str(),
              m_typeIndex, chosen, chosen);
        m_typeIndex = chosen;
    }
    // Has to follow the type correction above: failLevel and finishLevel build the name from
    // m_typeIndex again later, and the names must match.
    umeng::MobClickCpp::startLevel(getLevelName().c_str());

    const int rounds = data ? data->getRoundNum() : 0;
    if (data == nullptr) {
        vlLog("StageScene: no stage record for type %d stage %d (%s), the stage ends at once", m_typeIndex,
              m_stageIndex, file.c_str());
        m_roundsPlayable = false;
    } else if (rounds <= 0) {
        vlLog("StageScene: %s has %d rounds, the stage ends at once", file.c_str(), rounds);
        m_roundsPlayable = false;
    }
    // rounds is at least 1 here, so both divisions are valid. With 4 rounds the gauge step is 670
    // / 4 = 167, which adds up to 668 and leaves 2; a limit of 120 s gives each round 30 s.
    if (m_roundsPlayable) {
        // Whole units on purpose: the gauge climbs by the truncated quotient, so
        // Tomko stops short of the top by the remainder after the last round.
        // NOLINTNEXTLINE(bugprone-integer-division)
        m_progressStep = static_cast<float>(static_cast<unsigned>(kGaugeHeight) / static_cast<unsigned>(rounds));
        const float limit = data->getPassStageLimitTime();
        // Written as !(limit > 0) because NaN fails every comparison and is caught this way;
        // isfinite catches infinity. The default is already a time per round, so it is not
        // divided.
        if (!(limit > 0.f) || !std::isfinite(limit)) {
            vlLog("StageScene: %s has no usable time limit (%g), each round gets %g s", file.c_str(),
                  static_cast<double>(limit), static_cast<double>(kDefaultRoundLimitTime));
            m_roundLimitTime = kDefaultRoundLimitTime;
        } else {
            m_roundLimitTime = limit / static_cast<float>(rounds);
        }
    }

    vl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kElementSheet);
    buildEditorScene();
    buildCornerButtons();
    if (m_factorLayer == nullptr) {
        // Without the editor scene the rounds and the countdown still need a home.
        vl::Node* layer = vl::Node::create();
        layer->setContentSize(vl::Director::getInstance()->getVisibleSize());
        // Order -1 keeps this layer beneath the scene's children at order 0, such as the back
        // button added just before.
        addChild(layer, -1);
        m_factorLayer = layer;
    }
    m_hintLayer = vl::Layer::create();
    // Order 10 draws the digits above the rounds, which loadRound adds without an order of their
    // own. m_factorLayer is set on every path by now.
    m_factorLayer->addChild(m_hintLayer, 10);
    return true;
}

// Looks up the parts of the editor scene by node name. Each part is optional: a missing node costs
// only what hangs on it, and without "factorlayer" the caller supplies a layer.
void StageScene::buildEditorScene() {
    if (m_stageData == nullptr) return;
    const std::string& csb = m_stageData->getCsbFile();
    vl::Node* root = csb.empty() ? nullptr : vl::ui::CsbLoader::createNode(csb);
    if (root == nullptr) {
        vlLog("StageScene: no editor scene %s, the stage has no background", csb.c_str());
        return;
    }
    auto* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 origin = director->getVisibleOrigin();
    // With the anchor point respected, the centre anchor and the centre position below make the
    // root fill the visible area exactly.
    root->setIgnoreAnchorPointForPosition(false);
    root->setContentSize(visible);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition({origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f});
    addChild(root);

    if (vl::Node* bg = root->findDescendantByName("bg")) bg->setContentSize(visible);
    if (vl::Node* decotate = root->findDescendantByName("decotate")) {
        // 102 of 255 is 40 % opacity.
        for (vl::Node* child : decotate->getChildren()) child->setOpacity(102);
    }
    m_factorLayer = root->findDescendantByName("factorlayer");
    if (m_factorLayer == nullptr) vlLog("StageScene: %s has no \"factorlayer\"", csb.c_str());
    vl::Node* uiLayer = root->findDescendantByName("uiLayer");
    vl::Node* progressLayer = nullptr;
    // Without a "uiLayer" progressLayer stays null, so the single check below covers both missing
    // nodes.
    if (uiLayer != nullptr) {
        uiLayer->setContentSize(visible);
        progressLayer = uiLayer->findDescendantByName("progressLayer");
    }
    if (progressLayer == nullptr) {
        vlLog("StageScene: %s has no \"progressLayer\", no gauge", csb.c_str());
    } else if (Actor* tomko = Actor::createWithGafFile(kTomkoGaf, true, 1.f, vl::Vec2::ZERO)) {
        progressLayer->addChild(tomko);
        tomko->setSize({170.f, 740.f});
        tomko->setPosAtNode({-1230.f, 1199.f});
        // The bottom of the gauge; rounds lift him from here by m_progressStep. If the layer or
        // the actor is missing, m_progressActor stays null and updateRoundProgressBar plays only
        // its sound.
        tomko->setPosition({0.f, -kGaugeHeight});
        m_progressActor = tomko;
    }
    // Runs after the sizes above are set, so that the layout works with the visible size. The
    // background comes last because covering it relies on the pictures' sizes.
    vl::ui::Helper::doLayout(root);
    if (vl::Node* bg = root->findDescendantByName("bg")) coverBackground(bg, visible);
}

void StageScene::coverBackground(vl::Node* bg, const vl::Size& visible) {
    // The background pictures are drawn for the design width; on a wider or
    // narrower screen they are scaled, keeping their shape, until they cover
    // it (a bar of empty screen beside the meadow looks broken to a child).
    for (vl::Node* picture : bg->getChildren()) {
        const vl::Size size = picture->getContentSize();
        // An empty picture would mean a division by zero in the next line.
        if (size.width <= 0.f || size.height <= 0.f) continue;
        // The larger ratio wins so that both sides are covered. A 2048 x 1152 picture on a 2048 x
        // 1536 screen gives max(1, 1.33) = 1.33 and spills over at the sides.
        const float cover = std::max(visible.width / size.width, visible.height / size.height);
        // Only enlarges: a picture whose horizontal scale already reaches the factor keeps the
        // scale from the editor.
        if (cover > picture->getScaleX()) picture->setScale(cover);
    }
}

void StageScene::buildCornerButtons() {
    CornerButtons::addTo(this, [this] {
        // Two fingers on the button (or the button after the key) report and
        // release once.
        if (m_left) return;
        umeng::MobClickCpp::failLevel(getLevelName().c_str());
        cleanUpRes();
        MyAudioPlayer::getInstance()->play_fanhui01_effect();
        // Comes last because it sets the m_left that the check at the top reads.
        backToChooseScene();
    });
}

void StageScene::initKeypadCallback() {
    vl::EventListenerKeyboard* keys = vl::EventListenerKeyboard::create();
    // The lambda holds a bare this, so the listener must not outlive the scene it is registered
    // for.
    keys->onKeyReleased = [this](vl::KeyCode code, vl::Event*) {
        if (code == vl::KeyCode::BACK) backToChooseScene();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void StageScene::backToChooseScene() {
    if (m_left) return;  // the button and the key in one frame leave once
    // Also makes stageEnd return early, so a round that completes late can't replace the mode
    // choice with the stage map.
    m_left = true;
    // A tick that still arrived after this could run the time out and end a round of a stage
    // already left.
    unschedule(&StageScene::updateTime);
    vl::Director::getInstance()->replaceScene(SceneFlow::createModeChoiceScene());
}

std::string StageScene::getLevelName() const {
    // Type 0 with stage index 4 gives "00-05": the type counts from 0, the stage from 1. Two ints
    // of any size fit into 32 characters.
    char name[32];
    std::snprintf(name, sizeof name, "%02d-%02d", m_typeIndex, m_stageIndex + 1);
    return name;
}

// Makes the round for m_roundIndex, hooks up its callbacks and hangs it on the element layer.
// Returns null, with nothing added, when the record has no such round, the type is unknown or the
// round can't be created.
RoundBase* StageScene::loadRound() {
    RoundBase* round = nullptr;
    if (m_stageData != nullptr && m_stageData->hasRound(m_roundIndex)) {
        switch (m_typeIndex) {
            case 0:
                round = RoundDif::createRoundWithIndex(m_roundIndex, this);
                break;
            case 1:
                round = RoundLine::createRoundWithIndex(m_roundIndex, this);
                break;
            case 2:
                round = RoundSort::createRoundWithIndex(m_roundIndex, this);
                break;
            default:
                vlLog("StageScene: %s: no round for game type %d", m_stageData->getFile().c_str(), m_typeIndex);
                break;
        }
    }
    if (round == nullptr) return nullptr;
    // Reports of a round that is no longer the current one are dropped.
    round->setRoundProgressCallback([this, round] {
        // The captured pointer is only compared, never followed. startRound makes the new round
        // current after loadRound returns, so anything reported before that is dropped too.
        if (round == m_curRound.get()) updateRoundProgressBar();
    });
    round->setRoundCompleteCallback([this, round] {
        if (round != m_curRound.get()) {
            vlLog("StageScene: completion of a round that is not current, ignored");
            return;
        }
        roundCompleteCB();
    });
    m_factorLayer->addChild(round);
    return round;
}

// Loads the round for m_roundIndex, resets the clock's state and then swaps the new round in for
// the old one. The clock stays off until the round calls beganTimeSchedule.
void StageScene::startRound() {
    if (!m_roundsPlayable) {
        endEmptyStage("no rounds");
        return;
    }
    m_nextRound = loadRound();
    addTimeHintImageView();
    m_roundTime = 0.f;
    m_isOverTime = false;
    // While this is set beganTimeSchedule does nothing, so after a time-out the next round could
    // not open without the reset.
    m_timeStopped = false;
    m_roundOpen = false;
    // Otherwise a clock left running would count against the new round before it has opened.
    unschedule(&StageScene::updateTime);
    if (m_curRound) {
        // Our handle keeps it alive if this runs inside its own callback.
        m_curRound->removeFromParent();
        m_curRound.reset();
    }
    m_curRound = m_nextRound;
    m_nextRound.reset();
}

void StageScene::endEmptyStage(const char* why) {
    // The key doubles as a guard: a second startRound before the next frame adds nothing. If the
    // player goes back first, stageEnd sees m_left and returns.
    if (isScheduled("emptyStageEnd")) return;
    vlLog("StageScene: stage %s ends without play (%s)", getLevelName().c_str(), why);
    // On the next frame: the scene may not even be shown yet.
    scheduleOnce([this](float) { stageEnd(); }, 0.f, "emptyStageEnd");
}

void StageScene::roundCompleteCB() {
    // Raised first, because loadRound reads it. If the record holds rounds 0 to 2, completing
    // round 2 makes it 3, hasRound fails and the stage ends.
    ++m_roundIndex;
    if (m_stageData != nullptr && m_stageData->hasRound(m_roundIndex)) {
        startRound();
    } else {
        stageEnd();
    }
}

void StageScene::updateRoundProgressBar() {
    MyAudioPlayer::getInstance()->play_yetishangsheng2_effect();
    // A relative move by the step valid at this moment, which a round may have replaced through
    // setProgressStep.
    if (m_progressActor != nullptr) m_progressActor->runAction(vl::MoveBy::create(2.f, {0.f, m_progressStep}));
}

bool StageScene::isClockRunning() const { return isScheduled(&StageScene::updateTime); }

void StageScene::beganTimeSchedule() {
    // After a time-out the round can't be opened again until startRound clears the flag.
    if (m_timeStopped || m_roundOpen) return;
    // Set before the gentle check, so that isRoundOpen is true in gentle mode as well. There
    // m_roundTime stays 0, and the stage is not judged as over time.
    m_roundOpen = true;
    if (AppData::getInstance()->getGameOptions().gentle) return;  // the round waits for the child
    schedule(&StageScene::updateTime, 1.f, REPEAT_FOREVER, 0.f);
}

void StageScene::stopScheduleUpdate() {
    // After a time-out updateTime has already stopped the clock and started the digit's fade, so a
    // call from the ending round must not start another.
    if (m_timeStopped) return;
    m_roundOpen = false;
    // m_roundTime is kept, so a later beganTimeSchedule in the same round goes on counting from
    // here.
    unschedule(&StageScene::updateTime);
    removeTimeHintNumber();
}

// Adds each tick to the round's time. At the limit it closes the round and has it end itself;
// before that it shows the last five seconds.
void StageScene::updateTime(float dt) {
    m_roundTime += dt;
    const float limit = m_roundLimitTime;
    if (m_roundTime >= limit) {
        unschedule(&StageScene::updateTime);
        m_roundOpen = false;
        updateTimeHintImageView(0);
        removeTimeHintNumber();
        m_isOverTime = true;
        // Both flags are set before the round is told, so that it finds isOverTime() true and its
        // stopScheduleUpdate has no effect.
        m_timeStopped = true;
        if (RoundBase* round = m_curRound.get()) {
            // endRound may lead to completion and so to startRound, which drops m_curRound; this
            // handle keeps the round alive until the calls below are done.
            vl::RefPtr<RoundBase> keep(round);
            round->playErrorAction();
            round->stopTouchEventListener();
            round->endRound();
        }
        return;
    }
    // Each digit owns one second. With a limit of 30 s, a tick at 25.2 s falls into 25 to 26 and
    // shows 5, one at 29.1 s shows 1. Limits under 5 s simply start lower: with 3 s, a tick at 1 s
    // shows 2.
    for (unsigned digit = 5; digit >= 1; --digit) {
        const float from = limit - static_cast<float>(digit);
        if (m_roundTime >= from && m_roundTime < from + 1.f) {
            updateTimeHintImageView(digit);
            break;
        }
    }
}

void StageScene::addTimeHintImageView() {
    vl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kNumberSheet);
    // A digit of the last round still fading out goes now.
    if (vl::Node* old = m_hintLayer->getChildByTag(kHintTag)) old->removeFromParent();
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    // One view serves all digits of a round. It gets no picture until the first digit is due.
    vl::ui::ImageView* view = vl::ui::ImageView::create();
    view->setPosition({visible.width * 0.5f + AppConfig::getInstance()->getSceneOffsetX(), visible.height - 300.f});
    m_hintLayer->addChild(view, 10, kHintTag);
}

void StageScene::updateTimeHintImageView(unsigned digit) {
    MyAudioPlayer::getInstance()->play_miao_effect();
    auto* view = dynamic_cast<vl::ui::ImageView*>(m_hintLayer->getChildByTag(kHintTag));
    // The view is gone once its fade has finished; the tick sound has been played all the same.
    if (view == nullptr) return;
    char frame[16];
    std::snprintf(frame, sizeof frame, "%0u.png", digit);
    // The view is reused, so a scaling still running and the old opacity are cleared before the
    // digit shrinks from 1.5 to its normal size.
    view->stopAllActions();
    view->setOpacity(255);
    view->setScale(1.5f);
    view->loadTexture(frame, vl::ui::TextureResType::PLIST);
    view->runAction(vl::ScaleTo::create(0.2f, 1.f));
}

void StageScene::removeTimeHintNumber() {
    auto* view = dynamic_cast<vl::ui::ImageView*>(m_hintLayer->getChildByTag(kHintTag));
    if (view == nullptr) return;
    // The call removes this very digit: by then a new round may have put
    // another view under the same tag.
    view->runAction(
        vl::Sequence::create(vl::FadeOut::create(0.2f), vl::CallFunc::create([view] { view->removeFromParent(); })));
}

bool StageScene::judgeGameIsOverTime() const {
    // startRound resets m_roundTime, so at the end of the stage this looks at the last round's
    // time.
    return m_roundTime >= m_roundLimitTime && m_stageIndex >= 0 && m_stageIndex < typeStageCount(m_typeIndex);
}

int StageScene::countStarNum() const {
    // Must come before the time check: without rounds both time and limit are 0, and 0 >= 0 would
    // count as a time-out worth one star.
    if (!m_roundsPlayable) return 0;  // nothing was played
    const int e = m_errorTimes;
    int stars = 0;
    switch (m_typeIndex) {
        case 0:
            // The only type whose errors can cost every star: 2 or 3 errors leave one, 4 leave
            // none. The other two types keep at least one.
            stars = e == 0 ? 3 : e == 1 ? 2 : e <= 3 ? 1 : 0;
            break;
        case 1:
            stars = e == 0 ? 3 : e <= 3 ? 2 : 1;
            break;
        case 2:
            stars = e == 0 ? 3 : e <= 5 ? 2 : 1;
            break;
        default:
            stars = 0;
            break;
    }
    // Replaces the result instead of capping it: 3 and 0 both become 1.
    if (judgeGameIsOverTime()) stars = 1;
    return stars;
}

void StageScene::stageEnd() {
    if (m_stageEnded || m_left) return;
    m_stageEnded = true;
    unschedule(&StageScene::updateTime);
    umeng::MobClickCpp::finishLevel(getLevelName().c_str());
    const unsigned stars = static_cast<unsigned>(countStarNum());
    // Stored before the map scene is created, so that a map which reads the stars finds the new
    // number.
    AppData::getInstance()->updateTypeStarNum(stars);
    cleanUpRes();
    const std::string config = typeFile("res/json/selStage/selStage%03d.json", m_typeIndex);
    vl::Scene* map = SceneFlow::createStageMapScene(config);
    if (map == nullptr) {
        // Without a map the player would be stuck in a finished stage, since m_stageEnded blocks a
        // second attempt.
        vlLog("StageScene: no stage map for %s, back to the mode choice", config.c_str());
        vl::Director::getInstance()->replaceScene(SceneFlow::createModeChoiceScene());
        return;
    }
    vl::Director::getInstance()->replaceScene(vl::TransitionProgressRadialCW::create(0.5f, map));
}

// Drops from the caches what the type's load list names, on the back button and at the stage's
// end. A missing list skips its loop, and an entry that is not a string is passed over.
void StageScene::cleanUpRes() {
    const JsonReader reader(AppConfig::resPath(typeFile("/json/load/type_%02d.json", m_typeIndex)));
    const rapidjson::Document& doc = reader.getDocument();
    if (const rapidjson::Value* images = reader.getArray(doc, "preloadImgs")) {
        for (rapidjson::SizeType i = 0; i < images->Size(); ++i) {
            if (auto path = reader.asString((*images)[i], "preloadImgs")) {
                vl::TextureCache::getInstance()->removeTextureForKey(*path);
            }
        }
    }
    // The element sheet's picture is on the list: its frames go with it, or the
    // next preload of the picture would make a second copy beside the one they
    // hold. Every stage adds the sheet again when it is made.
    vl::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kElementSheet);
    if (const rapidjson::Value* gafs = reader.getArray(doc, "preloadGafs")) {
        for (rapidjson::SizeType i = 0; i < gafs->Size(); ++i) {
            if (auto path = reader.asString((*gafs)[i], "preloadGafs")) {
                GafAssetCache::getInstance()->removeGafAssetForKey(*path, false);
            }
        }
    }
}

#include "app/AppDelegate.h"

#include "app/BackKeyGuard.h"
#include "core/AppConfig.h"
#include "core/AppData.h"
#include "core/GameOptions.h"
#include "core/GameTheme.h"
#include "core/MyAudioEngine.h"
#include "core/StageDataManager.h"
#include "rounds/RoundBase.h"
#include "scenes/TitlesScene.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/analytics/MobClickCpp.h"
#include "vl/analytics/MobClickCppDelegate.h"
#include "vl/platform/GLView.h"
#include "vl/platform/JniHelper.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/scene/Scheduler.h"
#include "widgets/DesktopShareHandlers.h"

#ifndef VL_ANALYTICS_APP_KEY
#error "VL_ANALYTICS_APP_KEY comes from the build settings"
#endif
#ifndef VL_ANALYTICS_CHANNEL
#error "VL_ANALYTICS_CHANNEL comes from the build settings"
#endif

namespace {
constexpr int kShapeSortingType = 2;
}

AppDelegate::AppDelegate() {
    // Nothing here needs the renderer: files and stored settings only.
    Player::getInstance()->loadPlayerData();
    StageDataManager::getInstance()->loadStageConfig();
    AppData::getInstance()->loadJson();
    AppData::getInstance()->setGameTheme(GameTheme::readSetting());
    AppData::getInstance()->setGameOptions(GameOptions::readSettings());
}

void AppDelegate::initGLContextAttrs() {
    vl::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    vl::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    vl::Director* director = vl::Director::getInstance();
    if (!director->hasOpenGLView()) director->setOpenGLView(vl::GLView::create("Vorlane"));
    director->getOpenGLView()->setDesignResolutionSize(AppConfig::DESIGN_WIDTH, AppConfig::DESIGN_HEIGHT,
                                                       vl::ResolutionPolicy::FIXED_HEIGHT);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    // The scheduler keeps the analytics delegate alive while it serves it.
    umeng::MobClickCppDelegate* analytics = umeng::MobClickCppDelegate::create();
    director->getScheduler().schedule([analytics](float dt) { analytics->mainloop(dt); }, analytics, 0.f, false,
                                      "MobClickCppDelegate::mainloop");
    umeng::MobClickCpp::doNotCallItFromYourCode(VL_ANALYTICS_APP_KEY, VL_ANALYTICS_CHANNEL);

    // Without a Java VM (the desktop) shares are kept in the writable folder.
    if (vl::JniHelper::getJavaVM() == nullptr) DesktopShareHandlers::install();

    // Mashing the back key walks back one screen, not out of the app.
    BackKeyGuard::install(*director);

    director->runWithScene(createFirstScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    vl::Director::getInstance()->stopAnimation();
    MyAudioEngine::getInstance()->pauseAllAudio();
    if (AppData::getInstance()->getCurrentGameType() == kShapeSortingType) pauseShapeSortingBodies();
    umeng::MobClickCpp::applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    vl::Director::getInstance()->startAnimation();
    // A muted game stays silent.
    if (!AppData::getInstance()->getMuteState()) MyAudioEngine::getInstance()->resumeAllAudio();
    if (AppData::getInstance()->getCurrentGameType() == kShapeSortingType) resumeShapeSortingBodies();
    umeng::MobClickCpp::applicationWillEnterForeground();
}

vl::Scene* AppDelegate::createFirstScene() { return TitlesScene::createScene(); }

namespace {

// The current round of the stage scene Player attached, only while that scene
// is the one running: the stored pointer alone may name a scene long gone
// (Player never clears it), so it is only compared, never followed first.
RoundBase* runningShapeSortingRound() {
    StageScene* attached = Player::getInstance()->getAttachStageScene();
    vl::Scene* running = vl::Director::getInstance()->getRunningScene();
    if (attached == nullptr || running == nullptr) return nullptr;
    auto* stage = dynamic_cast<StageScene*>(running);
    if (stage != attached || stage->getTypeIndex() != kShapeSortingType) return nullptr;
    return stage->getCurRound();
}

}  // namespace

void AppDelegate::pauseShapeSortingBodies() {
    if (RoundBase* round = runningShapeSortingRound()) round->pauseEnabledPhysicsBodyBottlesElement();
}

void AppDelegate::resumeShapeSortingBodies() {
    if (RoundBase* round = runningShapeSortingRound()) round->resumeEnabledPhysicsbodyBottleElement();
}

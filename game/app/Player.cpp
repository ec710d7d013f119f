/*
 * Moves the player through the stages of the current game type. Entering a stage fetches its data,
 * asks for a scene and cross-fades to it; advancing either enters the next index or closes the
 * type with its star totals and the result loading scene. The type and stage index are shared
 * state, so both must be set before a stage is entered.
 */
#include "app/Player.h"

#include "app/AppData.h"
#include "scenes/LoadingScene.h"
#include "stage/StageDataManager.h"
#include "vl/base/Log.h"
#include "vl/platform/UserDefault.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionCrossFade.h"

Player* Player::m_pInstance = nullptr;

Player* Player::getInstance() {
    if (m_pInstance == nullptr) m_pInstance = new Player();
    return m_pInstance;
}

void Player::loadPlayerData() {
    // Only the highest stage index is read from storage, with 0 when none was saved; the current
    // stage starts at 0 on each load.
    m_maxStageIndex = vl::UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", 0);
    m_curStageIndex = 0;
}

void Player::enterStage() {
    StageDataManager* stages = StageDataManager::getInstance();
    StageData* data = stages->getStageData(static_cast<unsigned>(m_curGameType), m_curStageIndex);
    // The stage's config file is loaded only when the manager has no data for this type and index.
    if (data == nullptr) {
        const std::string file = stages->getStageConfigFile(m_curGameType, static_cast<int>(m_curStageIndex));
        data = stages->loadStageDataWithJson(file);
    }
    vl::Scene* scene = _createStageScene(data);
    // Without a scene the running one stays on screen.
    if (scene == nullptr) return;
    vl::Director::getInstance()->replaceScene(vl::TransitionCrossFade::create(0.2f, scene));
}

void Player::nextStage() {
    // With 5 stages, index 3 advances to 4; at index 4 the test 5 < 5 fails and the type is
    // finished.
    if (static_cast<int>(m_curStageIndex) + 1 < StageDataManager::getTypeStageNumber(m_curGameType)) {
        ++m_curStageIndex;
        enterStage();
        return;
    }
    m_curStageIndex = 0;
    AppData::getInstance()->makeTypeAllStarNum();
    AppData::getInstance()->makeTypeStarLevel();
    if (vl::Scene* loading = _createResultLoadingScene()) vl::Director::getInstance()->replaceScene(loading);
}

vl::Scene* Player::_createStageScene(const StageData* data) {
    // Wired when the stage scene lands: StageScene::createSceneWithStageData(data),
    // startRound() on it, attachStageScene(scene), then return it.
    vlLog("Player: stage scene for type %d stage %u not available yet (%d rounds)", m_curGameType, m_curStageIndex,
          data != nullptr ? data->getRoundNum() : 0);
    return nullptr;
}

vl::Scene* Player::_createResultLoadingScene() {
    return LoadingScene::createWithIndex(LoadingScene::kIndexResult, "res" + std::string("/json/load/type_end.json"));
}

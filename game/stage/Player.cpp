/*
 * Carries the player through the stages of the current game type. The type and the stage index
 * together select the stage data, from which a scene is built, started and handed to the director.
 * nextStage() either moves the index on and enters again, or closes the run and leads to the
 * result.
 */
#include "stage/Player.h"

#include "core/AppData.h"
#include "core/SceneFlow.h"
#include "core/StageDataManager.h"
#include "stage/StageScene.h"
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
    m_maxStageIndex = vl::UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", 0);
    // Only the highest stage index is read from storage; play itself starts from the first stage.
    m_curStageIndex = 0;
}

void Player::enterStage() {
    StageScene* scene = createCurrentStageScene();
    // Without a scene the director is left alone and the current one stays up.
    if (scene == nullptr) return;
    vl::Director::getInstance()->replaceScene(vl::TransitionCrossFade::create(0.2f, scene));
}

StageScene* Player::createCurrentStageScene() {
    StageDataManager* stages = StageDataManager::getInstance();
    StageData* data = stages->getStageData(static_cast<unsigned>(m_curGameType), m_curStageIndex);
    // The JSON file is read only when the manager has no data for this type and index.
    if (data == nullptr) {
        const std::string file = stages->getStageConfigFile(m_curGameType, static_cast<int>(m_curStageIndex));
        data = stages->loadStageDataWithJson(file);
    }
    return _createStageScene(data);
}

void Player::nextStage() {
    // With 5 stages, index 3 moves on to 4, while index 4 is the last and ends the run.
    if (static_cast<int>(m_curStageIndex) + 1 < StageDataManager::getTypeStageNumber(m_curGameType)) {
        ++m_curStageIndex;
        enterStage();
        return;
    }
    m_curStageIndex = 0;
    // Both star results are made before the loading scene is created.
    AppData::getInstance()->makeTypeAllStarNum();
    AppData::getInstance()->makeTypeStarLevel();
    if (vl::Scene* loading = SceneFlow::createResultLoadingScene()) vl::Director::getInstance()->replaceScene(loading);
}

StageScene* Player::_createStageScene(const StageData* data) {
    StageScene* scene = StageScene::createSceneWithStageData(data);
    if (scene == nullptr) {
        vlLog("Player: no stage scene for type %d stage %u", m_curGameType, m_curStageIndex);
        return nullptr;
    }
    // The round is started and the scene attached before the caller gets it, so enterStage() fades
    // in a stage already set going.
    scene->startRound();
    attachStageScene(scene);
    return scene;
}

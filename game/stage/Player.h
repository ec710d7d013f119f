#pragma once

class StageData;
class StageScene;

namespace vl {
class Scene;
}

// The position in the stage sequence of the chosen mode (singleton): game
// type and stage index, starting a stage and moving on to the next.
class Player {
public:
    static Player* getInstance();

    // Reads the stored "MAX_STAGE_INDEX" (default 0) and starts at stage 0.
    void loadPlayerData();
    [[nodiscard]] int getMaxStageIndex() const { return m_maxStageIndex; }

    [[nodiscard]] int getCurrentGameType() const { return m_curGameType; }
    void setCurrentGameType(int type) { m_curGameType = type; }
    [[nodiscard]] unsigned getCurrentStageIndex() const { return m_curStageIndex; }
    void setCurrentStageIndex(unsigned stage) { m_curStageIndex = stage; }

    // Loads (or takes from the cache) the current stage's record and shows
    // its stage scene with a cross-fade of 0.2 s.
    void enterStage();
    // What enterStage shows: the record fetched or loaded, the stage scene
    // made with its first round started, attached. Null only when the engine
    // can't make a scene.
    [[nodiscard]] StageScene* createCurrentStageScene();
    // The next stage of the type, or after the last one the star judgement
    // and the loading scene that leads to the result.
    void nextStage();

    // The stage scene of the last enterStage (not owned; it may be gone).
    void attachStageScene(StageScene* scene) { m_pAttachStageScene = scene; }
    [[nodiscard]] StageScene* getAttachStageScene() const { return m_pAttachStageScene; }

private:
    Player() = default;

    // The stage scene for a record, with its first round started.
    StageScene* _createStageScene(const StageData* data);

    static Player* m_pInstance;

    int m_maxStageIndex = 0;
    unsigned m_curStageIndex = 0;
    int m_curGameType = 0;
    StageScene* m_pAttachStageScene = nullptr;
};

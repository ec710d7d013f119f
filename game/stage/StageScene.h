#pragma once

#include <string>

#include "rounds/RoundHost.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Scene.h"

class Actor;
class RoundBase;
class StageData;

namespace vl {
class Layer;
}

// The scene one stage is played in (with a physics world, gravity (0, -500)).
// It shows the stage's background, Tomko rising in the progress gauge, the
// countdown of each round's last five seconds and the corner buttons; it
// creates the rounds one after another, gives each its share of the stage
// time, counts wrong answers, judges the stars and opens the stage map.
//
// Ownership: the record belongs to StageDataManager. The rounds are children
// of the element layer; the scene also holds the current one so that a round
// removed from inside its own callback lives until that callback returns.
class StageScene : public vl::Scene, public RoundHost {
public:
    // Seconds a round gets when the stage has no usable time limit.
    static constexpr float kDefaultRoundLimitTime = 30.f;
    static constexpr int kHintTag = 100;

    // Null when the engine's scene initialisation fails. A null or unusable
    // record still gives a scene that can be left with the back button.
    [[nodiscard]] static StageScene* createSceneWithStageData(const StageData* data);
    ~StageScene() override;

    bool initWithStageData(const StageData* data);

    // --- driving the rounds -----------------------------------------------------
    // Makes the next round current (the first one before the scene is shown).
    void startRound();
    [[nodiscard]] RoundBase* loadRound();
    void roundCompleteCB();
    void updateRoundProgressBar();

    // --- called by the rounds ------------------------------------------------------
    // Starts the round's clock (a tick every second): the round takes answers
    // from now on. A second call while it runs changes nothing. In gentle
    // mode (GameOptions::gentle) the round opens without a clock: it waits
    // for the child, no countdown shows and its time never runs out.
    void beganTimeSchedule() override;
    // Stops the clock and takes the countdown digit away, unless the time ran out.
    void stopScheduleUpdate() override;
    void updateAnswerErrorTimes() override { ++m_errorTimes; }

    // --- the clock and the countdown ------------------------------------------------
    void updateTime(float dt);
    void addTimeHintImageView();
    void updateTimeHintImageView(unsigned digit);
    void removeTimeHintNumber();

    // --- the end ---------------------------------------------------------------------
    [[nodiscard]] bool judgeGameIsOverTime() const;
    [[nodiscard]] int countStarNum() const;
    void stageEnd();
    void cleanUpRes();
    void initKeypadCallback();
    void backToChooseScene();

    // --- what rounds and tests read -------------------------------------------------
    [[nodiscard]] const StageData* getStageData() const override { return m_stageData; }
    [[nodiscard]] vl::Node* getFactorLayer() const { return m_factorLayer; }
    [[nodiscard]] RoundBase* getCurRound() const { return m_curRound.get(); }
    [[nodiscard]] unsigned getRoundIndex() const { return m_roundIndex; }
    [[nodiscard]] int getTypeIndex() const { return m_typeIndex; }
    [[nodiscard]] int getStageIndex() const { return m_stageIndex; }
    [[nodiscard]] float getRoundTime() const { return m_roundTime; }
    [[nodiscard]] float getRoundLimitTime() const { return m_roundLimitTime; }
    [[nodiscard]] int getErrorTimes() const { return m_errorTimes; }
    [[nodiscard]] float getProgressStep() const { return m_progressStep; }
    // The shape-sorting round lifts Tomko by its own step.
    void setProgressStep(float step) override { m_progressStep = step; }
    [[nodiscard]] Actor* getProgressActor() const { return m_progressActor; }
    [[nodiscard]] vl::Layer* getHintLayer() const { return m_hintLayer; }
    // True once the current round's time has run out.
    [[nodiscard]] bool isOverTime() const override { return m_isOverTime; }
    [[nodiscard]] bool isTimeStopped() const { return m_timeStopped; }
    [[nodiscard]] bool isClockRunning() const;
    // From the round's beganTimeSchedule() to its answer (stopScheduleUpdate)
    // or the end of its time: the clock runs, or would without gentle mode.
    [[nodiscard]] bool isRoundOpen() const { return m_roundOpen; }
    // "%02d-%02d" of (game type, stage index + 1): the analytics level name.
    [[nodiscard]] std::string getLevelName() const;
    // Whether the stage has ended (stars counted, the stage map asked for).
    [[nodiscard]] bool isStageEnded() const { return m_stageEnded; }

protected:
    StageScene() = default;

private:
    void buildEditorScene();
    void buildCornerButtons();
    static void coverBackground(vl::Node* bg, const vl::Size& visible);
    // Ends a stage that has no round to play, on the next frame.
    void endEmptyStage(const char* why);

    const StageData* m_stageData = nullptr;  // owned by StageDataManager
    vl::Node* m_factorLayer = nullptr;       // in the editor scene's tree
    vl::RefPtr<RoundBase> m_nextRound;
    vl::RefPtr<RoundBase> m_curRound;
    unsigned m_roundIndex = 0;
    int m_typeIndex = 0;
    float m_roundTime = 0.f;
    int m_errorTimes = 0;
    float m_progressStep = 0.f;
    Actor* m_progressActor = nullptr;  // a child of the progress layer
    float m_roundLimitTime = 0.f;
    int m_stageIndex = 0;
    bool m_timeStopped = false;
    bool m_isOverTime = false;
    bool m_roundOpen = false;
    vl::Layer* m_hintLayer = nullptr;  // a child of the element layer
    unsigned m_hintGeneration = 0;     // which digit a pending removal belongs to
    bool m_roundsPlayable = true;      // false for a record without rounds
    bool m_stageEnded = false;
    bool m_left = false;  // the back button or key was used
};

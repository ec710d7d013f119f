#pragma once

class StageData;

// What a round asks of the stage it is played in: the stage's record, the
// round's clock, the count of wrong answers and Tomko's step in the gauge.
// StageScene is the host; the rounds see only this, so they sit below the
// scene that makes them.
class RoundHost {
public:
    RoundHost(const RoundHost&) = delete;
    RoundHost& operator=(const RoundHost&) = delete;

    // Owned by StageDataManager; null for a stage without a usable record.
    [[nodiscard]] virtual const StageData* getStageData() const = 0;
    // Starts the round's clock; a second call while it runs changes nothing.
    virtual void beganTimeSchedule() = 0;
    // Stops the clock and takes the countdown digit away, unless the time ran out.
    virtual void stopScheduleUpdate() = 0;
    virtual void updateAnswerErrorTimes() = 0;
    // The shape-sorting round lifts Tomko by its own step.
    virtual void setProgressStep(float step) = 0;
    // True once the current round's time has run out.
    [[nodiscard]] virtual bool isOverTime() const = 0;

protected:
    RoundHost() = default;
    ~RoundHost() = default;
};

#pragma once

#include <string>

#include "rounds/RoundBase.h"

class Actor;

// The spot-the-difference round (game type 0). The last element created is
// the odd one. The elements rise into view one after another and bob; now
// and then one pulls a face. One touch answers: the odd element is right,
// any other is wrong; the stage clock running out also ends the round. Then
// the elements fly away and the round reports its end.
//
// Every wait on an animation's end (the hand, the explosion) also has a
// timer, so a missing animation file or sequence never leaves the round
// stuck; the first of the two goes on, the other is dropped.
//
// In gentle mode (GameOptions::gentle) a wrong touch makes the touched
// element wobble and the odd one pulse, happy, before the elements fly away;
// nobody sulks and the round has no clock.
class RoundDif : public RoundBase {
public:
    // Null when set-up fails (it doesn't: a round without elements ends itself).
    [[nodiscard]] static RoundDif* createRoundWithIndex(unsigned roundIndex, RoundHost* scene);

    bool initRoundWithIndex(unsigned roundIndex, RoundHost* scene) override;
    // After 1 s the elements fly away; 1 s after the last flight the round reports its end.
    void endRound() override;
    void playCorrectAction() override;
    void playErrorAction() override;
    void stopTouchEventListener() override;
    void openTouch() override;
    void beganRoundSchedule(float dt) override;
    void endRoundComplete() override;
    void changeFactorState(float dt) override;

    // The explosion actor of a configuration file at `position` plus the
    // actor's placement offset; null for an empty path.
    [[nodiscard]] Actor* createBompActor(const std::string& path, const vl::Vec2& position);
    // Star particles and a glow left behind by a flying element.
    void createPartical(_ElementUnit* element);
    void addDemonstration();

    [[nodiscard]] bool isAnswerRight() const { return m_isAnswerRight; }
    [[nodiscard]] bool isAnswered() const { return m_answered; }
    [[nodiscard]] int getShowIndex() const { return m_showIndex; }
    [[nodiscard]] bool isTouchOpen() const { return m_touchOpen; }

    // Seconds of the alias's sequence on the actor, 0 when it can't play it.
    [[nodiscard]] static float sequenceSeconds(const Actor* actor, const std::string& alias);

protected:
    RoundDif() = default;

private:
    void reveal();
    void fitElementsToScreen();
    void startPlay();
    void finishDemonstration(Actor* hand);
    void answerCorrect(std::size_t index);
    void answerWrong();
    // Gentle mode: a wobble of the touched element, then the odd one is shown.
    void answerWrongGently(std::size_t index);
    void startFlight(Actor* bomp);
    void arrive(Actor* bomp);
    void flyAway();
    bool onTouchBegan(std::size_t index, const vl::Vec2& world);
    void onTouchEnded(std::size_t index, const vl::Vec2& world);

    bool m_isAnswerRight = false;
    int m_showIndex = 0;
    // Latches: one answer, one demonstration end, one flight, one arrival, one end.
    bool m_answered = false;
    bool m_demoDone = false;
    bool m_flightStarted = false;
    bool m_arrived = false;
    bool m_endScheduled = false;
    bool m_touchOpen = false;
};

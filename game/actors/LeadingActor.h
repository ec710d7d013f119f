#pragma once

#include <cstdint>
#include <string>

#include "actors/Actor.h"

// A main character with a small vocabulary of actions played from its actor
// file's aliases "wait", "walk", "happy", "unhappy" and "jump". The one-shot
// actions install their own ending on the animation object, replacing any
// finished callback there: happy repeats and then waits, unhappy waits, jump
// reports landing.
class LeadingActor : public Actor {
public:
    // Action states, in m_actionState.
    static constexpr std::int32_t STATE_NONE = 0;
    static constexpr std::int32_t STATE_WAIT = 1;
    static constexpr std::int32_t STATE_WALK = 2;
    static constexpr std::int32_t STATE_HAPPY = 3;
    static constexpr std::int32_t STATE_UNHAPPY = 4;
    static constexpr std::int32_t STATE_JUMP = 5;

    [[nodiscard]] static LeadingActor* createWithGafConfigFile(const std::string& jsonPath);
    // A copy sharing the source's asset and aliases.
    [[nodiscard]] static LeadingActor* createWithLeadingActor(LeadingActor* source);

    [[nodiscard]] bool isLeadingActor() const override { return true; }

    // "wait", looped.
    void wait();
    void walk(bool loop);
    // "happy" `times` times in a row, then wait(). 0 wraps round: endless.
    void happy(unsigned times);
    // "unhappy" once, then wait().
    void unhappy();
    // "jump" once; onLanded (if set) when it ends. Rests on the last frame.
    void jump(Callback onLanded);

    [[nodiscard]] std::int32_t getActionState() const { return m_actionState; }
    [[nodiscard]] std::uint32_t getHappyTimes() const { return m_happyTimes; }

protected:
    LeadingActor() = default;

private:
    void installFinisher(std::function<void()> finisher);

    std::int32_t m_actionState = STATE_NONE;
    std::uint32_t m_happyTimes = 0;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vl {

class Ref;

// Timers keyed by (target, key). The director owns one scheduler and advances
// it once per frame.
//
// A target is retained while it has timers (keyed or per-frame), so a callback
// never outlives what it runs on; a target released to zero inside its own
// callback is destroyed only after that callback returns. A null target makes
// a global timer.
//
// Scheduling, unscheduling and pausing from inside any callback is safe. Within
// one frame: per-frame updates run first (by priority), then keyed timers,
// targets in order of first scheduling and each target's timers in order of
// creation. A timer unscheduled or paused by an earlier callback of the frame
// does not fire; one scheduled during the frame starts counting in the next.
// A timer's last firing removes it before its callback runs, so the callback
// may schedule the same key again.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu - 1;

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // interval: seconds between firings (0 = every frame); repeat: firings
    // after the first (REPEAT_FOREVER = until unscheduled); delay: seconds
    // before the first. A timer fires when its accumulated time reaches the
    // interval and receives that accumulated time as dt (at most once per
    // frame). Scheduling an existing (target, key) again only replaces its
    // interval. `paused` applies to a target new to the scheduler; a target
    // that already has timers keeps its paused state.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    [[nodiscard]] bool isScheduled(const std::string& key, const Ref* target) const;

    // Per-frame update of a target; lower priority runs first, ties in order
    // of scheduling, all before keyed timers. Scheduling it again only changes
    // the priority.
    void scheduleUpdate(Callback callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    [[nodiscard]] bool isTargetPaused(const Ref* target) const;

    // Multiplies every dt given to update (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

    // Advances every timer by dt seconds.
    void update(float dt);
    // True while update() runs its callbacks.
    [[nodiscard]] bool isUpdating() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    float m_timeScale = 1.f;
};

}  // namespace vl

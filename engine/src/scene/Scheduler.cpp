#include "vl/scene/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vl/base/Ref.h"

namespace vl {

namespace {

// A frame step that does not divide the interval exactly (1/60 s steps summing
// to 0.99999 for a 1 s timer) must not cost a whole extra frame to rounding.
constexpr double kFireTolerance = 1e-6;

}  // namespace

// Bookkeeping rules that keep callbacks safe:
// - While update() runs nothing is erased: removed timers, update slots and
//   targets are only marked dead and skipped; collect() erases them afterwards.
//   Objects added during update() start accumulating in the next frame, also
//   timers of a target whose turn comes later in the same frame.
// - Dead objects are moved out of the containers before they are destroyed,
//   so a destructor (a callback's captured handle releasing a node) may call
//   back into the scheduler and find it consistent.
// - A target's release is the last thing an operation does with its entry.
struct Scheduler::Impl {
    struct Entry;

    struct Timer {
        std::string key;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeat = 0;
        unsigned fired = 0;
        bool waitingForDelay = false;
        bool live = true;
        // Made by a callback of the frame being run: it starts counting in
        // the next one, wherever its target comes in this frame's order.
        bool fresh = false;
    };

    struct UpdateSlot {
        Callback callback;
        Entry* entry = nullptr;
        int priority = 0;
        std::uint64_t order = 0;
        bool live = true;
    };

    struct Entry {
        Ref* target = nullptr;  // retained while live (unless null)
        bool paused = false;
        bool live = true;
        std::vector<std::unique_ptr<Timer>> timers;  // order of creation
        std::size_t liveTimers = 0;
        UpdateSlot* update = nullptr;
    };

    std::vector<std::unique_ptr<Entry>> entries;  // order of first scheduling
    std::unordered_map<const Ref*, Entry*> byTarget;
    std::vector<std::unique_ptr<UpdateSlot>> updates;         // by (priority, order)
    std::vector<std::unique_ptr<UpdateSlot>> pendingUpdates;  // added during update()
    std::vector<Timer*> freshTimers;                          // made during update(); none is destroyed before it ends
    std::uint64_t nextOrder = 0;
    bool updating = false;
    bool garbage = false;
    bool updatesUnsorted = false;

    Entry* find(const Ref* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Entry* findOrCreate(Ref* target, bool paused) {
        if (Entry* e = find(target)) return e;
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        if (target) target->retain();
        Entry* e = entry.get();
        entries.push_back(std::move(entry));
        byTarget.emplace(target, e);
        return e;
    }

    static Timer* findTimer(const Entry& e, const std::string& key) {
        for (const auto& t : e.timers)
            if (t->live && t->key == key) return t.get();
        return nullptr;
    }

    static bool sooner(const std::unique_ptr<UpdateSlot>& a, const std::unique_ptr<UpdateSlot>& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    }

    void insertUpdate(std::unique_ptr<UpdateSlot> slot) {
        if (updating) {
            pendingUpdates.push_back(std::move(slot));
            return;
        }
        const auto pos = std::upper_bound(updates.begin(), updates.end(), slot, sooner);
        updates.insert(pos, std::move(slot));
    }

    // Drops the entry once nothing is scheduled on it. Returns the target to
    // release (the caller releases it after it is done with the entry).
    Ref* retireIfEmpty(Entry* e) {
        if (!e->live || e->liveTimers > 0 || e->update) return nullptr;
        e->live = false;
        byTarget.erase(e->target);
        garbage = true;
        return e->target;
    }

    Ref* killTimer(Entry* e, Timer* t) {
        if (!t->live) return nullptr;
        t->live = false;
        --e->liveTimers;
        garbage = true;
        return retireIfEmpty(e);
    }

    Ref* killUpdate(Entry* e) {
        if (!e->update) return nullptr;
        e->update->live = false;
        e->update = nullptr;
        garbage = true;
        return retireIfEmpty(e);
    }

    // Erases what was marked dead. Never runs inside update(); the dead
    // objects are destroyed only after the containers are consistent again.
    void collect() {
        if (updating) return;
        std::vector<std::unique_ptr<UpdateSlot>> deadSlots;
        std::vector<std::unique_ptr<Timer>> deadTimers;
        std::vector<std::unique_ptr<Entry>> deadEntries;
        if (garbage) {
            garbage = false;
            auto keepSlot =
                std::stable_partition(updates.begin(), updates.end(), [](const auto& s) { return s->live; });
            std::move(keepSlot, updates.end(), std::back_inserter(deadSlots));
            updates.erase(keepSlot, updates.end());
            for (auto& e : entries) {
                auto keepTimer =
                    std::stable_partition(e->timers.begin(), e->timers.end(), [](const auto& t) { return t->live; });
                std::move(keepTimer, e->timers.end(), std::back_inserter(deadTimers));
                e->timers.erase(keepTimer, e->timers.end());
            }
            auto keepEntry =
                std::stable_partition(entries.begin(), entries.end(), [](const auto& e) { return e->live; });
            std::move(keepEntry, entries.end(), std::back_inserter(deadEntries));
            entries.erase(keepEntry, entries.end());
        }
        if (!pendingUpdates.empty()) {
            for (auto& slot : pendingUpdates) {
                if (slot->live)
                    updates.push_back(std::move(slot));
                else
                    deadSlots.push_back(std::move(slot));
            }
            pendingUpdates.clear();
            updatesUnsorted = true;
        }
        if (updatesUnsorted) {
            updatesUnsorted = false;
            std::stable_sort(updates.begin(), updates.end(), sooner);
        }
        // deadSlots, deadTimers and deadEntries are destroyed here.
    }
};

Scheduler::Scheduler() : m_impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    assert(!m_impl->updating && "scheduler destroyed from inside its own update");
    // Take everything out first: releasing a target may destroy a node whose
    // destructor calls back into this scheduler.
    auto entries = std::move(m_impl->entries);
    auto updates = std::move(m_impl->updates);
    auto pending = std::move(m_impl->pendingUpdates);
    m_impl->entries.clear();
    m_impl->updates.clear();
    m_impl->pendingUpdates.clear();
    m_impl->byTarget.clear();
    for (auto& e : entries) {
        if (e->live && e->target) {
            e->live = false;
            e->target->release();
        }
    }
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    assert(callback && "scheduling an empty callback");
    Impl& d = *m_impl;
    Impl::Entry* e = d.findOrCreate(target, paused);
    const double safeInterval = interval > 0.f ? interval : 0.0;
    if (Impl::Timer* existing = Impl::findTimer(*e, key)) {
        existing->interval = safeInterval;
        return;
    }
    auto timer = std::make_unique<Impl::Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = safeInterval;
    timer->delay = delay > 0.f ? delay : 0.0;
    timer->waitingForDelay = timer->delay > 0.0;
    timer->repeat = repeat;
    if (d.updating) {
        timer->fresh = true;
        d.freshTimers.push_back(timer.get());
    }
    e->timers.push_back(std::move(timer));
    ++e->liveTimers;
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Impl& d = *m_impl;
    Impl::Entry* e = d.find(target);
    if (!e) return;
    Impl::Timer* t = Impl::findTimer(*e, key);
    if (!t) return;
    Ref* toRelease = d.killTimer(e, t);
    d.collect();
    if (toRelease) toRelease->release();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    Impl& d = *m_impl;
    Impl::Entry* e = d.find(target);
    if (!e) return;
    Ref* toRelease = nullptr;
    for (auto& t : e->timers) {
        if (Ref* r = d.killTimer(e, t.get())) toRelease = r;
    }
    if (Ref* r = d.killUpdate(e)) toRelease = r;
    d.collect();
    if (toRelease) toRelease->release();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    const Impl::Entry* e = m_impl->find(target);
    return e && Impl::findTimer(*e, key) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, Ref* target, int priority, bool paused) {
    assert(callback && "scheduling an empty update");
    Impl& d = *m_impl;
    Impl::Entry* e = d.findOrCreate(target, paused);
    if (e->update) {
        // Like a keyed timer: scheduling again only changes the ordering.
        if (e->update->priority != priority) {
            e->update->priority = priority;
            d.updatesUnsorted = true;
            d.collect();
        }
        return;
    }
    auto slot = std::make_unique<Impl::UpdateSlot>();
    slot->callback = std::move(callback);
    slot->entry = e;
    slot->priority = priority;
    slot->order = d.nextOrder++;
    e->update = slot.get();
    d.insertUpdate(std::move(slot));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Impl& d = *m_impl;
    Impl::Entry* e = d.find(target);
    if (!e) return;
    Ref* toRelease = d.killUpdate(e);
    d.collect();
    if (toRelease) toRelease->release();
}

void Scheduler::pauseTarget(Ref* target) {
    if (Impl::Entry* e = m_impl->find(target)) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (Impl::Entry* e = m_impl->find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    const Impl::Entry* e = m_impl->find(target);
    return e && e->paused;
}

bool Scheduler::isUpdating() const { return m_impl->updating; }

void Scheduler::update(float dt) {
    Impl& d = *m_impl;
    assert(!d.updating && "Scheduler::update is not re-entrant");
    const double step = static_cast<double>(dt) * static_cast<double>(m_timeScale);
    d.updating = true;

    // Keeps the target alive across its own callback, so a target released to
    // zero inside it (a round removing itself) dies only after the call returns.
    // The callback is called in place, not copied: stored callbacks are never
    // replaced (scheduling a key again changes only its interval) and nothing
    // is destroyed while update() runs, so a callback that unschedules or
    // re-creates itself keeps running on intact storage.
    auto invoke = [](Ref* target, const Callback& callback, float passed) {
        if (target) target->retain();
        callback(passed);
        if (target) target->release();
    };

    // Per-frame updates, by priority. Slots added meanwhile wait in pendingUpdates.
    for (std::size_t i = 0; i < d.updates.size(); ++i) {
        Impl::UpdateSlot* slot = d.updates[i].get();
        if (!slot->live || !slot->entry->live || slot->entry->paused) continue;
        invoke(slot->entry->target, slot->callback, static_cast<float>(step));
    }

    // Keyed timers: targets in order of first scheduling, timers in order of
    // creation. Only what existed when the frame began takes part.
    const std::size_t entryCount = d.entries.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        Impl::Entry* e = d.entries[i].get();
        const std::size_t timerCount = e->timers.size();
        for (std::size_t j = 0; j < timerCount; ++j) {
            // Re-checked per timer: an earlier callback may pause or clear the target.
            if (!e->live || e->paused) break;
            Impl::Timer* t = e->timers[j].get();
            if (!t->live || t->fresh) continue;
            t->elapsed += step;
            if (t->waitingForDelay) {
                if (t->elapsed + kFireTolerance < t->delay) continue;
                t->waitingForDelay = false;
            } else if (t->interval > 0.0 && t->elapsed + kFireTolerance < t->interval) {
                continue;
            }
            const auto passed = static_cast<float>(t->elapsed);
            t->elapsed = 0.0;
            ++t->fired;
            Ref* target = e->target;
            if (target) target->retain();
            // A spent timer goes before its last call, so the call may schedule
            // the same key afresh.
            Ref* toRelease = nullptr;
            if (t->repeat != REPEAT_FOREVER && t->fired > t->repeat) toRelease = d.killTimer(e, t);
            if (toRelease) toRelease->release();  // the guard above still holds the target
            invoke(nullptr, t->callback, passed);
            if (target) target->release();
        }
    }

    d.updating = false;
    for (Impl::Timer* t : d.freshTimers) t->fresh = false;
    d.freshTimers.clear();
    d.collect();
}

}  // namespace vl

#include "vl/actions/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vl/actions/Action.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Node.h"

namespace vl {

namespace {

// References dropped by an operation. Releasing one may destroy a node or an
// action whose destructor calls back into the manager, so they are released
// only when the operation's bookkeeping is complete: declare it first in the
// function, so that it goes last.
using Graveyard = std::vector<RefPtr<Ref>>;

struct Slot {
    RefPtr<Action> action;  // null once removed, until the entry is compacted
    std::uint64_t addedInUpdate = 0;
};

// A target's actions in order. Most targets run one action at a time: that
// one lives inside the entry, so stepping it costs no extra indirection.
class SlotList {
public:
    [[nodiscard]] std::size_t size() const { return m_count; }
    [[nodiscard]] bool empty() const { return m_count == 0; }
    Slot& operator[](std::size_t i) { return i == 0 ? m_first : m_rest[i - 1]; }
    const Slot& operator[](std::size_t i) const { return i == 0 ? m_first : m_rest[i - 1]; }
    void push_back(Slot slot) {
        if (m_count == 0) {
            m_first = std::move(slot);
        } else {
            m_rest.push_back(std::move(slot));
        }
        ++m_count;
    }
    // Drops the removed slots, keeping the order of the rest.
    void eraseRemoved() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (!(*this)[i].action) continue;
            if (kept != i) (*this)[kept] = std::move((*this)[i]);
            ++kept;
        }
        m_count = kept;
        m_rest.resize(kept > 0 ? kept - 1 : 0);
        if (kept == 0) m_first = Slot{};
    }

private:
    Slot m_first;
    std::vector<Slot> m_rest;
    std::size_t m_count = 0;
};

struct Entry {
    RefPtr<Node> target;  // null once the target has no actions left (a gap in the order)
    SlotList slots;
    std::size_t live = 0;       // non-null slots
    std::uint64_t arrival = 0;  // entries are in this order
    bool paused = false;
    bool queued = false;  // on the list of entries to compact
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<Entry>> entries;  // in order of first action, with gaps swept out now and then
    std::unordered_map<const Node*, Entry*> byTarget;
    std::vector<Entry*> toCompact;
    std::size_t gaps = 0;
    std::uint64_t nextArrival = 0;
    std::uint64_t updateSerial = 0;
    bool updating = false;
    // What is removed while stepping stays alive until the step is over, so the
    // step loop needs no reference of its own on each action.
    Graveyard removedWhileUpdating;

    Entry* find(const Node* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void detach(Entry& entry, std::size_t index, Graveyard& graveyard) {
        RefPtr<Action> action = std::move(entry.slots[index].action);
        --entry.live;
        if (!entry.queued) {
            entry.queued = true;
            toCompact.push_back(&entry);
        }
        if (action->getTarget()) action->stop();
        (updating ? removedWhileUpdating : graveyard).emplace_back(action.get());
    }

    void detachAll(Entry& entry, Graveyard& graveyard) {
        for (std::size_t i = 0; i < entry.slots.size(); ++i) {
            if (entry.slots[i].action) detach(entry, i, graveyard);
        }
    }

    // Drops removed slots and targets left without actions. Deferred while
    // stepping so that indices and entries stay put under the loop. Only the
    // entries that lost an action are looked at, so that removing the actions
    // of many targets one by one stays linear; a target left without actions
    // leaves a gap in the order, swept out once gaps are half of the entries.
    void compact(Graveyard& graveyard) {
        if (updating || toCompact.empty()) return;
        // In the order of the entries, as their targets have always been released.
        if (toCompact.size() > 1) {
            std::sort(toCompact.begin(), toCompact.end(),
                      [](const Entry* a, const Entry* b) { return a->arrival < b->arrival; });
        }
        for (Entry* entry : toCompact) {
            entry->queued = false;
            entry->slots.eraseRemoved();
            if (entry->live == 0) {
                byTarget.erase(entry->target.get());
                graveyard.emplace_back(entry->target.get());
                entry->target = nullptr;
                ++gaps;
            }
        }
        toCompact.clear();
        if (gaps * 2 < entries.size()) return;
        std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return !entry->target; });
        gaps = 0;
    }
};

ActionManager::ActionManager() : m_impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    Graveyard graveyard;
    for (auto& entry : m_impl->entries) {
        if (!entry->target) continue;
        m_impl->detachAll(*entry, graveyard);
        graveyard.emplace_back(entry->target.get());
    }
    m_impl->entries.clear();
    m_impl->byTarget.clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    assert(!action->getTarget() && "the action is already running");
    Impl& impl = *m_impl;
    Entry* entry = impl.find(target);
    if (!entry) {
        auto created = std::make_unique<Entry>();
        created->target = target;
        created->arrival = impl.nextArrival++;
        entry = created.get();
        impl.entries.push_back(std::move(created));
        impl.byTarget.emplace(target, entry);
    }
    if (entry->live == 0) entry->paused = paused;
    entry->slots.push_back(Slot{RefPtr<Action>(action), impl.updating ? impl.updateSerial : 0});
    ++entry->live;
    action->startWithTarget(target);
    // Stepped first on the next frame, on every target alike; its start is this
    // one. A paused target's actions start when it resumes, as before.
    if (impl.updating && !entry->paused) action->startedInsideStep();
}

void ActionManager::removeAllActions() {
    Graveyard graveyard;
    for (auto& entry : m_impl->entries) m_impl->detachAll(*entry, graveyard);
    m_impl->compact(graveyard);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Graveyard graveyard;
    if (Entry* entry = m_impl->find(target)) {
        m_impl->detachAll(*entry, graveyard);
        m_impl->compact(graveyard);
    }
}

void ActionManager::removeAction(Action* action) {
    Graveyard graveyard;
    if (!action) return;
    Entry* entry = m_impl->find(action->getOriginalTarget());
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action.get() == action) {
            m_impl->detach(*entry, i, graveyard);
            break;
        }
    }
    m_impl->compact(graveyard);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    assert(tag != Action::INVALID_TAG);
    Graveyard graveyard;
    Entry* entry = m_impl->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action && entry->slots[i].action->getTag() == tag) {
            m_impl->detach(*entry, i, graveyard);
            break;
        }
    }
    m_impl->compact(graveyard);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    assert(tag != Action::INVALID_TAG);
    Graveyard graveyard;
    Entry* entry = m_impl->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action && entry->slots[i].action->getTag() == tag) m_impl->detach(*entry, i, graveyard);
    }
    m_impl->compact(graveyard);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    assert(tag != Action::INVALID_TAG);
    if (const Entry* entry = m_impl->find(target)) {
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            const Slot& slot = entry->slots[i];
            if (slot.action && slot.action->getTag() == tag) return slot.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = m_impl->find(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = m_impl->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = m_impl->find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = m_impl->find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    Graveyard graveyard;
    Impl& impl = *m_impl;
    assert(!impl.updating && "ActionManager::update re-entered");
    impl.updating = true;
    const std::uint64_t serial = ++impl.updateSerial;
    // Indices, not iterators: steps may append targets and actions. Entries are
    // not erased before the loop ends, and each is owned through a unique_ptr,
    // so `entry` stays valid even when the vector grows.
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < impl.entries.size(); ++i) {
        // Entries, actions and targets live apart on the heap: ask for the
        // next ones early so that their loads overlap with this step.
        if (const std::size_t count = impl.entries.size(); i + kAhead < count) {
            if (i + 2 * kAhead < count) __builtin_prefetch(impl.entries[i + 2 * kAhead].get());
            const Entry& ahead = *impl.entries[i + kAhead];
            __builtin_prefetch(ahead.target.get());
            __builtin_prefetch(ahead.slots[0].action.get());  // null when there is none: a prefetch can't fault
        }
        Entry* entry = impl.entries[i].get();
        if (entry->paused) continue;
        for (std::size_t j = 0; j < entry->slots.size() && !entry->paused; ++j) {
            Action* action = entry->slots[j].action.get();
            if (action == nullptr || entry->slots[j].addedInUpdate == serial) continue;
            // A step that removes its own action leaves it in removedWhileUpdating.
            action->step(dt);
            if (!action->isEndless() && action->isDone() && entry->slots[j].action.get() == action) {
                impl.detach(*entry, j, graveyard);
            }
        }
    }
    impl.updating = false;
    impl.compact(graveyard);
    // Released last (see Graveyard): one at a time, as releasing may remove more.
    while (!impl.removedWhileUpdating.empty()) {
        RefPtr<Ref> gone = std::move(impl.removedWhileUpdating.back());
        impl.removedWhileUpdating.pop_back();
    }
}

}  // namespace vl

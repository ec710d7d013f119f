#include "vl/actions/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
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

struct Entry {
    RefPtr<Node> target;
    std::vector<Slot> slots;
    std::size_t live = 0;  // non-null slots
    bool paused = false;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<Entry>> entries;  // in order of first action
    std::unordered_map<const Node*, Entry*> byTarget;
    std::uint64_t updateSerial = 0;
    bool updating = false;
    bool hasEmptySlots = false;

    Entry* find(const Node* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void detach(Entry& entry, std::size_t index, Graveyard& graveyard) {
        RefPtr<Action> action = std::move(entry.slots[index].action);
        --entry.live;
        hasEmptySlots = true;
        if (action->getTarget()) action->stop();
        graveyard.emplace_back(action.get());
    }

    void detachAll(Entry& entry, Graveyard& graveyard) {
        for (std::size_t i = 0; i < entry.slots.size(); ++i) {
            if (entry.slots[i].action) detach(entry, i, graveyard);
        }
    }

    // Drops removed slots and targets left without actions. Deferred while
    // stepping so that indices and entries stay put under the loop.
    void compact(Graveyard& graveyard) {
        if (updating || !hasEmptySlots) return;
        hasEmptySlots = false;
        for (auto& entry : entries) {
            std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
            if (entry->live == 0) {
                graveyard.emplace_back(entry->target.get());
                byTarget.erase(entry->target.get());
            }
        }
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->live == 0; });
    }
};

ActionManager::ActionManager() : m_impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    Graveyard graveyard;
    for (auto& entry : m_impl->entries) {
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
        entry = created.get();
        impl.entries.push_back(std::move(created));
        impl.byTarget.emplace(target, entry);
    }
    if (entry->live == 0) entry->paused = paused;
    entry->slots.push_back(Slot{RefPtr<Action>(action), impl.updating ? impl.updateSerial : 0});
    ++entry->live;
    action->startWithTarget(target);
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
        for (const Slot& slot : entry->slots) {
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
    for (std::size_t i = 0; i < impl.entries.size(); ++i) {
        Entry* entry = impl.entries[i].get();
        for (std::size_t j = 0; j < entry->slots.size() && !entry->paused; ++j) {
            if (!entry->slots[j].action || entry->slots[j].addedInUpdate == serial) continue;
            // Held here so a step that removes its own action cannot delete it mid-call.
            const RefPtr<Action> action = entry->slots[j].action;
            action->step(dt);
            if (action->isDone() && entry->slots[j].action == action) impl.detach(*entry, j, graveyard);
        }
    }
    impl.updating = false;
    impl.compact(graveyard);
}

}  // namespace vl

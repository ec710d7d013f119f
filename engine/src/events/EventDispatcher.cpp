#include "vl/events/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "vl/base/RefPtr.h"
#include "vl/events/EventKeyboard.h"
#include "vl/events/EventListener.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/Touch.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionScene.h"

namespace vl {

namespace {

using Listeners = std::vector<RefPtr<EventListener>>;

bool isAvailable(const EventListener& l) {
    return l.isRegistered() && l.isEnabled() && !l.isPaused() &&
           (l.getSceneGraphPriority() == nullptr || l.getSceneGraphPriority()->isRunning());
}

// Calls a copy of the handler (it may replace itself) while holding the node
// that listens, so a handler that removes its own node returns before the
// node is destroyed.
template <class Handler, class... Args>
auto invoke(Node* node, const Handler& handler, Args... args) {
    const Handler copy = handler;
    const RefPtr<Node> guard(node);
    return copy(args...);
}

// Numbers nodes in drawing order: children with a negative z-order, the node,
// then the other children. Only nodes already in `ranks` are recorded.
void rankInDrawingOrder(const Node* node, int& counter, std::unordered_map<const Node*, int>& ranks) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankInDrawingOrder(children[i], counter, ranks);
    if (auto it = ranks.find(node); it != ranks.end()) it->second = counter;
    ++counter;
    for (; i < children.size(); ++i) rankInDrawingOrder(children[i], counter, ranks);
}

void collectSubtree(const Node* node, std::unordered_set<const Node*>& out) {
    out.insert(node);
    for (const Node* child : node->getChildren()) collectSubtree(child, out);
}

}  // namespace

struct EventDispatcher::Impl {
    Listeners listeners;  // order of registration
    std::uint64_t nextOrder = 0;
    bool enabled = true;

    void registerListener(EventListener* listener, Node* node, int priority) {
        listener->m_registered = true;
        listener->m_paused = false;
        listener->m_node = node;
        listener->m_fixedPriority = priority;
        listener->m_order = nextOrder++;
        listeners.emplace_back(listener);
    }

    // Takes the matching listeners out. The caller drops the returned handles
    // last: a listener's destruction may release nodes that call back in.
    template <class Pred>
    Listeners takeOut(Pred pred) {
        Listeners removed;
        auto keep = std::stable_partition(listeners.begin(), listeners.end(),
                                          [&](const RefPtr<EventListener>& l) { return !pred(*l); });
        std::move(keep, listeners.end(), std::back_inserter(removed));
        listeners.erase(keep, listeners.end());
        std::vector<RefPtr<Touch>> claims;
        for (auto& l : removed) {
            l->m_registered = false;
            l->m_node = nullptr;
            if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
                auto& own = static_cast<EventListenerTouchOneByOne&>(*l).m_claimedTouches;
                std::move(own.begin(), own.end(), std::back_inserter(claims));
                own.clear();
            }
        }
        return removed;
    }

    // The touch is over: no listener holds it any longer.
    void forget(const Touch* touch) {
        for (auto& l : listeners) {
            if (l->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
            auto& claims = static_cast<EventListenerTouchOneByOne&>(*l).m_claimedTouches;
            std::erase_if(claims, [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
        }
    }

    // The scene whose listeners are asked. A finished transition has handed
    // over to its new scene, which replaces it only at the start of the next
    // frame; input is already on again, so it goes to that scene (a touch in
    // the frame between would otherwise find nobody and be lost).
    static const Scene* inputScene() {
        Director* director = Director::getInstance();
        const Scene* scene = director->getRunningScene();
        if (scene != nullptr && scene->isTransition()) {
            const auto* transition = static_cast<const TransitionScene*>(scene);
            if (transition->isFinished() && director->getNextScene() == transition->getInScene())
                return transition->getInScene();
        }
        return scene;
    }

    // The listeners of one type in the order they are asked, as strong handles
    // so that removal during the dispatch cannot destroy them under our feet.
    // Scene-graph listeners whose node is not in the running scene are left out.
    Listeners ordered(EventListener::Type type) const {
        Listeners before;
        Listeners sceneGraph;
        Listeners after;
        for (const auto& l : listeners) {
            if (l->getType() != type) continue;
            if (l->m_node)
                sceneGraph.push_back(l);
            else if (l->m_fixedPriority < 0)
                before.push_back(l);
            else
                after.push_back(l);
        }
        auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
            return a->m_fixedPriority < b->m_fixedPriority;
        };
        std::stable_sort(before.begin(), before.end(), byPriority);
        std::stable_sort(after.begin(), after.end(), byPriority);

        Listeners result = std::move(before);
        if (!sceneGraph.empty()) {
            std::unordered_map<const Node*, int> ranks;
            for (const auto& l : sceneGraph) ranks.emplace(l->m_node, -1);
            if (const Scene* scene = inputScene()) {
                int counter = 0;
                rankInDrawingOrder(scene, counter, ranks);
            }
            std::erase_if(sceneGraph, [&](const RefPtr<EventListener>& l) { return ranks[l->m_node] < 0; });
            // Topmost first; one node's listeners in order of registration
            // (the stable sort keeps it).
            std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                             [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                                 return ranks[a->m_node] > ranks[b->m_node];
                             });
            std::move(sceneGraph.begin(), sceneGraph.end(), std::back_inserter(result));
        }
        std::move(after.begin(), after.end(), std::back_inserter(result));
        return result;
    }

    std::unordered_set<const Node*> targets(const Node* target, bool recursive) const {
        std::unordered_set<const Node*> set;
        if (recursive)
            collectSubtree(target, set);
        else
            set.insert(target);
        return set;
    }
};

EventDispatcher::EventDispatcher() : m_impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    Listeners removed = m_impl->takeOut([](const EventListener&) { return true; });
    removed.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node);
    assert(!listener->isRegistered() && "a listener is registered once; register a clone()");
    if (!listener || !node || listener->isRegistered()) return;
    m_impl->registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener);
    assert(priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    assert(!listener->isRegistered() && "a listener is registered once; register a clone()");
    if (!listener || priority == 0 || listener->isRegistered()) return;
    m_impl->registerListener(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    Listeners removed = m_impl->takeOut([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    const auto set = m_impl->targets(target, recursive);
    Listeners removed = m_impl->takeOut([&](const EventListener& l) { return l.m_node && set.count(l.m_node); });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    const auto set = m_impl->targets(target, recursive);
    for (auto& l : m_impl->listeners)
        if (l->m_node && set.count(l->m_node)) l->m_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    const auto set = m_impl->targets(target, recursive);
    for (auto& l : m_impl->listeners)
        if (l->m_node && set.count(l->m_node)) l->m_paused = false;
}

void EventDispatcher::removeAllEventListeners() {
    Listeners removed = m_impl->takeOut([](const EventListener&) { return true; });
}

void EventDispatcher::setEnabled(bool enabled) { m_impl->enabled = enabled; }

bool EventDispatcher::isEnabled() const { return m_impl->enabled; }

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* target) const {
    std::vector<EventListener*> result;
    for (const auto& l : m_impl->listeners)
        if (target && l->m_node == target) result.push_back(l.get());
    return result;
}

void EventDispatcher::dispatchTouchEvent(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    Impl& d = *m_impl;
    using Code = EventTouch::EventCode;
    const bool finishing = code == Code::ENDED || code == Code::CANCELLED;
    if (!d.enabled) {
        if (finishing)
            for (const Touch* touch : touches) d.forget(touch);
        return;
    }
    if (touches.empty()) return;

    const Listeners ordered = d.ordered(EventListener::Type::TOUCH_ONE_BY_ONE);
    EventTouch event(code, touches);
    for (Touch* touch : touches) {
        if (code == Code::BEGAN) {
            for (const auto& l : ordered) {
                if (!d.enabled) break;  // a handler started a transition
                auto& listener = static_cast<EventListenerTouchOneByOne&>(*l);
                if (!isAvailable(listener) || !listener.onTouchBegan) continue;
                event.setCurrentTarget(listener.m_node);
                const bool claimed = invoke(listener.m_node, listener.onTouchBegan, touch, &event);
                if (claimed) {
                    // A listener removed by its own handler keeps no claim.
                    if (listener.isRegistered() && !listener.hasClaimed(touch))
                        listener.m_claimedTouches.emplace_back(touch);
                    if (listener.m_swallowTouches) break;
                }
                if (event.isStopped()) break;
            }
        } else {
            // Who holds the touch is fixed before anyone runs: a handler
            // claiming nothing new here can only drop claims.
            std::vector<EventListenerTouchOneByOne*> holders;
            for (const auto& l : ordered) {
                auto& listener = static_cast<EventListenerTouchOneByOne&>(*l);
                if (listener.hasClaimed(touch)) holders.push_back(&listener);
            }
            if (finishing) d.forget(touch);
            for (EventListenerTouchOneByOne* listener : holders) {
                if (!d.enabled) break;
                if (!isAvailable(*listener)) continue;
                const auto& handler = code == Code::MOVED   ? listener->onTouchMoved
                                      : code == Code::ENDED ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
                if (!handler) continue;
                event.setCurrentTarget(listener->m_node);
                invoke(listener->m_node, handler, touch, &event);
                if (event.isStopped()) break;
            }
        }
        if (event.isStopped()) break;
    }
    if (finishing && event.isStopped()) {
        // Touches after the stop still end for their holders' bookkeeping.
        for (const Touch* touch : touches) d.forget(touch);
    }
}

void EventDispatcher::dispatchKeyEvent(KeyCode code, bool pressed) {
    Impl& d = *m_impl;
    if (!d.enabled) return;
    const Listeners ordered = d.ordered(EventListener::Type::KEYBOARD);
    EventKeyboard event(code, pressed);
    for (const auto& l : ordered) {
        if (!d.enabled) break;
        auto& listener = static_cast<EventListenerKeyboard&>(*l);
        if (!isAvailable(listener)) continue;
        const auto& handler = pressed ? listener.onKeyPressed : listener.onKeyReleased;
        if (!handler) continue;
        event.setCurrentTarget(listener.m_node);
        invoke(listener.m_node, handler, code, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace vl

/*
 * Turns raw finger, mouse and key reports from the platform into the engine's touch and key
 * events. Each public entry point first passes its untouched arguments to report(). Fingers and
 * mouse then share begin, move and finish, which work on one list of active touches where an entry
 * ties a platform id to a Touch with a small engine id. Reports that match no active entry are
 * dropped on move and finish, so listeners don't get a MOVED or ENDED for a touch the router
 * doesn't hold. Keys go their own way through a list of held codes.
 */
#include "vl/events/InputRouter.h"

#include <algorithm>
#include <cassert>

#include "vl/events/EventDispatcher.h"
#include "vl/events/Touch.h"
#include "vl/scene/Director.h"

namespace vl {

namespace {

using Code = EventTouch::EventCode;

// The pointers are borrowed: the caller's vector of handles must outlive the dispatch, since by
// then the touches may already be gone from m_active.
std::vector<Touch*> raw(const std::vector<RefPtr<Touch>>& touches) {
    std::vector<Touch*> out;
    out.reserve(touches.size());
    for (const auto& t : touches) out.push_back(t.get());
    return out;
}

}  // namespace

InputRouter::InputRouter() = default;

InputRouter::InputRouter(EventDispatcher& dispatcher) : m_dispatcher(&dispatcher) {}

InputRouter::~InputRouter() = default;

EventDispatcher& InputRouter::dispatcher() {
    // A router built without a dispatcher asks the Director on each call instead of keeping the
    // answer.
    return m_dispatcher ? *m_dispatcher : Director::getInstance()->getEventDispatcher();
}

// Counts up from 0 until no active touch has the number, so ids stay small and are reused: with 0
// and 2 in use the result is 1.
int InputRouter::lowestFreeId() const {
    int id = 0;
    while (std::any_of(m_active.begin(), m_active.end(), [id](const Active& a) { return a.touch->getId() == id; }))
        ++id;
    return id;
}

// The mouse matches on its flag alone, so there is at most one mouse entry, and a finger with
// platform id 0 is not mistaken for it. A miss returns m_active.size(), which callers must test
// before indexing.
std::size_t InputRouter::indexOf(std::intptr_t platformId, bool mouse) const {
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        const Active& a = m_active[i];
        if (a.mouse == mouse && (mouse || a.platformId == platformId)) return i;
    }
    return m_active.size();
}

// Finds fingers only; the mouse's touch is not reachable this way.
Touch* InputRouter::findTouch(std::intptr_t platformId) const {
    const std::size_t i = indexOf(platformId, false);
    return i < m_active.size() ? m_active[i].touch.get() : nullptr;
}

// Every handler below updates the router's own state completely before it
// dispatches, and dispatches copies of the touch handles: a listener may call
// back into the router (cancelAll from a handler, say).

void InputRouter::begin(std::span<const std::intptr_t> ids, std::span<const Vec2> points, bool mouse) {
    assert(ids.size() == points.size());
    // Where assert is compiled out, surplus ids or points are ignored rather than read past the
    // shorter span.
    const std::size_t count = std::min(ids.size(), points.size());
    std::vector<RefPtr<Touch>> stuck;
    std::vector<RefPtr<Touch>> began;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = indexOf(ids[i], mouse);
        if (at < m_active.size()) {
            // Still down: its end never arrived. A finger reported twice in
            // one batch counts once.
            const Touch* existing = m_active[at].touch.get();
            if (std::any_of(began.begin(), began.end(),
                            [existing](const RefPtr<Touch>& t) { return t.get() == existing; }))
                continue;
            // The handle is copied before the erase, which would otherwise drop the entry's
            // reference while the CANCELLED event still needs the touch.
            stuck.push_back(m_active[at].touch);
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // The stuck entry is already erased here, so its id counts as free: a lone stuck touch
        // with id 0 is replaced by a new touch that also gets 0.
        RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(lowestFreeId(), points[i]));
        m_active.push_back(Active{ids[i], mouse, touch});
        began.push_back(std::move(touch));
    }
    if (!stuck.empty()) {
        // Ids may be reused by the new touches, so the stuck ones end first.
        dispatcher().dispatchTouchEvent(Code::CANCELLED, raw(stuck));
    }
    if (!began.empty()) dispatcher().dispatchTouchEvent(Code::BEGAN, raw(began));
}

void InputRouter::move(std::span<const std::intptr_t> ids, std::span<const Vec2> points, bool mouse) {
    assert(ids.size() == points.size());
    const std::size_t count = std::min(ids.size(), points.size());
    std::vector<RefPtr<Touch>> moved;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = indexOf(ids[i], mouse);
        if (at == m_active.size()) continue;  // not down: nothing to move
        m_active[at].touch->moveTo(points[i]);
        // A finger listed twice in a batch is moved twice and ends at its last point, but
        // listeners see it once in the event.
        if (std::find(moved.begin(), moved.end(), m_active[at].touch) == moved.end())
            moved.push_back(m_active[at].touch);
    }
    if (!moved.empty()) dispatcher().dispatchTouchEvent(Code::MOVED, raw(moved));
}

void InputRouter::finish(std::span<const std::intptr_t> ids, std::span<const Vec2> points, bool mouse, bool cancelled) {
    assert(ids.size() == points.size());
    const std::size_t count = std::min(ids.size(), points.size());
    std::vector<RefPtr<Touch>> ended;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = indexOf(ids[i], mouse);
        if (at == m_active.size()) continue;  // already ended, or never began
        // Holding a handle keeps the touch alive past the erase and through the dispatch. A second
        // report of the same finger in the batch then finds no entry and is skipped.
        RefPtr<Touch> touch = m_active[at].touch;
        if (touch->getLocation() != points[i]) touch->moveTo(points[i]);
        m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(at));
        ended.push_back(std::move(touch));
    }
    if (!ended.empty()) dispatcher().dispatchTouchEvent(cancelled ? Code::CANCELLED : Code::ENDED, raw(ended));
}

void InputRouter::touchesBegan(std::span<const std::intptr_t> ids, std::span<const Vec2> points) {
    report({Call::TouchesBegan, ids, points, false, KeyCode::NONE});
    begin(ids, points, false);
}

void InputRouter::touchesMoved(std::span<const std::intptr_t> ids, std::span<const Vec2> points) {
    report({Call::TouchesMoved, ids, points, false, KeyCode::NONE});
    move(ids, points, false);
}

void InputRouter::touchesEnded(std::span<const std::intptr_t> ids, std::span<const Vec2> points) {
    report({Call::TouchesEnded, ids, points, false, KeyCode::NONE});
    finish(ids, points, false, false);
}

void InputRouter::touchesCancelled(std::span<const std::intptr_t> ids, std::span<const Vec2> points) {
    report({Call::TouchesCancelled, ids, points, false, KeyCode::NONE});
    finish(ids, points, false, true);
}

void InputRouter::mouseDown(const Vec2& point, bool fromTouch) {
    report({Call::MouseDown, {}, {&point, 1}, fromTouch, KeyCode::NONE});
    if (fromTouch) return;  // the touch itself is reported too
    // Any value would do, because indexOf ignores the id when the mouse flag is set.
    const std::intptr_t id = 0;
    begin({&id, 1}, {&point, 1}, true);
}

void InputRouter::mouseMoved(const Vec2& point, bool fromTouch) {
    report({Call::MouseMoved, {}, {&point, 1}, fromTouch, KeyCode::NONE});
    if (fromTouch) return;
    const std::intptr_t id = 0;
    move({&id, 1}, {&point, 1}, true);
}

void InputRouter::mouseUp(const Vec2& point, bool fromTouch) {
    report({Call::MouseUp, {}, {&point, 1}, fromTouch, KeyCode::NONE});
    if (fromTouch) return;
    const std::intptr_t id = 0;
    finish({&id, 1}, {&point, 1}, true, false);
}

void InputRouter::cancelAll() {
    report({Call::CancelAll, {}, {}, false, KeyCode::NONE});
    // Held keys are forgotten without a release event, so a key still held afterwards counts as a
    // new press at its next repeat. This comes before the early return, so it also happens with no
    // touch down.
    m_keysDown.clear();
    if (m_active.empty()) return;
    std::vector<RefPtr<Touch>> cancelled;
    // The handles move into a local list and m_active is emptied before listeners run; a nested
    // cancelAll then finds no touches and returns.
    for (auto& a : m_active) cancelled.push_back(std::move(a.touch));
    m_active.clear();
    dispatcher().dispatchTouchEvent(Code::CANCELLED, raw(cancelled));
}

void InputRouter::keyPressed(KeyCode code) {
    report({Call::KeyPressed, {}, {}, false, code});
    // Auto-repeat reports a held key again and again; it is one press.
    if (std::find(m_keysDown.begin(), m_keysDown.end(), code) != m_keysDown.end()) return;
    // Recorded before the dispatch, so a repeat reported from inside a listener is already
    // filtered.
    m_keysDown.push_back(code);
    dispatcher().dispatchKeyEvent(code, true);
}

void InputRouter::keyReleased(KeyCode code) {
    report({Call::KeyReleased, {}, {}, false, code});
    // Every release is delivered, also one whose press came before we had
    // focus: the game acts on releases and a lost back key is worse than a
    // doubtful one.
    std::erase(m_keysDown, code);
    dispatcher().dispatchKeyEvent(code, false);
}

}  // namespace vl

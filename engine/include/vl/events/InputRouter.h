#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/events/KeyCode.h"
#include "vl/math/Vec2.h"

namespace vl {

class EventDispatcher;
class Touch;

// The platform-facing side of input: turns what the window system reports
// into touch and key events for the EventDispatcher. The director owns one.
//
// Points are in design coordinates already (GLView converts frame pixels).
// Platform finger ids are mapped to Touch objects with small ids (the lowest
// free one, so a lone mouse pointer is touch 0) that keep their start and
// previous locations. The router delivers each event once:
// - a mouse event that the platform synthesised from a touch it also reports
//   as a touch is dropped (pass fromTouch = true);
// - moves and ends of fingers that are not down are dropped;
// - a "began" for a finger that is still down cancels the old touch first (its
//   end never arrived), and cancelAll() cancels every finger on focus loss;
// - key auto-repeat (a press of a key that is already down) is dropped.
class InputRouter {
public:
    // One call the platform made, as it made it (before duplicates are
    // dropped), for whoever wants to see the input (an input recorder).
    enum class Call {
        TouchesBegan,
        TouchesMoved,
        TouchesEnded,
        TouchesCancelled,
        MouseDown,
        MouseMoved,
        MouseUp,
        CancelAll,
        KeyPressed,
        KeyReleased,
    };
    struct Report {
        Call call = Call::CancelAll;
        std::span<const std::intptr_t> ids;  // touches: platform ids; the mouse: none
        std::span<const Vec2> points;        // touches and the mouse, design points
        bool fromTouch = false;              // mouse calls
        KeyCode key = KeyCode::NONE;         // key calls
    };
    using Observer = std::function<void(const Report&)>;

    // Forwards to the director's event dispatcher.
    InputRouter();
    // Forwards to `dispatcher`, which must outlive the router.
    explicit InputRouter(EventDispatcher& dispatcher);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    // ids[i] goes with points[i]; both spans have the same length.
    void touchesBegan(std::span<const std::intptr_t> ids, std::span<const Vec2> points);
    void touchesMoved(std::span<const std::intptr_t> ids, std::span<const Vec2> points);
    void touchesEnded(std::span<const std::intptr_t> ids, std::span<const Vec2> points);
    void touchesCancelled(std::span<const std::intptr_t> ids, std::span<const Vec2> points);

    // The left mouse button as one touch; moves count only while it is down.
    void mouseDown(const Vec2& point, bool fromTouch = false);
    void mouseMoved(const Vec2& point, bool fromTouch = false);
    void mouseUp(const Vec2& point, bool fromTouch = false);

    // Cancels every touch that is down and forgets held keys (focus lost,
    // application sent to the background).
    void cancelAll();

    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);

    // Told of every call above before it is handled; empty = nobody.
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    [[nodiscard]] std::size_t getActiveTouchCount() const { return m_active.size(); }
    // The touch of a platform finger that is down, or null.
    [[nodiscard]] Touch* findTouch(std::intptr_t platformId) const;

private:
    struct Active {
        std::intptr_t platformId = 0;
        bool mouse = false;
        RefPtr<Touch> touch;
    };

    EventDispatcher& dispatcher();
    [[nodiscard]] int lowestFreeId() const;
    [[nodiscard]] std::size_t indexOf(std::intptr_t platformId, bool mouse) const;
    void begin(std::span<const std::intptr_t> ids, std::span<const Vec2> points, bool mouse);
    void move(std::span<const std::intptr_t> ids, std::span<const Vec2> points, bool mouse);
    void finish(std::span<const std::intptr_t> ids, std::span<const Vec2> points, bool mouse, bool cancelled);
    void report(const Report& what) const {
        if (m_observer) m_observer(what);
    }

    EventDispatcher* m_dispatcher = nullptr;  // not owned; null = the director's
    std::vector<Active> m_active;             // fingers that are down, in order of arrival
    std::vector<KeyCode> m_keysDown;
    Observer m_observer;
};

}  // namespace vl

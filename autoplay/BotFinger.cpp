/*
 * Posts the touches of one finger to the director's input router. A tap goes out whole at once,
 * while drag() only lays out a path whose next point each update() posts. Starting either one
 * first cancels a drag still under way.
 */
#include "BotFinger.h"

#include <vl/events/InputRouter.h>
#include <vl/scene/Director.h>

namespace {

vl::InputRouter& input() { return vl::Director::getInstance()->getInputRouter(); }

}  // namespace

void BotFinger::tap(const vl::Vec2& point) {
    cancel();
    ++m_gestures;
    input().touchesBegan({&m_id, 1}, {&point, 1});
    input().touchesEnded({&m_id, 1}, {&point, 1});
}

void BotFinger::drag(const std::vector<vl::Vec2>& points, int framesPerLeg) {
    cancel();
    if (points.empty()) return;
    ++m_gestures;
    const int steps = framesPerLeg < 1 ? 1 : framesPerLeg;
    m_path.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int s = 1; s <= steps; ++s) {
            // With 4 steps from x 0 to 100 this adds 25, 50, 75 and 100; the start is left out
            // because the path already holds it.
            m_path.push_back(points[i - 1] + (points[i] - points[i - 1]) * (static_cast<float>(s) / steps));
        }
    }
    m_next = 0;
}

void BotFinger::update() {
    if (m_path.empty()) return;
    // A one-point path is past its end on the second update, so the index is held at the last
    // point.
    const vl::Vec2 point = m_path[m_next < m_path.size() ? m_next : m_path.size() - 1];
    if (!m_down) {
        input().touchesBegan({&m_id, 1}, {&point, 1});
        m_down = true;
    } else if (m_next + 1 < m_path.size()) {
        input().touchesMoved({&m_id, 1}, {&point, 1});
    } else {
        input().touchesMoved({&m_id, 1}, {&point, 1});
        input().touchesEnded({&m_id, 1}, {&point, 1});
        m_down = false;
        m_path.clear();
        m_next = 0;
        return;
    }
    ++m_next;
}

void BotFinger::cancel() {
    if (m_down && !m_path.empty()) {
        const vl::Vec2 point = m_path[m_next < m_path.size() ? m_next : m_path.size() - 1];
        input().touchesCancelled({&m_id, 1}, {&point, 1});
    }
    m_down = false;
    m_path.clear();
    m_next = 0;
}

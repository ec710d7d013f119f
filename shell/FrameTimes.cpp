/*
 * Counts frame times in a fixed histogram and reads percentiles back from it: add fills the steps,
 * percentileMs walks them upwards until enough frames are seen.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameTimes::add(Duration took) {
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    // Truncation picks the step: 0.25 ms goes to step 2, which covers 0.2 to 0.3 ms.
    const auto step = static_cast<std::size_t>(std::max(0.0, ms) / kStepMs);
    ++m_steps[std::min(step, kSteps - 1)];
    ++m_count;
    if (ms > 1000.0 / 60.0) ++m_overBudget;
    m_maxMs = std::max(m_maxMs, ms);
}

void FrameTimes::clear() {
    m_steps.fill(0);
    m_count = 0;
    m_overBudget = 0;
    m_maxMs = 0.0;
}

double FrameTimes::percentileMs(double fraction) const {
    if (m_count == 0) return 0.0;
    // The frame at this rank (1-based) and every one below it.
    const auto rank =
        static_cast<std::int64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(m_count)));
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < kSteps; ++i) {
        seen += m_steps[i];
        // At least 1, so that fraction 0 passes over the empty steps.
        if (seen >= std::max<std::int64_t>(rank, 1)) {
            // The step's upper edge, held down to the longest frame; the last step has no upper
            // edge.
            return i + 1 == kSteps ? m_maxMs : std::min(m_maxMs, static_cast<double>(i + 1) * kStepMs);
        }
    }
    return m_maxMs;
}

std::string FrameTimes::summary() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%lld frames: median %.1f ms, 99 %% under %.1f ms, longest %.1f ms, %lld over 16.7 ms",
                  static_cast<long long>(m_count), percentileMs(0.5), percentileMs(0.99), m_maxMs,
                  static_cast<long long>(m_overBudget));
    return line;
}

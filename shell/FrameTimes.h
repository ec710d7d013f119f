#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

// How long the shell's frames took, wall time of the work (update, drawing and
// the swap), kept as a histogram of 0.1 ms steps so that recording a frame
// never allocates; a summary gives the median, the 99th percentile, the
// longest frame and how many missed a 60 Hz frame.
class FrameTimes {
public:
    using Duration = std::chrono::steady_clock::duration;

    void add(Duration took);
    void clear();

    [[nodiscard]] std::int64_t getCount() const { return m_count; }
    // The time below which `fraction` (0..1) of the frames took, to the step
    // above; the longest frame itself when the fraction falls among frames of
    // 100 ms and more.
    [[nodiscard]] double percentileMs(double fraction) const;
    [[nodiscard]] double maxMs() const { return m_maxMs; }
    // Frames longer than a 60 Hz frame (16.7 ms).
    [[nodiscard]] std::int64_t getCountOverBudget() const { return m_overBudget; }
    // "N frames: median A ms, 99 % under B ms, longest C ms, D over 16.7 ms".
    [[nodiscard]] std::string summary() const;

private:
    static constexpr double kStepMs = 0.1;
    static constexpr std::size_t kSteps = 1000;  // 0 to 100 ms; longer ones count in the last
    std::array<std::int64_t, kSteps> m_steps{};
    std::int64_t m_count = 0;
    std::int64_t m_overBudget = 0;
    double m_maxMs = 0.0;
};

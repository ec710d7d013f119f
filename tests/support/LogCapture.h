#pragma once

#include <string>
#include <vector>

#include "vl/base/Log.h"

namespace vl::test {

// Collects every log line while it lives and restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    // True when some line contains `text`.
    [[nodiscard]] bool contains(const std::string& text) const;
    // Number of lines containing `text`.
    [[nodiscard]] std::size_t count(const std::string& text) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    Log::Sink m_previous;
};

}  // namespace vl::test

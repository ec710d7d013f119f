/*
 * Installs a sink that holds a pointer to this object, so nested captures must end in reverse
 * order for each to put back the sink it replaced.
 */
#include "LogCapture.h"

#include <algorithm>

namespace vl::test {

LogCapture::LogCapture() {
    m_previous = Log::setSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::setSink(m_previous); }

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

std::size_t LogCapture::count(const std::string& text) const {
    return static_cast<std::size_t>(std::count_if(
        m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace vl::test

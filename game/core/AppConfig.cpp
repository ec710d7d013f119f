#include "core/AppConfig.h"

#include <cstdlib>

#include "vl/scene/Director.h"

AppConfig* AppConfig::m_pInstance = nullptr;

std::string AppConfig::resPath(std::string_view path) {
    std::string full(RES_ROOT);
    full += path;
    return full;
}

AppConfig* AppConfig::getInstance() {
    if (m_pInstance == nullptr) m_pInstance = new AppConfig();
    return m_pInstance;
}

void AppConfig::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

float AppConfig::getSceneOffsetX() const {
    const float width = vl::Director::getInstance()->getVisibleSize().width;
    // Truncation toward zero at both steps, so widths within a unit or two of
    // the design width (a 16:9 screen is 2730.67 wide) give no offset.
    const int difference = static_cast<int>(width - DESIGN_WIDTH);
    const int half = difference / 2;
    return static_cast<float>(std::abs(half));
}

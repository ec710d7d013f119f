/*
 * Keeps one process-wide flag that records initialization; repeated calls return early unless a
 * reinitialize is asked for.
 */
#include "vl/gaf/GafShaderManager.h"

namespace vl {
namespace {

bool& initializedFlag() {
    static bool initialized = false;
    return initialized;
}

}  // namespace

void GafShaderManager::initialize(bool reinitialize) {
    if (initializedFlag() && !reinitialize) return;
    initializedFlag() = true;
}

bool GafShaderManager::isInitialized() { return initializedFlag(); }

}  // namespace vl

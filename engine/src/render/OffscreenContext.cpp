#include "vl/render/OffscreenContext.h"

#if VL_HAVE_OSMESA
#include <GL/osmesa.h>
#endif

#include <algorithm>

#include "vl/base/Log.h"

namespace vl {

#if VL_HAVE_OSMESA
std::unique_ptr<OffscreenContext> OffscreenContext::create(int widthPx, int heightPx) {
    const int attribs[] = {OSMESA_FORMAT,
                           OSMESA_RGBA,
                           OSMESA_DEPTH_BITS,
                           24,
                           OSMESA_STENCIL_BITS,
                           8,
                           OSMESA_PROFILE,
                           OSMESA_COMPAT_PROFILE,
                           OSMESA_CONTEXT_MAJOR_VERSION,
                           2,
                           OSMESA_CONTEXT_MINOR_VERSION,
                           1,
                           0};
    OSMesaContext context = OSMesaCreateContextAttribs(attribs, nullptr);
    if (context == nullptr) {
        vlLog("OffscreenContext: OSMesa could not make a GL 2.1 compatibility context");
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->m_context = context;
    if (!result->resize(widthPx, heightPx)) {
        return nullptr;
    }
    return result;
}

OffscreenContext::~OffscreenContext() {
    if (m_context != nullptr) {
        if (OSMesaGetCurrentContext() == m_context) {
            OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        }
        OSMesaDestroyContext(m_context);
    }
}

bool OffscreenContext::makeCurrent() {
    if (OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, m_width, m_height) != GL_TRUE) {
        vlLog("OffscreenContext: OSMesa refused a %dx%d surface", m_width, m_height);
        return false;
    }
    return true;
}

bool OffscreenContext::resize(int widthPx, int heightPx) {
    m_width = std::max(widthPx, 1);
    m_height = std::max(heightPx, 1);
    m_buffer.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0u);
    return makeCurrent();
}

void* OffscreenContext::getProcAddress(const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); }

#else
// A build without OSMesa (a platform whose GL comes from elsewhere) renders on
// screen only.
std::unique_ptr<OffscreenContext> OffscreenContext::create(int /*widthPx*/, int /*heightPx*/) {
    vlLog("OffscreenContext: this build has no OSMesa, so it cannot render off screen");
    return nullptr;
}

OffscreenContext::~OffscreenContext() = default;

bool OffscreenContext::makeCurrent() { return false; }

bool OffscreenContext::resize(int /*widthPx*/, int /*heightPx*/) { return false; }

void* OffscreenContext::getProcAddress(const char* /*name*/) { return nullptr; }
#endif

}  // namespace vl

/*
 * Gives the engine an OSMesa GL context that draws into memory instead of a window. Creation makes
 * the context and hands over to the resize path, which makes it current on a full-size buffer and
 * then tries to move drawing into a framebuffer object. A non-zero m_framebuffer records that this
 * worked, and the surface size and the teardown both depend on it. Without OSMesa, creation yields
 * null and the other calls fail.
 */
#include "vl/render/OffscreenContext.h"

// First: it defines the prototypes osmesa.h's GL header would leave out.
#include "render/GLFunctions.h"

#if VL_HAVE_OSMESA
#include <GL/osmesa.h>
#endif

#include <algorithm>

#include "vl/base/Log.h"

namespace vl {

#if VL_HAVE_OSMESA
std::unique_ptr<OffscreenContext> OffscreenContext::create(int widthPx, int heightPx) {
    // Name and value pairs, ended by the single 0. Depth and stencil bits match the
    // GL_DEPTH24_STENCIL8 storage used later, so both drawing targets offer the same precision.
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
    // On failure the unique_ptr destroys the half-built object, and its destructor frees the
    // context.
    if (!result->resize(widthPx, heightPx)) {
        return nullptr;
    }
    return result;
}

OffscreenContext::~OffscreenContext() {
    if (m_context != nullptr) {
        // GL deletes act on whichever context is current, so with another one current they would
        // hit that context's objects.
        if (OSMesaGetCurrentContext() == m_context) {
            deleteFramebuffer();
            OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        }
        OSMesaDestroyContext(m_context);
    }
}

bool OffscreenContext::makeCurrent() {
    // With a framebuffer object the OSMesa surface is only a 1x1 placeholder; m_width and m_height
    // still hold the real drawing size. The size given here must fit what m_buffer holds.
    const int w = m_framebuffer != 0 ? 1 : m_width;
    const int h = m_framebuffer != 0 ? 1 : m_height;
    if (OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, w, h) != GL_TRUE) {
        vlLog("OffscreenContext: OSMesa refused a %dx%d surface", w, h);
        return false;
    }
    if (m_framebuffer != 0) m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return true;
}

bool OffscreenContext::resize(int widthPx, int heightPx) {
    // Sizes below 1 are raised, so 0 x -5 becomes 1x1 and the buffer is never empty.
    m_width = std::max(widthPx, 1);
    m_height = std::max(heightPx, 1);
    if (m_framebuffer == 0) {
        // The first surface is full size: it is what a context without
        // framebuffer objects draws into.
        m_buffer.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0u);
        if (!makeCurrent()) return false;
        // Not a failure: the full-size surface is already current and takes the drawing. The next
        // resize tries again.
        if (!makeFramebuffer()) return true;
        m_buffer.assign(1, 0u);
        // The buffer changed size, so OSMesa has to be told again; this also rebinds the
        // framebuffer object.
        return makeCurrent();
    }
    if (!makeCurrent()) return false;
    if (!makeFramebuffer()) {
        deleteFramebuffer();
        m_buffer.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0u);
        return makeCurrent();
    }
    return true;
}

bool OffscreenContext::makeFramebuffer() {
    // Needs the context current. m_gl is set only after a successful load, so non-null means a
    // usable function table.
    if (!m_gl) {
        auto gl = std::make_unique<GLFunctions>();
        if (!gl->load(&OffscreenContext::getProcAddress)) return false;
        m_gl = std::move(gl);
    }
    const GLFunctions* gl = m_gl.get();
    // The names are made once; a later resize only gives the same renderbuffers new storage.
    if (m_framebuffer == 0) {
        gl->glGenFramebuffers(1, &m_framebuffer);
        gl->glGenRenderbuffers(1, &m_colorBuffer);
        gl->glGenRenderbuffers(1, &m_depthStencil);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    // One packed renderbuffer serves both the depth and the stencil attachment.
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        vlLog("OffscreenContext: no %dx%d framebuffer object; drawing into OSMesa's buffer", m_width, m_height);
        deleteFramebuffer();
        return false;
    }
    return true;
}

void OffscreenContext::deleteFramebuffer() {
    if (!m_gl || m_framebuffer == 0) return;
    const GLFunctions* gl = m_gl.get();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &m_framebuffer);
    gl->glDeleteRenderbuffers(1, &m_colorBuffer);
    gl->glDeleteRenderbuffers(1, &m_depthStencil);
    // Zero sends makeCurrent() and resize() back to the full-size surface and makes a repeated
    // call return early.
    m_framebuffer = m_colorBuffer = m_depthStencil = 0;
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

// create() hands out no object in this build, so these members just report failure.
bool OffscreenContext::makeCurrent() { return false; }

bool OffscreenContext::resize(int /*widthPx*/, int /*heightPx*/) { return false; }

void* OffscreenContext::getProcAddress(const char* /*name*/) { return nullptr; }
#endif

}  // namespace vl

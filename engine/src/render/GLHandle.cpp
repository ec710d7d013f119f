/*
 * Creates and deletes the GL object behind a handle by kind; the destructor and move assignment
 * both release through reset().
 */
#include "render/GLHandle.h"

namespace vl {

GLHandle GLHandle::generate(const GLFunctions& gl, Kind kind) {
    GLuint id = 0;
    switch (kind) {
        case Kind::Texture:
            gl.glGenTextures(1, &id);
            break;
        case Kind::Buffer:
            gl.glGenBuffers(1, &id);
            break;
        case Kind::Framebuffer:
            gl.glGenFramebuffers(1, &id);
            break;
        case Kind::Renderbuffer:
            gl.glGenRenderbuffers(1, &id);
            break;
        case Kind::Program:
            id = gl.glCreateProgram();
            break;
        case Kind::Shader:
            break;  // needs a type: made by glCreateShader
    }
    // An id still 0, as for Shader, gives an empty handle that tests false and that reset() skips.
    return GLHandle(gl, kind, id);
}

void GLHandle::reset() {
    if (m_id == 0 || m_gl == nullptr) {
        return;
    }
    switch (m_kind) {
        case Kind::Texture:
            m_gl->glDeleteTextures(1, &m_id);
            break;
        case Kind::Buffer:
            m_gl->glDeleteBuffers(1, &m_id);
            break;
        case Kind::Framebuffer:
            m_gl->glDeleteFramebuffers(1, &m_id);
            break;
        case Kind::Renderbuffer:
            m_gl->glDeleteRenderbuffers(1, &m_id);
            break;
        case Kind::Program:
            m_gl->glDeleteProgram(m_id);
            break;
        case Kind::Shader:
            // GL only flags a shader that is still attached, so init() can drop its shader handles
            // and keep the program.
            m_gl->glDeleteShader(m_id);
            break;
    }
    // GL may reuse a deleted name, so the destructor must find 0 after an explicit reset().
    m_id = 0;
}

}  // namespace vl

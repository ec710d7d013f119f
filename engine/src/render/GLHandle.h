#pragma once

#include <utility>

#include "render/GLFunctions.h"

namespace vl {

// Owns one OpenGL object name and deletes it with the matching call. Move-only.
// The GLFunctions table (the renderer's) and the context must outlive it.
class GLHandle {
public:
    enum class Kind { Texture, Buffer, Framebuffer, Renderbuffer, Program, Shader };

    GLHandle() = default;
    GLHandle(const GLFunctions& gl, Kind kind, GLuint id) : m_gl(&gl), m_kind(kind), m_id(id) {}
    GLHandle(GLHandle&& o) noexcept : m_gl(o.m_gl), m_kind(o.m_kind), m_id(std::exchange(o.m_id, 0u)) {}
    GLHandle& operator=(GLHandle&& o) noexcept {
        if (this != &o) {
            reset();
            m_gl = o.m_gl;
            m_kind = o.m_kind;
            m_id = std::exchange(o.m_id, 0u);
        }
        return *this;
    }
    GLHandle(const GLHandle&) = delete;
    GLHandle& operator=(const GLHandle&) = delete;
    ~GLHandle() { reset(); }

    // Makes a new object of the kind (programs and shaders are made by their own calls).
    [[nodiscard]] static GLHandle generate(const GLFunctions& gl, Kind kind);

    [[nodiscard]] GLuint get() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    void reset();

private:
    const GLFunctions* m_gl = nullptr;
    Kind m_kind = Kind::Texture;
    GLuint m_id = 0;
};

}  // namespace vl

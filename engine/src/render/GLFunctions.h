#pragma once

// OpenGL entry points, loaded at run time from whichever context the renderer
// runs on (OSMesa off screen, GLX/EGL through SDL in a window). Nothing links
// against libGL's symbols directly: with OSMesa and libGL in one process the
// statically bound gl* would go to the wrong library.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace vl {

// Everything the renderer calls; each X(name) declares a pointer with the
// type of the real prototype (decltype only: the symbol is never referenced).
// clang-format off: one function a line (the formatter staircases X-lists)
#define VL_GL_REQUIRED_FUNCTIONS(X) \
    X(glGetString)                  \
    X(glGetIntegerv)                \
    X(glGetError)                   \
    X(glViewport)                   \
    X(glClearColor)                 \
    X(glClearStencil)               \
    X(glClear)                      \
    X(glEnable)                     \
    X(glDisable)                    \
    X(glBlendFuncSeparate)          \
    X(glColorMask)                  \
    X(glStencilMask)                \
    X(glStencilFunc)                \
    X(glStencilOp)                  \
    X(glGenTextures)                \
    X(glDeleteTextures)             \
    X(glBindTexture)                \
    X(glTexImage2D)                 \
    X(glTexParameteri)              \
    X(glPixelStorei)                \
    X(glReadPixels)                 \
    X(glActiveTexture)              \
    X(glDrawElements)               \
    X(glFlush)                      \
    X(glFinish)                     \
    X(glCreateShader)               \
    X(glShaderSource)               \
    X(glCompileShader)              \
    X(glGetShaderiv)                \
    X(glGetShaderInfoLog)           \
    X(glDeleteShader)               \
    X(glCreateProgram)              \
    X(glAttachShader)               \
    X(glBindAttribLocation)         \
    X(glLinkProgram)                \
    X(glGetProgramiv)               \
    X(glGetProgramInfoLog)          \
    X(glUseProgram)                 \
    X(glDeleteProgram)              \
    X(glGetUniformLocation)         \
    X(glUniform1i)                  \
    X(glUniform1f)                  \
    X(glUniform4f)                  \
    X(glEnableVertexAttribArray)    \
    X(glDisableVertexAttribArray)   \
    X(glVertexAttribPointer)        \
    X(glGenBuffers)                 \
    X(glDeleteBuffers)              \
    X(glBindBuffer)                 \
    X(glBufferData)                 \
    X(glScissor)
// clang-format on

// Framebuffer objects: core since 3.0, an extension on 2.1 (tried with EXT too).
// clang-format off: one function a line (the formatter staircases X-lists)
#define VL_GL_FRAMEBUFFER_FUNCTIONS(X) \
    X(glGenFramebuffers)               \
    X(glDeleteFramebuffers)            \
    X(glBindFramebuffer)               \
    X(glFramebufferTexture2D)          \
    X(glFramebufferRenderbuffer)       \
    X(glCheckFramebufferStatus)        \
    X(glGenRenderbuffers)              \
    X(glDeleteRenderbuffers)           \
    X(glBindRenderbuffer)              \
    X(glRenderbufferStorage)
// clang-format on

struct GLFunctions {
    using ProcLoader = void* (*)(const char* name);

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a declarator, not an expression
#define VL_GL_DECLARE(name) decltype(&::name) name = nullptr;
    VL_GL_REQUIRED_FUNCTIONS(VL_GL_DECLARE)
    VL_GL_FRAMEBUFFER_FUNCTIONS(VL_GL_DECLARE)
#undef VL_GL_DECLARE

    // Fills every pointer; false (with one log line naming the first missing
    // function) when the context lacks one.
    [[nodiscard]] bool load(ProcLoader loader);
};

}  // namespace vl

/*
 * Looks up each OpenGL entry point by name through the given loader and stops at the first missing
 * one, leaving the pointers after it as they were.
 */
#include "render/GLFunctions.h"

#include <string>

#include "vl/base/Log.h"

namespace vl {

namespace {

template <class F>
bool loadOne(F& target, GLFunctions::ProcLoader loader, const char* name, bool tryExt) {
    void* p = loader(name);
    if (p == nullptr && tryExt) {
        // For example, a missing glGenFramebuffers is looked up again as glGenFramebuffersEXT.
        p = loader((std::string(name) + "EXT").c_str());
    }
    target = reinterpret_cast<F>(p);
    if (p == nullptr) {
        vlLog("GLRenderer: the OpenGL context has no %s", name);
        return false;
    }
    return true;
}

}  // namespace

bool GLFunctions::load(ProcLoader loader) {
    bool ok = true;
#define VL_GL_LOAD(name) ok = ok && loadOne(name, loader, #name, false);
    VL_GL_REQUIRED_FUNCTIONS(VL_GL_LOAD)
#undef VL_GL_LOAD
#define VL_GL_LOAD_EXT(name) ok = ok && loadOne(name, loader, #name, true);
    VL_GL_FRAMEBUFFER_FUNCTIONS(VL_GL_LOAD_EXT)
#undef VL_GL_LOAD_EXT
    return ok;
}

}  // namespace vl

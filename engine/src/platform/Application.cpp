/*
 * Keeps the pointer to the one running Application, and GL context attributes that can be set
 * before it exists.
 */
#include "vl/platform/Application.h"

#include <cassert>

namespace vl {

namespace {

Application* s_application = nullptr;
GLContextAttrs s_contextAttrs;

}  // namespace

Application::Application() {
    assert(s_application == nullptr && "one application at a time");
    s_application = this;
}

Application::~Application() {
    // Where asserts are compiled out, a newer instance may hold the pointer by now.
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { s_contextAttrs = attrs; }

const GLContextAttrs& Application::getGLContextAttrs() { return s_contextAttrs; }

}  // namespace vl

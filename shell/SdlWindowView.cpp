/*
 * Opens an SDL2 window with an OpenGL 2.1 context and feeds what SDL reports to the engine.
 * create() sets everything up, then pollEvents() or waitForEvents() passes each queued event to
 * handle(), which sends mouse and keys to the Director's input router, fingers to the inherited
 * touch handlers, and window changes to the hooks. Positions go from window units to drawable
 * pixels to frame pixels, and this depends on the drawable size and letterbox that
 * updateLetterbox() stored last. Closing only raises a flag, which the main loop reads through
 * windowShouldClose().
 */
#include "SdlWindowView.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "vl/base/Log.h"
#include "vl/events/InputRouter.h"
#include "vl/media/Image.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace {

// handle() uses this for both press and release, so the two carry the same code. Keys without a
// mapping give nullopt and never reach the router.
std::optional<vl::KeyCode> keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return vl::KeyCode::BACK;
        case SDLK_MENU:
            return vl::KeyCode::MENU;
        case SDLK_LEFT:
            return vl::KeyCode::LEFT_ARROW;
        case SDLK_RIGHT:
            return vl::KeyCode::RIGHT_ARROW;
        case SDLK_UP:
            return vl::KeyCode::UP_ARROW;
        case SDLK_DOWN:
            return vl::KeyCode::DOWN_ARROW;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return vl::KeyCode::ENTER;
        case SDLK_SPACE:
            return vl::KeyCode::SPACE;
        default:
            return std::nullopt;
    }
}

// The game's picture in the title bar and the task switcher, from the
// content pack; without it the window keeps the desktop's default.
constexpr const char* kIconFile = "res/common/icon.png";

// Every failure here ends in a log line and a plain return, so create() carries on and the window
// opens without the icon.
void setWindowIcon(SDL_Window* window) {
    const std::string path = vl::FileUtils::getInstance()->fullPathForFilename(kIconFile);
    std::optional<vl::Image> icon = path.empty() ? std::nullopt : vl::Image::fromPngFile(path);
    if (!icon) {
        vlLog("shell: no window icon (%s not in the assets)", kIconFile);
        return;
    }
    // The surface borrows the image's pixels instead of copying them, so icon has to outlive it.
    // The pitch is four bytes per pixel: a 256 pixel wide icon has rows of 1024 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->getData().data(), icon->getWidth(), icon->getHeight(), 32, icon->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        vlLog("shell: no window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

}  // namespace

SdlWindowView* SdlWindowView::create(const std::string& title, int windowWidth, int windowHeight, int frameWidth,
                                     int frameHeight, const vl::GLContextAttrs& attrs) {
    // A 2.1 compatibility context: what the renderer's shaders are written for.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    // SDL reads these attributes when it makes the window and its context, so they all have to be
    // set before SDL_CreateWindow; later changes would not reach this window.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto* view = new SdlWindowView();
    // From here the autorelease pool owns the view, so the early returns below need no delete. The
    // destructor copes with a window or context that was never made.
    view->autorelease();
    view->setTitle(title);
    view->m_window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                          windowHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!view->m_window) {
        vlLog("shell: cannot open a %dx%d OpenGL window: %s", windowWidth, windowHeight, SDL_GetError());
        return nullptr;
    }
    setWindowIcon(view->m_window.get());
    // SDL also makes the new context current on this thread, which SDL_GL_SetSwapInterval below
    // relies on.
    view->m_context.reset(SDL_GL_CreateContext(view->m_window.get()));
    if (!view->m_context) {
        vlLog("shell: cannot make an OpenGL 2.1 context with %d stencil bits: %s", attrs.stencilBits, SDL_GetError());
        return nullptr;
    }
    // Vertical sync where the driver offers it; the loop paces itself anyway.
    SDL_GL_SetSwapInterval(1);
    // On a high-density screen the drawable has more pixels than the window
    // has points: the frame gets them too.
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(view->m_window.get(), &drawableWidth, &drawableHeight);
    // Drawable pixels per window unit, taken from the width. A 1280 wide window with a 2560 pixel
    // drawable gives 2.0, so a 1280x720 frame becomes 2560x1440. A zero width on either side falls
    // back to 1.0.
    const double density =
        windowWidth > 0 && drawableWidth > 0 ? static_cast<double>(drawableWidth) / windowWidth : 1.0;
    view->setFrameSize(static_cast<float>(std::lround(frameWidth * density)),
                       static_cast<float>(std::lround(frameHeight * density)));
    // Has to follow setFrameSize, because the letterbox is computed from the frame size. No hooks
    // are set yet, so onResize does not fire for this first size; the owner reads it from the
    // getters.
    view->updateLetterbox();
    return view;
}

SdlWindowView::~SdlWindowView() {
    // The context goes before its window.
    m_context.reset();
    m_window.reset();
}

void SdlWindowView::swapBuffers() {
    if (m_window) SDL_GL_SwapWindow(m_window.get());
}

void SdlWindowView::makeCurrent() {
    if (m_window && m_context) SDL_GL_MakeCurrent(m_window.get(), m_context.get());
}

void SdlWindowView::end() {
    m_closeRequested = true;
    vl::GLView::end();
}

void* SdlWindowView::getProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlWindowView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
}

// The wait already took this event off the queue, so it is handled first and the rest drained
// after it. That keeps the order of arrival, such as a press before its release.
void SdlWindowView::waitForEvents(int ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) != 0) {
        handle(event);
        pollEvents();
    }
}

void SdlWindowView::updateLetterbox() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window.get(), &w, &h);
    if (w <= 0 || h <= 0) {
        // The last good size and letterbox stay in place, so later positions still map through
        // valid numbers.
        return;  // minimised
    }
    m_drawableWidth = w;
    m_drawableHeight = h;
    // The frame keeps the size of the launch; only the picture's place changes.
    const vl::Size& frame = getFrameSize();
    m_letterbox = WindowLetterbox(static_cast<int>(frame.width), static_cast<int>(frame.height), w, h);
    // Called once the new values are stored, so a hook that asks the getters sees the same state
    // as its arguments.
    if (m_hooks.onResize) m_hooks.onResize(w, h, m_letterbox);
}

// With a 1280 wide window and a 2560 pixel drawable, dx is 2, so a mouse x of 100 becomes drawable
// pixel 200 before the letterbox maps it into the frame. Window sizes of zero count as 1 to avoid
// dividing by zero.
vl::Vec2 SdlWindowView::windowToFrame(float x, float y) const {
    // Window coordinates differ from drawable pixels on high-density screens.
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(m_window.get(), &ww, &wh);
    const float dx = static_cast<float>(m_drawableWidth) / static_cast<float>(ww > 0 ? ww : 1);
    const float dy = static_cast<float>(m_drawableHeight) / static_cast<float>(wh > 0 ? wh : 1);
    return m_letterbox.drawableToFrame({x * dx, y * dy});
}

// Uses the same scale as windowToFrame but stops at drawable pixels, the space the letterbox tests
// in. A change to the scaling belongs in both.
bool SdlWindowView::isOnPicture(int windowX, int windowY) const {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(m_window.get(), &ww, &wh);
    const float dx = static_cast<float>(m_drawableWidth) / static_cast<float>(ww > 0 ? ww : 1);
    const float dy = static_cast<float>(m_drawableHeight) / static_cast<float>(wh > 0 ? wh : 1);
    return m_letterbox.isInPicture({static_cast<float>(windowX) * dx, static_cast<float>(windowY) * dy});
}

// Reports only a change of isActive(), not each event. If a window loses focus and is then
// minimised, the first event fires onBackground and the second finds it already inactive. Likewise
// onForeground waits until the window is both focused and not minimised.
void SdlWindowView::updateActive(bool wasActive) {
    if (wasActive && !isActive()) {
        if (m_hooks.onBackground) m_hooks.onBackground();
    } else if (!wasActive && isActive()) {
        if (m_hooks.onForeground) m_hooks.onForeground();
    }
}

void SdlWindowView::handle(const SDL_Event& event) {
    vl::InputRouter& router = vl::Director::getInstance()->getInputRouter();
    switch (event.type) {
        case SDL_QUIT:
            m_closeRequested = true;
            break;
        case SDL_WINDOWEVENT: {
            // Taken before the switch below changes the flags, so that updateActive can compare
            // the state before and after this event.
            const bool wasActive = isActive();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    m_closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    m_minimised = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateLetterbox();
                    m_redrawWanted = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    m_redrawWanted = true;
                    break;
                default:
                    break;
            }
            updateActive(wasActive);
            break;
        }
        // The mouse is touch 0. SDL also reports touches as mouse events
        // (which == SDL_TOUCH_MOUSEID); the router drops those, as the finger
        // events below already carry them.
        case SDL_MOUSEBUTTONDOWN:
            // A press on the bars around the picture touches nothing.
            if (event.button.button == SDL_BUTTON_LEFT && isOnPicture(event.button.x, event.button.y)) {
                router.mouseDown(frameToDesign(windowToFrame(static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y))),
                                 event.button.which == SDL_TOUCH_MOUSEID);
            }
            break;
        case SDL_MOUSEMOTION:
            // Unlike the press, moves and releases are not tested against the picture: a drag may
            // leave it, and a release over the bars still has to end the touch that began inside.
            router.mouseMoved(
                frameToDesign(windowToFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))),
                event.motion.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                router.mouseUp(frameToDesign(windowToFrame(static_cast<float>(event.button.x),
                                                           static_cast<float>(event.button.y))),
                               event.button.which == SDL_TOUCH_MOUSEID);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are normalised to the window.
            const vl::Vec2 drawable{event.tfinger.x * static_cast<float>(m_drawableWidth),
                                    event.tfinger.y * static_cast<float>(m_drawableHeight)};
            // Only the start of a touch is tested, for the same reason as with the mouse: a finger
            // that slides onto the bars must still deliver its end.
            if (event.type == SDL_FINGERDOWN && !m_letterbox.isInPicture(drawable)) break;
            const vl::Vec2 frame = m_letterbox.drawableToFrame(drawable);
            const std::intptr_t id = static_cast<std::intptr_t>(event.tfinger.fingerId);
            // The touch handlers take parallel arrays. SDL reports one finger per event, so the
            // addresses of these locals serve as arrays of length 1. Positions are passed in frame
            // pixels, without the frameToDesign step of the mouse path.
            const float x = frame.x;
            const float y = frame.y;
            if (event.type == SDL_FINGERDOWN)
                handleTouchesBegin(1, &id, &x, &y);
            else if (event.type == SDL_FINGERMOTION)
                handleTouchesMove(1, &id, &x, &y);
            else
                handleTouchesEnd(1, &id, &x, &y);
            break;
        }
        case SDL_KEYDOWN:
            // A held key makes SDL repeat the key-down event; dropping the repeats leaves one
            // press for each release.
            if (event.key.repeat != 0) break;
            if (event.key.keysym.sym == SDLK_F3 || event.key.keysym.sym == SDLK_f) {
                if (m_hooks.onToggleStats) m_hooks.onToggleStats();
            } else if (const auto code = keyFor(event.key.keysym.sym)) {
                router.keyPressed(*code);
            }
            break;
        case SDL_KEYUP:
            if (const auto code = keyFor(event.key.keysym.sym)) router.keyReleased(*code);
            break;
        default:
            break;
    }
}

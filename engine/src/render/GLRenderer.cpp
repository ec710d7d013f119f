#include "vl/render/GLRenderer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/GLFunctions.h"
#include "render/GLHandle.h"
#include "render/StatsOverlay.h"
#include "vl/base/Log.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/GLView.h"
#include "vl/scene/Director.h"

namespace vl {

namespace {

// Fixed attribute locations, bound by name before the program is linked, so flush and setUpState
// need not query them.
constexpr GLuint kPositionAttrib = 0;
constexpr GLuint kColorAttrib = 1;
constexpr GLuint kTexCoordAttrib = 2;
constexpr std::size_t kMaxBatchVertices = 65536;  // 16-bit indices
constexpr int kMaxMaskLevels = 8;                 // one stencil bit per level
// The shader drops alpha at or below the threshold; alpha does not go below 0 here, so -1 drops
// nothing.
constexpr float kNoAlphaTest = -1.f;

// One pair of shaders for GLSL 1.20 (every GL 2.1+ compatibility context we
// meet: Mesa's llvmpipe through OSMesa or GLX, desktop drivers) and GLSL ES
// 1.00 (OpenGL ES 2.0, WebGL 1): the bodies are common, the first lines say
// which language it is. Texel times vertex colour; while a mask is drawn,
// fragments at or below the alpha threshold are dropped so they leave the
// stencil untouched.
constexpr const char* kDesktopShaderHeader = "#version 120\n";
constexpr const char* kEsVertexShaderHeader = "#version 100\n";
// Colours and texture coordinates of a 2D game need no more than mediump.
constexpr const char* kEsFragmentShaderHeader = "#version 100\nprecision mediump float;\n";

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kFragmentShader = R"(
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaThreshold) discard;
    gl_FragColor = c;
}
)";

// OpenGL ES contexts (WebGL's too) name themselves so at the start of their
// version string; a browser's ES context also names WebGL.
bool isOpenGLES(const char* version) {
    return version != nullptr && std::string_view(version).substr(0, 9) == "OpenGL ES";
}
bool isWebGL(const char* version) {
    return version != nullptr && std::string_view(version).find("WebGL") != std::string_view::npos;
}
constexpr GLenum kWebGLDepthStencil = 0x84F9;            // DEPTH_STENCIL
constexpr GLenum kWebGLDepthStencilAttachment = 0x821A;  // DEPTH_STENCIL_ATTACHMENT

// A level first draws its shape into one stencil bit and then, once drawingContent is set, clips
// what follows. Its index in Target::masks is its bit number.
struct MaskLevel {
    float alphaThreshold = 1.f;
    bool inverted = false;
    bool drawingContent = false;
};

// One render target: the screen (no framebuffer object) or an off-screen pass.
struct Target {
    // These three handles stay empty for the screen, and for a reused pass while its objects
    // remain with the KeptPass.
    GLHandle framebuffer;
    GLHandle colorTexture;
    GLHandle depthStencil;
    // The framebuffer drawn to: 0 for the screen, `framebuffer` or a kept pass's.
    GLuint framebufferId = 0;
    int keptPass = -1;  // index in Impl::keptPasses, or -1
    int widthPx = 0;
    int heightPx = 0;
    // Lower-left corner of the target's viewport (the screen's picture may
    // sit inside bars).
    int viewportX = 0;
    int viewportY = 0;
    Rect worldRect;
    // Off-screen passes put the world's top row into the texture's first row,
    // so the result samples like an uploaded image (v = 0 at the top).
    bool topRowFirst = false;
    std::vector<MaskLevel> masks;
    int stencilBits = 0;
};

struct TextureEntry {
    GLHandle texture;
    std::uint64_t generation = 0;
    std::size_t bytes = 0;  // of the storage last given to GL
    // Off-screen results hold colour premultiplied by alpha (that is what
    // blending into a transparent target leaves); draws of them are adjusted
    // so that they composite like straight-alpha images.
    bool premultiplied = false;
};

// The buffers of an off-screen pass, kept for the next pass of the same size
// (a transition draws one or two every frame): its framebuffer, depth-stencil
// and the result texture, whose colour texture the texture table owns. Free
// for reuse when nobody but this holds the texture.
struct KeptPass {
    GLHandle framebuffer;
    GLHandle depthStencil;
    RefPtr<Texture2D> texture;
    int widthPx = 0;
    int heightPx = 0;
    // Set while an open target draws into this pass, so a nested push of the same size does not
    // take it as well.
    bool drawing = false;
    std::uint64_t lastFrame = 0;
};

constexpr std::size_t colorBytes(int widthPx, int heightPx) {
    return static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx) * 4u;
}

struct ResolvedTexture {
    GLuint id = 0;
    bool premultiplied = false;
};

}  // namespace

class GLRenderer::Impl {
public:
    GLFunctions gl;
    GLHandle program;
    GLHandle vertexBuffer;
    GLHandle indexBuffer;
    GLHandle whiteTexture;
    GLint projectionLocation = -1;
    // The framebuffer bound when the renderer was made is its screen (0 for a
    // window; an off-screen context may have bound one of its own).
    GLuint screenFramebuffer = 0;
    GLint alphaThresholdLocation = -1;

    int surfaceWidth = 1;
    int surfaceHeight = 1;
    std::optional<Rect> screenRectOverride;
    struct Viewport {
        int x, y, width, height;  // top-left origin
    };
    std::optional<Viewport> screenViewport;

    std::vector<Target> targets;                     // [0] is the screen while a frame runs
    std::vector<std::vector<MaskLevel>> spareMasks;  // mask lists of finished targets, for the next ones
    std::vector<KeptPass> keptPasses;
    // Counts beginFrame calls. A pass drawn between frames carries the number of the frame before
    // it.
    std::uint64_t frameSerial = 0;
    // Keyed by address, so an entry has to go when its texture dies; otherwise a new texture at
    // the same address could pick up the old entry.
    std::unordered_map<const Texture2D*, TextureEntry> textures;
    std::vector<const Texture2D*> warnedTextures;

    // Pending batch.
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    // Texture, blend function and alpha threshold hold for the whole batch, so none of them may
    // change while triangles are pending.
    GLuint batchTexture = 0;
    BlendFunc batchBlend;
    float alphaThreshold = kNoAlphaTest;

    RenderStats stats;
    RenderStats lastStats;
    bool inFrame = false;
    bool warnedMaskDepth = false;
    std::string description;
    bool es = false;     // an OpenGL ES 2.0 / WebGL 1 context
    bool webgl = false;  // a browser's

    bool init();
    GLHandle compileShader(GLenum type, const char* header, const char* body);
    [[nodiscard]] Target newTarget() {
        Target target;
        if (!spareMasks.empty()) {
            target.masks = std::move(spareMasks.back());
            spareMasks.pop_back();
            target.masks.clear();
        }
        return target;
    }
    void retire(Target& target) { spareMasks.push_back(std::move(target.masks)); }
    void popTarget() {
        retire(targets.back());
        targets.pop_back();
    }
    // Lets go of kept passes nobody holds any more that were not used in the
    // last frame (or all of them).
    void dropKeptPasses(bool all) {
        // Open targets refer to kept passes by index: leave them alone while one draws.
        if (!all && std::any_of(keptPasses.begin(), keptPasses.end(), [](const KeptPass& p) { return p.drawing; })) {
            return;
        }
        for (std::size_t i = keptPasses.size(); i-- > 0;) {
            KeptPass& pass = keptPasses[i];
            const bool idle =
                !pass.drawing && pass.texture->getReferenceCount() == 1 && pass.lastFrame + 1 < frameSerial;
            if (!all && !idle) continue;
            textures.erase(pass.texture.get());
            keptPasses.erase(keptPasses.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void flush();
    ResolvedTexture textureFor(const Texture2D* texture);
    void bindTarget(const Target& target);
    void applyMaskState(const Target& target);
    void setProjection(const Rect& world, bool topRowFirst);
    void drawStatsOverlay();
    void setUpState();
    // Draws are accepted while a frame or an off-screen pass is open.
    [[nodiscard]] bool drawing() const { return !targets.empty(); }
};

// ---------------------------------------------------------------------------

bool GLRenderer::Impl::init() {
    const auto* version = reinterpret_cast<const char*>(gl.glGetString(GL_VERSION));
    es = isOpenGLES(version);
    webgl = isWebGL(version);
    const GLHandle vs =
        compileShader(GL_VERTEX_SHADER, es ? kEsVertexShaderHeader : kDesktopShaderHeader, kVertexShader);
    const GLHandle fs =
        compileShader(GL_FRAGMENT_SHADER, es ? kEsFragmentShaderHeader : kDesktopShaderHeader, kFragmentShader);
    if (!vs || !fs) {
        return false;
    }
    program = GLHandle::generate(gl, GLHandle::Kind::Program);
    gl.glAttachShader(program.get(), vs.get());
    gl.glAttachShader(program.get(), fs.get());
    gl.glBindAttribLocation(program.get(), kPositionAttrib, "a_position");
    gl.glBindAttribLocation(program.get(), kColorAttrib, "a_color");
    gl.glBindAttribLocation(program.get(), kTexCoordAttrib, "a_texCoord");
    gl.glLinkProgram(program.get());
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char info[512] = {};
        gl.glGetProgramInfoLog(program.get(), sizeof info, nullptr, info);
        vlLog("GLRenderer: the shader program does not link: %s", info);
        return false;
    }
    gl.glUseProgram(program.get());
    gl.glUniform1i(gl.glGetUniformLocation(program.get(), "u_texture"), 0);
    projectionLocation = gl.glGetUniformLocation(program.get(), "u_projection");
    alphaThresholdLocation = gl.glGetUniformLocation(program.get(), "u_alphaThreshold");
    gl.glUniform1f(alphaThresholdLocation, kNoAlphaTest);

    vertexBuffer = GLHandle::generate(gl, GLHandle::Kind::Buffer);
    indexBuffer = GLHandle::generate(gl, GLHandle::Kind::Buffer);

    // Untextured triangles sample one white texel, so they batch like any other.
    whiteTexture = GLHandle::generate(gl, GLHandle::Kind::Texture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl.glBindTexture(GL_TEXTURE_2D, whiteTexture.get());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    const auto* rendererName = reinterpret_cast<const char*>(gl.glGetString(GL_RENDERER));
    GLint stencilBits = 0;
    gl.glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    description = std::string(es ? "" : "OpenGL ") + (version ? version : "?") + ", " +
                  (rendererName ? rendererName : "?") + ", " + std::to_string(stencilBits) + " stencil bits";
    return gl.glGetError() == GL_NO_ERROR;
}

GLHandle GLRenderer::Impl::compileShader(GLenum type, const char* header, const char* body) {
    GLHandle shader(gl, GLHandle::Kind::Shader, gl.glCreateShader(type));
    const char* sources[2] = {header, body};
    gl.glShaderSource(shader.get(), 2, sources, nullptr);
    gl.glCompileShader(shader.get());
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char info[512] = {};
        gl.glGetShaderInfoLog(shader.get(), sizeof info, nullptr, info);
        vlLog("GLRenderer: a %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        return {};
    }
    return shader;
}

void GLRenderer::Impl::flush() {
    if (indices.empty()) {
        vertices.clear();
        return;
    }
    gl.glBindTexture(GL_TEXTURE_2D, batchTexture);
    // Colour takes the node's blend function; alpha always accumulates
    // coverage, so an off-screen target ends up with a meaningful alpha.
    gl.glBlendFuncSeparate(batchBlend.src, batchBlend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glUniform1f(alphaThresholdLocation, alphaThreshold);

    gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.get());
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                    GL_STREAM_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.get());
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                    indices.data(), GL_STREAM_DRAW);
    // Offsets into the bound buffer are passed as pointers, as GL wants them.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the value is an offset, never dereferenced here
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    gl.glVertexAttribPointer(kPositionAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                             offset(offsetof(Vertex, position)));
    gl.glVertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                             offset(offsetof(Vertex, color)));
    gl.glVertexAttribPointer(kTexCoordAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, u)));
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);

    ++stats.drawCalls;
    stats.triangles += static_cast<unsigned>(indices.size() / 3);
    vertices.clear();
    indices.clear();
}

ResolvedTexture GLRenderer::Impl::textureFor(const Texture2D* texture) {
    if (texture == nullptr) {
        return {whiteTexture.get(), false};
    }
    auto it = textures.find(texture);
    if (it != textures.end() && (it->second.generation == texture->getGeneration() || !texture->hasImage())) {
        return {it->second.texture.get(), it->second.premultiplied};
    }
    if (!texture->hasImage()) {
        if (std::find(warnedTextures.begin(), warnedTextures.end(), texture) == warnedTextures.end()) {
            warnedTextures.push_back(texture);
            vlLog("GLRenderer: texture '%s' has no pixels; drawn as flat colour", texture->getKey().c_str());
        }
        return {whiteTexture.get(), false};
    }
    // Uploading rebinds the texture unit, so the pending batch goes first.
    flush();
    if (it == textures.end()) {
        it = textures.emplace(texture, TextureEntry{GLHandle::generate(gl, GLHandle::Kind::Texture), 0}).first;
    }
    const Image& image = texture->getImage();
    gl.glBindTexture(GL_TEXTURE_2D, it->second.texture.get());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.getData().data());
    it->second.generation = texture->getGeneration();
    it->second.bytes = image.getData().size();
    it->second.premultiplied = false;
    ++stats.textureUploads;
    texture->releaseUploadedImage();
    return {it->second.texture.get(), false};
}

// Sets scale and offset so that the world rectangle fills clip space from -1 to 1. For an origin
// of 0 and a width of 800, sx is 0.0025 and the offset -1, so x = 400 lands on 0. The program must
// be current.
void GLRenderer::Impl::setProjection(const Rect& world, bool topRowFirst) {
    // The lower bound keeps an empty rectangle from causing a division by zero.
    const float w = std::max(world.size.width, 1e-6f);
    const float h = std::max(world.size.height, 1e-6f);
    const float sx = 2.f / w;
    float sy = 2.f / h;
    float oy = -world.origin.y * sy - 1.f;
    if (topRowFirst) {
        sy = -sy;
        // With the sign of sy turned, the world's top edge maps to -1, the framebuffer's first
        // row, and its bottom edge to +1.
        oy = world.origin.y * (2.f / h) + 1.f;
    }
    gl.glUniform4f(projectionLocation, sx, sy, -world.origin.x * sx - 1.f, oy);
}

// Restores everything that differs between targets, so it serves both for opening a target and for
// returning to the one below after a pass.
void GLRenderer::Impl::bindTarget(const Target& target) {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target.framebufferId);
    gl.glViewport(target.viewportX, target.viewportY, target.widthPx, target.heightPx);
    setProjection(target.worldRect, target.topRowFirst);
    applyMaskState(target);
}

// Translates the target's mask stack into GL state, in one of three forms: no masks and no stencil
// test, a shape being written into its bit with colour off, or content tested against the bits. It
// changes alphaThreshold as well, so the batch must be empty when it runs.
void GLRenderer::Impl::applyMaskState(const Target& target) {
    if (target.masks.empty()) {
        gl.glDisable(GL_STENCIL_TEST);
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glStencilMask(0xff);
        alphaThreshold = kNoAlphaTest;
        return;
    }
    // The innermost level still drawing its shape writes its bit; levels
    // above it (a clipping node inside that shape) and every level when all
    // draw content test theirs: set inside a mask, clear inside an inverted one.
    int writer = -1;
    // Searches from the innermost level outwards; writer stays -1 when all levels draw content.
    for (int i = static_cast<int>(target.masks.size()) - 1; i >= 0; --i) {
        if (!target.masks[static_cast<std::size_t>(i)].drawingContent) {
            writer = i;
            break;
        }
    }
    GLuint testMask = 0;
    GLuint testRef = 0;
    // With level 0 normal and level 1 inverted, both drawing content, testMask is binary 11 and
    // testRef 01: pixels inside the first shape and outside the second pass.
    for (int i = writer + 1; i < static_cast<int>(target.masks.size()); ++i) {
        const GLuint bit = 1u << i;
        testMask |= bit;
        if (!target.masks[static_cast<std::size_t>(i)].inverted) {
            testRef |= bit;
        }
    }
    gl.glEnable(GL_STENCIL_TEST);
    if (writer >= 0) {
        const GLuint bit = 1u << writer;
        const float threshold = target.masks[static_cast<std::size_t>(writer)].alphaThreshold;
        gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        gl.glStencilMask(bit);
        // GL_REPLACE stores the reference value through the stencil mask, so the writer's bit must
        // be in the reference; being outside testMask, it does not affect the comparison. If level
        // 0 writes while level 1 clips, the reference is 11 and testMask 10: pixels with bit 1 set
        // pass, and only bit 0 is written.
        gl.glStencilFunc(testMask == 0 ? GL_ALWAYS : GL_EQUAL, static_cast<GLint>(testRef | bit), testMask);
        gl.glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // A threshold of 1 (or more) means the shape's geometry alone counts.
        alphaThreshold = threshold >= 1.f ? kNoAlphaTest : threshold;
    } else {
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Content only tests the bits; they have to survive for the content drawn after it.
        gl.glStencilMask(0);
        gl.glStencilFunc(GL_EQUAL, static_cast<GLint>(testRef), testMask);
        gl.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        alphaThreshold = kNoAlphaTest;
    }
}

// Draws the frame rate and the draw calls of the frame just finished. It replaces the batch
// outright and reads targets.front(), so endFrame calls it after flushing and while the screen
// target is still open.
void GLRenderer::Impl::drawStatsOverlay() {
    Director* director = Director::getInstance();
    const std::string text = StatsOverlay::formatLine(director->getFrameRate(), lastStats.drawCalls);
    std::vector<Vertex> overlayVertices;
    std::vector<std::uint16_t> overlayIndices;
    const Target& screen = targets.front();
    // One font pixel grows with the screen but is at least 2 pixels: a height of 720 gives 4, and
    // 240 gives 2 instead of 1.33.
    const float pixel = std::max(2.f, static_cast<float>(screen.heightPx) / 180.f);
    StatsOverlay::appendText(text, Vec2{pixel * 2.f, pixel * 2.f}, pixel, overlayVertices, overlayIndices);
    if (overlayIndices.empty()) {
        return;
    }
    // Drawn in pixels over whatever the frame showed.
    setProjection(Rect{0.f, 0.f, static_cast<float>(screen.widthPx), static_cast<float>(screen.heightPx)}, false);
    batchTexture = whiteTexture.get();
    batchBlend = BlendFunc::alphaNonPremultiplied();
    vertices = std::move(overlayVertices);
    indices = std::move(overlayIndices);
    flush();
}

// Sets the state the drawing code relies on and does not set again per draw. It comes before
// bindTarget, whose projection uniform needs the program to be current.
void GLRenderer::Impl::setUpState() {
    gl.glUseProgram(program.get());
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glEnable(GL_BLEND);
    gl.glEnableVertexAttribArray(kPositionAttrib);
    gl.glEnableVertexAttribArray(kColorAttrib);
    gl.glEnableVertexAttribArray(kTexCoordAttrib);
}

// ---------------------------------------------------------------------------

GLRenderer::GLRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

GLRenderer::~GLRenderer() {
    // Kept passes hold textures whose destructors call back into the renderer.
    if (m_impl) m_impl->dropKeptPasses(true);
}

std::unique_ptr<GLRenderer> GLRenderer::create(ProcLoader loader) {
    auto impl = std::make_unique<Impl>();
    if (loader == nullptr || !impl->gl.load(loader)) {
        return nullptr;
    }
    if (impl->gl.glGetString(GL_VERSION) == nullptr) {
        vlLog("GLRenderer: no OpenGL context is current");
        return nullptr;
    }
    GLint bound = 0;
    impl->gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    impl->screenFramebuffer = static_cast<GLuint>(bound);
    if (!impl->init()) {
        vlLog("GLRenderer: the OpenGL context refused the renderer's set-up");
        return nullptr;
    }
    return std::unique_ptr<GLRenderer>(new GLRenderer(std::move(impl)));
}

void GLRenderer::setSurfaceSize(int widthPx, int heightPx) {
    // Sizes of 0 or less become 1, so later divisions and allocations get a positive size.
    m_impl->surfaceWidth = std::max(widthPx, 1);
    m_impl->surfaceHeight = std::max(heightPx, 1);
}

int GLRenderer::getSurfaceWidth() const { return m_impl->surfaceWidth; }
int GLRenderer::getSurfaceHeight() const { return m_impl->surfaceHeight; }

// Takes effect at the next beginFrame, which copies the values into the screen target.
void GLRenderer::setScreenViewport(int x, int y, int widthPx, int heightPx) {
    m_impl->screenViewport = Impl::Viewport{x, y, std::max(widthPx, 1), std::max(heightPx, 1)};
}
void GLRenderer::clearScreenViewport() { m_impl->screenViewport.reset(); }

void GLRenderer::setScreenRect(const Rect& worldRect) { m_impl->screenRectOverride = worldRect; }
void GLRenderer::clearScreenRect() { m_impl->screenRectOverride.reset(); }

void GLRenderer::beginFrame(const Color4F& clear) {
    Impl& s = *m_impl;
    assert(!s.inFrame && "beginFrame without endFrame");
    s.inFrame = true;
    s.stats = {};
    s.vertices.clear();
    s.indices.clear();
    ++s.frameSerial;
    s.dropKeptPasses(false);

    Target screen = s.newTarget();
    screen.widthPx = s.surfaceWidth;
    screen.heightPx = s.surfaceHeight;
    if (s.screenViewport) {
        screen.widthPx = s.screenViewport->width;
        screen.heightPx = s.screenViewport->height;
        screen.viewportX = s.screenViewport->x;
        // GL counts rows from the bottom.
        screen.viewportY = s.surfaceHeight - s.screenViewport->y - s.screenViewport->height;
    }
    if (s.screenRectOverride) {
        screen.worldRect = *s.screenRectOverride;
    } else {
        screen.worldRect = Director::getInstance()->getOpenGLView()->getViewportInDesign();
    }
    GLint stencilBits = 0;
    screen.framebufferId = s.screenFramebuffer;
    s.gl.glBindFramebuffer(GL_FRAMEBUFFER, s.screenFramebuffer);
    s.gl.glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    screen.stencilBits = stencilBits;
    while (!s.targets.empty()) s.popTarget();
    s.targets.push_back(std::move(screen));

    s.setUpState();
    s.bindTarget(s.targets.back());
    s.gl.glClearStencil(0);
    const Target& target = s.targets.back();
    const bool bars = target.viewportX != 0 || target.viewportY != 0 || target.widthPx != s.surfaceWidth ||
                      target.heightPx != s.surfaceHeight;
    if (bars) {
        // Black bars around the picture, then the picture's own clear colour.
        s.gl.glClearColor(0.f, 0.f, 0.f, 1.f);
        s.gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        s.gl.glEnable(GL_SCISSOR_TEST);
        s.gl.glScissor(target.viewportX, target.viewportY, target.widthPx, target.heightPx);
    }
    s.gl.glClearColor(clear.r, clear.g, clear.b, clear.a);
    // Depth is never tested, but it shares its buffer with the stencil: clearing
    // both is one fast clear, the stencil alone a read-modify-write of every pixel.
    s.gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (bars) s.gl.glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::endFrame() {
    Impl& s = *m_impl;
    assert(s.inFrame && "endFrame without beginFrame");
    if (s.targets.size() > 1) {
        vlLog("GLRenderer: %zu off-screen targets left open at the end of the frame", s.targets.size() - 1);
    }
    s.flush();
    while (s.targets.size() > 1) {
        s.popTarget();
    }
    s.targets.back().masks.clear();
    s.bindTarget(s.targets.back());
    s.lastStats = s.stats;
    if (Director::getInstance()->isDisplayStats()) {
        s.drawStatsOverlay();
    }
    while (!s.targets.empty()) s.popTarget();
    s.inFrame = false;
    // A queued frame holds on to everything it draws with, deleted textures and
    // buffers included, until GL runs it. A window's swap submits it; an
    // off-screen context has no swap, and Mesa would keep queueing frame after
    // frame, with the storage of every texture they used. Into a framebuffer
    // object of its own even a flush leaves the frame held: wait for it there.
    if (s.screenFramebuffer != 0) {
        s.gl.glFinish();
    } else {
        s.gl.glFlush();
    }
}

// Copies the caller's vertices and indices into the batch, so the arrays need not outlive the
// call. Indices count from the first vertex passed in, and one call may bring at most
// kMaxBatchVertices vertices.
void GLRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount, const BlendFunc& blend) {
    Impl& s = *m_impl;
    if (!s.drawing() || vertexCount == 0 || indexCount == 0) {
        return;
    }
    assert(vertexCount <= kMaxBatchVertices);
    // Counts calls, while drawCalls counts flushed batches; the gap between the two shows how well
    // batching works.
    ++s.stats.submissions;
    // May flush in order to upload, so it runs before the batch's texture and blend function are
    // compared or replaced.
    const ResolvedTexture resolved = s.textureFor(texture);
    // A premultiplied texel composites with (ONE, dst) once the vertex colour
    // is premultiplied too; that equals (SRC_ALPHA, dst) on a straight texel.
    const bool adjust = resolved.premultiplied && blend.src == BlendFunc::SRC_ALPHA;
    const BlendFunc effective = adjust ? BlendFunc{BlendFunc::ONE, blend.dst} : blend;
    // An empty batch has nothing to protect, so it simply takes on the new texture and blend
    // function.
    if (!s.indices.empty() && (resolved.id != s.batchTexture || effective != s.batchBlend ||
                               s.vertices.size() + vertexCount > kMaxBatchVertices)) {
        s.flush();
    }
    s.batchTexture = resolved.id;
    s.batchBlend = effective;
    // Shifts the caller's indices past the vertices already pending: with 100 in the batch, index
    // 2 becomes 102. The limit check above keeps the sum within 65535.
    const auto base = static_cast<std::uint16_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), vertices, vertices + vertexCount);
    if (adjust) {
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. At alpha 255 the colour is unchanged.
        const auto premultiply = [](std::uint8_t c, std::uint8_t a) {
            return static_cast<std::uint8_t>((unsigned{c} * unsigned{a} + 127u) / 255u);
        };
        // Touches only the vertices just appended; earlier ones in the batch already have their
        // final colours.
        for (auto v = s.vertices.end() - static_cast<std::ptrdiff_t>(vertexCount); v != s.vertices.end(); ++v) {
            v->color = Color4B{premultiply(v->color.r, v->color.a), premultiply(v->color.g, v->color.a),
                               premultiply(v->color.b, v->color.a), v->color.a};
        }
    }
    s.indices.reserve(s.indices.size() + indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) {
        assert(indices[i] < vertexCount);
        s.indices.push_back(static_cast<std::uint16_t>(base + indices[i]));
    }
}

// Opens a mask level. What is drawn next forms its shape, beginMaskedContent switches to the
// clipped content, and popMask ends the level.
void GLRenderer::pushMask(float alphaThreshold, bool inverted) {
    Impl& s = *m_impl;
    if (!s.drawing()) {
        return;
    }
    // Triangles still pending were submitted under the previous mask state and must be drawn under
    // it.
    s.flush();
    Target& target = s.targets.back();
    const int level = static_cast<int>(target.masks.size());
    // The target's own stencil depth counts too: on a screen without stencil bits even level 0 is
    // over the limit.
    if (level >= std::min(kMaxMaskLevels, target.stencilBits) && !s.warnedMaskDepth) {
        s.warnedMaskDepth = true;
        vlLog("GLRenderer: masks nested %d deep, but the target has %d stencil bits; deeper masks do not clip",
              level + 1, target.stencilBits);
    }
    target.masks.push_back(MaskLevel{alphaThreshold, inverted, false});
    if (level >= std::min(kMaxMaskLevels, target.stencilBits)) {
        // Over the limit: the level is kept for balance but clips nothing.
        target.masks.back().drawingContent = true;
        // This level never writes its bit, and an inverted level passes where its bit is 0, so the
        // test lets everything through.
        target.masks.back().inverted = true;
        s.applyMaskState(target);
        return;
    }
    // Start the level from an empty shape: clear its bit only.
    s.gl.glStencilMask(1u << level);
    s.gl.glClearStencil(0);
    // glClear obeys the stencil mask but not the stencil test, so this level's bit is cleared
    // across the whole target and outer levels keep theirs.
    s.gl.glClear(GL_STENCIL_BUFFER_BIT);
    s.applyMaskState(target);
}

// Must follow pushMask and the drawing of the shape. From here on, draws show only where the shape
// was drawn, or only outside it for an inverted mask.
void GLRenderer::beginMaskedContent() {
    Impl& s = *m_impl;
    if (!s.drawing()) {
        return;
    }
    Target& target = s.targets.back();
    assert(!target.masks.empty() && "beginMaskedContent without pushMask");
    if (target.masks.empty()) {
        return;
    }
    // The shape has to reach the stencil buffer while colour writes are still off.
    s.flush();
    target.masks.back().drawingContent = true;
    s.applyMaskState(target);
}

// Goes back to the enclosing level's state. The finished level's bit stays in the stencil buffer
// until the next pushMask at that depth clears it.
void GLRenderer::popMask() {
    Impl& s = *m_impl;
    if (!s.drawing()) {
        return;
    }
    Target& target = s.targets.back();
    assert(!target.masks.empty() && "popMask without pushMask");
    if (target.masks.empty()) {
        return;
    }
    s.flush();
    target.masks.pop_back();
    s.applyMaskState(target);
}

void GLRenderer::pushOffscreen(int widthPx, int heightPx, const Rect& worldRect, const Color4F& clear) {
    Impl& s = *m_impl;
    // Render textures may draw between frames (from a timer, at set-up).
    if (!s.drawing()) {
        s.setUpState();
    }
    s.flush();
    Target target = s.newTarget();
    target.widthPx = std::max(widthPx, 1);
    target.heightPx = std::max(heightPx, 1);
    target.worldRect = worldRect;
    target.topRowFirst = true;
    target.stencilBits = 8;
    for (std::size_t i = 0; i < s.keptPasses.size(); ++i) {
        KeptPass& pass = s.keptPasses[i];
        if (pass.drawing || pass.widthPx != target.widthPx || pass.heightPx != target.heightPx ||
            pass.texture->getReferenceCount() != 1) {
            continue;
        }
        pass.drawing = true;
        pass.lastFrame = s.frameSerial;
        target.keptPass = static_cast<int>(i);
        target.framebufferId = pass.framebuffer.get();
        break;
    }
    if (target.keptPass < 0) {
        target.colorTexture = GLHandle::generate(s.gl, GLHandle::Kind::Texture);
        s.gl.glBindTexture(GL_TEXTURE_2D, target.colorTexture.get());
        s.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        s.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        s.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        s.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        s.gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target.widthPx, target.heightPx, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          nullptr);
        target.depthStencil = GLHandle::generate(s.gl, GLHandle::Kind::Renderbuffer);
        s.gl.glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil.get());
        // WebGL 1 has packed depth and stencil only as its own format, bound
        // to one attachment point of its own.
        s.gl.glRenderbufferStorage(GL_RENDERBUFFER, s.webgl ? kWebGLDepthStencil : GL_DEPTH24_STENCIL8, target.widthPx,
                                   target.heightPx);
        target.framebuffer = GLHandle::generate(s.gl, GLHandle::Kind::Framebuffer);
        target.framebufferId = target.framebuffer.get();
        s.gl.glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
        s.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colorTexture.get(), 0);
        if (s.webgl) {
            s.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, kWebGLDepthStencilAttachment, GL_RENDERBUFFER,
                                           target.depthStencil.get());
        } else {
            s.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                           target.depthStencil.get());
            s.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           target.depthStencil.get());
        }
        if (s.gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            vlLog("GLRenderer: an off-screen target of %dx%d pixels is incomplete; its draws are lost", target.widthPx,
                  target.heightPx);
        }
    }
    ++s.stats.offscreenPasses;
    s.targets.push_back(std::move(target));
    s.bindTarget(s.targets.back());
    // The target holds premultiplied colour (see popOffscreen), so the
    // straight clear colour is premultiplied too.
    s.gl.glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
    s.gl.glStencilMask(0xff);
    s.gl.glClearStencil(0);
    s.gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

RefPtr<Texture2D> GLRenderer::popOffscreen(bool readBack) {
    Impl& s = *m_impl;
    const std::size_t floor = s.inFrame ? 1u : 0u;  // the screen stays while a frame runs
    assert(s.targets.size() > floor && "popOffscreen without pushOffscreen");
    if (s.targets.size() <= floor) {
        return {};
    }
    s.flush();
    Target target = std::move(s.targets.back());
    s.targets.pop_back();
    s.retire(target);

    RefPtr<Texture2D> result;
    if (target.keptPass >= 0) {
        KeptPass& pass = s.keptPasses[static_cast<std::size_t>(target.keptPass)];
        pass.drawing = false;
        if (!readBack) {
            // The texture of the kept pass now holds the new pixels.
            result = pass.texture;
        } else {
            // A read-back result keeps the GPU pixels too, as a new pass's does:
            // its colour texture goes with it and the pass is not kept.
            auto entry = s.textures.find(pass.texture.get());
            target.colorTexture = std::move(entry->second.texture);
            s.textures.erase(entry);
            // Still bound for the read below.
            target.framebuffer = std::move(pass.framebuffer);
            target.depthStencil = std::move(pass.depthStencil);
            s.keptPasses.erase(s.keptPasses.begin() + static_cast<std::ptrdiff_t>(target.keptPass));
            for (Target& open : s.targets) {
                if (open.keptPass > target.keptPass) --open.keptPass;
            }
        }
    }
    if (!result) {
        if (readBack) {
            Image image(target.widthPx, target.heightPx);
            s.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
            s.gl.glReadPixels(0, 0, target.widthPx, target.heightPx, GL_RGBA, GL_UNSIGNED_BYTE, image.getData().data());
            // Back to straight alpha, which is what images hold.
            auto& px = image.getData();
            for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
                const unsigned a = px[i + 3];
                if (a != 0 && a != 255) {
                    for (std::size_t c = 0; c < 3; ++c) {
                        px[i + c] = static_cast<std::uint8_t>(std::min(255u, (px[i + c] * 255u + a / 2) / a));
                    }
                }
            }
            result = Texture2D::create(std::move(image));
        } else {
            result = Texture2D::createGpuOnly(target.widthPx, target.heightPx, target.colorTexture.get());
            // Kept for the next pass of this size.
            s.keptPasses.push_back(KeptPass{std::move(target.framebuffer), std::move(target.depthStencil), result,
                                            target.widthPx, target.heightPx, false, s.frameSerial});
        }
        // The pass's colour texture already holds the pixels: no upload needed.
        s.textures[result.get()] = TextureEntry{std::move(target.colorTexture), result->getGeneration(),
                                                colorBytes(target.widthPx, target.heightPx), true};
    }
    if (s.drawing()) {
        s.bindTarget(s.targets.back());
    } else {
        s.gl.glBindFramebuffer(GL_FRAMEBUFFER, s.screenFramebuffer);
    }
    return result;
}

// Drops the GL texture that belongs to a Texture2D. It has to run before the object's address can
// be used again, because the table is keyed by that address.
void GLRenderer::forgetTexture(const Texture2D& texture) {
    Impl& s = *m_impl;
    const auto it = s.textures.find(&texture);
    if (it == s.textures.end()) {
        return;
    }
    // Pending triangles refer to the GL name, so they are drawn before the name is deleted.
    if (it->second.texture.get() == s.batchTexture && !s.indices.empty()) {
        s.flush();
    }
    s.textures.erase(it);
    std::erase(s.warnedTextures, &texture);
}

void GLRenderer::prepareTexture(const Texture2D& texture) { (void)m_impl->textureFor(&texture); }

// Takes the coarser axis of the current target: 1280 units across 640 pixels give 2. Without an
// open target the answer is 1.
float GLRenderer::getWorldUnitsPerPixel() const {
    const Impl& s = *m_impl;
    if (s.targets.empty()) return 1.f;
    const Target& t = s.targets.back();
    return std::max(t.worldRect.size.width / static_cast<float>(std::max(t.widthPx, 1)),
                    t.worldRect.size.height / static_cast<float>(std::max(t.heightPx, 1)));
}

const RenderStats& GLRenderer::getLastFrameStats() const { return m_impl->lastStats; }

// Flushes first, so that the pending batch is in the counts; this splits a batch that later draws
// might have joined.
const RenderStats& GLRenderer::getCurrentFrameStats() {
    m_impl->flush();
    return m_impl->stats;
}

Image GLRenderer::captureScreen() {
    Impl& s = *m_impl;
    s.flush();
    const int w = s.surfaceWidth;
    const int h = s.surfaceHeight;
    Image image(w, h);
    s.gl.glBindFramebuffer(GL_FRAMEBUFFER, s.screenFramebuffer);
    s.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    s.gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.getData().data());
    // GL's first row is the bottom one.
    auto& px = image.getData();
    const std::size_t row = static_cast<std::size_t>(w) * 4u;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        auto* top = px.data() + static_cast<std::size_t>(y) * row;
        auto* bottom = px.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::copy(top, top + row, tmp.data());
        std::copy(bottom, bottom + row, top);
        std::copy(tmp.data(), tmp.data() + row, bottom);
    }
    // The screen's alpha is whatever blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < px.size(); i += 4) {
        px[i] = 255;
    }
    if (!s.targets.empty()) {
        s.gl.glBindFramebuffer(GL_FRAMEBUFFER, s.targets.back().framebufferId);
    }
    return image;
}

// Submits the pending batch and then waits until GL has completed all its work.
void GLRenderer::finish() {
    m_impl->flush();
    m_impl->gl.glFinish();
}

std::string GLRenderer::describeContext() const { return m_impl->description; }

// Counts table entries, which include off-screen results but not the white texture.
std::size_t GLRenderer::getTextureCount() const { return m_impl->textures.size(); }

GpuMemoryStats GLRenderer::getMemoryStats() const {
    const Impl& s = *m_impl;
    GpuMemoryStats m;
    // The white texel and the two stream buffers live as long as the renderer.
    m.textures = s.textures.size() + 1;
    m.textureBytes = colorBytes(1, 1);
    m.buffers = 2;
    for (const auto& [texture, entry] : s.textures) m.textureBytes += entry.bytes;
    const auto countPass = [&m](bool framebuffer, bool depthStencil, int w, int h) {
        m.framebuffers += framebuffer ? 1 : 0;
        if (depthStencil) {
            ++m.renderbuffers;
            m.renderbufferBytes += colorBytes(w, h);  // 24-bit depth + 8-bit stencil
        }
    };
    for (const KeptPass& pass : s.keptPasses)
        countPass(bool(pass.framebuffer), bool(pass.depthStencil), pass.widthPx, pass.heightPx);
    // Passes still open own their buffers and a colour texture not in the table yet.
    for (const Target& target : s.targets) {
        countPass(bool(target.framebuffer), bool(target.depthStencil), target.widthPx, target.heightPx);
        if (target.colorTexture) {
            ++m.textures;
            m.textureBytes += colorBytes(target.widthPx, target.heightPx);
        }
    }
    return m;
}

}  // namespace vl

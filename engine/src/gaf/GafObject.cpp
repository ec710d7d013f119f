#include "vl/gaf/GafObject.h"

#include <algorithm>

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scheduler.h"

namespace vl {
namespace {

// Display frames of 1/60 s add up to an animation frame of 1/30 s only within
// rounding; a step is due once the time is this close to a full frame.
constexpr double STEP_TOLERANCE = 1e-4;

}  // namespace

GafObject* GafObject::create(GafAsset* asset, bool running, bool looped) {
    auto* object = new GafObject();
    if (!object->initWithAsset(asset, running, looped)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

GafObject::~GafObject() = default;

bool GafObject::initWithAsset(GafAsset* asset, bool running, bool looped) {
    if (!asset || !Node::init()) return false;
    m_asset = asset;
    m_asset->prepareTextures();
    m_rangeStart = 0;
    m_rangeEnd = asset->getFrameCount() - 1;
    m_currentFrame = 0;
    m_looped = looped;
    m_running = running;
    setAnchorPoint(Vec2::ZERO);
    setContentSize(asset->getStageSize());
    return true;
}

void GafObject::onEnter() {
    Node::onEnter();
    // Scheduled only while in the running scene, so an object that never
    // enters one is not kept alive by the scheduler.
    scheduleUpdate();
}

void GafObject::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void GafObject::start() {
    if (m_finished) {
        m_currentFrame = m_rangeStart;
        m_finished = false;
    }
    if (!m_running && !m_stepping) m_elapsed = 0.0;
    m_running = true;
    startsThisFrame();
    changed();
}

void GafObject::stop() {
    m_running = false;
    m_elapsed = 0.0;
    changed();
}

bool GafObject::playSequence(const std::string& name, bool looped, bool resume) {
    const GafSequence* sequence = m_asset->findSequence(name);
    if (!sequence) return false;
    m_sequenceName = sequence->name;
    m_rangeStart = sequence->start;
    m_rangeEnd = sequence->end;
    m_currentFrame = sequence->start;
    m_looped = looped;
    m_finished = false;
    m_running = resume;
    // Played from a notification, the sequence picks up the rest of the
    // update's time, so replay loops keep the asset's rate exactly.
    if (!m_stepping || !resume) m_elapsed = 0.0;
    if (resume) startsThisFrame();
    changed();
    return true;
}

void GafObject::gotoAndStop(std::uint32_t frame) {
    m_currentFrame = std::clamp(frame, m_rangeStart, m_rangeEnd);
    m_running = false;
    m_finished = false;
    m_elapsed = 0.0;
    changed();
}

void GafObject::startsThisFrame() {
    // Played from another object's notification (or any per-frame update) before
    // this object's own update of the frame: that update's time passed before the
    // play, so it must not count towards the first frame. Outside the updates the
    // frame's time is still to come.
    if (m_stepping || !getScheduler().isUpdating()) return;
    const unsigned long frame = Director::getInstance()->getTotalFrames();
    if (m_updatedFrame != frame) m_startedFrame = frame;
}

void GafObject::update(float dt) {
    const unsigned long frame = Director::getInstance()->getTotalFrames();
    m_updatedFrame = frame;
    if (m_startedFrame == frame) return;
    advance(dt);
}

void GafObject::advance(float dt) {
    if (!m_running || dt <= 0.f) return;
    const double duration = 1.0 / static_cast<double>(m_asset->getFrameRate());
    // A notification may drop the last reference to this object (a handler
    // removing its actor from the scene); keep it until the update is done.
    const RefPtr<GafObject> keepAlive(this);
    m_elapsed += static_cast<double>(dt);
    while (m_running && m_elapsed >= duration * (1.0 - STEP_TOLERANCE)) {
        m_elapsed -= duration;
        step();
    }
    // A stopped object keeps no time; rounding may leave a hair below zero.
    if (!m_running || m_elapsed < 0.0) m_elapsed = 0.0;
}

void GafObject::step() {
    const std::uint64_t generation = m_generation;
    const std::uint32_t played = m_currentFrame;
    m_stepping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_stepping};
    ++m_playedFrames;

    if (m_framePlayedDelegate) {
        // Copied: the handler may replace or clear the delegate while it runs.
        const FramePlayedDelegate delegate = m_framePlayedDelegate;
        delegate(this, played);
        if (generation != m_generation) return;
    }
    if (played < m_rangeEnd) {
        m_currentFrame = played + 1;
        return;
    }
    if (m_looped) {
        m_currentFrame = m_rangeStart;
        if (m_nextLoopDelegate) {
            const Delegate delegate = m_nextLoopDelegate;
            delegate(this);
        }
        return;
    }
    m_running = false;
    m_finished = true;
    if (m_finishedDelegate) {
        const Delegate delegate = m_finishedDelegate;
        delegate(this);
    }
}

std::uint32_t GafObject::getStartFrame(const std::string& sequence) const {
    const GafSequence* s = m_asset->findSequence(sequence);
    return s ? s->start : NO_FRAME;
}

std::uint32_t GafObject::getEndFrame(const std::string& sequence) const {
    const GafSequence* s = m_asset->findSequence(sequence);
    return s ? s->end : NO_FRAME;
}

Rect GafObject::getBoundingBoxForCurrentFrame() const { return m_asset->getFrameBounds(m_currentFrame); }

void GafObject::draw(Renderer& renderer, const AffineTransform& transform) {
    const GafPart* parts = m_asset->getFrameParts(m_currentFrame);
    const std::size_t count = m_asset->getFramePartCount(m_currentFrame);
    if (count == 0) return;
    const auto& regions = m_asset->getRegions();
    const Color3B color = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity());

    m_vertices.clear();
    m_indices.clear();
    const Texture2D* batchTexture = nullptr;
    const auto flush = [&] {
        if (!m_indices.empty())
            renderer.drawTriangles(batchTexture, m_vertices.data(), m_vertices.size(), m_indices.data(),
                                   m_indices.size(), BlendFunc::alphaNonPremultiplied());
        m_vertices.clear();
        m_indices.clear();
    };
    for (std::size_t i = 0; i < count; ++i) {
        const GafPart& part = parts[i];
        const GafRegion& region = regions[part.region];
        const Texture2D* texture = m_asset->getTexture(region.atlas);
        // Consecutive parts of one atlas go out as one call; a change of atlas
        // or a full 16-bit index range starts the next.
        if (texture != batchTexture || m_vertices.size() + 4 > 0xffff) {
            flush();
            batchTexture = texture;
        }
        const AffineTransform m = transform * part.transform;
        const float w = static_cast<float>(region.width);
        const float h = static_cast<float>(region.height);
        const float x0 = -region.pivot.x, y0 = -region.pivot.y;
        const Size atlas = m_asset->getAtlasSize(region.atlas);
        const float u0 = static_cast<float>(region.x) / atlas.width;
        const float u1 = static_cast<float>(region.x + region.width) / atlas.width;
        const float vTop = static_cast<float>(region.y) / atlas.height;
        const float vBottom = static_cast<float>(region.y + region.height) / atlas.height;
        const auto alpha = static_cast<std::uint8_t>(std::clamp(opacity * part.alpha + 0.5f, 0.f, 255.f));
        const Color4B c(color, alpha);
        // Grown four vertices and six indices at a time, written in place.
        const std::size_t at = m_vertices.size();
        const auto base = static_cast<std::uint16_t>(at);
        m_vertices.resize(at + 4);
        Vertex* v = m_vertices.data() + at;
        v[0] = {m.apply(Vec2{x0, y0}), c, u0, vBottom};
        v[1] = {m.apply(Vec2{x0 + w, y0}), c, u1, vBottom};
        v[2] = {m.apply(Vec2{x0 + w, y0 + h}), c, u1, vTop};
        v[3] = {m.apply(Vec2{x0, y0 + h}), c, u0, vTop};
        const std::size_t indexAt = m_indices.size();
        m_indices.resize(indexAt + 6);
        std::uint16_t* index = m_indices.data() + indexAt;
        constexpr std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (std::size_t k = 0; k < 6; ++k) index[k] = static_cast<std::uint16_t>(base + kQuad[k]);
    }
    flush();
}

}  // namespace vl

/*
 * Lets nodes be drawn into an offscreen target, shows the result as a textured quad and saves it
 * as PNG. begin() pushes the target onto the renderer, visitNode() draws into it, and end() pops
 * it and keeps the texture. saveToFile() copies the pixels into a SaveJob, which is written on a
 * worker thread or, without threads, in a later frame. deliverSaves() runs on a timer while jobs
 * are queued and calls the callbacks in the order of the requests.
 */
#include "vl/media/RenderTexture.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "vl/base/Log.h"
#include "vl/base/WorkerThreads.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scheduler.h"

namespace vl {

namespace {

const char* const SAVE_TIMER_KEY = "vl.RenderTexture.deliverSaves";
constexpr int MAX_SIDE = 8192;

unsigned long currentFrame() {
    Director* director = Director::peekInstance();
    return director ? director->getTotalFrames() : 0;
}

}  // namespace

// One pending save. The write holds a raw pointer to its job, so the job lives on the heap, where
// moving its owner in the queue does not change its address.
struct RenderTexture::SaveJob {
    std::string path;
    SaveCallback callback;
    unsigned long frame = 0;
    std::thread worker;
    std::mutex mutex;
    bool done = false;                        // guarded by mutex
    std::string error;                        // guarded by mutex; empty on success
    bool reported = false;                    // the failure was logged when it was found
    std::function<void()> writeOnMainThread;  // without worker threads: the write still to do

    // The worker uses path, mutex and error, so it must finish before those members are destroyed.
    // Dropping an unfinished job therefore blocks until its write is done.
    ~SaveJob() {
        if (worker.joinable()) worker.join();
    }
};

RenderTexture* RenderTexture::create(int width, int height) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
        vlLog("RenderTexture: size %dx%d out of range (1 to %d)", width, height, MAX_SIDE);
        return nullptr;
    }
    auto* target = new RenderTexture();
    if (!target->init()) {
        delete target;
        return nullptr;
    }
    target->m_width = width;
    target->m_height = height;
    target->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    target->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    target->autorelease();
    return target;
}

RenderTexture::~RenderTexture() {
    // Joins the writers still running; their callbacks are dropped.
    m_saves.clear();
}

void RenderTexture::begin() {
    // A nested begin() is ignored, so the first end() closes the target.
    if (m_drawing) return;
    m_drawing = true;
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Remembers whether a target was really pushed, so that end() pops only what begin() pushed,
    // even if a renderer appears or goes away in between.
    m_began = renderer != nullptr;
    if (renderer)
        renderer->pushOffscreen(m_width, m_height,
                                Rect(0.f, 0.f, static_cast<float>(m_width), static_cast<float>(m_height)), m_clear);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    m_clear = Color4F(r, g, b, a);
    begin();
}

void RenderTexture::visitNode(Node* node) {
    if (!m_drawing || !node) return;
    if (!m_began) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) return;
    // Starting from the parent's world transform puts the node where it stands in its own tree; a
    // node without a parent starts at the target's origin.
    const AffineTransform parent =
        node->getParent() ? node->getParent()->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    node->visit(*renderer, parent);
}

void RenderTexture::end() {
    if (!m_drawing) return;
    m_drawing = false;
    if (!m_began) return;
    m_began = false;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) return;
    m_texture = renderer->popOffscreen(true);
}

// True means only that the save was queued. The outcome reaches the callback later, as the path on
// success or an empty string on failure, and a false return is followed by a callback too.
bool RenderTexture::saveToFile(const std::string& fileName, SaveCallback callback) {
    auto job = std::make_unique<SaveJob>();
    job->path =
        fileName.find('/') == std::string::npos ? FileUtils::getInstance()->getWritablePath() + fileName : fileName;
    job->callback = std::move(callback);
    job->frame = currentFrame();
    if (!m_texture || !m_texture->hasImage()) {
        // Headless, or the renderer gave no pixels back: say so, don't write a blank file.
        vlLog("RenderTexture: cannot save %s: nothing was drawn into the target (no renderer attached)",
              job->path.c_str());
        job->done = true;
        job->error = "nothing drawn";
        job->reported = true;
        queueSave(std::move(job));
        return false;
    }
    // The worker gets its own copy of the pixels; it touches no engine state.
    SaveJob* raw = job.get();
    auto write = [raw, image = m_texture->getImage()] {
        std::string error;
        const std::vector<std::uint8_t> bytes = image.encodePng();
        if (bytes.empty()) {
            error = "PNG encoding failed";
        } else {
            std::error_code ec;
            const std::filesystem::path parent = std::filesystem::path(raw->path).parent_path();
            // The error code is not looked at here: it keeps the call from throwing on a file
            // system error, which would end the process on a worker thread. A directory that is
            // still missing shows up when the file is written.
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            // A new file renamed over the name: a link planted there is
            // replaced, its target never written (the reason is logged).
            std::string reason;
            if (!FileUtils::replaceFile(bytes.data(), bytes.size(), raw->path, reason))
                error = "cannot write the file: " + reason;
        }
        // The error is set and done raised under one lock, so deliverSaves() cannot see a finished
        // job without its result.
        std::lock_guard lock(raw->mutex);
        raw->error = std::move(error);
        raw->done = true;
    };
    if constexpr (kHasWorkerThreads) {
        job->worker = std::thread(std::move(write));
    } else {
        // Written on the main thread in the next frame's delivery step, so
        // the frame that asked is not the one that pays.
        job->writeOnMainThread = std::move(write);
    }
    queueSave(std::move(job));
    return true;
}

bool RenderTexture::isSaving() const { return !m_saves.empty(); }

void RenderTexture::queueSave(std::unique_ptr<SaveJob> job) {
    const bool first = m_saves.empty();
    m_saves.push_back(std::move(job));
    // One timer serves the whole queue, so only the job that finds it empty starts the timer.
    if (first)
        Director::getInstance()->getScheduler().schedule([this](float) { deliverSaves(); }, this, 0.f, false,
                                                         SAVE_TIMER_KEY);
}

void RenderTexture::deliverSaves() {
    // The scheduler keeps us alive while this timer exists; a callback may drop
    // the last outside reference.
    RefPtr<RenderTexture> keepAlive(this);
    const unsigned long frame = currentFrame();
    while (!m_saves.empty()) {
        SaveJob& job = *m_saves.front();
        // A job is never delivered in the frame that asked for it, so a callback does not run
        // before saveToFile() has returned. Jobs are queued in frame order, so the ones behind it
        // can wait too.
        if (job.frame >= frame) break;
        if (job.writeOnMainThread) {
            auto write = std::move(job.writeOnMainThread);
            job.writeOnMainThread = nullptr;
            write();
        }
        {
            std::lock_guard lock(job.mutex);
            // An unfinished job at the front holds back finished ones behind it, which keeps the
            // callbacks in order without blocking the frame.
            if (!job.done) break;
        }
        // Taken off the queue before its callback runs, because the callback may call saveToFile()
        // again. Such a new job carries the current frame number, so the loop stops at it and the
        // timer stays.
        std::unique_ptr<SaveJob> finished = std::move(m_saves.front());
        m_saves.erase(m_saves.begin());
        if (finished->worker.joinable()) finished->worker.join();
        const bool ok = finished->error.empty();
        if (!ok && !finished->reported)
            vlLog("RenderTexture: cannot save %s: %s", finished->path.c_str(), finished->error.c_str());
        if (finished->callback) finished->callback(this, ok ? finished->path : std::string());
    }
    if (m_saves.empty()) getScheduler().unschedule(SAVE_TIMER_KEY, this);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform) {
    // While the target is being drawn into, it does not draw itself, so visiting a tree that
    // contains it is harmless to the result.
    if (!m_texture || m_drawing) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // The bottom edge, y 0, takes v 1 and the top edge takes v 0, as in the particle quads.
    Vertex quad[4] = {
        {transform.apply({0.f, 0.f}), color, 0.f, 1.f},
        {transform.apply({w, 0.f}), color, 1.f, 1.f},
        {transform.apply({0.f, h}), color, 0.f, 0.f},
        {transform.apply({w, h}), color, 1.f, 0.f},
    };
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(m_texture.get(), quad, 4, indices, 6, BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl

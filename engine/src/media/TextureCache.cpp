#include "vl/media/TextureCache.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "vl/base/Log.h"
#include "vl/base/WorkerThreads.h"
#include "vl/platform/FileReader.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scheduler.h"

namespace vl {

namespace {

const char* const DELIVERY_TIMER_KEY = "vl.TextureCache.deliverAsync";

std::unique_ptr<TextureCache>& instanceSlot() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

}  // namespace

struct TextureCache::Impl {
    // One decode on the worker; several requests of one file share it.
    struct Job {
        std::string path;
        // Written by the worker under `mutex`, read by the main thread under it.
        bool done = false;
        std::optional<Image> image;
        std::string error;
        // Main thread only.
        RefPtr<Texture2D> texture;
        bool reported = false;
    };

    struct Request {
        std::string key;            // full path, or the requested name when not found
        std::shared_ptr<Job> job;   // null: answered from the cache or failed at once
        RefPtr<Texture2D> texture;  // for requests answered from the cache
        AsyncCallback callback;
        unsigned long frame = 0;  // the frame it was made in
    };

    std::map<std::string, RefPtr<Texture2D>> textures;

    // Main thread only.
    std::deque<Request> requests;
    std::map<std::string, std::shared_ptr<Job>> inflight;
    // The delivery timer lives in the director's scheduler; its callback
    // holds this token, so an expired token means the scheduler (and the
    // director with it) was torn down. Pointers would not tell: a new director
    // may be allocated at the old one's address.
    std::weak_ptr<int> timerToken;

    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue;
    bool quit = false;
    std::thread worker;

    std::string resolve(const std::string& name) const {
        if (textures.count(name)) return name;
        std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        return full.empty() ? name : full;
    }

    void startWorker() {
        if (worker.joinable()) return;
        worker = std::thread([this] { runWorker(); });
    }

    void runWorker() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return quit || !queue.empty(); });
                if (quit) return;
                job = queue.front();
                queue.pop_front();
            }
            decode(job);
        }
    }

    // Reads and decodes outside the lock; touches no engine state.
    void decode(std::shared_ptr<Job>& job) {
        std::string error;
        std::optional<Image> image;
        if (const auto bytes = FileReader::readWhole(job->path, error)) {
            image = Image::decodeImage(bytes->data(), bytes->size(), error);
        }
        std::lock_guard lock(mutex);
        job->image = std::move(image);
        job->error = std::move(error);
        job->done = true;
        // Let go of the job before unlocking: once the main thread sees it
        // done it may finish it (a main-thread-only texture handle) and drop
        // its own references, and the last one must not fall to this thread.
        job.reset();
    }

    // Without worker threads: decodes queued files on the main thread, at
    // least one, then while the frame's budget lasts.
    void decodeQueuedWithinBudget() {
        const auto start = std::chrono::steady_clock::now();
        while (!queue.empty()) {
            std::shared_ptr<Job> job = queue.front();
            queue.pop_front();
            decode(job);
            if (std::chrono::steady_clock::now() - start >= kMainThreadWorkBudget) break;
        }
    }

    void stopWorker() {
        {
            std::lock_guard lock(mutex);
            quit = true;
            queue.clear();
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void ensureTimer() {
        if (!timerToken.expired()) return;
        // Requests made under a director that is gone belong to a finished
        // launch: what their callbacks point at may no longer exist.
        for (Request& request : requests) request.callback = nullptr;
        auto token = std::make_shared<int>(0);
        timerToken = token;
        Director::getInstance()->getScheduler().schedule([this, token](float) { deliver(); }, nullptr, 0.f, false,
                                                         DELIVERY_TIMER_KEY);
    }

    void stopTimer() {
        if (timerToken.expired()) return;
        timerToken.reset();
        if (Director* director = Director::peekInstance())
            director->getScheduler().unschedule(DELIVERY_TIMER_KEY, nullptr);
    }

    static unsigned long currentFrame() {
        Director* director = Director::peekInstance();
        return director ? director->getTotalFrames() : 0;
    }

    // Answers, in request order, every request whose load has finished and
    // that was made before this frame; stops at the first one still loading.
    void deliver() {
        if constexpr (!kHasWorkerThreads) decodeQueuedWithinBudget();
        const unsigned long frame = currentFrame();
        while (!requests.empty()) {
            Request& front = requests.front();
            if (front.frame >= frame) break;
            if (front.job) {
                std::lock_guard lock(mutex);
                if (!front.job->done) break;
            }
            Request request = std::move(front);
            requests.pop_front();
            RefPtr<Texture2D> texture = request.job ? finish(*request.job) : request.texture;
            if (request.callback) request.callback(texture.get());
        }
        if (requests.empty()) stopTimer();
    }

    RefPtr<Texture2D> finish(Job& job) {
        if (inflight.count(job.path) && inflight[job.path].get() == &job) inflight.erase(job.path);
        if (job.texture) return job.texture;
        if (!job.image) {
            if (!job.reported) vlLog("TextureCache: %s: %s", job.path.c_str(), job.error.c_str());
            job.reported = true;
            return nullptr;
        }
        // A synchronous load of the same file may have got there first.
        auto cached = textures.find(job.path);
        if (cached != textures.end()) {
            job.texture = cached->second;
        } else {
            job.texture = Texture2D::create(std::move(*job.image), job.path);
            job.texture->setReleasesImageOnUpload(true);
            textures[job.path] = job.texture;
        }
        job.image.reset();
        return job.texture;
    }
};

TextureCache* TextureCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new TextureCache());
    return slot.get();
}

void TextureCache::destroyInstance() { instanceSlot().reset(); }

TextureCache::TextureCache() : m_impl(std::make_unique<Impl>()) {}

TextureCache::~TextureCache() {
    m_impl->stopWorker();
    m_impl->stopTimer();
    m_impl->requests.clear();
    m_impl->inflight.clear();
    m_impl->textures.clear();
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    auto found = m_impl->textures.find(filename);
    if (found != m_impl->textures.end()) return found->second.get();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty()) {
        vlLog("TextureCache: %s: file not found", filename.c_str());
        return nullptr;
    }
    found = m_impl->textures.find(path);
    if (found != m_impl->textures.end()) return found->second.get();
    const std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    std::string error;
    auto image = Image::decodeImage(bytes.data(), bytes.size(), error);
    if (!image) {
        vlLog("TextureCache: %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = addImage(std::move(*image), path);
    texture->setReleasesImageOnUpload(true);  // the file can be read again
    return texture;
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    RefPtr<Texture2D> texture = Texture2D::create(std::move(image), key);
    m_impl->textures[key] = texture;
    return texture.get();
}

void TextureCache::addImageAsync(const std::string& filename, AsyncCallback callback) {
    Impl::Request request;
    request.callback = std::move(callback);
    request.frame = Impl::currentFrame();
    request.key = m_impl->resolve(filename);
    auto cached = m_impl->textures.find(request.key);
    if (cached != m_impl->textures.end()) {
        request.texture = cached->second;
    } else if (request.key == filename && FileUtils::getInstance()->fullPathForFilename(filename).empty()) {
        vlLog("TextureCache: %s: file not found", filename.c_str());
    } else {
        auto& job = m_impl->inflight[request.key];
        if (!job) {
            job = std::make_shared<Impl::Job>();
            job->path = request.key;
            if constexpr (kHasWorkerThreads) m_impl->startWorker();
            {
                std::lock_guard lock(m_impl->mutex);
                m_impl->queue.push_back(job);
            }
            m_impl->wake.notify_one();
        }
        request.job = job;
    }
    m_impl->ensureTimer();  // before queueing: it may drop callbacks of a finished launch
    m_impl->requests.push_back(std::move(request));
}

void TextureCache::unbindImageAsync(const std::string& filename) {
    const std::string key = m_impl->resolve(filename);
    for (auto& request : m_impl->requests)
        if (request.key == key || request.key == filename) request.callback = nullptr;
}

void TextureCache::unbindAllImageAsync() {
    for (auto& request : m_impl->requests) request.callback = nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = m_impl->textures.find(key);
    if (found == m_impl->textures.end()) found = m_impl->textures.find(m_impl->resolve(key));
    return found == m_impl->textures.end() ? nullptr : found->second.get();
}

std::string TextureCache::getTextureFilePath(const Texture2D* texture) const {
    for (const auto& [key, cached] : m_impl->textures)
        if (cached.get() == texture) return key;
    return {};
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    auto found = m_impl->textures.find(key);
    if (found == m_impl->textures.end()) found = m_impl->textures.find(m_impl->resolve(key));
    if (found == m_impl->textures.end()) return false;
    m_impl->textures.erase(found);
    return true;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_impl->textures.begin(); it != m_impl->textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_impl->textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() { m_impl->textures.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = m_impl->textures.begin(); it != m_impl->textures.end();) {
        if (it->second->getReferenceCount() == 1)
            it = m_impl->textures.erase(it);
        else
            ++it;
    }
}

std::size_t TextureCache::getTextureCount() const { return m_impl->textures.size(); }

std::size_t TextureCache::getPendingAsyncCount() const { return m_impl->requests.size(); }

std::string TextureCache::getCachedTextureInfo() const {
    std::size_t bytes = 0;
    std::string list;
    for (const auto& [key, texture] : m_impl->textures) {
        bytes += texture->getMemoryBytes();
        if (!list.empty()) list += ", ";
        // The cache's own reference is not counted: "refs 0" means unused.
        list += key + " (" + std::to_string(texture->getPixelsWide()) + "x" + std::to_string(texture->getPixelsHigh()) +
                ", refs " + std::to_string(texture->getReferenceCount() - 1) + ")";
    }
    std::string line = "TextureCache: " + std::to_string(m_impl->textures.size()) + " textures, " +
                       std::to_string((bytes + 1023) / 1024) + " KB";
    if (!list.empty()) line += ": " + list;
    return line;
}

}  // namespace vl

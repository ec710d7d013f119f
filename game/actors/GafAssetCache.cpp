#include "actors/GafAssetCache.h"

#include <vl/base/Log.h>
#include <vl/base/WorkerThreads.h>
#include <vl/gaf/GafShaderManager.h>
#include <vl/platform/FileUtils.h>
#include <vl/scene/Director.h>
#include <vl/scene/Scheduler.h>

#include <cstdio>
#include <vector>

namespace {

const std::string DELIVERY_KEY = "GafAssetCache::addGafAssetAsyncCallBack";

std::string fullPathOf(const std::string& path) { return vl::FileUtils::getInstance()->fullPathForFilename(path); }

}  // namespace

GafAssetCache* GafAssetCache::m_pInstance = nullptr;

GafAssetCache* GafAssetCache::getInstance() {
    if (!m_pInstance) m_pInstance = new GafAssetCache();
    return m_pInstance;
}

void GafAssetCache::destroyInstance() {
    if (!m_pInstance) return;
    GafAssetCache* cache = m_pInstance;
    cache->waitForQuit();
    if (cache->m_asyncRefCount > 0) {
        vl::Director::getInstance()->getScheduler().unschedule(DELIVERY_KEY, cache);
        cache->m_asyncRefCount = 0;
    }
    m_pInstance = nullptr;
    cache->release();
}

GafAssetCache::GafAssetCache() { vl::GafShaderManager::initialize(false); }

GafAssetCache::~GafAssetCache() {
    // destroyInstance() has joined the loader; this only guards a direct release.
    if (m_pLoadingThread) waitForQuit();
}

vl::GafAsset* GafAssetCache::getGafAssetForKey(const std::string& path) const {
    auto it = m_gafAssets.find(path);
    if (it == m_gafAssets.end()) it = m_gafAssets.find(fullPathOf(path));
    return it == m_gafAssets.end() ? nullptr : it->second.get();
}

vl::GafAsset* GafAssetCache::addGafAsset(const std::string& path) {
    const std::string full = fullPathOf(path);
    if (full.empty()) return nullptr;
    const auto it = m_gafAssets.find(full);
    if (it != m_gafAssets.end() && it->second) return it->second.get();
    vl::GafAsset* asset = vl::GafAsset::create(full);
    if (!asset) return nullptr;
    m_gafAssets[full] = asset;  // the cache's reference
    return asset;
}

void GafAssetCache::addGafAssetAsync(const std::string& path, AssetCallback callback) {
    const std::string full = fullPathOf(path);
    const auto it = m_gafAssets.find(full);
    if (it != m_gafAssets.end() && it->second) {
        if (callback) callback(it->second.get());
        return;
    }

    if (!m_pAsyncStructQueue) {
        m_pAsyncStructQueue = std::make_unique<std::queue<std::unique_ptr<AsyncStruct>>>();
        // Kept when it exists: after waitForQuit() it may still hold loads
        // that are waiting for delivery.
        if (!m_pGafInfoQueue) m_pGafInfoQueue = std::make_unique<std::queue<std::unique_ptr<GafInfo>>>();
        {
            // Cleared before the thread starts: a loader started while the
            // flag of an earlier waitForQuit() is still set would see an empty
            // queue, quit at once and strand this request.
            std::lock_guard lock(m_sleepMutex);
            m_needQuit = false;
        }
        if constexpr (vl::kHasWorkerThreads)
            m_pLoadingThread = std::make_unique<std::thread>(&GafAssetCache::loadGafAssetThread, this);
    }

    // Also when the timer is gone with pending loads: a new launch tears the
    // director and its scheduler down, and the pending count alone would
    // never schedule the delivery again.
    if (m_asyncRefCount == 0 || !isDeliveryScheduled()) {
        vl::Director::getInstance()->getScheduler().schedule([this](float dt) { addGafAssetAsyncCallBack(dt); }, this,
                                                             0.f, false, DELIVERY_KEY);
    }
    ++m_asyncRefCount;

    auto request = std::make_unique<AsyncStruct>();
    request->filename = full;
    request->callback = std::move(callback);
    {
        std::lock_guard lock(m_asyncStructQueueMutex);
        m_pAsyncStructQueue->push(std::move(request));
    }
    {
        // Taking the sleep mutex orders this wake-up after the loader's
        // test-and-sleep, so the loader can't miss it.
        std::lock_guard lock(m_sleepMutex);
    }
    m_sleepCondition.notify_one();
}

void GafAssetCache::loadGafAssetThread() {
    for (;;) {
        std::unique_ptr<AsyncStruct> request;
        {
            std::unique_lock sleepLock(m_sleepMutex);
            for (;;) {
                {
                    std::lock_guard queueLock(m_asyncStructQueueMutex);
                    if (!m_pAsyncStructQueue->empty()) {
                        request = std::move(m_pAsyncStructQueue->front());
                        m_pAsyncStructQueue->pop();
                        break;
                    }
                }
                // Queue empty: quit if asked, else sleep. The sleep mutex is
                // held from the test until wait() releases it atomically.
                if (m_needQuit) break;
                m_sleepCondition.wait(sleepLock);
            }
        }
        if (!request) break;

        // Parsing and decoding run with no lock held.
        vl::RefPtr<vl::GafAsset> asset = vl::GafAsset::load(request->filename);

        auto info = std::make_unique<GafInfo>();
        info->asyncStruct = std::move(request);
        info->asset = std::move(asset);
        std::lock_guard lock(m_gafInfoMutex);
        m_pGafInfoQueue->push(std::move(info));
    }
    std::lock_guard lock(m_asyncStructQueueMutex);
    m_pAsyncStructQueue.reset();
}

bool GafAssetCache::loadNextOnMainThread() {
    std::unique_ptr<AsyncStruct> request;
    {
        std::lock_guard lock(m_asyncStructQueueMutex);
        if (!m_pAsyncStructQueue || m_pAsyncStructQueue->empty()) return false;
        request = std::move(m_pAsyncStructQueue->front());
        m_pAsyncStructQueue->pop();
    }
    auto info = std::make_unique<GafInfo>();
    info->asset = vl::GafAsset::load(request->filename);
    info->asyncStruct = std::move(request);
    std::lock_guard lock(m_gafInfoMutex);
    m_pGafInfoQueue->push(std::move(info));
    return true;
}

void GafAssetCache::addGafAssetAsyncCallBack(float /*dt*/) {
    // Without a loader thread, one file a frame loads here, as the thread
    // would have delivered it.
    if constexpr (!vl::kHasWorkerThreads) {
        bool idle = false;
        {
            std::lock_guard lock(m_gafInfoMutex);
            idle = !m_pGafInfoQueue || m_pGafInfoQueue->empty();
        }
        if (idle) loadNextOnMainThread();
    }
    std::unique_ptr<GafInfo> info;
    {
        std::lock_guard lock(m_gafInfoMutex);
        if (!m_pGafInfoQueue || m_pGafInfoQueue->empty()) return;
        info = std::move(m_pGafInfoQueue->front());
        m_pGafInfoQueue->pop();
    }

    const std::string& path = info->asyncStruct->filename;
    vl::GafAsset* asset = nullptr;
    const auto it = m_gafAssets.find(path);
    if (it != m_gafAssets.end() && it->second) {
        // Loaded twice (requested again before the first load was delivered,
        // or loaded synchronously meanwhile): keep the cached one so every
        // object of the file shares one asset; the duplicate goes with `info`.
        asset = it->second.get();
    } else if (info->asset) {
        m_gafAssets[path] = info->asset;
        asset = info->asset.get();
    }

    // Keep the cache alive and the count right even if the callback destroys
    // the singleton or makes new requests.
    const vl::RefPtr<GafAssetCache> keepAlive(this);
    AssetCallback callback = std::move(info->asyncStruct->callback);
    info.reset();

    if (--m_asyncRefCount == 0) vl::Director::getInstance()->getScheduler().unschedule(DELIVERY_KEY, this);
    if (callback) callback(asset);
}

void GafAssetCache::removeGafAssetForKey(const std::string& path, bool verbose) {
    auto it = m_gafAssets.find(path);
    if (it == m_gafAssets.end()) it = m_gafAssets.find(fullPathOf(path));
    if (it == m_gafAssets.end()) return;
    if (verbose && it->second)
        vlLog("assetFile = %s refCount = %d", path.c_str(), static_cast<int>(it->second->getReferenceCount()));
    m_gafAssets.erase(it);  // releases the cache's reference
}

void GafAssetCache::removeUnusedAssets() {
    for (auto it = m_gafAssets.begin(); it != m_gafAssets.end();) {
        if (it->second && it->second->getReferenceCount() == 1) {
            vlLog("GafAssetCache: removing unused gafAsset: %s", it->first.c_str());
            it = m_gafAssets.erase(it);
        } else {
            ++it;
        }
    }
}

std::string GafAssetCache::getGafMemoryInfo() const {
    std::string report;
    double totalKb = 0.0;
    int count = 0;
    char buffer[256];
    for (const auto& [key, asset] : m_gafAssets) {
        const std::size_t bytes = asset ? asset->getTextureMemoryBytes() : 0;
        std::snprintf(buffer, sizeof buffer, "%d KB", static_cast<int>(bytes >> 10));
        report += "path:" + key + " => " + buffer + "\n";
        totalKb += static_cast<double>(static_cast<float>(bytes) * (1.f / 1024.f));
        ++count;
    }
    std::snprintf(buffer, sizeof buffer, "%d gafs, for %d KB (%f MB)", count, static_cast<int>(totalKb),
                  totalKb / 1024.0);
    report += std::string("GafAssetCache getGafMemoryInfo:  ") + buffer + "\n";
    return report;
}

void GafAssetCache::waitForQuit() {
    {
        std::lock_guard lock(m_sleepMutex);
        m_needQuit = true;
    }
    m_sleepCondition.notify_one();
    if (m_pLoadingThread) {
        if (m_pLoadingThread->joinable()) m_pLoadingThread->join();
        m_pLoadingThread.reset();
    }
    // Without a thread, what it would have loaded before ending loads now.
    if constexpr (!vl::kHasWorkerThreads) {
        while (loadNextOnMainThread()) {
        }
    }
}

bool GafAssetCache::isDeliveryScheduled() const {
    return vl::Director::getInstance()->getScheduler().isScheduled(DELIVERY_KEY, this);
}

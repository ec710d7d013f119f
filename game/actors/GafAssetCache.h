#pragma once

#include <vl/base/Ref.h>
#include <vl/base/RefPtr.h>
#include <vl/gaf/GafAsset.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <unordered_map>

// Every loaded animation asset of the game, keyed by the file's full path, so
// that all actors of one .gaf file share one asset.
//
// Assets load synchronously on the main thread (addGafAsset) or on one loader
// thread (addGafAssetAsync), which hands finished loads back to the main thread
// at most one per frame through the director's scheduler. The cache holds one
// reference on every asset it keeps; each live animation object holds another,
// so an asset whose reference count is 1 is used by nothing else.
//
// Threads: everything but loadGafAssetThread() runs on the main thread. The
// request queue and the completion queue are each guarded by their own mutex;
// the asset map and the pending count are main-thread only.
class GafAssetCache : public vl::Ref {
public:
    using AssetCallback = std::function<void(vl::GafAsset* asset)>;

    static GafAssetCache* getInstance();
    // Stops the loader (after it has loaded what is queued), drops undelivered
    // loads without calling their callbacks, releases the cached assets and
    // deletes the singleton.
    static void destroyInstance();

    // The asset cached under `path` as given, else under its full path. Loads nothing.
    [[nodiscard]] vl::GafAsset* getGafAssetForKey(const std::string& path) const;
    // Loads `path` now (blocking) unless it is cached. Null when the file can't
    // be found or doesn't load; nothing is cached then.
    vl::GafAsset* addGafAsset(const std::string& path);
    // Loads `path` on the loader thread. The callback runs on the main thread:
    // before this call returns when the asset is cached, otherwise in the
    // per-frame delivery step, with null when the load failed.
    void addGafAssetAsync(const std::string& path, AssetCallback callback);
    // Drops the cache's reference; objects still using the asset keep it alive.
    void removeGafAssetForKey(const std::string& path, bool verbose);
    // Drops every asset that nothing but the cache uses.
    void removeUnusedAssets();
    // One line per asset with its texture memory, then a total line.
    [[nodiscard]] std::string getGafMemoryInfo() const;
    // Asks the loader to end once its queue is empty and waits for it.
    void waitForQuit();

    // Delivery step, run every frame while loads are pending.
    void addGafAssetAsyncCallBack(float dt);
    // Body of the loader thread.
    void loadGafAssetThread();
    // Where there are no threads: loads the first queued request into the
    // delivery queue; false when none was queued.
    bool loadNextOnMainThread();

    // --- for tools and tests --------------------------------------------------------
    [[nodiscard]] std::size_t getCachedAssetCount() const { return m_gafAssets.size(); }
    // Asynchronous requests accepted and not delivered yet.
    [[nodiscard]] int getPendingAsyncCount() const { return m_asyncRefCount; }
    [[nodiscard]] bool isDeliveryScheduled() const;
    [[nodiscard]] bool hasLoaderThread() const { return m_pLoadingThread != nullptr; }

private:
    struct AsyncStruct {
        std::string filename;  // full path
        AssetCallback callback;
    };
    struct GafInfo {
        std::unique_ptr<AsyncStruct> asyncStruct;
        vl::RefPtr<vl::GafAsset> asset;  // null when the load failed
    };

    GafAssetCache();
    ~GafAssetCache() override;

    static GafAssetCache* m_pInstance;

    std::unique_ptr<std::thread> m_pLoadingThread;
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepCondition;
    bool m_needQuit = false;  // guarded by m_sleepMutex
    int m_asyncRefCount = 0;
    std::unordered_map<std::string, vl::RefPtr<vl::GafAsset>> m_gafAssets;
    std::unique_ptr<std::queue<std::unique_ptr<AsyncStruct>>> m_pAsyncStructQueue;
    std::mutex m_asyncStructQueueMutex;
    std::unique_ptr<std::queue<std::unique_ptr<GafInfo>>> m_pGafInfoQueue;
    std::mutex m_gafInfoMutex;
};

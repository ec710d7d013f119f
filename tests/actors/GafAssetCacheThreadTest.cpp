// Asynchronous loads through the cache's loader thread: delivery on the main
// thread, one per frame, in request order; cache hits; failures; quitting.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ActorTestFiles.h"

#include "actors/GafAssetCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"

namespace {

struct Delivery {
    std::string name;
    vl::GafAsset* asset;
    unsigned long frame;
    std::thread::id thread;
};

class GafAssetCacheThreadTest : public actortest::ActorFixture {
protected:
    std::string writeGaf(const std::string& name) {
        std::string path = "res/" + name + ".gaf";
        EXPECT_TRUE(gaftest::timeline(30.f, 3).writeToFile(tempDir().file(path)));
        return path;
    }
    GafAssetCache* cache() { return GafAssetCache::getInstance(); }
    unsigned long frame() { return vl::Director::getInstance()->getTotalFrames(); }

    // Requests `path` and records its delivery under `name`.
    void request(const std::string& path, const std::string& name) {
        cache()->addGafAssetAsync(path, [this, name](vl::GafAsset* asset) {
            m_deliveries.push_back({name, asset, frame(), std::this_thread::get_id()});
        });
    }
    // Steps frames until `count` deliveries have arrived (at most 5 s).
    void stepUntilDelivered(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_deliveries.size() < count && std::chrono::steady_clock::now() < deadline) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(m_deliveries.size(), count);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& d : m_deliveries) out.push_back(d.name);
        return out;
    }

    std::vector<Delivery> m_deliveries;
};

TEST_F(GafAssetCacheThreadTest, ThreeRequestsArriveOnThreeFramesInOrder) {
    const std::string a = writeGaf("a"), b = writeGaf("b"), c = writeGaf("c");
    request(a, "a");
    request(b, "b");
    request(c, "c");
    EXPECT_TRUE(m_deliveries.empty());  // never inside the request
    EXPECT_TRUE(cache()->isDeliveryScheduled());
    EXPECT_EQ(cache()->getPendingAsyncCount(), 3);

    // Let the loader finish all three, so that all are ready at once: still
    // only one is handed over per frame.
    cache()->waitForQuit();
    EXPECT_FALSE(cache()->hasLoaderThread());
    for (int i = 1; i <= 3; ++i) {
        step();
        ASSERT_EQ(m_deliveries.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(cache()->isDeliveryScheduled(), i < 3);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0);
    for (const Delivery& d : m_deliveries) {
        EXPECT_NE(d.asset, nullptr);
        EXPECT_EQ(d.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(cache()->getGafAssetForKey(a), m_deliveries[0].asset);
    EXPECT_EQ(cache()->getGafAssetForKey(c), m_deliveries[2].asset);
    // The cache holds the one reference on each.
    EXPECT_EQ(m_deliveries[1].asset->getReferenceCount(), 1u);
}

TEST_F(GafAssetCacheThreadTest, DeliveriesWhileTheLoaderRuns) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(writeGaf("n" + std::to_string(i)));
        request(paths.back(), std::to_string(i));
    }
    stepUntilDelivered(6);
    EXPECT_EQ(names(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    for (std::size_t i = 1; i < m_deliveries.size(); ++i) EXPECT_GT(m_deliveries[i].frame, m_deliveries[i - 1].frame);
    EXPECT_FALSE(cache()->isDeliveryScheduled());
    EXPECT_TRUE(cache()->hasLoaderThread());  // asleep, waiting for more
    EXPECT_EQ(cache()->getCachedAssetCount(), 6u);

    // More requests later wake it up again.
    request(writeGaf("late"), "late");
    stepUntilDelivered(7);
    EXPECT_NE(m_deliveries.back().asset, nullptr);
}

TEST_F(GafAssetCacheThreadTest, CacheHitCallsBackBeforeReturning) {
    const std::string a = writeGaf("a");
    vl::GafAsset* cached = cache()->addGafAsset(a);
    ASSERT_NE(cached, nullptr);
    request(a, "hit");
    ASSERT_EQ(m_deliveries.size(), 1u);
    EXPECT_EQ(m_deliveries[0].asset, cached);
    EXPECT_FALSE(cache()->isDeliveryScheduled());
    EXPECT_FALSE(cache()->hasLoaderThread());
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0);
}

TEST_F(GafAssetCacheThreadTest, FailedLoadDeliversNull) {
    tempDir().write("res/broken.gaf", "garbage");
    request("res/broken.gaf", "broken");
    request("res/missing.gaf", "missing");
    stepUntilDelivered(2);
    EXPECT_EQ(m_deliveries[0].asset, nullptr);
    EXPECT_EQ(m_deliveries[1].asset, nullptr);
    EXPECT_EQ(cache()->getCachedAssetCount(), 0u);
    EXPECT_TRUE(log().contains("broken.gaf"));
    EXPECT_FALSE(cache()->isDeliveryScheduled());
}

TEST_F(GafAssetCacheThreadTest, TwiceRequestedFileKeepsOneAsset) {
    const std::string a = writeGaf("a");
    request(a, "first");
    request(a, "second");
    stepUntilDelivered(2);
    ASSERT_NE(m_deliveries[0].asset, nullptr);
    EXPECT_EQ(m_deliveries[1].asset, m_deliveries[0].asset);
    EXPECT_EQ(cache()->getCachedAssetCount(), 1u);
    EXPECT_EQ(m_deliveries[0].asset->getReferenceCount(), 1u);
}

struct CachedMeanwhileCase {
    const char* name;
    bool loadable;  // whether the loader finds a valid file
};

const CachedMeanwhileCase kCachedMeanwhile[] = {{"duplicate load", true}, {"failed load", false}};

TEST_F(GafAssetCacheThreadTest, DeliveryHandsOverTheAssetCachedMeanwhile) {
    // The file is loaded on the main thread while its asynchronous load waits
    // for delivery: the callback gets the cached asset either way.
    for (const CachedMeanwhileCase& c : kCachedMeanwhile) {
        SCOPED_TRACE(c.name);
        m_deliveries.clear();
        const std::string name = c.loadable ? "meanwhile_ok" : "meanwhile_bad";
        const std::string path = "res/" + name + ".gaf";
        if (c.loadable)
            writeGaf(name);
        else
            tempDir().write(path, "not yet");
        request(path, "async");
        cache()->waitForQuit();  // the load is done, not delivered
        if (!c.loadable) writeGaf(name);
        vl::GafAsset* cached = cache()->addGafAsset(path);
        ASSERT_NE(cached, nullptr);
        stepUntilDelivered(1);
        EXPECT_EQ(m_deliveries[0].asset, cached);
        EXPECT_EQ(cache()->getGafAssetForKey(path), cached);
        EXPECT_EQ(cached->getReferenceCount(), 1u);  // no second reference, no duplicate kept
    }
}

TEST_F(GafAssetCacheThreadTest, RequestFromACallbackIsDeliveredToo) {
    const std::string a = writeGaf("a"), b = writeGaf("b");
    cache()->addGafAssetAsync(a, [this, b](vl::GafAsset* asset) {
        m_deliveries.push_back({"a", asset, frame(), std::this_thread::get_id()});
        request(b, "b");
    });
    stepUntilDelivered(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(m_deliveries[1].asset, nullptr);
    EXPECT_GT(m_deliveries[1].frame, m_deliveries[0].frame);
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0);
    EXPECT_FALSE(cache()->isDeliveryScheduled());
}

TEST_F(GafAssetCacheThreadTest, WaitForQuitLoadsWhatIsQueued) {
    for (int i = 0; i < 8; ++i) request(writeGaf("q" + std::to_string(i)), std::to_string(i));
    cache()->waitForQuit();  // returns once all eight are loaded
    EXPECT_FALSE(cache()->hasLoaderThread());
    EXPECT_TRUE(m_deliveries.empty());
    step(8);
    ASSERT_EQ(m_deliveries.size(), 8u);
    for (const Delivery& d : m_deliveries) EXPECT_NE(d.asset, nullptr);
    EXPECT_FALSE(cache()->isDeliveryScheduled());
    cache()->waitForQuit();  // no thread: nothing to join
}

TEST_F(GafAssetCacheThreadTest, RequestsAfterWaitForQuitStartANewLoader) {
    request(writeGaf("a"), "a");
    request(writeGaf("b"), "b");
    cache()->waitForQuit();
    // Asked for again before the first loads were even delivered.
    request(writeGaf("c"), "c");
    EXPECT_TRUE(cache()->hasLoaderThread());
    stepUntilDelivered(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(m_deliveries[2].asset, nullptr);
}

TEST_F(GafAssetCacheThreadTest, PendingLoadsSurviveANewLaunch) {
    request(writeGaf("a"), "a");
    // A new launch in the same process: the director and its timers go.
    vl::Director::destroyInstance();
    runScene(vl::Scene::create());
    request(writeGaf("b"), "b");
    stepUntilDelivered(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(cache()->isDeliveryScheduled());
}

TEST_F(GafAssetCacheThreadTest, DestroyWithPendingLoads) {
    for (int i = 0; i < 4; ++i) request(writeGaf("d" + std::to_string(i)), std::to_string(i));
    step();
    GafAssetCache::destroyInstance();
    step(4);
    // What was delivered before stays delivered; nothing arrives later.
    const std::size_t delivered = m_deliveries.size();
    EXPECT_LE(delivered, 1u);
    step(4);
    EXPECT_EQ(m_deliveries.size(), delivered);
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "MediaTestSupport.h"
#include "vl/scene/Director.h"

namespace vl::test {
namespace {

class TextureCacheAsyncTest : public MediaFixture {
protected:
    struct Delivery {
        std::string name;
        Texture2D* texture;
        unsigned long frame;
    };

    // The callback captures the fixture and a copy of the name, so the caller's string may go away
    // before delivery. The vector has no lock: reading it between frames relies on callbacks
    // running inside step() on this thread.
    void request(const std::string& name) {
        TextureCache::getInstance()->addImageAsync(name, [this, name](Texture2D* texture) {
            m_deliveries.push_back({name, texture, Director::getInstance()->getTotalFrames()});
        });
    }

    // Steps frames (giving the worker time) until `count` callbacks arrived.
    void waitFor(std::size_t count) {
        // The count is a running total, so waitFor(2) after waitFor(1) waits for one more
        // callback. The loop gives up after 2000 frames, at least two seconds of sleeping, and the
        // exact comparison below also fails if more callbacks arrived than asked for.
        for (int i = 0; i < 2000 && m_deliveries.size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        ASSERT_EQ(m_deliveries.size(), count);
    }

    std::vector<Delivery> m_deliveries;
};

TEST_F(TextureCacheAsyncTest, CallbacksComeInLaterFramesInRequestOrder) {
    writePng("a.png", 64, 64);
    writePng("c.png", 3, 5);
    tempDir().write("broken.png", "\x89PNG\r\n\x1a\ngarbage");
    step();
    // Taken after the last step and before the requests, so a delivery in a later frame must carry
    // a greater number.
    const unsigned long requestFrame = Director::getInstance()->getTotalFrames();
    for (const char* name : {"a.png", "missing.png", "broken.png", "a.png", "c.png"}) request(name);
    EXPECT_TRUE(m_deliveries.empty());  // never inside the request
    EXPECT_EQ(TextureCache::getInstance()->getPendingAsyncCount(), 5u);
    waitFor(5);

    const std::vector<std::string> order{"a.png", "missing.png", "broken.png", "a.png", "c.png"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(m_deliveries[i].name, order[i]);
        EXPECT_GT(m_deliveries[i].frame, requestFrame) << order[i];
        if (i > 0) {
            // Equality is allowed because several callbacks may be delivered in the same frame.
            EXPECT_GE(m_deliveries[i].frame, m_deliveries[i - 1].frame);
        }
    }
    ASSERT_NE(m_deliveries[0].texture, nullptr);
    EXPECT_EQ(m_deliveries[0].texture->getPixelsWide(), 64);
    EXPECT_EQ(m_deliveries[1].texture, nullptr);
    EXPECT_EQ(m_deliveries[2].texture, nullptr);
    EXPECT_EQ(m_deliveries[3].texture, m_deliveries[0].texture);  // one texture per file
    ASSERT_NE(m_deliveries[4].texture, nullptr);
    EXPECT_EQ(m_deliveries[4].texture->getPixelsHigh(), 5);

    // Five requests leave two entries: a.png is shared by two of them, c.png adds one, and the two
    // failures are not cached.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 2u);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("a.png"), m_deliveries[0].texture);
    EXPECT_EQ(TextureCache::getInstance()->getPendingAsyncCount(), 0u);
    EXPECT_EQ(log().count("missing.png: file not found"), 1u);
    EXPECT_EQ(log().count("broken.png"), 1u);
}

TEST_F(TextureCacheAsyncTest, TexturesDroppedAtOnceAreReleasedOnTheMainThread) {
    // Every delivered texture is taken out of the cache in its callback, so
    // the job's handle is the last one: the worker must never be the thread
    // that lets go of it (ThreadSanitizer reports a race on the count if it
    // does). Frames follow one another without a pause to keep the main
    // thread delivering while the worker hands back; how many frames the
    // worker takes depends on the build and the machine's load, so each
    // delivery gets a time limit, not a frame count.
    writePng("tiny.png", 1, 1);
    int delivered = 0;
    for (int round = 0; round < 300; ++round) {
        TextureCache::getInstance()->addImageAsync("tiny.png", [&delivered](Texture2D* texture) {
            if (texture != nullptr) ++delivered;
            (void)TextureCache::getInstance()->removeTextureForKey("tiny.png");
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (delivered <= round && std::chrono::steady_clock::now() < deadline) step();
        ASSERT_EQ(delivered, round + 1);
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(TextureCacheAsyncTest, CachedFilesAlsoAnswerInALaterFrame) {
    writePng("a.png", 2, 2);
    Texture2D* cached = TextureCache::getInstance()->addImage("a.png");
    request("a.png");
    // The cache could answer at once here, but the callback must still wait for a frame, so
    // callers see one order of events for cached and uncached files.
    EXPECT_TRUE(m_deliveries.empty());
    waitFor(1);
    EXPECT_EQ(m_deliveries[0].texture, cached);
}

TEST_F(TextureCacheAsyncTest, ASynchronousLoadDuringAnAsyncOneKeepsOneTexture) {
    writePng("a.png", 128, 128);
    request("a.png");
    // No frame has run since the request, so this load enters its texture before the asynchronous
    // result can be delivered. The delivery must then hand out the texture already in the cache
    // and not a second one.
    Texture2D* sync = TextureCache::getInstance()->addImage("a.png");
    waitFor(1);
    EXPECT_EQ(m_deliveries[0].texture, sync);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
}

TEST_F(TextureCacheAsyncTest, RemovedTexturesAreLoadedAgain) {
    writePng("a.png", 2, 2);
    request("a.png");
    waitFor(1);
    EXPECT_TRUE(TextureCache::getInstance()->removeTextureForKey("a.png"));
    step();
    request("a.png");
    waitFor(2);
    ASSERT_NE(m_deliveries[1].texture, nullptr);
    // Compared with the cache and not with the first delivery, because that texture may be gone
    // and a new one could reuse its address.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("a.png"), m_deliveries[1].texture);
}

TEST_F(TextureCacheAsyncTest, UnboundCallbacksAreNotCalledButTheLoadCompletes) {
    writePng("a.png", 2, 2);
    writePng("b.png", 2, 2);
    request("a.png");
    request("b.png");
    TextureCache::getInstance()->unbindImageAsync("a.png");
    // Deliveries keep request order, so once b.png has arrived the load of a.png is finished too,
    // and its texture can be looked up without a callback having announced it.
    waitFor(1);
    EXPECT_EQ(m_deliveries[0].name, "b.png");
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheAsyncTest, ShuttingDownWithPendingLoadsJoinsAndCallsNothing) {
    for (int i = 0; i < 20; ++i) writePng("big" + std::to_string(i) + ".png", 256, 256);
    for (int i = 0; i < 20; ++i) request("big" + std::to_string(i) + ".png");
    // No frame has run since the requests, so none of the twenty callbacks has been delivered yet.
    // The frames that follow would expose any that outlived the cache.
    TextureCache::destroyInstance();
    step(3);
    EXPECT_TRUE(m_deliveries.empty());
    // A new cache starts empty and works.
    request("big0.png");
    waitFor(1);
    EXPECT_NE(m_deliveries[0].texture, nullptr);
}

TEST_F(TextureCacheAsyncTest, ANewDirectorGetsItsOwnCallbacksAndNotTheOldOnes) {
    writePng("a.png", 2, 2);
    writePng("b.png", 2, 2);
    request("a.png");
    waitFor(1);
    request("b.png");  // still pending when the launch ends
    Director::destroyInstance();
    setFrameSize(1024, 768);
    request("a.png");
    // The first delivery belongs to the old Director and stays in the vector, so the new one is
    // number two. The five extra frames give a late callback for b.png the chance to show up as a
    // third.
    waitFor(2);
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(m_deliveries.size(), 2u);
    EXPECT_EQ(m_deliveries[1].name, "a.png");
    // The old launch's textures went with it: this one is decoded afresh.
    EXPECT_NE(m_deliveries[1].texture, nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getPendingAsyncCount(), 0u);
}

}  // namespace
}  // namespace vl::test

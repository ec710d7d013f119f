/*
 * Checks synchronous loading, lookup, reporting and removal in the texture cache, with small files
 * that the tests write themselves. The cache is a singleton, so the exact counts rely on it
 * starting empty. Pointers from addImage() are borrowed. A step() drains the autorelease pool,
 * which leaves the cache and any RefPtr as the holders, so the tests of use counts and destruction
 * need that step before they look.
 */
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/scene/Director.h"

namespace vl::test {
namespace {

class TextureCacheTest : public MediaFixture {};

TEST_F(TextureCacheTest, LoadsOncePerFileAndRemovesByEitherKey) {
    // The returned path is also the texture's key, so the relative name and this full path must
    // both lead to one entry.
    const std::string full = writePng("res/a.png", 4, 2);
    writePng("res/b.png", 8, 8);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("res/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(a->getKey(), full);
    EXPECT_EQ(cache->addImage("res/a.png"), a);
    EXPECT_EQ(cache->addImage(full), a);
    EXPECT_EQ(cache->getTextureForKey("res/a.png"), a);
    EXPECT_EQ(cache->getTextureForKey(full), a);
    ASSERT_NE(cache->addImage("res/b.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 2u);

    EXPECT_TRUE(cache->removeTextureForKey("res/a.png"));
    EXPECT_EQ(cache->getTextureForKey(full), nullptr);
    EXPECT_FALSE(cache->removeTextureForKey("res/a.png"));  // nothing left to remove
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_NE(cache->getTextureForKey("res/b.png"), nullptr);
}

TEST_F(TextureCacheTest, SummaryLineNamesEachTextureWithSizeAndUse) {
    writePng("a.png", 32, 16);
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> held = cache->addImage("a.png");
    step();  // the autorelease pool lets go
    const std::string info = cache->getCachedTextureInfo();
    EXPECT_EQ(info.find('\n'), std::string::npos);
    // At four bytes a pixel, 32 x 16 takes 2048 bytes, which is the 2 KB expected here.
    EXPECT_NE(info.find("1 textures, 2 KB"), std::string::npos) << info;
    EXPECT_NE(info.find("a.png (32x16, refs 1)"), std::string::npos) << info;

    // Only the texture nobody else holds goes.
    writePng("b.png", 2, 2);
    ASSERT_NE(cache->addImage("b.png"), nullptr);
    // Without this frame the pool would still hold b.png, and it would count as used.
    step();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
}

TEST_F(TextureCacheTest, BadFilesGiveNullWithOneLineAndCacheNothing) {
    // Begins with the eight-byte PNG signature, so the failure has to come from reading what
    // follows it.
    tempDir().write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    tempDir().write("empty.png", "");
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache->addImage("empty.png"), nullptr);
    ASSERT_EQ(log().lines().size(), 3u);
    EXPECT_NE(log().lines()[0].find("missing.png: file not found"), std::string::npos) << log().lines()[0];
    EXPECT_NE(log().lines()[1].find("broken.png"), std::string::npos) << log().lines()[1];
    EXPECT_NE(log().lines()[2].find("empty.png: empty file"), std::string::npos) << log().lines()[2];
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DestroyingATextureTellsTheRenderer) {
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    writePng("a.png", 2, 2);
    const Texture2D* texture = TextureCache::getInstance()->addImage("a.png");
    // After this frame the cache has the last reference, so the removal below destroys the texture
    // at once. From then on the pointer is only compared, not dereferenced.
    step();
    EXPECT_TRUE(renderer.forgotten().empty());
    EXPECT_TRUE(TextureCache::getInstance()->removeTextureForKey("a.png"));
    ASSERT_EQ(renderer.forgotten().size(), 1u);
    EXPECT_EQ(renderer.forgotten()[0], texture);
    // The renderer is a local variable, so the Director must drop its pointer before the test
    // returns.
    Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
}  // namespace vl::test

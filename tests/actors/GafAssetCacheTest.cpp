// The animation asset cache on the main thread: synchronous loads, lookups,
// removal while in use, unused assets and the memory report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ActorTestFiles.h"

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "vl/gaf/GafObject.h"
#include "vl/gaf/GafShaderManager.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"

namespace {

class GafAssetCacheTest : public actortest::ActorFixture {
protected:
    // An animation with one atlas of w x h pixels, at res/<name>.gaf.
    std::string writeGaf(const std::string& name, int w, int h) {
        vl::GafWriter writer;
        const auto atlas = writer.addAtlasImage(gaftest::solidImage(w, h));
        writer.addRegion(atlas, "r", 0, 0, w, h);
        writer.addFrame();
        writer.addFrame();
        std::string path = "res/" + name + ".gaf";
        EXPECT_TRUE(writer.writeToFile(tempDir().file(path)));
        return path;
    }
    GafAssetCache* cache() { return GafAssetCache::getInstance(); }
};

TEST_F(GafAssetCacheTest, SynchronousLoadIsCachedUnderTheFullPath) {
    vl::GafAsset* asset = cache()->addGafAsset("res/chars/hero.gaf");
    EXPECT_TRUE(vl::GafShaderManager::isInitialized());  // by the cache's constructor
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(cache()->addGafAsset("res/chars/hero.gaf"), asset);
    EXPECT_EQ(cache()->addGafAsset(m_gafPath), asset);
    EXPECT_EQ(cache()->getCachedAssetCount(), 1u);
    // Relative and full paths find it; nothing is loaded by a lookup.
    EXPECT_EQ(cache()->getGafAssetForKey("res/chars/hero.gaf"), asset);
    EXPECT_EQ(cache()->getGafAssetForKey(m_gafPath), asset);
    EXPECT_EQ(cache()->getGafAssetForKey(writeGaf("other", 4, 4)), nullptr);
    EXPECT_EQ(cache()->getCachedAssetCount(), 1u);
    step();  // the load's pool reference goes: the cache holds the only one
    EXPECT_EQ(asset->getReferenceCount(), 1u);
}

TEST_F(GafAssetCacheTest, FailedLoadsCacheNothing) {
    EXPECT_EQ(cache()->addGafAsset("res/missing.gaf"), nullptr);
    tempDir().write("res/broken.gaf", "not an animation");
    EXPECT_EQ(cache()->addGafAsset("res/broken.gaf"), nullptr);
    EXPECT_TRUE(log().contains("broken.gaf"));
    EXPECT_EQ(cache()->getCachedAssetCount(), 0u);
    cache()->removeGafAssetForKey("res/missing.gaf", true);  // nothing to remove, nothing logged
    EXPECT_FALSE(log().contains("assetFile"));
}

TEST_F(GafAssetCacheTest, RemovedWhileInUseLivesUntilTheLastObjectGoes) {
    Actor* actor = Actor::createWithGafFile("res/chars/hero.gaf", true);
    m_scene->addChild(actor);
    step();
    vl::GafAsset* asset = actor->getGafAsset();
    ASSERT_NE(asset, nullptr);
    // Watch the atlas texture: it goes when the asset goes.
    const vl::RefPtr<vl::Texture2D> texture(asset->getTexture(0));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getReferenceCount(), 2u);

    cache()->removeGafAssetForKey("res/chars/hero.gaf", true);
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0], "assetFile = res/chars/hero.gaf refCount = 2");
    EXPECT_EQ(cache()->getGafAssetForKey("res/chars/hero.gaf"), nullptr);
    EXPECT_EQ(asset->getReferenceCount(), 1u);

    // The object keeps playing from it.
    const std::uint32_t before = actor->getGafObject()->getCurrentFrameIndex();
    step(4);
    EXPECT_NE(actor->getGafObject()->getCurrentFrameIndex(), before);
    EXPECT_EQ(texture->getReferenceCount(), 2u);

    actor->removeFromParent();
    step();
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // the asset is gone

    // Loading again makes a new asset.
    EXPECT_NE(cache()->addGafAsset("res/chars/hero.gaf"), nullptr);
}

struct RemoveCase {
    bool fullPath;  // remove by full path rather than as the file was asked for
    bool verbose;
};

const RemoveCase kRemoveCases[] = {{false, true}, {true, true}, {false, false}, {true, false}};

TEST_F(GafAssetCacheTest, RemoveFindsBothPathsAndLogsOnlyWhenVerbose) {
    for (const RemoveCase& c : kRemoveCases) {
        SCOPED_TRACE(testing::Message() << "fullPath " << c.fullPath << ", verbose " << c.verbose);
        ASSERT_NE(cache()->addGafAsset("res/chars/hero.gaf"), nullptr);
        step();  // the cache's reference is the only one left
        log().clear();
        const std::string path = c.fullPath ? m_gafPath : "res/chars/hero.gaf";
        cache()->removeGafAssetForKey(path, c.verbose);
        EXPECT_EQ(cache()->getCachedAssetCount(), 0u);
        // The line names the path as the caller gave it.
        EXPECT_EQ(log().lines(), c.verbose ? std::vector<std::string>{"assetFile = " + path + " refCount = 1"}
                                           : std::vector<std::string>{});
    }
}

TEST_F(GafAssetCacheTest, RemoveUnusedAssetsKeepsTheOnesInUse) {
    const std::string used = writeGaf("used", 4, 4);
    const std::string unused = writeGaf("unused", 4, 4);
    ASSERT_NE(cache()->addGafAsset(used), nullptr);
    ASSERT_NE(cache()->addGafAsset(unused), nullptr);
    m_scene->addChild(Actor::createWithGafFile(used));
    step();

    cache()->removeUnusedAssets();
    ASSERT_EQ(log().lines().size(), 1u);
    const std::string unusedFull = vl::FileUtils::getInstance()->fullPathForFilename(unused);
    EXPECT_EQ(log().lines()[0], "GafAssetCache: removing unused gafAsset: " + unusedFull);
    EXPECT_NE(cache()->getGafAssetForKey(used), nullptr);
    EXPECT_EQ(cache()->getGafAssetForKey(unused), nullptr);
    EXPECT_EQ(cache()->getCachedAssetCount(), 1u);
}

TEST_F(GafAssetCacheTest, MemoryReport) {
    EXPECT_EQ(cache()->getGafMemoryInfo(), "GafAssetCache getGafMemoryInfo:  0 gafs, for 0 KB (0.000000 MB)\n");
    const std::string a = writeGaf("a", 64, 64);  // 16384 bytes: 16 KB
    const std::string b = writeGaf("b", 40, 20);  // 3200 bytes: 3 KB, 3.125 in the total
    ASSERT_NE(cache()->addGafAsset(a), nullptr);
    ASSERT_NE(cache()->addGafAsset(b), nullptr);
    const std::string report = cache()->getGafMemoryInfo();

    std::vector<std::string> lines;
    for (std::size_t begin = 0, end; (end = report.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(report.substr(begin, end - begin));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(report.back(), '\n');
    const auto* files = vl::FileUtils::getInstance();
    const std::vector<std::string> expected = {"path:" + files->fullPathForFilename(a) + " => 16 KB",
                                               "path:" + files->fullPathForFilename(b) + " => 3 KB"};
    std::vector<std::string> perAsset(lines.begin(), lines.begin() + 2);
    std::sort(perAsset.begin(), perAsset.end());
    EXPECT_EQ(perAsset, expected);
    EXPECT_EQ(lines[2], "GafAssetCache getGafMemoryInfo:  2 gafs, for 19 KB (0.018677 MB)");
}

}  // namespace

/*
 * Checks that a render texture draws offscreen and that saving it to a PNG finishes later, with
 * the outcome delivered through a callback. A test draws between begin and end, calls saveToFile
 * with the callback from recordInto, then steps the engine in waitFor until the shared Result is
 * filled in. The Director holds a pointer to a renderer local to the test, which is therefore
 * unset at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MediaTestSupport.h"
#include "RecordingRenderer.h"
#include "vl/media/RenderTexture.h"
#include "vl/media/Sprite.h"
#include "vl/scene/Director.h"
#include "vl/scene/Layer.h"

namespace vl::test {
namespace {

class RenderTextureTest : public MediaFixture {
protected:
    // Filled in by the callback. An empty path together with called set means that the save
    // failed.
    struct Result {
        bool called = false;
        RenderTexture* target = nullptr;
        std::string path;
        unsigned long frame = 0;
    };

    // The callback keeps a reference, so the Result must outlive the save; the tests ensure this
    // by waiting before it goes out of scope.
    RenderTexture::SaveCallback recordInto(Result& result) {
        return [&result](RenderTexture* target, const std::string& path) {
            result.called = true;
            result.target = target;
            result.path = path;
            result.frame = Director::getInstance()->getTotalFrames();
        };
    }

    // Each round sleeps 1 ms to give the save real time to progress, then steps the engine so that
    // the callback can be delivered. After 2000 rounds it gives up and fails instead of hanging.
    void waitFor(const Result& result) {
        for (int i = 0; i < 2000 && !result.called; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        ASSERT_TRUE(result.called);
    }
};

TEST_F(RenderTextureTest, DrawsOffscreenAndSavesAPngLater) {
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    RenderTexture* target = RenderTexture::create(682, 384);
    ASSERT_NE(target, nullptr);
    RefPtr<Layer> layer = Layer::create();
    writePng("pic.png", 4, 4);
    layer->addChild(Sprite::create("pic.png"));

    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(layer.get());
    target->end();
    const std::vector<std::string> expected{"pushOffscreen 682x384", "draw", "popOffscreen readBack"};
    EXPECT_EQ(renderer.calls(), expected);
    ASSERT_NE(target->getTexture(), nullptr);

    Result result;
    // Taken before the request, so the later comparison proves that the callback came in a later
    // frame and not from within saveToFile.
    const unsigned long requestFrame = Director::getInstance()->getTotalFrames();
    EXPECT_TRUE(target->saveToFile("screenshot.png", recordInto(result)));
    EXPECT_FALSE(result.called);
    EXPECT_TRUE(target->isSaving());
    // Nothing but the scheduler holds the target from here on.
    waitFor(result);
    EXPECT_EQ(result.target, target);
    EXPECT_GT(result.frame, requestFrame);
    const std::string expectedPath = FileUtils::getInstance()->getWritablePath() + "screenshot.png";
    EXPECT_EQ(result.path, expectedPath);
    EXPECT_TRUE(Image::fromPngFile(expectedPath).has_value());
    EXPECT_TRUE(log().lines().empty());
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(RenderTextureTest, WithoutARendererSavingFailsThroughTheCallback) {
    RefPtr<RenderTexture> target = RenderTexture::create(16, 16);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(Layer::create());
    target->end();
    EXPECT_EQ(target->getTexture(), nullptr);
    Result result;
    // The failure is known at once and returned as false, yet the callback still arrives later,
    // with an empty path, so callers can rely on it in both cases.
    EXPECT_FALSE(target->saveToFile("screenshot.png", recordInto(result)));
    EXPECT_FALSE(result.called);
    waitFor(result);
    EXPECT_EQ(result.path, "");
    EXPECT_FALSE(std::filesystem::exists(FileUtils::getInstance()->getWritablePath() + "screenshot.png"));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("screenshot.png"), std::string::npos);
    EXPECT_NE(log().lines()[0].find("no renderer"), std::string::npos);
}

TEST_F(RenderTextureTest, ALinkAtTheNameIsReplacedItsTargetLeftAlone) {
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    RefPtr<RenderTexture> target = RenderTexture::create(8, 8);
    target->begin();
    target->end();
    const std::string victim = tempDir().write("victim.txt", "keep me");
    const std::string path = FileUtils::getInstance()->getWritablePath() + "screenshot.png";
    // The link sits exactly where the screenshot will go. Writing through it would overwrite
    // victim.txt, so the test checks that the name ends up as a regular PNG and that the old text
    // is intact.
    std::filesystem::create_symlink(victim, path);
    Result result;
    EXPECT_TRUE(target->saveToFile("screenshot.png", recordInto(result)));
    waitFor(result);
    EXPECT_EQ(result.path, path);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(Image::fromPngFile(path).has_value());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(RenderTextureTest, AnUnwritablePathIsReportedOnce) {
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    RefPtr<RenderTexture> target = RenderTexture::create(8, 8);
    target->begin();
    target->end();
    const std::string blocker = tempDir().write("blocker", "a file, not a folder");
    Result result;
    // The parent in this path is a regular file, so nothing can be created under it. The request
    // is accepted all the same, and the failure shows up later as an empty path and one log line.
    EXPECT_TRUE(target->saveToFile(blocker + "/shot.png", recordInto(result)));
    waitFor(result);
    EXPECT_EQ(result.path, "");
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("blocker/shot.png"), std::string::npos);
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(RenderTextureTest, SizesOutOfRangeGiveNull) {
    // A zero width and an excessive height are both refused, with one log line each.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, 100000), nullptr);
    EXPECT_EQ(log().lines().size(), 2u);
}

}  // namespace
}  // namespace vl::test

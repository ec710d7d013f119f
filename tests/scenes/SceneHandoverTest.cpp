// Leaving the result for the mode choice: the mode choice's pictures are read
// and handed to the renderer while the result still shows, so that its first
// frame only draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "CachedAssetKeys.h"
#include "RecordingRenderer.h"
#include "SceneFixture.h"
#include "core/AppData.h"
#include "core/GameTheme.h"
#include "core/SceneFlow.h"
#include "scenes/ChooseScene.h"
#include "scenes/EndScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/ThemedEndScene.h"
#include "vl/scene/Director.h"
#include "vl/ui/Helper.h"
#include "vl/ui/Widget.h"

namespace {

using vl::test::SceneFixture;

// Which textures were uploaded ahead and which were drawn in the last frame.
class UploadRecorder : public vl::test::RecordingRenderer {
public:
    // The draws of the frame before are moved into m_seen here, at the start of the next frame,
    // and not at the end of their own. Between two frames m_frameDraws therefore holds just the
    // last frame, and m_seen what was prepared so far or drawn before it. Moving them earlier
    // would make firstDrawnInLastFrame() come out empty.
    void beginFrame(const vl::Color4F& clear) override {
        m_seen.insert(m_frameDraws.begin(), m_frameDraws.end());
        m_frameDraws.clear();
        RecordingRenderer::beginFrame(clear);
    }
    void drawTriangles(const vl::Texture2D* texture, const vl::Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const vl::BlendFunc& blend) override {
        // Draws without a texture are passed on but not noted, so a null pointer cannot show up as
        // a picture.
        if (texture != nullptr) m_frameDraws.insert(texture);
        RecordingRenderer::drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
    }
    // An upload ahead counts as seen at once, even in the frame that then draws the texture for
    // the first time.
    void prepareTexture(const vl::Texture2D& texture) override { m_seen.insert(&texture); }

    // Drawn in the last frame, but neither uploaded ahead nor drawn before it.
    [[nodiscard]] std::set<const vl::Texture2D*> firstDrawnInLastFrame() const {
        std::set<const vl::Texture2D*> fresh;
        for (const vl::Texture2D* texture : m_frameDraws) {
            if (!m_seen.contains(texture)) fresh.insert(texture);
        }
        return fresh;
    }

private:
    // Both sets hold bare addresses that are compared but not dereferenced here, so a texture may
    // be gone while its entry stays.
    std::set<const vl::Texture2D*> m_seen;
    std::set<const vl::Texture2D*> m_frameDraws;
};

class SceneHandoverTest : public SceneFixture {
protected:
    void TearDown() override {
        // The fixture's resetGameState() leaves the theme alone, so a test that sets one puts
        // Plain back itself.
        AppData::getInstance()->setGameTheme(GameTheme::Kind::Plain);
        SceneFixture::TearDown();
    }

    // Outlives the director, which the fixture destroys first.
    std::unique_ptr<UploadRecorder> m_renderer;
};

TEST_F(SceneHandoverTest, TheModeChoiceAfterEachResultReadsAndUploadsNothingInItsFirstFrame) {
    // Taps the middle of the button: half its content size, taken from its own space to world
    // space. The ASSERT leaves just this lambda, not the test.
    const auto tapOk = [this] {
        vl::ui::Widget* ok =
            vl::ui::Helper::seekWidgetByName(vl::Director::getInstance()->getRunningScene(), "OkButton");
        ASSERT_NE(ok, nullptr);
        const vl::Size size = ok->getContentSize();
        tap(ok->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    };
    const struct {
        GameTheme::Kind theme;
        std::function<bool()> resultUp;
    } themes[] = {{GameTheme::Kind::Plain, plainResultUp},
                  {GameTheme::Kind::Biscuit, themedResultUp},
                  {GameTheme::Kind::Corn, themedResultUp}};
    for (const auto& [theme, resultUp] : themes) {
        SCOPED_TRACE(GameTheme::nameOf(theme));
        // A fresh renderer per theme (the director lets go of the last one first).
        auto next = std::make_unique<UploadRecorder>();
        // The director gets the new renderer before m_renderer is assigned, because that
        // assignment destroys the old one. The other way round the director would point at a freed
        // renderer in between.
        vl::Director::getInstance()->setRenderer(next.get());
        m_renderer = std::move(next);
        UploadRecorder& renderer = *m_renderer;
        AppData::getInstance()->setGameTheme(theme);
        AppData::getInstance()->setGameStarLevel(2);
        runScene(SceneFlow::createResultLoadingScene());
        ASSERT_TRUE(stepUntil(resultUp, 30.f)) << "the result's buttons come up";
        tapOk();

        std::set<std::string> texturesBefore;
        std::set<std::string> gafsBefore;
        // stepUntil() asks this before each frame. While the mode choice is missing, both
        // snapshots are taken again; once it is there they stay as they were one frame earlier,
        // which is the state just before its first frame.
        const auto arrived = [&] {
            if (running<ChooseScene>() != nullptr) return true;
            texturesBefore = vl::test::cachedTextures();
            gafsBefore = vl::test::cachedGafs();
            return false;
        };
        ASSERT_TRUE(stepUntil(arrived, 5.f)) << "the mode choice comes";
        for (const std::string& texture : vl::test::cachedTextures()) {
            EXPECT_TRUE(texturesBefore.contains(texture)) << texture << " was read in the mode choice's first frame";
        }
        for (const std::string& gaf : vl::test::cachedGafs()) {
            EXPECT_TRUE(gafsBefore.contains(gaf)) << gaf << " was read in the mode choice's first frame";
        }
        // No frame has run since the mode choice was found, so the recorder's last frame is still
        // its first one.
        EXPECT_TRUE(renderer.firstDrawnInLastFrame().empty())
            << renderer.firstDrawnInLastFrame().size() << " pictures were uploaded in its first frame";
    }
}

}  // namespace

// The animation object: when frames advance and when each notification fires,
// whatever the display rate; playback control; the asset reference; drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GafTestFiles.h"
#include "RecordingRenderer.h"

#include "vl/gaf/GafAsset.h"
#include "vl/gaf/GafObject.h"
#include "vl/gaf/GafWriter.h"
#include "vl/scene/Scene.h"

namespace {

using vl::GafAsset;
using vl::GafObject;
using vl::RefPtr;

RefPtr<GafAsset> assetOf(const vl::GafWriter& writer) {
    const auto bytes = writer.encode();
    return GafAsset::loadFromData(bytes.data(), bytes.size(), "test.gaf");
}

// Records notifications as "<display frame>:<event>".
struct Recorder {
    int frame = 0;
    std::vector<std::string> events;

    void attach(GafObject* object) {
        object->setFramePlayedDelegate([this](GafObject*, std::uint32_t f) {
            events.push_back(std::to_string(frame) + ":played " + std::to_string(f));
        });
        object->setAnimationStartedNextLoopDelegate(
            [this](GafObject*) { events.push_back(std::to_string(frame) + ":loop"); });
        object->setAnimationFinishedPlayDelegate(
            [this](GafObject*) { events.push_back(std::to_string(frame) + ":finished"); });
    }
    void run(GafObject* object, int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            object->advance(dt);
        }
    }
};

class GafObjectTest : public vl::test::EngineFixture {
protected:
    // 6 frames at 30 fps with overlapping and one-frame sequences.
    void SetUp() override {
        EngineFixture::SetUp();
        m_asset = assetOf(gaftest::timeline(30.f, 6, {{"walk", 2, 4}, {"pair", 2, 3}, {"blink", 1, 1}, {"all", 0, 5}}));
        ASSERT_TRUE(m_asset);
    }
    void TearDown() override {
        m_asset = nullptr;
        EngineFixture::TearDown();
    }
    GafObject* object(bool running = false, bool looped = false) {
        return GafObject::create(m_asset.get(), running, looped);
    }

    RefPtr<GafAsset> m_asset;
};

struct TimingCase {
    const char* name;
    const char* sequence;
    bool looped;
    int displayFrames;
    float dt;
    std::vector<std::string> expected;
};

// 30 fps asset: at 60 Hz a step every second display frame, at 20 Hz one or
// two steps per display frame.
const TimingCase kTiming[] = {
    {"three frames once", "walk", false, 8, 1.f / 60.f, {"2:played 2", "4:played 3", "6:played 4", "6:finished"}},
    {"two frames looped",
     "pair",
     true,
     8,
     1.f / 60.f,
     {"2:played 2", "4:played 3", "4:loop", "6:played 2", "8:played 3", "8:loop"}},
    {"one frame once", "blink", false, 6, 1.f / 60.f, {"2:played 1", "2:finished"}},
    {"one frame looped",
     "blink",
     true,
     6,
     1.f / 60.f,
     {"2:played 1", "2:loop", "4:played 1", "4:loop", "6:played 1", "6:loop"}},
    {"slow display", "walk", false, 3, 1.f / 20.f, {"1:played 2", "2:played 3", "2:played 4", "2:finished"}},
    {"one big frame", "walk", false, 1, 0.5f, {"1:played 2", "1:played 3", "1:played 4", "1:finished"}},
};

TEST_F(GafObjectTest, NotificationTiming) {
    for (const TimingCase& c : kTiming) {
        SCOPED_TRACE(c.name);
        GafObject* o = object();
        Recorder rec;
        rec.attach(o);
        ASSERT_TRUE(o->playSequence(c.sequence, c.looped, true));
        rec.run(o, c.displayFrames, c.dt);
        EXPECT_EQ(rec.events, c.expected);
        // A non-looped sequence rests on its last frame, stopped.
        EXPECT_EQ(o->isAnimationRunning(), c.looped);
        if (!c.looped) {
            EXPECT_EQ(o->getCurrentFrameIndex(), o->getEndFrame(c.sequence));
            EXPECT_TRUE(o->isCurrentFrameLastInSequence());
        }
    }
}

TEST_F(GafObjectTest, FramesFollowTheAssetRateWhateverTheDisplayRate) {
    // 24 fps, 12 frames: half a second whatever the display does.
    const auto asset = assetOf(gaftest::timeline(24.f, 12, {{"run", 0, 11}}));
    ASSERT_TRUE(asset);
    for (const float hz : {20.f, 30.f, 50.f, 60.f, 120.f, 144.f}) {
        SCOPED_TRACE(hz);
        GafObject* o = GafObject::create(asset.get());
        int played = 0;
        double finishedAt = -1.0;
        double t = 0.0;
        o->setFramePlayedDelegate([&](GafObject*, std::uint32_t) { ++played; });
        o->setAnimationFinishedPlayDelegate([&](GafObject*) { finishedAt = t; });
        ASSERT_TRUE(o->playSequence("run", false));
        const float dt = 1.f / hz;
        for (int i = 0; i < static_cast<int>(hz) && finishedAt < 0.0; ++i) {
            t += static_cast<double>(dt);
            o->advance(dt);
        }
        EXPECT_EQ(played, 12);
        // Finished on the first display frame at or after 0.5 s.
        EXPECT_GE(finishedAt, 0.5 - 1e-4);
        EXPECT_LT(finishedAt, 0.5 + static_cast<double>(dt) - 1e-4);
    }
}

TEST_F(GafObjectTest, ReplayFromFinishedKeepsTheRate) {
    // "walk" is 3 frames = 0.1 s; replayed from its own finished notification
    // until it has played three times: 0.3 s in all, at 60 Hz and in one update.
    for (const auto& [frames, dt] : {std::pair{18, 1.f / 60.f}, std::pair{1, 0.3f}}) {
        SCOPED_TRACE(frames);
        GafObject* o = object();
        int finished = 0;
        std::vector<std::uint32_t> played;
        o->setFramePlayedDelegate([&](GafObject*, std::uint32_t f) { played.push_back(f); });
        o->setAnimationFinishedPlayDelegate([&](GafObject* self) {
            if (++finished < 3) {
                EXPECT_TRUE(self->playSequence("walk", false));
            }
        });
        ASSERT_TRUE(o->playSequence("walk", false));
        for (int i = 0; i < frames - 1; ++i) o->advance(dt);
        EXPECT_EQ(finished, frames == 1 ? 0 : 2);
        o->advance(dt);
        EXPECT_EQ(finished, 3);
        EXPECT_EQ(played, (std::vector<std::uint32_t>{2, 3, 4, 2, 3, 4, 2, 3, 4}));
        EXPECT_FALSE(o->isAnimationRunning());
    }
}

TEST_F(GafObjectTest, OneFrameSequenceReplayedFromFinishedShowsEachPlayForAFrame) {
    GafObject* o = object();
    int finished = 0;
    o->setAnimationFinishedPlayDelegate([&](GafObject* self) {
        ++finished;
        (void)self->playSequence("blink", false);  // forever
    });
    ASSERT_TRUE(o->playSequence("blink", false));
    for (int i = 0; i < 60; ++i) o->advance(1.f / 60.f);
    EXPECT_EQ(finished, 30);  // one second at 30 fps, no burst and no hang
    EXPECT_TRUE(o->isAnimationRunning());
}

TEST_F(GafObjectTest, ChainOfObjectsGivesEachSequenceItsFullLength) {
    // Three objects in a scene, each playing "walk" (3 frames at 30 fps = 6
    // display frames) when the one before finishes. Whether the next object's
    // update comes after the notifying one's in the frame or before it, every
    // link lasts 6 display frames.
    for (const bool laterUpdatesFirst : {false, true}) {
        SCOPED_TRACE(laterUpdatesFirst ? "next object updated before" : "next object updated after");
        vl::Scene* scene = vl::Scene::create();
        runScene(scene);
        std::vector<GafObject*> chain(3);
        for (int i = 0; i < 3; ++i) {
            const int slot = laterUpdatesFirst ? 2 - i : i;
            chain[static_cast<std::size_t>(slot)] = object();
        }
        for (GafObject* o : laterUpdatesFirst ? std::vector<GafObject*>{chain[2], chain[1], chain[0]} : chain) {
            scene->addChild(o);
        }
        step();  // entered: their updates are scheduled in the order added
        int frame = 0;
        std::vector<int> finishedAt;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i]->setAnimationFinishedPlayDelegate([&, i](GafObject*) {
                finishedAt.push_back(frame);
                if (i + 1 < chain.size()) {
                    EXPECT_TRUE(chain[i + 1]->playSequence("walk", false));
                }
            });
        }
        ASSERT_TRUE(chain[0]->playSequence("walk", false));
        while (finishedAt.size() < chain.size() && frame < 60) {
            ++frame;
            step();
        }
        EXPECT_EQ(finishedAt, (std::vector<int>{6, 12, 18}));
    }
}

TEST_F(GafObjectTest, HandlerThatPlaysAnotherSequenceWins) {
    GafObject* o = object();
    Recorder rec;
    rec.attach(o);
    // When the last frame of "pair" has been shown, switch to "blink" before
    // "pair" can loop.
    o->setFramePlayedDelegate([&](GafObject* self, std::uint32_t f) {
        rec.events.push_back("played " + std::to_string(f));
        if (f == 3) (void)self->playSequence("blink", false);
    });
    ASSERT_TRUE(o->playSequence("pair", true));
    rec.run(o, 4, 1.f / 30.f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"played 2", "played 3", "played 1", "3:finished"}));
}

TEST_F(GafObjectTest, PlaybackControl) {
    GafObject* o = object();
    // A new object shows frame 0 of the whole timeline, stopped.
    EXPECT_EQ(o->getCurrentFrameIndex(), 0u);
    EXPECT_FALSE(o->isAnimationRunning());
    EXPECT_EQ(o->getRangeEnd(), 5u);
    o->advance(1.f);
    EXPECT_EQ(o->getCurrentFrameIndex(), 0u);

    // Unknown sequences change nothing.
    EXPECT_FALSE(o->playSequence("nope", true));
    EXPECT_EQ(o->getRangeEnd(), 5u);
    EXPECT_EQ(o->getStartFrame("nope"), GafObject::NO_FRAME);
    EXPECT_EQ(o->getEndFrame("nope"), GafObject::NO_FRAME);
    EXPECT_EQ(o->getStartFrame("walk"), 2u);
    EXPECT_EQ(o->getEndFrame("walk"), 4u);

    // resume false poses the first frame, stopped.
    ASSERT_TRUE(o->playSequence("walk", false, false));
    EXPECT_EQ(o->getCurrentFrameIndex(), 2u);
    EXPECT_FALSE(o->isAnimationRunning());
    o->advance(1.f);
    EXPECT_EQ(o->getCurrentFrameIndex(), 2u);

    // stop keeps the frame and drops the time gathered towards the next.
    o->start();
    o->advance(1.f / 30.f);
    EXPECT_EQ(o->getCurrentFrameIndex(), 3u);
    o->advance(0.02f);
    o->stop();
    o->start();
    o->advance(0.02f);
    EXPECT_EQ(o->getCurrentFrameIndex(), 3u);
    o->advance(0.02f);
    EXPECT_EQ(o->getCurrentFrameIndex(), 4u);
    EXPECT_TRUE(o->isCurrentFrameLastInSequence());

    // Finished; start() plays the sequence again from its first frame.
    o->advance(1.f / 30.f);
    EXPECT_FALSE(o->isAnimationRunning());
    EXPECT_EQ(o->getCurrentFrameIndex(), 4u);
    o->start();
    EXPECT_EQ(o->getCurrentFrameIndex(), 2u);
    EXPECT_TRUE(o->isAnimationRunning());

    o->gotoAndStop(9);
    EXPECT_EQ(o->getCurrentFrameIndex(), 4u);
    EXPECT_FALSE(o->isAnimationRunning());
    EXPECT_EQ(o->getCurrentSequenceName(), "walk");
    EXPECT_FLOAT_EQ(o->getFps(), 30.f);
}

TEST_F(GafObjectTest, RunningWholeTimeline) {
    GafObject* once = object(true, false);
    GafObject* looped = object(true, true);
    int onceFinished = 0, loops = 0;
    once->setAnimationFinishedPlayDelegate([&](GafObject*) { ++onceFinished; });
    looped->setAnimationStartedNextLoopDelegate([&](GafObject*) { ++loops; });
    looped->setAnimationFinishedPlayDelegate([&](GafObject*) { ADD_FAILURE() << "a looped timeline finished"; });
    for (int i = 0; i < 13; ++i) {
        once->advance(1.f / 30.f);
        looped->advance(1.f / 30.f);
    }
    EXPECT_EQ(onceFinished, 1);
    EXPECT_EQ(once->getCurrentFrameIndex(), 5u);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(looped->getCurrentFrameIndex(), 1u);
}

TEST_F(GafObjectTest, HoldsItsAsset) {
    const std::string path = tempDir().file("a.gaf");
    ASSERT_TRUE(gaftest::timeline(30.f, 2).writeToFile(path));
    RefPtr<GafAsset> asset = GafAsset::load(path);
    ASSERT_TRUE(asset);
    GafAsset* raw = asset.get();
    RefPtr<GafObject> o(GafObject::create(raw));
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    asset = nullptr;
    step();                                   // drains the pool: the object lives on through our handle
    EXPECT_EQ(raw->getReferenceCount(), 1u);  // the object's reference
    EXPECT_EQ(o->getAsset(), raw);
    EXPECT_EQ(o->getAsset()->getFrameCount(), 2u);
    EXPECT_EQ(GafObject::create(nullptr), nullptr);
}

TEST_F(GafObjectTest, AdvancesWithTheSceneOnly) {
    vl::Scene* scene = vl::Scene::create();
    runScene(scene);
    GafObject* inScene = object(true, true);
    scene->addChild(inScene);
    RefPtr<GafObject> outside(object(true, true));
    step(2);  // two display frames: one animation frame
    EXPECT_EQ(inScene->getCurrentFrameIndex(), 1u);
    EXPECT_EQ(outside->getCurrentFrameIndex(), 0u);

    RefPtr<GafObject> removed(inScene);
    inScene->removeFromParent();
    step(4);
    EXPECT_EQ(removed->getCurrentFrameIndex(), 1u);
}

TEST_F(GafObjectTest, DrawsEachPartAsATexturedQuad) {
    vl::GafWriter w;
    w.setFrameRate(30.f);
    const auto a0 = w.addAtlasImage(gaftest::solidImage(16, 8));
    const auto a1 = w.addAtlasImage(gaftest::solidImage(4, 4));
    const auto top = w.addRegion(a0, "top", 8, 0, 8, 4, {4.f, 0.f});  // right half, upper rows
    const auto all = w.addRegion(a0, "all", 0, 0, 16, 8);
    const auto other = w.addRegion(a1, "other", 0, 0, 4, 4);
    w.addFrame({{top, vl::AffineTransform::translation(10.f, 20.f), 0.5f},
                {all, vl::AffineTransform::scaling(2.f, 1.f), 1.f},
                {other, vl::AffineTransform::IDENTITY, 1.f}});
    const auto asset = assetOf(w);
    ASSERT_TRUE(asset);
    GafObject* o = GafObject::create(asset.get());
    o->setOpacity(128);

    vl::test::RecordingRenderer renderer;
    o->draw(renderer, vl::AffineTransform::translation(100.f, 0.f));
    // The two parts of the first atlas go out as one call.
    ASSERT_EQ(renderer.draws().size(), 2u);
    const auto& first = renderer.draws()[0];
    EXPECT_EQ(first.texture, asset->getTexture(0));
    EXPECT_EQ(renderer.draws()[1].texture, asset->getTexture(1));
    ASSERT_EQ(first.vertices.size(), 8u);
    ASSERT_EQ(first.indices.size(), 12u);

    // "top": pivot (4, 0) placed at (10, 20), then the node at x + 100.
    const vl::Vertex& lowerLeft = first.vertices[0];
    const vl::Vertex& upperRight = first.vertices[2];
    EXPECT_EQ(lowerLeft.position, vl::Vec2(106.f, 20.f));
    EXPECT_EQ(upperRight.position, vl::Vec2(114.f, 24.f));
    // Region x 8..16 of 16, rows 0..4 of 8 (v = 0 at the top row).
    EXPECT_FLOAT_EQ(lowerLeft.u, 0.5f);
    EXPECT_FLOAT_EQ(lowerLeft.v, 0.5f);
    EXPECT_FLOAT_EQ(upperRight.u, 1.f);
    EXPECT_FLOAT_EQ(upperRight.v, 0.f);
    // Opacity 128 times part alpha 0.5.
    EXPECT_EQ(lowerLeft.color.a, 64);
    EXPECT_EQ(first.vertices[4].color.a, 128);
    // "all" scaled by 2 in x.
    EXPECT_EQ(first.vertices[6].position, vl::Vec2(132.f, 8.f));
    EXPECT_EQ(first.indices[6], 4);

    EXPECT_EQ(o->getBoundingBoxForCurrentFrame(), vl::Rect(0.f, 0.f, 32.f, 24.f));
    EXPECT_EQ(o->getContentSize(), vl::Size::ZERO);
}

TEST_F(GafObjectTest, DrawShowsTheCurrentFrame) {
    GafObject* o = object(true);
    EXPECT_EQ(o->getContentSize(), vl::Size(100.f, 50.f));
    vl::test::RecordingRenderer renderer;
    o->advance(3.f / 30.f);
    o->draw(renderer, vl::AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].vertices[0].position, vl::Vec2(30.f, 0.f));  // frame 3 sits at x = 30
}

}  // namespace

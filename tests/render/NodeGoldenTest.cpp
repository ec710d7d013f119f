// Golden images of every node kind and of the four transitions midway,
// rendered off screen at 320 x 180 (the 2730 x 1536 design area scaled down).
// A moved, missing, wrongly masked or wrongly blended shape changes far more
// pixels than the tolerance lets through. Regenerate with VL_UPDATE_GOLDEN=1
// and look at the images before committing them.
#include <cmath>
#include <vector>

#include "DemoArt.h"
#include "DemoScene.h"
#include "OffscreenRenderFixture.h"
#include "vl/gaf/GafAsset.h"
#include "vl/gaf/GafObject.h"
#include "vl/gaf/GafWriter.h"
#include "vl/media/ClippingNode.h"
#include "vl/media/DrawNode.h"
#include "vl/media/Label.h"
#include "vl/media/ParticleSystem.h"
#include "vl/media/RenderTexture.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/LayerColor.h"
#include "vl/scene/Scene.h"
#include "vl/scene/TransitionCrossFade.h"
#include "vl/scene/TransitionFade.h"
#include "vl/scene/TransitionProgressOutIn.h"
#include "vl/scene/TransitionProgressRadialCW.h"
#include "vl/scene/TransitionScene.h"
#include "vl/ui/Button.h"
#include "vl/ui/ImageView.h"

namespace vl::test {
namespace {

// The label and button title goldens depend on the glyphs in this file, so a different font at
// this path changes those images.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Each test builds a scene, renders it through the fixture and hands the image to expectGolden
// under the name of its PNG. The helpers here are shared by the tests, so changing a default
// colour, scale or frame count alters several goldens at once.
class NodeGoldenTest : public OffscreenRenderFixture {
protected:
    void SetUp() override {
        OffscreenRenderFixture::SetUp();
        // The tests look up their art by "demo/..." names, so it has to be prepared before a test
        // body runs.
        DemoScene::prepareAssets();
    }

    // A scene on a flat grey-blue ground.
    static Scene* groundScene(Color4B ground = {50, 70, 110, 255}) {
        Scene* scene = Scene::create();
        // Order -100 keeps the ground below children added at the default order and below the box
        // that one test adds at -1.
        scene->addChild(LayerColor::create(ground), -100);
        return scene;
    }

    // Shows the scene, lets `frames` frames pass and returns the last one.
    Image show(Scene* scene, int frames = 1) {
        runScene(scene);
        // The captured frame counts as one of the frames but adds no time, so 60 frames means 59
        // steps and then the capture.
        if (frames > 1) step(frames - 1);
        return renderFrame(0.f);
    }

    static Sprite* frameSprite(const char* name, Vec2 position, float scale = 2.f) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        EXPECT_NE(sprite, nullptr) << name;
        sprite->setPosition(position);
        sprite->setScale(scale);
        return sprite;
    }
};

TEST_F(NodeGoldenTest, ColouredLayersWithAlphaAndCascadingOpacity) {
    Scene* scene = groundScene({20, 20, 20, 255});
    LayerColor* red = LayerColor::create({220, 40, 40, 255}, 1200.f, 900.f);
    red->setPosition(200.f, 300.f);
    scene->addChild(red);
    // Covers x 800 to 2000 and y 100 to 1000, so it lies partly over the red layer and partly over
    // the ground; alpha 128 has to mix with both.
    LayerColor* glass = LayerColor::create({40, 120, 255, 128}, 1200.f, 900.f);
    glass->setPosition(800.f, 100.f);
    scene->addChild(glass);
    // A half-opaque parent fades its opaque child.
    LayerColor* parent = LayerColor::create({255, 255, 255, 255}, 500.f, 500.f);
    parent->setPosition(2100.f, 900.f);
    parent->setOpacity(128);
    // The child's own alpha stays 255, so any fading seen on it comes from the parent's 128. It
    // covers a quarter of the parent, which leaves the parent's own fade visible beside it.
    LayerColor* child = LayerColor::create({0, 200, 0, 255}, 250.f, 250.f);
    parent->addChild(child);
    scene->addChild(parent);
    expectGolden(show(scene), "layer_color");
}

TEST_F(NodeGoldenTest, SpritesFromPlainRotatedAndTrimmedFrames) {
    Scene* scene = groundScene();
    // Upright, all three must show the same face the same way up; the trimmed
    // one sits up and to the right inside its untrimmed box.
    scene->addChild(frameSprite("demo/face-plain", {400.f, 1100.f}));
    scene->addChild(frameSprite("demo/face-rotated", {1100.f, 1100.f}));
    scene->addChild(frameSprite("demo/face-trimmed", {1800.f, 1100.f}));
    // The box the trimmed face belongs to.
    LayerColor* box = LayerColor::create({255, 255, 255, 60}, 320.f, 320.f);
    box->setPosition(1800.f - 160.f, 1100.f - 160.f);
    // Order -1 puts the box over the ground but under the faces.
    scene->addChild(box, -1);
    // Transforms, tint, opacity and flips on the rotated frame.
    Sprite* turned = frameSprite("demo/face-rotated", {400.f, 400.f});
    // The frame is already stored turned in its atlas, so this shows that the node's rotation adds
    // to the unpacking turn rather than replacing it.
    turned->setRotation(90.f);
    scene->addChild(turned);
    Sprite* squashed = frameSprite("demo/face-plain", {1100.f, 400.f});
    // Replaces the helper's uniform scale of 2 with different factors per axis.
    squashed->setScale(3.f, 1.2f);
    squashed->setColor(Color3B{255, 80, 80});
    scene->addChild(squashed);
    Sprite* faded = frameSprite("demo/face-trimmed", {1800.f, 400.f});
    faded->setOpacity(110);
    faded->setFlippedY(true);
    scene->addChild(faded);
    Sprite* anchored = frameSprite("demo/face-rotated", {2450.f, 750.f}, 1.5f);
    // Moves the anchor from the middle to the lower left corner, so the position now names that
    // corner and the face extends up and to the right of it.
    anchored->setAnchorPoint({0.f, 0.f});
    anchored->setFlippedX(true);
    scene->addChild(anchored);
    expectGolden(show(scene), "sprite_frames");
}

TEST_F(NodeGoldenTest, NineSliceImageViewsAndButtons) {
    Scene* scene = groundScene();
    // One wide and one tall view stretch the same panel along different axes, so corners that fail
    // to keep their size show up in either direction. The third view is the contrast, with slicing
    // off.
    const struct {
        Vec2 position;
        Size size;
        bool scale9;
    } views[] = {
        {{700.f, 1150.f}, {1100.f, 300.f}, true},
        {{700.f, 550.f}, {300.f, 700.f}, true},
        {{1500.f, 550.f}, {600.f, 300.f}, false},  // plain stretch: corners distort
    };
    for (const auto& v : views) {
        ui::ImageView* view = ui::ImageView::create("demo/panel.png");
        ASSERT_NE(view, nullptr);
        view->setScale9Enabled(v.scale9);
        // Only the plain view gets this call, ahead of the size set below, so that it too is drawn
        // at the size from the table and not at that of its image.
        if (!v.scale9) view->ignoreContentAdaptWithSize(false);
        view->setCapInsets(Rect{32.f, 32.f, 32.f, 32.f});
        view->setContentSize(v.size);
        view->setPosition(v.position);
        scene->addChild(view);
    }
    // No touch is sent in this test, so the pressed image is loaded but the normal one is what the
    // golden shows.
    ui::Button* button = ui::Button::create("demo/button.png", "demo/button-pressed.png");
    ASSERT_NE(button, nullptr);
    button->setScale9Enabled(true);
    button->setContentSize({700.f, 260.f});
    button->setTitleFontName(kFont);
    button->setTitleText("Play");
    button->setTitleFontSize(130.f);
    button->setTitleColor(Color3B{60, 30, 20});
    button->setPosition(2200.f, 1100.f);
    scene->addChild(button);
    ui::Button* disabled = ui::Button::create("demo/button.png");
    disabled->setScale9Enabled(true);
    disabled->setContentSize({500.f, 200.f});
    disabled->setPosition(2200.f, 500.f);
    // The grey look comes from this tint alone; the button is not switched off.
    disabled->setColor(Color3B{120, 120, 120});
    scene->addChild(disabled);
    expectGolden(show(scene), "nine_slice");
}

TEST_F(NodeGoldenTest, LabelsWithColourAlignmentAndWrapping) {
    Scene* scene = groundScene();
    Label* title = Label::createWithSystemFont("Vorlane", kFont, 260.f);
    ASSERT_NE(title, nullptr);
    title->setPosition(1365.f, 1200.f);
    title->setTextColor({255, 220, 60, 255});
    scene->addChild(title);
    // The width of 1200 forces the line breaks, while a height of 0 sets no fixed height for the
    // text.
    Label* wrapped = Label::createWithSystemFont("left aligned text that wraps over lines", kFont, 120.f,
                                                 Size{1200.f, 0.f}, TextHAlignment::LEFT);
    wrapped->setPosition(800.f, 500.f);
    scene->addChild(wrapped);
    // The box is much wider than the word, so right alignment visibly pushes it to one end. This
    // label is coloured through the node's tint, where the title uses its text colour, so both
    // ways are covered.
    Label* tinted = Label::createWithSystemFont("right", kFont, 160.f, Size{900.f, 200.f}, TextHAlignment::RIGHT);
    tinted->setPosition(2100.f, 500.f);
    tinted->setColor(Color3B{120, 255, 160});
    tinted->setRotation(-10.f);
    scene->addChild(tinted);
    expectGolden(show(scene), "label");
}

TEST_F(NodeGoldenTest, DrawNodeDotsSegmentsAndPolygons) {
    Scene* scene = groundScene({20, 20, 30, 255});
    DrawNode* draw = DrawNode::create();
    for (int i = 0; i < 40; ++i) {
        // Dividing by 39 makes the last of the 40 dots land exactly on t = 1. Over the run x goes
        // from 150 to 2550 in steps of about 61.5 and the colour from yellow (1, 1, 0) to magenta
        // (1, 0, 1).
        const float t = static_cast<float>(i) / 39.f;
        draw->drawDot({150.f + 2400.f * t, 900.f + std::sin(t * 9.f) * 200.f}, 30.f, Color4F{1.f, 1.f - t, t, 1.f});
    }
    // Alpha 0.7 lets the dark ground show through the segment.
    draw->drawSegment({150.f, 300.f}, {1200.f, 600.f}, 30.f, Color4F{1.f, 1.f, 1.f, 0.7f});
    draw->drawPolygon({{1500.f, 200.f}, {2000.f, 650.f}, {2500.f, 200.f}}, Color4F{0.2f, 0.8f, 0.4f, 1.f}, 20.f,
                      Color4F{1.f, 1.f, 0.f, 1.f});
    // The filled and the outlined rectangle have the same size and height, so the two calls can be
    // compared side by side.
    draw->drawSolidRect({200.f, 1250.f}, {700.f, 1450.f}, Color4F{0.9f, 0.3f, 0.3f, 1.f});
    draw->drawRect({900.f, 1250.f}, {1400.f, 1450.f}, Color4F{0.3f, 0.6f, 1.f, 1.f});
    // Shifts everything drawn above, for instance the rectangles' top edge from 1450 to 1400, so
    // the golden also covers the node's own transform.
    draw->setPosition(0.f, -50.f);
    scene->addChild(draw);
    expectGolden(show(scene), "draw_node");
}

TEST_F(NodeGoldenTest, ParticlesWithAdditiveAndNormalBlending) {
    Scene* scene = groundScene({10, 10, 30, 255});
    // Both fountains get the same settings and seed; only the blend function and the x position
    // differ, so a difference in look comes from blending.
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(120);
        ASSERT_NE(system, nullptr);
        system->setTexture(TextureCache::getInstance()->getTextureForKey("demo/dot.png"));
        system->setBlendFunc(i == 0 ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied());
        system->setLife(1.5f);
        // 80 particles a second living 1.5 seconds makes 120 alive at once, which is exactly the
        // capacity the system was created with.
        system->setEmissionRate(80.f);
        system->setAngle(90.f);
        system->setAngleVar(25.f);
        system->setSpeed(500.f);
        system->setStartSize(260.f);
        system->setEndSize(60.f);
        system->setStartColor(Color4F{0.9f, 0.4f, 0.1f, 0.8f});
        system->setEndColor(Color4F{0.9f, 0.1f, 0.4f, 0.2f});
        // A fixed seed makes the random spread repeat from run to run; without it no stored image
        // could match.
        system->setRandomSeed(42);
        system->setPosition(i == 0 ? 800.f : 1900.f, 250.f);
        scene->addChild(system);
    }
    // One second of particles; the additive fountain glows where they overlap.
    expectGolden(show(scene, 60), "particles");
}

TEST_F(NodeGoldenTest, ClippingWithAlphaThresholdInvertedAndNested) {
    Scene* scene = groundScene({40, 40, 40, 255});
    const auto stripes = [] {
        Sprite* s = Sprite::create("demo/stripes.png");
        EXPECT_NE(s, nullptr);
        s->setScale(2.5f);
        return s;
    };
    const struct {
        Vec2 position;
        float threshold;
        bool inverted;
    } stars[] = {
        {{500.f, 1100.f}, 0.5f, false},  // solid star only
        {{1365.f, 1100.f}, 1.f, false},  // the whole sprite rectangle
        {{2230.f, 1100.f}, 0.5f, true},  // stripes around the star
    };
    for (const auto& c : stars) {
        Sprite* star = Sprite::create("demo/star.png");
        ASSERT_NE(star, nullptr);
        star->setScale(1.5f);
        ClippingNode* clip = ClippingNode::create(star);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->setPosition(c.position);
        Sprite* content = stripes();
        // Replaces the 2.5 set inside the lambda, so the stripes are drawn at 1.8 here.
        content->setScale(1.8f);
        clip->addChild(content);
        scene->addChild(clip);
    }
    // Nested: a disc inside a rotated square; only their overlap shows.
    DrawNode* square = DrawNode::create();
    // Drawn around the node's origin, so the rotation turns the square about its own middle.
    square->drawSolidRect({-250.f, -250.f}, {250.f, 250.f}, Color4F{1.f, 1.f, 1.f, 1.f});
    square->setRotation(30.f);
    ClippingNode* outer = ClippingNode::create(square);
    outer->setPosition(900.f, 380.f);
    DrawNode* disc = DrawNode::create();
    // Centred 200 to the right, the disc reaches from x -60 to 460 and sticks out of the square.
    // If the inner mask replaced the outer one instead of narrowing it, the whole disc would show.
    disc->drawDot({200.f, 0.f}, 260.f, Color4F{1.f, 1.f, 1.f, 1.f});
    ClippingNode* inner = ClippingNode::create(disc);
    inner->addChild(LayerColor::create({255, 200, 0, 255}, 2000.f, 2000.f));
    // The fill is the only child so far. Moving it by half its size centres it on the masks, where
    // it spans -1000 to 1000, so every visible edge comes from a mask and none from the fill.
    inner->getChildren().front()->setPosition(-1000.f, -1000.f);
    outer->addChild(inner);
    scene->addChild(outer);
    // And a drawing after them that no mask may clip.
    DrawNode* free = DrawNode::create();
    // Lies well away from the nested masks, so a mask left active after them would make the dot
    // vanish rather than just trim it.
    free->drawDot({2000.f, 380.f}, 200.f, Color4F{0.3f, 0.8f, 1.f, 1.f});
    scene->addChild(free);
    expectGolden(show(scene), "clipping");
}

TEST_F(NodeGoldenTest, TimelineAnimationPartsWithTransformsAndAlpha) {
    Image atlas(96, 64);
    // The panel fills x 0 to 64 and the stripes x 64 to 96 of the atlas. The two addRegion
    // rectangles below must stay in step with these positions.
    DemoArt::blit(DemoArt::panel(64, {255, 120, 90, 255}), atlas, 0, 0);
    DemoArt::blit(DemoArt::stripes(32, {90, 60, 200, 255}, {250, 250, 250, 255}), atlas, 64, 0);
    GafWriter writer;
    writer.setFrameRate(10.f);
    writer.setStageSize({300.f, 200.f});
    const auto image = writer.addAtlasImage(atlas);
    const auto body = writer.addRegion(image, "body", 0, 0, 64, 64, {32.f, 0.f});
    const auto flag = writer.addRegion(image, "flag", 64, 0, 32, 32, {0.f, 16.f});
    for (int f = 0; f < 4; ++f) {
        // The body is the same in every frame, a fixed reference for the flag, which moves 20,
        // turns 30 degrees and loses a quarter of its alpha per frame. In frame 2 it sits at x
        // 180, turned 60 degrees, at alpha 0.5.
        writer.addFrame(
            {{body, AffineTransform::translation(100.f, 20.f), 1.f},
             {flag,
              AffineTransform::translation(140.f + 20.f * static_cast<float>(f), 100.f) *
                  AffineTransform::rotation(30.f * static_cast<float>(f)) * AffineTransform::scaling(1.5f, 1.f),
              1.f - 0.25f * static_cast<float>(f)}});
    }
    // The animation is encoded and loaded again in memory, so the image depends on both the writer
    // and the loader.
    const std::vector<std::uint8_t> bytes = writer.encode();
    RefPtr<GafAsset> asset = GafAsset::loadFromData(bytes.data(), bytes.size(), "golden animation");
    ASSERT_TRUE(asset);

    Scene* scene = groundScene();
    for (std::uint32_t f = 0; f < 4; ++f) {
        GafObject* object = GafObject::create(asset.get());
        ASSERT_NE(object, nullptr);
        // Each object is held on its own frame, which puts all four frames side by side in one
        // golden.
        object->gotoAndStop(f);
        object->setScale(3.2f);
        object->setPosition(-100.f + 680.f * static_cast<float>(f), 500.f);
        // In this frame the flag's alpha is already 0.25, so about 0.125 remains, while the body
        // drops to about a half.
        if (f == 3) object->setOpacity(128);  // multiplies each part's alpha
        scene->addChild(object);
    }
    expectGolden(show(scene), "animation");
}

TEST_F(NodeGoldenTest, RenderTextureShowsWhatWasDrawnIntoIt) {
    Scene* scene = groundScene();
    RenderTexture* target = RenderTexture::create(200, 200);
    ASSERT_NE(target, nullptr);
    Sprite* face = Sprite::createWithSpriteFrameName("demo/face-plain");
    face->setPosition(100.f, 100.f);
    DrawNode* corner = DrawNode::create();
    // Sits in one corner only, so a texture shown upside down or mirrored moves the red square and
    // fails the comparison.
    corner->drawSolidRect({0.f, 150.f}, {50.f, 200.f}, Color4F{1.f, 0.f, 0.f, 1.f});  // top left
    // Clearing to alpha 0.5 leaves the texture half transparent where nothing is drawn, so the
    // scene's ground must show through it.
    target->beginWithClear(0.2f, 0.9f, 0.4f, 0.5f);
    // Neither node is added to the scene; they appear only because they are visited between
    // beginWithClear and end. The corner comes second and so is drawn over the face.
    target->visitNode(face);
    target->visitNode(corner);
    target->end();
    ASSERT_NE(target->getTexture(), nullptr);
    target->setPosition(1365.f, 768.f);
    target->setScale(4.f);
    scene->addChild(target);
    expectGolden(show(scene), "render_texture");
}

// Two distinct scenes, so that each transition's mix of them shows.
Scene* outgoingScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({200, 40, 40, 255}));
    Sprite* face = Sprite::createWithSpriteFrameName("demo/face-plain");
    face->setPosition(900.f, 768.f);
    face->setScale(4.f);
    scene->addChild(face);
    return scene;
}

Scene* incomingScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({40, 60, 200, 255}));
    DrawNode* stripe = DrawNode::create();
    // Runs one unit past the 2730 width, so its right end stays out of the picture, and is centred
    // on the middle height of 768.
    stripe->drawSolidRect({0.f, 600.f}, {2731.f, 936.f}, Color4F{1.f, 1.f, 0.3f, 1.f});
    scene->addChild(stripe);
    return scene;
}

TEST_F(NodeGoldenTest, TransitionsMidway) {
    const auto fade = [](Scene* next) -> Scene* { return TransitionFade::create(1.f, next, Color3B{255, 255, 255}); };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in each row. A new row must keep to that.
    const struct {
        const char* name;
        Scene* (*make)(Scene* next);
        int frames;  // of 1/60 s into the one-second transition
    } transitions[] = {
        {"transition_cross_fade", [](Scene* next) -> Scene* { return TransitionCrossFade::create(1.f, next); }, 30},
        // Midway a fade is all colour; a quarter and three quarters in show each scene.
        {"transition_fade_quarter", fade, 15},
        {"transition_fade", fade, 30},
        {"transition_fade_three_quarters", fade, 45},
        {"transition_radial_cw", [](Scene* next) -> Scene* { return TransitionProgressRadialCW::create(1.f, next); },
         30},
        {"transition_out_in", [](Scene* next) -> Scene* { return TransitionProgressOutIn::create(1.f, next); }, 30},
    };
    for (const auto& t : transitions) {
        SCOPED_TRACE(t.name);
        runScene(outgoingScene());
        Director::getInstance()->replaceScene(t.make(incomingScene()));
        step(1);             // the transition takes over
        // Together with the step above this makes t.frames steps, so 30 gives a progress of 30/60
        // = 0.5.
        step(t.frames - 1);  // the frame captured below adds no time
        // While a transition runs it is itself the running scene; a null here means that it has
        // not started or is already over.
        auto* running = dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(running, nullptr);
        const Image image = renderFrame(0.f);
        // The margin of 0.02 is just above one frame (1/60, about 0.017), so being one frame off
        // passes and two frames off fails.
        EXPECT_NEAR(running->getProgress(), static_cast<float>(t.frames) / 60.f, 0.02f);
        expectGolden(image, t.name);
        // The quarter fade has the most left, 45 frames, so 70 is enough for every row and the
        // next runScene does not cut into a running transition.
        step(70);  // let it finish before the next one
    }
}

TEST_F(NodeGoldenTest, DemoSceneAfterTwoSeconds) {
    // What `vorlane --headless --frames 120` shows, at the test size.
    runScene(DemoScene::create(0));
    step(118);
    // Sets its own limits instead of the defaults: at 320 x 180, up to 576 pixels may differ by
    // more than 24. Here renderFrame is called without the 0.f used elsewhere, so it takes its
    // default time step.
    expectGolden(renderFrame(), "demo_scene", 24, 0.01);
}

}  // namespace
}  // namespace vl::test

/*
 * Builds a scene that shows many engine features at once and then moves on to its next variant by
 * itself. initWithVariant fixes the variant number, makes sure the generated textures and frames
 * are cached, and calls the add methods, which find those pictures by name and place their nodes
 * by z order. A timer or the button then calls makeTransitionFrom, which builds the following
 * scene and wraps it in a transition, so the variants run in a loop. The variant number selects
 * the palette, the particle seeds, the caption and the transition.
 */
#include "DemoScene.h"

#include <array>
#include <cmath>
#include <string>

#include "DemoArt.h"
#include "vl/actions/FadeTo.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/RotateBy.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/base/Log.h"
#include "vl/gaf/GafAsset.h"
#include "vl/gaf/GafObject.h"
#include "vl/gaf/GafWriter.h"
#include "vl/media/ClippingNode.h"
#include "vl/media/DrawNode.h"
#include "vl/media/Label.h"
#include "vl/media/ParticleSystem.h"
#include "vl/media/RenderTexture.h"
#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrame.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/Texture2D.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/LayerColor.h"
#include "vl/scene/TransitionCrossFade.h"
#include "vl/scene/TransitionFade.h"
#include "vl/scene/TransitionProgressOutIn.h"
#include "vl/scene/TransitionProgressRadialCW.h"
#include "vl/ui/Button.h"
#include "vl/ui/ImageView.h"
#include "vl/ui/Layout.h"
#include "vl/ui/Text.h"

namespace {

// Side of the square face picture. The sheet layout, the frame rectangles and the snapshot canvas
// are derived from it, so they follow a change here; the trimmed frame's size and offset are
// separate numbers and do not.
constexpr int kFaceSize = 160;

// Colours that tell one variant from the next. The face and panel pictures are drawn nearly white
// and tinted with these values, so a single cached texture serves the variants.
struct Palette {
    vl::Color4B background;
    vl::Color4B face;
    vl::Color4B panel;
};

// Indexed by the variant number, which must already be within 0 to VARIANT_COUNT - 1.
constexpr std::array<Palette, DemoScene::VARIANT_COUNT> kPalettes{{
    {{40, 90, 160, 255}, {250, 210, 80, 255}, {230, 240, 255, 230}},
    {{30, 120, 80, 255}, {255, 170, 140, 255}, {255, 250, 220, 230}},
    {{120, 50, 110, 255}, {150, 220, 250, 255}, {250, 230, 250, 230}},
    {{160, 90, 30, 255}, {200, 250, 160, 255}, {255, 245, 230, 230}},
}};

// Latin text; the engine's default font is there for CJK.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The sheet: one plain face, one stored turned clockwise, one trimmed (its
// transparent margin cut off, an offset keeping it where it was). Frames are
// 4 texels apart so that filtering never picks up a neighbour's texels.
void addSheet() {
    vl::SpriteFrameCache* frames = vl::SpriteFrameCache::getInstance();
    // The first frame stands for the whole sheet: if it is cached, nothing is drawn or added
    // again.
    if (frames->getSpriteFrameByName("demo/face-plain") != nullptr) return;
    constexpr int kGap = 4;
    constexpr int kSmall = 110;  // the trimmed face inside its 160 x 160 picture
    const vl::Image plain = DemoArt::face(kFaceSize, {250, 250, 250, 255});
    // Three pictures side by side with gaps around them: 160 * 2 + 110 + 4 * 4 = 446 wide and 160
    // + 4 * 2 = 168 high. They start at x = 4, 168 and 332, and the frame rectangles below repeat
    // these positions, so the two must change together.
    vl::Image sheet(kFaceSize * 2 + kSmall + kGap * 4, kFaceSize + kGap * 2);
    DemoArt::blit(plain, sheet, kGap, kGap);
    DemoArt::blit(DemoArt::rotatedClockwise(plain), sheet, kFaceSize + kGap * 2, kGap);
    DemoArt::blit(DemoArt::face(kSmall, {250, 250, 250, 255}), sheet, kFaceSize * 2 + kGap * 3, kGap);
    // The sheet is moved into the cache and must not be used after this line.
    vl::Texture2D* texture = vl::TextureCache::getInstance()->addImage(std::move(sheet), "demo/sheet.png");
    const float s = static_cast<float>(kFaceSize);
    const float g = static_cast<float>(kGap);
    frames->addSpriteFrame(vl::SpriteFrame::create(texture, vl::Rect{g, g, s, s}), "demo/face-plain");
    // The flag marks the picture as stored turned. Width and height are equal here, so the
    // rectangle is the same whichever way round it is given.
    frames->addSpriteFrame(vl::SpriteFrame::create(texture, vl::Rect{s + g * 2.f, g, s, s}, true, {}, {s, s}),
                           "demo/face-rotated");
    // The small face sat in the picture's upper-right corner: its centre is
    // 25 units right of and 25 above the picture's centre.
    frames->addSpriteFrame(
        vl::SpriteFrame::create(texture, vl::Rect{s * 2.f + g * 3.f, g, kSmall, kSmall}, false, {25.f, 25.f}, {s, s}),
        "demo/face-trimmed");
}

// A little waving figure: a body and an arm that swings and fades, 12 frames.
vl::GafAsset* makeAnimation() {
    // The body fills the left 64 x 64 texels and the 32 x 12 arm sits to its right at x = 64,
    // which makes up the width of 96. The regions registered below use the same numbers.
    vl::Image atlas(96, 64);
    const vl::Image body = DemoArt::panel(64, {255, 120, 90, 255});
    DemoArt::blit(body, atlas, 0, 0);
    vl::Image arm(32, 12);
    // Steps by four bytes, one RGBA pixel at a time, to fill the arm with a solid colour.
    for (std::size_t i = 0; i < arm.getData().size(); i += 4) {
        arm.getData()[i] = 90;
        arm.getData()[i + 1] = 60;
        arm.getData()[i + 2] = 200;
        arm.getData()[i + 3] = 255;
    }
    DemoArt::blit(arm, atlas, 64, 0);
    vl::GafWriter writer;
    writer.setFrameRate(12.f);
    writer.setStageSize({200.f, 160.f});
    const auto image = writer.addAtlasImage(atlas);
    const auto bodyRegion = writer.addRegion(image, "body", 0, 0, 64, 64, {32.f, 0.f});
    // The last pair is the middle of the arm's left edge, half of its 12 texel height; the body's
    // pair is half of its width.
    const auto armRegion = writer.addRegion(image, "arm", 64, 0, 32, 12, {0.f, 6.f});
    for (int f = 0; f < 12; ++f) {
        // One full sine period over 12 frames: -20 degrees at frame 0, 30 at frame 3, -70 at frame
        // 9. Dividing by 12 rather than 11 keeps the first pose from being repeated at the end, so
        // the swing loops evenly.
        const float swing = std::sin(static_cast<float>(f) / 12.f * 6.2831853f) * 50.f - 20.f;
        const vl::AffineTransform armPlace =
            vl::AffineTransform::translation(130.f, 50.f) * vl::AffineTransform::rotation(swing);
        // The arm's alpha divides by 11 instead, so it climbs from 0.4 at frame 0 to exactly 1 at
        // the last frame.
        writer.addFrame({{bodyRegion, vl::AffineTransform::translation(100.f, 10.f), 1.f},
                         {armRegion, armPlace, 0.4f + 0.6f * static_cast<float>(f) / 11.f}});
    }
    writer.addSequence("wave", 0, 11);
    // The animation is encoded to bytes and read back by the loader, so the demo runs both the
    // writer and the reader.
    const std::vector<std::uint8_t> bytes = writer.encode();
    vl::RefPtr<vl::GafAsset> asset = vl::GafAsset::loadFromData(bytes.data(), bytes.size(), "demo animation");
    if (!asset) return nullptr;
    // The local RefPtr gives up its reference on return. The extra retain, balanced by
    // autorelease, keeps the asset alive for the caller until the pool is drained; a caller that
    // needs it longer must hold its own reference.
    asset->retain();
    asset->autorelease();
    return asset.get();
}

}  // namespace

void DemoScene::prepareAssets() {
    vl::TextureCache* cache = vl::TextureCache::getInstance();
    // The dot is added first and stands for the whole set, so later scenes reuse the cached
    // pictures. The names look like files but are cache keys for images made in code.
    if (cache->getTextureForKey("demo/dot.png") != nullptr) return;
    cache->addImage(DemoArt::softDot(64), "demo/dot.png");
    cache->addImage(DemoArt::panel(96, {255, 255, 255, 255}), "demo/panel.png");
    cache->addImage(DemoArt::panel(96, {255, 200, 90, 255}), "demo/button.png");
    cache->addImage(DemoArt::panel(96, {255, 150, 60, 255}), "demo/button-pressed.png");
    cache->addImage(DemoArt::stripes(256, {255, 255, 255, 255}, {230, 60, 90, 255}), "demo/stripes.png");
    cache->addImage(DemoArt::star(256), "demo/star.png");
    addSheet();
}

DemoScene* DemoScene::create(int variant) {
    auto* scene = new DemoScene();
    if (!scene->initWithVariant(variant)) {
        // Deleted directly because the scene is not in the autorelease pool yet; once
        // autoreleased, it must not be deleted by hand.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

const char* DemoScene::transitionName(int variant) {
    // The order must match the cases in makeTransitionFrom, or the caption would announce the
    // wrong transition. The variant must not be negative, which holds for m_variant after
    // initWithVariant.
    static constexpr std::array<const char*, 4> names{"cross-fade", "fade through white", "radial clockwise",
                                                      "progress out-in"};
    return names[static_cast<std::size_t>(variant % 4)];
}

vl::Scene* DemoScene::makeTransitionFrom(int variant) {
    const int next = (variant + 1) % VARIANT_COUNT;
    // The next scene is fully built here, before the transition that takes it is created. After
    // the last variant the number wraps to 0.
    DemoScene* scene = create(next);
    switch (variant % 4) {
        case 0:
            return vl::TransitionCrossFade::create(TRANSITION_SECONDS, scene);
        case 1:
            return vl::TransitionFade::create(TRANSITION_SECONDS, scene, vl::Color3B{255, 255, 255});
        case 2:
            return vl::TransitionProgressRadialCW::create(TRANSITION_SECONDS, scene);
        default:
            return vl::TransitionProgressOutIn::create(TRANSITION_SECONDS, scene);
    }
}

bool DemoScene::initWithVariant(int variant) {
    if (!Scene::init()) return false;
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: -1 becomes VARIANT_COUNT - 1. This has to come before the add
    // methods, which index the palettes with it.
    m_variant = ((variant % VARIANT_COUNT) + VARIANT_COUNT) % VARIANT_COUNT;
    // Has to precede the add methods, which look up textures and sprite frames by name.
    prepareAssets();
    addBackground();
    addPanelAndButton();
    addFaces();
    addDots();
    addParticles();
    addClipping();
    addAnimation();
    addRenderTexture();
    addCaption();
    // The key lets the button cancel this timer. The callback belongs to the scene it captures.
    scheduleOnce([this](float) { vl::Director::getInstance()->replaceScene(makeTransitionFrom(m_variant)); },
                 HOLD_SECONDS, "demo.next");
    return true;
}

void DemoScene::addBackground() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    addChild(vl::LayerColor::create(kPalettes[static_cast<std::size_t>(m_variant)].background, visible.width,
                                    visible.height),
             -10);
    // A translucent band, so colour layers with alpha show too.
    vl::LayerColor* band = vl::LayerColor::create({0, 0, 0, 70}, visible.width, 420.f);
    // With a height of 420 the band is centred on y = 1030, the height at which the panel and the
    // faces are placed.
    band->setPosition(0.f, 820.f);
    addChild(band, -9);
}

void DemoScene::addPanelAndButton() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    vl::ui::ImageView* panel = vl::ui::ImageView::create("demo/panel.png");
    if (panel != nullptr) {
        panel->setScale9Enabled(true);
        // The stretchable middle is the central 32 x 32 of the 96 x 96 picture. The rounded
        // corners have a radius of 28.8, so they fit in the 32 texel corner pieces and keep their
        // shape when the panel is widened.
        panel->setCapInsets(vl::Rect{32.f, 32.f, 32.f, 32.f});
        panel->setContentSize({visible.width - 200.f, 360.f});
        panel->setPosition(visible.width / 2.f, 1030.f);
        // The picture's fill is white, so the tint alone decides the panel's colour.
        panel->setColor(vl::Color3B{kPalettes[static_cast<std::size_t>(m_variant)].panel.r,
                                    kPalettes[static_cast<std::size_t>(m_variant)].panel.g,
                                    kPalettes[static_cast<std::size_t>(m_variant)].panel.b});
        panel->setOpacity(200);
        addChild(panel, -5);
    }
    vl::ui::Button* button = vl::ui::Button::create("demo/button.png", "demo/button-pressed.png");
    if (button != nullptr) {
        button->setScale9Enabled(true);
        button->setContentSize({420.f, 150.f});
        button->setTitleText("Next scene");
        button->setTitleFontName(kFont);
        button->setTitleFontSize(60.f);
        button->setTitleColor(vl::Color3B{60, 30, 20});
        button->setPosition(360.f, 140.f);
        button->addClickEventListener([this](vl::Ref*) {
            // Cancels the automatic change first, otherwise the timer could replace the scene a
            // second time while the transition is running.
            unschedule("demo.next");
            vl::Director::getInstance()->replaceScene(makeTransitionFrom(m_variant));
        });
        addChild(button, 5);
    }
    // A UI layout with a background colour holding a UI text.
    vl::ui::Layout* badge = vl::ui::Layout::create();
    vl::ui::Text* count = vl::ui::Text::create("4 transitions", kFont, 54.f);
    if (badge != nullptr && count != nullptr) {
        badge->setBackgroundColorEnabled(true);
        badge->setBackgroundColor({30, 30, 60, 200});
        badge->setContentSize({460.f, 110.f});
        // Half of the 460 width is taken off to centre the badge, and the text goes to the badge's
        // own middle at (230, 55).
        badge->setPosition(visible.width / 2.f - 230.f, 1270.f);
        count->setPosition(230.f, 55.f);
        count->setTextColor({255, 240, 160, 255});
        badge->addChild(count);
        addChild(badge, 5);
    }
}

void DemoScene::addFaces() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    const Palette& palette = kPalettes[static_cast<std::size_t>(m_variant)];
    // Three frames listed twice. As the motion below alternates between even and odd places, each
    // frame is seen once bouncing and once spinning, which lets the plain, rotated and trimmed
    // versions be compared in both.
    const std::array<const char*, 6> names{"demo/face-plain", "demo/face-rotated", "demo/face-trimmed",
                                           "demo/face-plain", "demo/face-rotated", "demo/face-trimmed"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        vl::Sprite* face = vl::Sprite::createWithSpriteFrameName(names[i]);
        if (face == nullptr) continue;
        // The centre of one of six equal columns: the first is at 1/12 of the width, the last at
        // 11/12.
        const float x = visible.width * (static_cast<float>(i) + 0.5f) / 6.f;
        face->setPosition(x, 1030.f);
        face->setScale(1.4f);
        face->setColor(vl::Color3B{palette.face.r, palette.face.g, palette.face.b});
        if (i % 2 == 1) {
            // Starting angles of 15, 45 and 75 degrees; a full turn of 360 then repeats without a
            // jump.
            face->setRotation(static_cast<float>(i) * 15.f);
            face->runAction(vl::RepeatForever::create(vl::RotateBy::create(3.f, 360.f)));
        } else {
            // The two moves cancel out, so the face does not drift however long this repeats.
            face->runAction(vl::RepeatForever::create(
                vl::Sequence::create(vl::MoveBy::create(0.6f, {0.f, 60.f}), vl::MoveBy::create(0.6f, {0.f, -60.f}))));
        }
        if (i == 5) {
            // The last face is a trimmed one, so mirroring it also exercises the frame's offset,
            // together with translucency.
            face->setOpacity(140);
            face->setFlippedX(true);
        }
        addChild(face, 1);
    }
}

void DemoScene::addDots() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    vl::DrawNode* dots = vl::DrawNode::create();
    for (int i = 0; i < 40; ++i) {
        // Dividing by 39, not 40, puts the first dot at 100 and the last exactly at the width
        // minus 100.
        const float x = 100.f + (visible.width - 200.f) * static_cast<float>(i) / 39.f;
        const float t = static_cast<float>(i) / 39.f;
        // The wave covers 12 radians, almost two periods, and the colour runs from yellow at t = 0
        // to magenta at t = 1.
        dots->drawDot({x, 620.f + std::sin(t * 12.f) * 40.f}, 18.f, vl::Color4F{1.f, 1.f - t, t, 1.f});
    }
    dots->drawSegment({100.f, 540.f}, {visible.width - 100.f, 540.f}, 6.f, vl::Color4F{1.f, 1.f, 1.f, 0.8f});
    dots->drawPolygon({{visible.width - 520.f, 160.f}, {visible.width - 380.f, 300.f}, {visible.width - 240.f, 160.f}},
                      vl::Color4F{0.2f, 0.9f, 0.5f, 1.f}, 6.f, vl::Color4F{0.f, 0.f, 0.f, 1.f});
    addChild(dots, 2);
}

void DemoScene::addParticles() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    const std::array<vl::Vec2, 2> places{vl::Vec2{visible.width * 0.35f, 120.f},
                                         vl::Vec2{visible.width * 0.62f, 120.f}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        // At 110 particles a second living 1.2 seconds on average, about 132 are alive at once,
        // which stays under the limit of 150. Raising the rate or the life calls for a higher
        // limit.
        vl::ParticleSystem* fire = vl::ParticleSystem::createWithTotalParticles(150);
        if (fire == nullptr) continue;
        fire->setTexture(vl::TextureCache::getInstance()->getTextureForKey("demo/dot.png"));
        fire->setBlendFunc(vl::BlendFunc::additive());
        fire->setDuration(vl::ParticleSystem::DURATION_INFINITY);
        fire->setLife(1.2f);
        fire->setLifeVar(0.3f);
        fire->setEmissionRate(110.f);
        fire->setAngle(90.f);
        fire->setAngleVar(18.f);
        fire->setSpeed(260.f);
        fire->setSpeedVar(60.f);
        // Pulls against the upward speed: an average particle rises about 312 - 58 = 254 units in
        // its 1.2 seconds.
        fire->setGravity({0.f, -80.f});
        fire->setStartSize(70.f);
        fire->setStartSizeVar(20.f);
        fire->setEndSize(10.f);
        fire->setPosVar({40.f, 0.f});
        fire->setStartColor(i == 0 ? vl::Color4F{1.f, 0.5f, 0.1f, 0.9f} : vl::Color4F{0.2f, 0.6f, 1.f, 0.9f});
        // The end alpha of 0 lets particles fade out rather than vanish at the end of their life.
        fire->setEndColor(vl::Color4F{1.f, 0.1f, 0.3f, 0.f});
        // Fixed seeds make a variant look the same on each run, and no two fires share one:
        // variant 0 uses 7 and 8, variant 1 uses 9 and 10.
        fire->setRandomSeed(static_cast<std::uint32_t>(7 + i + static_cast<std::size_t>(m_variant) * 2));
        fire->setPosition(places[i]);
        addChild(fire, 3);
    }
}

void DemoScene::addClipping() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    // Stripes seen through a star: the star's soft halo is below the alpha
    // threshold, so only its solid shape lets the stripes through.
    vl::Sprite* star = vl::Sprite::create("demo/star.png");
    vl::ClippingNode* clip = vl::ClippingNode::create(star);
    if (clip != nullptr && star != nullptr) {
        // The halo's alpha of 90 out of 255 is about 0.35, so it fails this threshold while the
        // opaque star passes.
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(visible.width - 360.f, 1380.f - 130.f);
        clip->setScale(0.9f);
        vl::Sprite* stripes = vl::Sprite::create("demo/stripes.png");
        if (stripes != nullptr) {
            stripes->runAction(vl::RepeatForever::create(vl::RotateBy::create(6.f, 360.f)));
            clip->addChild(stripes);
        }
        // Acts on the mask, not on what is drawn: the star-shaped window grows and shrinks while
        // the stripes turn behind it.
        star->runAction(vl::RepeatForever::create(
            vl::Sequence::create(vl::ScaleTo::create(0.8f, 1.15f), vl::ScaleTo::create(0.8f, 1.f))));
        addChild(clip, 4);
    }
    // A light square with a round hole: an inverted mask of a disc.
    vl::DrawNode* disc = vl::DrawNode::create();
    disc->drawDot({0.f, 0.f}, 80.f, vl::Color4F{1.f, 1.f, 1.f, 1.f});
    vl::ClippingNode* hole = vl::ClippingNode::create(disc);
    if (hole != nullptr) {
        hole->setInverted(true);
        hole->setPosition(360.f, 1250.f);
        vl::LayerColor* square = vl::LayerColor::create({255, 255, 255, 220}, 240.f, 240.f);
        // Shifts the 240 x 240 square by half its size so that it is centred on the clipping
        // node's origin, where the disc starts.
        square->setPosition(-120.f, -120.f);
        hole->addChild(square);
        disc->runAction(vl::RepeatForever::create(
            vl::Sequence::create(vl::MoveBy::create(1.f, {50.f, 0.f}), vl::MoveBy::create(1.f, {-50.f, 0.f}))));
        addChild(hole, 4);
    }
}

void DemoScene::addAnimation() {
    vl::GafAsset* asset = makeAnimation();
    // If the animation cannot be made, the scene goes on without the figure.
    if (asset == nullptr) return;
    vl::GafObject* figure = vl::GafObject::create(asset, true, true);
    if (figure == nullptr) return;
    // 200 is half the width of the 200 unit stage at the scale of 2 set below.
    figure->setPosition(vl::Director::getInstance()->getVisibleSize().width / 2.f - 200.f, 190.f);
    figure->setScale(2.f);
    addChild(figure, 4);
}

void DemoScene::addRenderTexture() {
    // A snapshot of a face drawn once into a render texture, shown tilted.
    vl::RenderTexture* snapshot = vl::RenderTexture::create(kFaceSize, kFaceSize);
    vl::Sprite* face = vl::Sprite::createWithSpriteFrameName("demo/face-plain");
    if (snapshot == nullptr || face == nullptr) return;
    // The middle of the canvas, in the render texture's own coordinates.
    face->setPosition(kFaceSize / 2.f, kFaceSize / 2.f);
    face->setColor(vl::Color3B{255, 120, 200});
    // Drawn at the first frame's timers: a scene made before the renderer
    // is attached still gets its snapshot.
    vl::RefPtr<vl::Sprite> keep(face);
    // The face is never added to a parent, so the captured RefPtr is what keeps it alive until the
    // callback runs. The snapshot is captured as a plain pointer because the timer is its own; a
    // counted reference would make it hold on to itself.
    snapshot->scheduleOnce(
        [snapshot, keep](float) {
            // Clears to transparent, so only the face shows when the snapshot is tilted. The
            // drawing has to happen between this call and end.
            snapshot->beginWithClear(0.f, 0.f, 0.f, 0.f);
            snapshot->visitNode(keep.get());
            snapshot->end();
        },
        0.f, "demo.snapshot");
    snapshot->setPosition(vl::Director::getInstance()->getVisibleSize().width - 700.f, 1250.f);
    snapshot->setRotation(-12.f);
    addChild(snapshot, 4);
}

void DemoScene::addCaption() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    // The variant is counted from 0 but shown from 1.
    const std::string text = "Vorlane engine demo  -  scene " + std::to_string(m_variant + 1) + " of " +
                             std::to_string(VARIANT_COUNT) + "  -  next: " + transitionName(m_variant);
    vl::Label* caption = vl::Label::createWithSystemFont(text, kFont, 64.f);
    if (caption == nullptr) return;
    caption->setPosition(visible.width / 2.f, 1460.f);
    addChild(caption, 6);
    vl::Label* shadow = vl::Label::createWithSystemFont(text, kFont, 64.f);
    // The same text 5 units to the right and 5 down, one z level below the caption, so it shows as
    // a drop shadow.
    shadow->setPosition(visible.width / 2.f + 5.f, 1455.f);
    shadow->setColor(vl::Color3B{0, 0, 0});
    shadow->setOpacity(150);
    addChild(shadow, 5);
    // Fades between 170 and 255, so the caption pulses but stays readable; the shadow keeps its
    // steady opacity.
    caption->runAction(
        vl::RepeatForever::create(vl::Sequence::create(vl::FadeTo::create(1.f, 170), vl::FadeTo::create(1.f, 255))));
}

/*
 * Draws the pictures for the home screen and the mode choice screen, builds their scene files and
 * animates the figures on them. Pictures are saved under fixed resource paths, and the scene and
 * description files refer to them by the same paths, so a renamed file must change in both places.
 * Each animation is made by registering parts with a builder and then adding sequences whose
 * callbacks return the placements for a frame. Pictures are drawn with y running down, while
 * positions in the animations run up.
 */
#include "MainSceneContent.h"

#include <cmath>
#include <numbers>
#include <tuple>

#include "ActorFileWriter.h"
#include "AnimationBuilder.h"
#include "CharacterAnimations.h"
#include "CharacterRig.h"
#include "ElementArt.h"
#include "Painter.h"
#include "Palette.h"
#include "SceneArt.h"
#include "SceneFileWriter.h"
#include "UiArt.h"
#include "Value.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;
using vl::ui::CsbImage;
using vl::ui::CsbNodeDef;

// The kind picks the picture, and any value other than 0, 1 or 2 gives the fence. Within each
// picture the order of drawing matters, as later shapes cover earlier ones.
Canvas prop(int kind) {
    switch (kind) {
        case 0: {  // a tree
            Canvas c(420, 560);
            Painter p(c);
            p.roundedRect(180, 300, 60, 250, 20);
            p.fillOutlined(Palette::wood(), Palette::ink(), 8);
            // Drawn after the trunk to hide its top: the trunk starts at y 300 and the big circle
            // reaches down to 350.
            for (const auto& [x, y, r] :
                 {std::tuple{210.0, 200.0, 150.0}, std::tuple{110.0, 270.0, 90.0}, std::tuple{310.0, 270.0, 90.0}}) {
                p.circle(x, y, r);
                p.fillOutlined(Palette::grassDark(), Palette::ink(), 8);
            }
            for (int k = 0; k < 5; ++k) {
                // The fruit zigzags: x goes 130, 170, 210, 250, 290 while y alternates between 160
                // and 230.
                p.circle(130 + k * 40.0, 160 + (k % 2) * 70.0, 14);
                p.fillOutlined(Rgb::hex(0xff5a5a), Palette::ink(), 4);
            }
            return c;
        }
        case 1: {  // a little house
            Canvas c(480, 440);
            Painter p(c);
            p.roundedRect(60, 180, 360, 250, 20);
            p.fillOutlined(Palette::cream(), Palette::ink(), 8);
            // The eaves lie at y 200, below the wall's top edge at 180, so the roof covers that
            // edge.
            p.roundedPolygon({{30, 200}, {240, 20}, {450, 200}}, 20);
            p.fillOutlined(Rgb::hex(0xff6f61), Palette::ink(), 8);
            p.roundedRect(200, 290, 90, 140, 30);
            p.fillOutlined(Palette::wood(), Palette::ink(), 6);
            p.roundedRect(100, 240, 70, 70, 12);
            p.fillOutlined(Palette::skyTop(), Palette::ink(), 6);
            p.roundedRect(320, 240, 70, 70, 12);
            p.fillOutlined(Palette::skyTop(), Palette::ink(), 6);
            return c;
        }
        case 2: {  // a rainbow
            Canvas c(900, 460);
            Painter p(c);
            const Rgb bands[] = {Rgb::hex(0xff6f61), Rgb::hex(0xffb347), Rgb::hex(0xfff27a),
                                 Rgb::hex(0x7ee081), Rgb::hex(0x6ec6f5), Rgb::hex(0x9b6bd6)};
            for (int k = 0; k < 6; ++k) {
                // The radius shrinks by the stroke width, 34, so the bands touch without gaps. It
                // runs from 420 for the outermost band to 250 for the innermost.
                p.arcPath(450, 450, 420 - k * 34.0, 180, 360);
                p.stroke(bands[k].withAlpha(0.75), 34);
            }
            return c;
        }
        default: {  // a fence
            Canvas c(700, 200);
            Painter p(c);
            p.roundedRect(10, 80, 680, 30, 10);
            p.fillOutlined(Rgb::hex(0xffffff), Palette::ink(), 6);
            for (int k = 0; k < 8; ++k) {
                // Pickets are 60 wide and 85 apart, leaving gaps of 25. The last one ends at x
                // 685, just inside the 700 wide canvas.
                p.roundedPolygon({{30 + k * 85.0, 190},
                                  {30 + k * 85.0, 40},
                                  {60 + k * 85.0, 10},
                                  {90 + k * 85.0, 40},
                                  {90 + k * 85.0, 190}},
                                 8);
                p.fillOutlined(Rgb::hex(0xffffff), Palette::ink(), 6);
            }
            return c;
        }
    }
}

// A round mode sign with a picture of the game, bobbing.
AnimationBuilder modeSign(int mode) {
    AnimationBuilder a(24, 560, 560);
    Canvas sign(520, 520);
    {
        Painter p(sign);
        // Indexed by mode, which must therefore be 0, 1 or 2; further down, the last branch would
        // take any other number.
        const Rgb rims[] = {Rgb::hex(0xffb347), Rgb::hex(0x6ec6f5), Rgb::hex(0x7ee081)};
        p.circle(260, 260, 240);
        p.fillRadial(Palette::white(), rims[mode].lighter(0.5), 200, 180, 320, true);
        p.stroke(Palette::ink(), 14);
        p.circle(260, 260, 212);
        p.stroke(rims[mode], 16);
    }
    if (mode == 0) {
        // The three figures stand at x 150, 260 and 370. The third is drawn with a different
        // argument, and the ring below is centred on it at (370, 250), with its handle running off
        // to the lower right.
        for (int k = 0; k < 3; ++k) {
            ElementArt::drawFigure(sign, 0, k == 2 ? 1 : 0, 150 + k * 110.0, 250, 110);
        }
        Painter p(sign);
        p.circle(370, 250, 70);
        p.stroke(Palette::ink(), 16);
        p.line(420, 300, 470, 360);
        p.stroke(Palette::ink(), 22);
    } else if (mode == 1) {
        Painter p(sign);
        const Point dots[] = {{140, 330}, {230, 170}, {330, 330}, {400, 180}};
        // Three lines join four points. They go first so that the stars drawn at the points cover
        // the line ends.
        for (int k = 0; k < 3; ++k) {
            p.line(dots[k].x, dots[k].y, dots[k + 1].x, dots[k + 1].y);
            p.stroke(Palette::element(2), 18);
        }
        for (const Point d : dots) {
            p.star(d.x, d.y, 40, 18, 5);
            p.fillOutlined(Palette::gold(), Palette::ink(), 6);
        }
    } else {
        Painter p(sign);
        // The first figure, at (260, 330), falls inside this translucent box, while the second, at
        // (400, 130), is outside it to the upper right.
        p.roundedRect(170, 190, 180, 220, 40);
        p.fill(Rgb::hex(0xc9efff, 0.8), true);
        p.stroke(Rgb::hex(0x3a7ca5), 10);
        p.roundedRect(190, 160, 140, 40, 14);
        p.fillOutlined(Palette::wood(), Palette::ink(), 6);
        ElementArt::drawFigure(sign, 2, 0, 260, 330, 90);
        ElementArt::drawFigure(sign, 1, 1, 400, 130, 80);
    }
    // The canvas is moved into the builder, so all drawing on the sign has to be finished by here.
    const int part = a.addPart("sign", std::move(sign));
    const int sparkle = a.addPart("sparkle", UiArt::sparkle(70));
    // Both sine terms of the sign make one whole turn as t goes from 0 to 1, so the loop closes
    // smoothly. The sparkle's scale is zero at both ends, which hides its rotation jumping from 90
    // back to 0.
    a.addSequence("loop", 48, [&](int, double t) {
        return std::vector<Placement>{{part, 280, 280 + 10 * std::sin(t * 2 * kPi), 3 * std::sin(t * 2 * kPi), 1, 1, 1},
                                      {sparkle, 450, 460, 90 * t, std::sin(t * kPi), std::sin(t * kPi), 1}};
    });
    return a;
}

}  // namespace

// Saves the still pictures first, then the scene that shows them, then the four animated
// characters with their actor files.
void MainSceneContent::write(ContentContext& ctx) {
    SceneArt::meadow().save(ctx.out, "res/main/main_scene_01.png");
    prop(0).save(ctx.out, "res/main/main_scene_02.png");
    prop(1).save(ctx.out, "res/main/main_scene_03.png");
    prop(2).save(ctx.out, "res/main/main_scene_04.png");
    prop(3).save(ctx.out, "res/main/main_scene_05.png");
    SceneArt::cloud(460, 180).save(ctx.out, "res/main/main_scene_08.png");
    SceneArt::cloud(340, 140).save(ctx.out, "res/main/main_scene_09.png");
    UiArt::textBanner("Vorlane", 900, 240).save(ctx.out, "res/main/main_scene_11.png");

    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = CsbNodeDef::imageView("bg", CsbImage::file("res/main/main_scene_01.png"), vl::Vec2{1365, 768});
    const struct {
        const char* name;
        const char* file;
        float x, y;
    } props[] = {{"main_rainbow", "res/main/main_scene_04.png", 1365, 1130},
                 {"main_cloud_1", "res/main/main_scene_08.png", 500, 1330},
                 {"main_cloud_2", "res/main/main_scene_09.png", 1700, 1400},
                 // Inside the part a 4:3 screen shows (x 341..2389).
                 {"main_tree", "res/main/main_scene_02.png", 580, 560},
                 {"main_house", "res/main/main_scene_03.png", 2130, 520},
                 {"main_fence", "res/main/main_scene_05.png", 1000, 330},
                 {"main_title", "res/main/main_scene_11.png", 1365, 1420}};
    for (const auto& p : props) {
        bg.add(CsbNodeDef::imageView(p.name, CsbImage::file(p.file), vl::Vec2{p.x, p.y}));
    }
    // The panel is moved into the document, so its children must be added before this.
    doc.root.add(std::move(bg));
    SceneFileWriter::write(ctx.out, "res/main/MainScene.csb", doc);

    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::visitor(Character::Aimi, -700), "res/main/aimi-kaishi.gaf",
                                   "res/json/main/aimi_kaishi.json", "aimi", {420, 460});
    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::visitor(Character::Beibei, 900),
                                   "res/main/beibei-kaishi.gaf", "res/json/main/beibei_kaishi.json", "beibei",
                                   {420, 460});

    // Jiqi flies in to the top right corner (actor at (2044, 1354) in "bg"),
    // opens up and spits Tomko out at frame 40. Drawn below the actor's
    // origin; the touch box (320 x 180) covers its upper half.
    AnimationBuilder jiqi(24, 320, 180);
    CharacterRig robot(jiqi, Character::Jiqi);
    // Shared base pose: centred on the 320 wide stage, 150 below the origin, with a bob of 10
    // either way. One bob takes one unit of t, and y is an extra height on top of it.
    const auto jiqiPose = [](double t, double y) {
        CharacterRig::Pose p;
        p.x = 160;
        p.y = -150 + y + 10 * std::sin(t * 2 * kPi);
        p.scale = 0.62;
        return p;
    };
    // Three phases: flying in on frames 0 to 33, arms out and surprised on 34 to 45, happy from 46
    // to 55. The bob is driven by i / 24.0 here, so it repeats every 24 frames and not once over
    // the whole sequence.
    jiqi.addSequence("enterScene", 56, [&](int i, double) {
        CharacterRig::Pose p = jiqiPose(i / 24.0, 0);
        if (i < 34) {
            // Dividing by 33 makes u exactly 1 on the last flying frame. The offset shrinks from
            // (700, 500) at frame 0 to nothing at frame 33, so the next phase takes over without a
            // jump.
            const double u = i / 33.0;
            p.x += 700 * (1 - u);
            p.y += 500 * (1 - u);
            p.rotation = -20 * (1 - u);
        } else if (i < 46) {
            p.expression = Expression::Surprised;
            // A squash lasting one frame, timed to the moment Tomko comes out. If that frame
            // moves, this number has to move with it.
            p.squash = i == 40 ? 0.86 : 1.0;
            p.armLeft = p.armRight = 120;
        } else {
            p.expression = Expression::Happy;
        }
        return robot.place(p);
    });
    jiqi.addSequence("standby", 48, [&](int i, double t) {
        CharacterRig::Pose p = jiqiPose(t, 0);
        // The arms swing between 5 and 35, once per loop, and the eyes close for the four frames
        // 20 to 23.
        p.armLeft = p.armRight = 20 + 15 * std::sin(t * 2 * kPi);
        p.expression = i >= 20 && i <= 23 ? Expression::Blink : Expression::Idle;
        return robot.place(p);
    });
    // One full turn during a hop that peaks at 30 halfway. Height and rotation both end where they
    // began, so the sequence can lead back into standby.
    jiqi.addSequence("trigger", 24, [&](int, double t) {
        CharacterRig::Pose p = jiqiPose(t, 30 * std::sin(t * kPi));
        p.rotation = 360 * t;
        p.expression = Expression::Happy;
        return robot.place(p);
    });
    ActorFileWriter::writeAnimated(ctx, jiqi, "res/main/jiqi-C1+D+C2.gaf", "res/json/main/jiqi.json", "jiqi",
                                   {320, 180});

    // Tomko pops out of Jiqi (about 950 right and 950 above his standing
    // place) and lands with a bounce; frame 5 is in the air.
    AnimationBuilder tomkoAnim(24, 300, 420);
    CharacterRig tomko(tomkoAnim, Character::Tomko);
    tomkoAnim.addSequence("enterScene", 30, [&](int i, double) {
        CharacterRig::Pose p;
        // Reaches 1 at frame 22 and is held there by the min, so the remaining frames stay at the
        // standing place.
        const double u = std::min(1.0, i / 22.0);
        p.x = 150 + 800 * (1 - u);
        // The squared term falls slowly at first and then faster, like a drop, and the sine adds
        // an arc. At frame 11, u is 0.5: x is 550, y is 660 + 300 = 960, the scale 0.7 and the
        // rotation -180.
        p.y = 880 * (1 - u * u) + 300 * std::sin(u * kPi);
        p.rotation = -360 * (1 - u);
        p.scale = 0.4 + 0.6 * u;
        if (i > 22) {
            // Covers frames 23 to 29. The squash dips to about 0.88 and is back at 1 on frame 29,
            // the last one, ready for standby.
            p.squash = 1.0 - 0.12 * std::sin((i - 22) / 7.0 * kPi);
        }
        p.expression = i > 22 ? Expression::Happy : Expression::Surprised;
        p.armLeft = p.armRight = 120;
        return tomko.place(p);
    });
    tomkoAnim.addSequence("standby", 48, [&](int i, double t) {
        CharacterRig::Pose p;
        p.x = 150;
        p.squash = 1.0 + 0.025 * std::sin(t * 2 * kPi);
        // Waves twice per loop between 50 and 150, while the body breathes once by 2.5 percent.
        p.armRight = 100 + 50 * std::sin(t * 4 * kPi);
        p.expression = i >= 12 && i <= 15 ? Expression::Blink : Expression::Happy;
        return tomko.place(p);
    });
    ActorFileWriter::writeAnimated(ctx, tomkoAnim, "res/main/tomko.gaf", "res/json/main/tomko.json", "tomko",
                                   {300, 420});
}

// Builds the scene file with the background and clouds, then one animated sign per mode, and last
// the description file that ties them together. The signs are not part of the scene file; they are
// listed under "gafs".
void MainSceneContent::chooseScene(ContentContext& ctx) {
    SceneArt::chooseSky(SceneArt::kSideBleed).save(ctx.out, "res/choose/choose_bg.png");
    SceneArt::cloud(520, 200).save(ctx.out, "res/choose/choose_yun_1.png");
    SceneArt::cloud(400, 160).save(ctx.out, "res/choose/choose_yun_2.png");

    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = SceneFileWriter::fullPanel("bg");
    bg.add(SceneFileWriter::centredImage("choose_bg", "res/choose/choose_bg.png"));
    doc.root.add(std::move(bg));
    doc.root.add(
        CsbNodeDef::sprite("choose_yun_1", CsbImage::file("res/choose/choose_yun_1.png"), vl::Vec2{1900, 1250}));
    doc.root.add(
        CsbNodeDef::sprite("choose_yun_2", CsbImage::file("res/choose/choose_yun_2.png"), vl::Vec2{900, 1100}));
    doc.root.add(SceneFileWriter::designLayer("ModelBtnPatener"));
    SceneFileWriter::write(ctx.out, "res/choose/ChooseScene.csb", doc);

    Value gafs = Value::array();
    // The order follows the mode number, which also selects the picture in modeSign and is written
    // out as "key".
    const char* names[] = {"ModelDiff", "ModelLine", "ModelAdapt"};
    for (int mode = 0; mode < 3; ++mode) {
        const AnimationBuilder sign = modeSign(mode);
        const std::string file = std::string("res/choose/") + names[mode] + "/" + names[mode] + ".gaf";
        sign.write(ctx.out, file);
        // The preview name is the path without its four-character ".gaf" ending, such as
        // res/choose/ModelDiff/ModelDiff.
        ctx.previews.animation(file.substr(0, file.size() - 4), sign);
        // The scene centres the animation on its position inside the actor,
        // so (280, 280) puts the sign inside the 560 x 560 touch box.
        gafs.push(Value::object()
                      .set("key", mode)
                      .set("gaf", file)
                      .set("x", 405 + mode * 680)
                      .set("y", 420)
                      .set("w", 560.0)
                      .set("h", 560.0)
                      .set("inerX", 280)
                      .set("inerY", 280));
    }
    // Repeats the three pictures saved at the top of this method; a picture added there for this
    // screen belongs here too.
    Value textures = Value::array();
    for (const char* t : {"res/choose/choose_bg.png", "res/choose/choose_yun_1.png", "res/choose/choose_yun_2.png"}) {
        textures.push(Value::object().set("texture", t));
    }
    ctx.out.writeJson(
        "res/json/choose/chooseScene.json",
        Value::object().set("csb", "res/choose/ChooseScene.csb").set("textures", textures).set("gafs", gafs));
}

}  // namespace contentgen

#include "StageContent.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "ActorFileWriter.h"
#include "CharacterRig.h"
#include "EffectArt.h"
#include "ElementArt.h"
#include "FaceArt.h"
#include "Painter.h"
#include "Palette.h"
#include "ParticleWriter.h"
#include "PlistWriter.h"
#include "SceneArt.h"
#include "SceneFileWriter.h"
#include "ShapeGeometry.h"
#include "SpriteSheetWriter.h"
#include "UiArt.h"

namespace contentgen {
namespace {

std::string fmt2(const char* format, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

}  // namespace

void StageContent::elements(ContentContext& ctx) {
    SpriteSheetWriter sheet;
    for (int shape = 0; shape < ShapeGeometry::kShapes; ++shape) {
        for (int colour = 0; colour < Palette::kElementColours; ++colour) {
            sheet.add(fmt2("%02d-%02d.png", shape + 1, colour + 1), ElementArt::element(shape, colour));
            sheet.add(fmt2("00-%02d-%02d.png", shape + 1, colour + 1), ElementArt::label(shape, colour));
        }
        sheet.add(fmt2("%02d-04.png", shape + 1), ElementArt::highlight(shape));
    }
    for (int colour = 0; colour < Palette::kElementColours; ++colour) {
        sheet.add(fmt2("00-00-%02d.png", colour + 1), ElementArt::label(-1, colour));
    }
    for (int kind = 0; kind < 3; ++kind) {
        sheet.add(fmt2("sp-%02d.png", kind + 1), ElementArt::decoration(kind));
    }
    sheet.add("SP-boliping-qian.png", ElementArt::bottleFront());
    const Canvas texture = sheet.write(ctx.out, "res/stage/common/yuansu.plist");
    ctx.previews.sheet("res/stage/common/yuansu", texture);

    // One face animation for every element; each actor file fits it onto its shape.
    const AnimationBuilder face = FaceArt::build();
    face.write(ctx.out, "res/stage/common/BQ-face/BQ-face.gaf");
    ctx.previews.animation("res/stage/common/BQ-face", face);
    for (int shape = 0; shape < ShapeGeometry::kShapes; ++shape) {
        for (int colour = 0; colour < Palette::kElementColours; ++colour) {
            ActorFile file;
            file.key = fmt2("BQ-%02d-%02d", shape + 1, colour + 1);
            file.gafFile = "res/stage/common/BQ-face/BQ-face.gaf";
            file.aliasAll(face);
            const double s = ShapeGeometry::faceScale(shape);
            const Point centre = ShapeGeometry::faceCentre(shape);
            // The face's centre is (120, 120) on its stage; the object scales
            // from its origin, so shift it onto the shape's face point (y up).
            file.scaleFactor = s;
            file.posX = static_cast<int>(std::lround(centre.x - 120 * s));
            file.posY = static_cast<int>(std::lround((ShapeGeometry::kImageSize - centre.y) - 120 * s));
            file.size = std::pair{ShapeGeometry::kImageSize, ShapeGeometry::kImageSize};
            ActorFileWriter::write(ctx.out, fmt2("res/stage/common/BQ-%02d-%02d.json", shape + 1, colour + 1), file);
        }
    }
}

void StageContent::effects(ContentContext& ctx) {
    for (int colour = 0; colour < Palette::kElementColours; ++colour) {
        const AnimationBuilder boom = EffectArt::explosion(colour);
        const std::string gaf =
            fmt2("res/stage/common/GD-TX-baozha-%02d/GD-TX-baozha-%02d.gaf", colour + 1, colour + 1);
        boom.write(ctx.out, gaf);
        ctx.previews.animation(fmt2("res/stage/common/GD-TX-baozha-%02d", colour + 1), boom);
        ActorFile file;
        file.key = fmt2("GD-TX-baozha-%02d", colour + 1);
        file.gafFile = gaf;
        file.aliasAll(boom);
        file.size = std::pair{300, 300};
        // Placed at an element's centre: the stage's centre lands there.
        file.offset = std::pair{-150, -150};
        ActorFileWriter::write(ctx.out, fmt2("res/stage/common/GD-TX-baozha-%02d.json", colour + 1), file);
    }

    // The sparkle is added at an element's container origin (its lower-left
    // corner) or at a highlight's centre; it is drawn around its stage centre.
    const AnimationBuilder glitter = EffectArt::sparkle(130, 130, true);
    glitter.write(ctx.out, "res/stage/common/XL-xiaoguo/XL-xiaoguo.gaf");
    ctx.previews.animation("res/stage/common/XL-xiaoguo", glitter);
    ActorFile sparkleFile;
    sparkleFile.key = "XL-xiaoguo";
    sparkleFile.gafFile = "res/stage/common/XL-xiaoguo/XL-xiaoguo.gaf";
    sparkleFile.aliasAll(glitter);
    sparkleFile.posX = -130;
    sparkleFile.posY = -130;
    sparkleFile.size = std::pair{260, 260};
    ActorFileWriter::write(ctx.out, "res/stage/common/XL-xiaoguo.json", sparkleFile);

    // The spot-the-difference hand sits on the odd element's picture at
    // (200, -200) with its animation at (-1308, 1033): the fingertip should
    // touch the picture's centre (120, 120), so stage point (1228, -713).
    const AnimationBuilder hand = EffectArt::tapHand(120 - 200 + 1308, 120 + 200 - 1033);
    hand.write(ctx.out, "res/stage/common/YS-shouzhi01/YS-shouzhi01.gaf");
    ctx.previews.animation("res/stage/common/YS-shouzhi01", hand);

    // The finger of the other games: its tip is drawn at the animation's
    // origin, and the animation sits 240 up in the 200 x 240 actor, so the
    // tip lands on the actor's top-left corner. Connect the dots anchors the
    // actor there (0, 1) at an element's centre; shape sorting puts the actor's
    // origin beside an element's picture and the tip then rests on the picture.
    const AnimationBuilder finger = EffectArt::finger(0, 0);
    finger.write(ctx.out, "res/stage/common/YS-shouzhi02/YS-shouzhi02.gaf");
    ctx.previews.animation("res/stage/common/YS-shouzhi02", finger);
    ActorFile fingerFile;
    fingerFile.key = "YS-shouzhi02";
    fingerFile.gafFile = "res/stage/common/YS-shouzhi02/YS-shouzhi02.gaf";
    fingerFile.aliasAll(finger);
    fingerFile.size = std::pair{200, 240};
    fingerFile.posY = 240;
    ActorFileWriter::write(ctx.out, "res/stage/common/YS-shouzhi02.json", fingerFile);

    // Particles: stars left behind after a right answer, sparkles along a line.
    EffectArt::particleTexture(true).save(ctx.out, "res/stage/stage_01/yellowStar.png");
    ParticleEmitter stars;
    stars.maxParticles = 24;
    stars.duration = 0.6;
    stars.speed = 420;
    stars.gravityY = -600;
    stars.startColour = Rgb::hex(0xffe14d);
    stars.finishColour = Rgb::hex(0xffb000, 0.0);
    stars.textureFileName = "yellowStar.png";
    stars.additive = false;
    ParticleWriter::write(ctx.out, "res/stage/stage_01/yellowStar.plist", stars);

    EffectArt::particleTexture(false).save(ctx.out, "res/stage/stage_02/star_partical.png");
    // Golden sparks thrown off the white dots of a growing line, far and
    // bright enough to show beside it.
    ParticleEmitter trail;
    trail.maxParticles = 6;
    trail.duration = 0.5;  // the rate is maxParticles / lifespan: all six in half a second
    trail.speed = 170;
    trail.speedVariance = 60;
    trail.gravityY = 0;
    trail.lifespan = 0.5;
    trail.lifespanVariance = 0.15;
    trail.startSize = 36;
    trail.positionVarianceX = 10;
    trail.positionVarianceY = 10;
    trail.startColour = Rgb::hex(0xffd23f);
    trail.finishColour = Rgb::hex(0xff9f1a, 0.0);
    trail.additive = false;
    trail.textureFileName = "star_partical.png";
    ParticleWriter::write(ctx.out, "res/stage/stage_02/star_partical.plist", trail);

    UiArt::guideLine().save(ctx.out, "res/stage/stage_02/lx-xiandian.png");
    for (int colour = 0; colour < Palette::kElementColours; ++colour) {
        UiArt::colourLine(colour).save(ctx.out, fmt2("res/stage/stage_02/LX-dian-%02d.png", colour + 1));
    }
}

void StageContent::sorting(ContentContext& ctx) {
    // Physics outlines of the three shapes, at floating size and at the 0.3
    // scale of an element resting in a bottle.
    for (const auto& [file, factor] :
         {std::pair{"res/stage/stage_03/shape.plist", 1.0}, std::pair{"res/stage/stage_03/shapeSmall.plist", 0.3}}) {
        Value bodies = Value::object();
        for (int shape = 0; shape < ShapeGeometry::kShapes; ++shape) {
            Value polygon = Value::array();
            for (const Point& p : ShapeGeometry::bodyPolygon(shape, factor)) {
                polygon.push(PlistWriter::point(std::round(p.x * 10) / 10, std::round(p.y * 10) / 10));
            }
            const Value fixture = Value::object()
                                      .set("density", 1.0)
                                      .set("friction", 0.0)
                                      .set("restitution", 1.0)
                                      .set("polygons", Value::array().push(polygon));
            bodies.set(fmt2("%02d-01", shape + 1), Value::object()
                                                       .set("anchorpoint", PlistWriter::point(0.5, 0.5))
                                                       .set("fixtures", Value::array().push(fixture)));
        }
        ctx.out.writePlist(file, Value::object()
                                     .set("bodies", bodies)
                                     .set("metadata", Value::object().set("format", 1).set("ptm_ratio", 1)));
    }

    // Bottle walls, in the coordinates of the bottle front picture (origin at
    // its lower-left corner): the centre line of 32-wide walls whose inner face
    // is the inside of the drawn glass (ElementArt::bottleFront: x 25..335,
    // bottom at y 82, corners of radius 65), so a resting element sits on the
    // glass. The round stands the front at y 161, which puts that bottom just
    // above the screen's lower edge.
    Value poses = Value::array();
    for (const Point& p : std::vector<Point>{{9, 400},
                                             {9, 147},
                                             {15.2, 116},
                                             {32.7, 89.7},
                                             {59, 72.2},
                                             {90, 66},
                                             {270, 66},
                                             {301, 72.2},
                                             {327.3, 89.7},
                                             {344.8, 116},
                                             {351, 147},
                                             {351, 400}}) {
        poses.push(Value::object().set("posx", p.x).set("posy", p.y));
    }
    ctx.out.writeJson("res/json/stage/bottle.json", Value::object().set("poses", poses));

    // The bottle behind its contents: "standby" shimmers, "trigger" bounces
    // and sparkles when an element drops in. Stage = the actor's size.
    AnimationBuilder bottle(24, 360, 470);
    Canvas back(360, 470);
    {
        Painter p(back);
        // Its bottom meets the front's (the actor stands 26 lower and is 10 taller).
        p.roundedRect(20, 50, 320, 312, 70);
        p.fillVertical(Rgb::hex(0xc9efff, 0.55), Rgb::hex(0x8fd0f0, 0.65), 50, 362, true);
        p.stroke(Rgb::hex(0x3a7ca5), 8);
        p.roundedRect(60, 20, 240, 50, 20);
        p.fillVertical(Palette::wood().lighter(0.2), Palette::wood().darker(0.2), 20, 70, true);
        p.stroke(Palette::ink(), 6);
    }
    const int backPart = bottle.addPart("bottle", std::move(back), {180, 0});
    const int shine = bottle.addPart("shine", UiArt::sparkle(80));
    bottle.addSequence("standby", 48, [&](int, double t) {
        return std::vector<Placement>{
            {backPart, 180, 0, 0, 1, 1, 1},
            {shine, 90 + 180 * t, 380 - 200 * t, 0, 0.6, 0.6, std::sin(t * std::numbers::pi)}};
    });
    bottle.addSequence("trigger", 16, [&](int, double t) {
        const double s = 1.0 + 0.08 * std::sin(t * std::numbers::pi * 2) * (1 - t);
        std::vector<Placement> parts{{backPart, 180, 0, 0, 2 - s, s, 1}};
        for (int k = 0; k < 5; ++k) {
            parts.push_back({shine, 60 + k * 60.0, 400 + 60 * t, 0, 0.8 * (1 - t), 0.8 * (1 - t), 1 - t});
        }
        return parts;
    });
    bottle.write(ctx.out, "res/stage/stage_03/SP-boliping/SP-boliping.gaf");
    ctx.previews.animation("res/stage/stage_03/SP-boliping", bottle);
    ActorFile bottleFile;
    bottleFile.key = "SP-boliping";
    bottleFile.gafFile = "res/stage/stage_03/SP-boliping/SP-boliping.gaf";
    bottleFile.aliasAll(bottle);
    bottleFile.size = std::pair{360, 470};
    ActorFileWriter::write(ctx.out, "res/stage/stage_03/SP-boliping.json", bottleFile);
}

void StageContent::gauge(ContentContext& ctx) {
    // Tomko climbing the gauge. The actor is 170 x 740 with its animation at
    // (-1230, 1199): stage point = actor point + (1230, -1199). Tomko sits at
    // the top of the actor's box, so he shows at the head of the rising bar.
    AnimationBuilder climb(24, 170, 740);
    CharacterRig tomko(climb, Character::Tomko);
    climb.addSequence("climb", 48, [&](int i, double t) {
        CharacterRig::Pose pose;
        pose.x = 85 + 1230;
        pose.y = 560 - 1199 + 8 * std::fabs(std::sin(t * 2 * std::numbers::pi));
        pose.scale = 0.42;
        pose.armLeft = 150 + 20 * std::sin(t * 4 * std::numbers::pi);
        pose.armRight = 150 - 20 * std::sin(t * 4 * std::numbers::pi);
        pose.expression = (i % 48) >= 40 && (i % 48) <= 43 ? Expression::Blink : Expression::Happy;
        return tomko.place(pose);
    });
    climb.write(ctx.out, "res/stage/common/SJ-tomko/SJ-tomko.gaf");
    ctx.previews.animation("res/stage/common/SJ-tomko", climb);

    SpriteSheetWriter ui;
    ui.add("GD-ZJM-jindutiao.png", UiArt::gaugeTube());
    ui.add("GD-ZJM-dizuo.png", UiArt::gaugeBase());
    ui.add("GD-ZJM-xingxing.png", UiArt::star(90, true));
    ui.add("GD-ZJM-qipao.png", UiArt::sparkle(120));
    const Canvas texture = ui.write(ctx.out, "res/stage/common/GD-ZJM-yuansu.plist");
    ctx.previews.sheet("res/stage/common/GD-ZJM-yuansu", texture);
}

void StageContent::stageScreens(ContentContext& ctx) {
    using vl::ui::CsbImage;
    using vl::ui::CsbNodeDef;
    const struct {
        const char* folder;
        Canvas (*background)();
    } modes[] = {{"stage_01",
                  [] {
                      // The sun clear of the gauge and the back button at the left of a 4:3 screen.
                      return SceneArt::meadow(SceneArt::kSideBleed, SceneArt::kNarrowLeft + 660);
                  }},
                 {"stage_02", [] { return SceneArt::nightSky(SceneArt::kSideBleed); }},
                 {"stage_03", [] { return SceneArt::kitchen(SceneArt::kSideBleed); }}};
    for (const auto& mode : modes) {
        const std::string dir = std::string("res/stage/") + mode.folder + "/";
        mode.background().save(ctx.out, dir + "bg.png");

        auto doc = SceneFileWriter::screen();
        doc.spriteSheets = {"res/stage/common/GD-ZJM-yuansu.plist"};
        CsbNodeDef bg = SceneFileWriter::fullPanel("bg");
        bg.add(SceneFileWriter::centredImage("bgImage", dir + "bg.png"));
        doc.root.add(std::move(bg));

        // Floating bubbles and stars, faded by the scene.
        CsbNodeDef decotate = SceneFileWriter::designLayer("decotate");
        for (int i = 0; i < 6; ++i) {
            CsbNodeDef s = CsbNodeDef::sprite(
                fmt2("decotate_%d", i + 1), CsbImage::frame(i % 2 == 0 ? "GD-ZJM-qipao.png" : "GD-ZJM-xingxing.png"),
                vl::Vec2{static_cast<float>(500 + i * 330), static_cast<float>(1250 - (i % 3) * 90)});
            s.scale = vl::Vec2{0.8f, 0.8f};
            decotate.add(std::move(s));
        }
        doc.root.add(std::move(decotate));

        doc.root.add(SceneFileWriter::designLayer("factorlayer"));

        CsbNodeDef ui = SceneFileWriter::fullPanel("uiLayer");
        CsbNodeDef progress = CsbNodeDef::node("progressLayer", vl::Vec2{70, 520});
        progress.layout.marginLeft = 70.f;
        progress.layout.marginBottom = 520.f;
        CsbNodeDef tube = CsbNodeDef::sprite("jindutiao", CsbImage::frame("GD-ZJM-jindutiao.png"), vl::Vec2{85, 330});
        tube.zOrder = -1;
        progress.add(std::move(tube));
        CsbNodeDef base = CsbNodeDef::sprite("dizuo", CsbImage::frame("GD-ZJM-dizuo.png"), vl::Vec2{85, -120});
        base.zOrder = -1;
        progress.add(std::move(base));
        ui.add(std::move(progress));
        doc.root.add(std::move(ui));
        SceneFileWriter::write(ctx.out, dir + "StageScene.csb", doc);
    }
}

}  // namespace contentgen

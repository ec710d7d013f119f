/*
 * Writes what the end screen is made of: character and reward animations, pictures, effects, the
 * scene layout and the JSON that ties them together. characters() writes the actor files; screen()
 * writes the rest and lists those actors by path in endScene.json. The two share no variables,
 * just path strings, so a path changed in one has to be changed in the other. Output goes through
 * ctx.out, and some effects are also handed to ctx.previews.
 */
#include "EndContent.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "ActorFileWriter.h"
#include "AnimationBuilder.h"
#include "CharacterAnimations.h"
#include "CharacterRig.h"
#include "EffectArt.h"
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

// The level picks the medal's metal and must be 0, 1 or 2, as it indexes the array directly. A
// closed chest does not show it. Box and clasp have the same coordinates in both states, so
// swapping the pictures in mid-animation does not shift the chest.
Canvas chest(bool open, int level) {
    Canvas c(420, 380);
    Painter p(c);
    const Rgb medal[] = {Rgb::hex(0xd08a4a), Rgb::hex(0xd9dde6), Palette::gold()};
    if (open) {
        // The medal is painted first so that the lid and box cover its lower half and it seems to
        // rise out of the chest.
        p.circle(210, 110, 90);
        p.fillRadial(medal[level].lighter(0.4), medal[level], 180, 80, 120, true);
        p.stroke(Palette::ink(), 8);
        p.star(210, 110, 55, 24, 5);
        p.fill(Palette::white().withAlpha(0.85));
        p.roundedPolygon({{40, 190}, {70, 120}, {350, 120}, {380, 190}}, 10);
        p.fillOutlined(Palette::wood().lighter(0.1), Palette::ink(), 8);
    } else {
        p.roundedRect(40, 150, 340, 70, 30);
        p.fillOutlined(Palette::wood().lighter(0.1), Palette::ink(), 8);
    }
    p.roundedRect(40, 200, 340, 170, 24);
    p.fillVertical(Palette::wood(), Palette::wood().darker(0.3), 200, 370, true);
    p.stroke(Palette::ink(), 8);
    p.roundedRect(180, 190, 60, 70, 12);
    p.fillOutlined(Palette::gold(), Palette::ink(), 6);
    return c;
}

}  // namespace

void EndContent::characters(ContentContext& ctx) {
    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::cheering(Character::Aimi, 480),
                                   "res/end/JS-aimi/JS-aimi.gaf", "res/json/end/aimi.json", "Aimi", {2730, 1536});
    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::cheering(Character::Beibei, 2250),
                                   "res/end/JS-beibei/JS-beibei.gaf", "res/json/end/beibei.json", "Beibei",
                                   {2730, 1536});

    // Jiqi, big, hanging from the top: the actor sits at the screen's centre
    // x and at y 0, and comes down by its height (600). Its screen, where the
    // score rolls at (0, 1547) of the actor, ends at 947 on the screen.
    AnimationBuilder jiqi(24, 1200, 600);
    CharacterRig robot(jiqi, Character::Jiqi);
    // The common pose of both Jiqi sequences. The sine is zero at either end of a sequence, so
    // Jiqi is at 1107 whenever one gives way to the other; in between it sways 12 up and down.
    const auto base = [](double t) {
        CharacterRig::Pose p;
        p.x = 0;
        p.y = 1107 + 12 * std::sin(t * 2 * kPi);
        p.scale = 2.2;
        return p;
    };
    jiqi.addSequence("standby", 48, [&](int i, double t) {
        auto p = base(t);
        p.armLeft = p.armRight = 20 + 10 * std::sin(t * 2 * kPi);
        p.expression = i >= 20 && i <= 23 ? Expression::Blink : Expression::Happy;
        return robot.place(p);
    });
    jiqi.addSequence("spit", 36, [&](int i, double t) {
        auto p = base(t);
        // Winds up and lets go: the squash falls by 0.01 a frame to 0.9 at frame 10, then recovers
        // within six frames, passing 0.95 at frame 13. The min keeps it at 1 from frame 16 on.
        p.squash = i < 10 ? 1.0 - 0.01 * i : 0.9 + 0.1 * std::min(1.0, (i - 10) / 6.0);
        p.expression = i < 20 ? Expression::Surprised : Expression::Happy;
        p.armLeft = p.armRight = 100;
        return robot.place(p);
    });
    ActorFileWriter::writeAnimated(ctx, jiqi, "res/end/JS-jiqi/JS-jiqi.gaf", "res/json/end/jiqi.json", "Jiqi",
                                   {1200, 600});

    // The reward chest in "bg": opens on the level's medal, then keeps shining.
    AnimationBuilder reward(24, 2730, 1536);
    // The pivot is the middle of the picture's lower edge, so the chest rocks and swells from the
    // ground instead of around its centre.
    const int closed = reward.addPart("chest", chest(false, 0), {210, 0});
    int opened[3];
    for (int level = 0; level < 3; ++level) {
        // The medal is part of the picture, hence one open chest per level, while a single closed
        // one serves the three levels.
        opened[level] = reward.addPart("chest-open", chest(true, level), {210, 0});
    }
    const int sparkle = reward.addPart("sparkle", UiArt::sparkle(90));
    const char* names[] = {"oneStar", "twoStar", "threeStar"};
    for (int level = 0; level < 3; ++level) {
        reward.addSequence(names[level], 24, [&](int i, double t) {
            // The pulse peaks at 1.15 about halfway, where the closed chest is exchanged for the
            // open one. The rocking makes three full swings of 4 degrees and passes through
            // upright at that same moment, which hides the change.
            const double s = 1.0 + 0.15 * std::sin(t * kPi);
            return std::vector<Placement>{
                {i < 12 ? closed : opened[level], 1365, 120, 4 * std::sin(t * 6 * kPi), s, s, 1}};
        });
        // The follow-up to the opening carries the same name with a "2" added. It begins with the
        // open chest at scale 1 and upright, where the opening leaves it.
        reward.addSequence(std::string(names[level]) + "2", 24, [&](int, double t) {
            std::vector<Placement> parts{{opened[level], 1365, 120, 0, 1, 1, 1}};
            for (int k = 0; k < 3; ++k) {
                // The sparkles rise a third of a cycle apart, and their scale is zero at both ends
                // of the climb, so the return from 450 to 330 is not seen.
                const double u = std::fmod(t + k / 3.0, 1.0);
                parts.push_back({sparkle, 1240 + k * 125.0, 330 + 120 * u, 0, std::sin(u * kPi), std::sin(u * kPi), 1});
            }
            return parts;
        });
    }
    // A third sequence for the top level alone: the chest hops by 30 and lands back at y 120 and
    // scale 1, so it can repeat without a jerk.
    reward.addSequence("threeStar3", 24, [&](int, double t) {
        const double s = 1.0 + 0.1 * std::sin(t * 2 * kPi);
        return std::vector<Placement>{{opened[2], 1365, 120 + 30 * std::sin(t * kPi), 0, s, s, 1}};
    });
    ActorFileWriter::writeAnimated(ctx, reward, "res/end/JS-jiangli/JS-jiangli.gaf", "res/json/end/jiangli.json",
                                   "Jiangli", {420, 380});
}

void EndContent::screen(ContentContext& ctx) {
    SceneArt::celebration(SceneArt::kSideBleed).save(ctx.out, "res/end/end_bg.png");
    UiArt::star(200, true).save(ctx.out, "res/end/end_star.png");
    UiArt::roundButton("ok", 150).save(ctx.out, "res/end/end_ok.png");
    UiArt::roundButton("share", 150).save(ctx.out, "res/end/end_share.png");
    UiArt::panel(1500, 860).save(ctx.out, "res/end/fengjiang-kuang.png");
    UiArt::closeButton().save(ctx.out, "res/end/fengjiang-guanbi.png");

    // Sparkles of a landing star and of the score, placed inside their holders
    // at (-1355, 747) and (-1355, 800): drawn around (1355, -747) / (1355, -800).
    const AnimationBuilder landing = EffectArt::sparkle(1355, -747, false);
    // Holder and drawing offsets cancel out: -1355 + 1355 and 747 - 747 put the sparkle on the
    // holder's own origin. The same animation is written to two paths, and the gafs list below
    // names the second.
    landing.write(ctx.out, "res/end/JS-TX-xingxing.gaf");
    landing.write(ctx.out, "res/end/Xingxing/Xingxing.gaf");
    ctx.previews.animation("res/end/Xingxing", landing);
    const AnimationBuilder numberGlow = EffectArt::sparkle(1355, -800, false);
    numberGlow.write(ctx.out, "res/end/Number/Number.gaf");
    ctx.previews.animation("res/end/Number", numberGlow);
    // Bursts around the score: the actor sits at (-x, y) of Jiqi with x in
    // 820..1860 and y in 2280..2550, the score at (0, 1547).
    for (int k = 1; k <= 3; ++k) {
        // The centre offsets the actor's range: x runs from -1860 + 1340 = -520 to 520, and y from
        // 2280 - 870 = 1410 to 1680, which surrounds the score at (0, 1547). k serves both as the
        // file number and as the variant that turns the pattern.
        const AnimationBuilder b = EffectArt::burst(1340, -870, k);
        char path[64];
        std::snprintf(path, sizeof path, "res/end/Bomp/Bomp%d.gaf", k);
        b.write(ctx.out, path);
        ctx.previews.animation("res/end/Bomp" + std::to_string(k), b);
    }

    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = SceneFileWriter::fullPanel("bg");
    bg.add(SceneFileWriter::centredImage("end_bg", "res/end/end_bg.png"));
    doc.root.add(std::move(bg));
    // The buttons wait below the screen's edge and rise by their custom
    // property (260) when the reward is shown, one on each side of the chest
    // (x 1165..1565 at its largest pulse), clear of it and of the characters.
    CsbNodeDef ok = CsbNodeDef::button("OkButton", CsbImage::file("res/end/end_ok.png"), vl::Vec2{975, -110});
    // From -110 a rise of 260 brings the button to y 150. The property is text, and ShareButton
    // needs the same value for the two to end level.
    ok.customProperty = "260";
    CsbNodeDef share = CsbNodeDef::button("ShareButton", CsbImage::file("res/end/end_share.png"), vl::Vec2{1755, -110});
    share.customProperty = "260";
    CsbNodeDef buttons = SceneFileWriter::designLayer("buttonLayer");
    // The nodes are moved into the layer, so their properties have to be set before this point.
    buttons.add(std::move(ok));
    buttons.add(std::move(share));
    doc.root.add(std::move(buttons));
    SceneFileWriter::write(ctx.out, "res/end/EndScene.csb", doc);

    // Entries come in two kinds: "json" names an actor file written by characters(), "gaf" names
    // an animation directly. Jiangli has no initAnim; its sequences are divided by level, so none
    // of them is a natural starting pose.
    Value gafs = Value::array();
    gafs.push(Value::object().set("key", "Aimi").set("json", "res/json/end/aimi.json").set("initAnim", "standby"));
    gafs.push(Value::object().set("key", "Beibei").set("json", "res/json/end/beibei.json").set("initAnim", "standby"));
    gafs.push(Value::object().set("key", "Jiqi").set("json", "res/json/end/jiqi.json").set("initAnim", "standby"));
    gafs.push(Value::object().set("key", "Jiangli").set("json", "res/json/end/jiangli.json"));
    for (int k = 1; k <= 3; ++k) {
        gafs.push(Value::object()
                      .set("key", "Bomp" + std::to_string(k))
                      .set("gaf", "res/end/Bomp/Bomp" + std::to_string(k) + ".gaf"));
    }
    gafs.push(Value::object().set("key", "Xingxing").set("gaf", "res/end/Xingxing/Xingxing.gaf"));
    gafs.push(Value::object().set("key", "Number").set("gaf", "res/end/Number/Number.gaf"));

    // Star paths in Jiqi's animation space: out of its mouth hatch to the
    // left, the top and the right of it.
    const struct {
        // The score ranges join without gap or overlap for whole numbers: 2999 belongs to oneStar,
        // 3000 to twoStar. Scores under 1000 or over 9999 fall in no row, so a changed limit needs
        // its neighbour changed too.
        const char* key;
        double endX, endY, controlX, controlY, minScore, maxScore;
    } stars[] = {{"oneStar", -600, 1650, -500, 2100, 1000, 2999},
                 {"twoStar", 0, 2030, 200, 2400, 3000, 5999},
                 {"threeStar", 600, 1650, 500, 2100, 6000, 9999}};
    Value starData = Value::array();
    for (const auto& s : stars) {
        // The start point is the same for the three stars, so it is set here and not in the table.
        starData.push(Value::object()
                          .set("key", s.key)
                          .set("startX", 0.0)
                          .set("startY", 1300.0)
                          .set("endX", s.endX)
                          .set("endY", s.endY)
                          .set("controlX", s.controlX)
                          .set("controlY", s.controlY)
                          .set("minScore", s.minScore)
                          .set("maxScore", s.maxScore));
    }
    Value textures = Value::array();
    // The reward number's digits too: the result is the last scene of a run to show them.
    for (const char* t : {"res/end/end_bg.png", "res/end/end_star.png", "res/end/end_ok.png", "res/end/end_share.png",
                          "res/common/number.png"}) {
        textures.push(Value::object().set("texture", t));
    }
    ctx.out.writeJson("res/json/end/endScene.json", Value::object()
                                                        .set("csb", "res/end/EndScene.csb")
                                                        .set("textures", textures)
                                                        .set("gafs", gafs)
                                                        .set("starData", starData));

    // Share buttons: a round icon per target that hops in and then breathes,
    // each with its own sign so that they are told apart without colour: QQ
    // a penguin, WeChat Moments a shutter of six colours, WeChat two speech
    // bubbles, Weibo an eye with its signal.
    const Rgb colours[] = {Rgb::hex(0x3d8bfd), Rgb::hex(0x2fbf4a), Rgb::hex(0x27a844), Rgb::hex(0xe8455b)};
    // b selects the background colour and the sign drawn on it, and b + 1 is the number in the
    // file names, so the order of colours and cases must stay in step.
    for (int b = 0; b < 4; ++b) {
        AnimationBuilder a(24, 220, 220);
        Canvas icon(200, 200);
        {
            // The inner block ends the painter's life before the canvas it draws on is moved into
            // the builder.
            Painter p(icon);
            p.circle(100, 100, 90);
            p.fillRadial(colours[b].lighter(0.35), colours[b], 70, 60, 140, true);
            p.stroke(Palette::ink(), 8);
            switch (b) {
                case 0:  // penguin
                    p.ellipse(100, 104, 38, 50);
                    p.fill(Palette::ink());
                    p.ellipse(100, 116, 26, 34);
                    p.fill(Palette::white());
                    // The eyes sit beside the top of the white belly, on the dark body, where
                    // white still shows.
                    p.circle(88, 84, 6);
                    p.fill(Palette::white());
                    p.circle(112, 84, 6);
                    p.fill(Palette::white());
                    p.polygon({{92, 96}, {108, 96}, {100, 106}});
                    p.fill(Palette::gold());
                    p.ellipse(84, 154, 14, 7);
                    p.fill(Palette::gold());
                    p.ellipse(116, 154, 14, 7);
                    p.fill(Palette::gold());
                    break;
                case 1: {  // shutter
                    const Rgb petals[] = {Rgb::hex(0xff5a5a), Rgb::hex(0xffc83d), Rgb::hex(0x7ccb5b),
                                          Rgb::hex(0x3fb6f0), Rgb::hex(0x6a6af0), Rgb::hex(0xd36ad6)};
                    for (int k = 0; k < 6; ++k) {
                        const double angle = k * kPi / 3.0;
                        // Neighbouring petals are 30 apart with a radius of 24, so they overlap
                        // and a later one covers part of the one before. The white hub then hides
                        // the spot where they meet.
                        p.circle(100 + 30 * std::cos(angle), 100 + 30 * std::sin(angle), 24);
                        p.fill(petals[k]);
                    }
                    p.circle(100, 100, 16);
                    p.fill(Palette::white());
                    break;
                }
                case 2:  // two speech bubbles
                    p.ellipse(84, 88, 46, 36);
                    p.fill(Palette::white());
                    p.polygon({{62, 112}, {54, 136}, {84, 118}});
                    p.fill(Palette::white());
                    p.circle(70, 84, 6);
                    p.fill(Palette::ink());
                    p.circle(98, 84, 6);
                    p.fill(Palette::ink());
                    p.ellipse(124, 124, 38, 30);
                    // The outline in the button's own colour separates this bubble from the first
                    // one, which it overlaps and which is white as well.
                    p.fillOutlined(Palette::white(), colours[b], 5);
                    p.circle(112, 120, 5);
                    p.fill(Palette::ink());
                    p.circle(136, 120, 5);
                    p.fill(Palette::ink());
                    break;
                default:  // eye and signal
                    p.ellipse(92, 116, 50, 36);
                    p.fill(Palette::white());
                    p.circle(92, 116, 18);
                    p.fill(Palette::ink());
                    p.circle(98, 110, 6);
                    p.fill(Palette::white());
                    // From -80 to -10 degrees, with y pointing down, the arc opens to the upper
                    // right; the second one shares its centre with a larger radius, like a
                    // spreading wave.
                    p.arcPath(112, 96, 42, -80, -10);
                    p.stroke(Palette::gold(), 9);
                    p.arcPath(112, 96, 62, -80, -10);
                    p.stroke(Palette::gold(), 9);
                    break;
            }
        }
        const int part = a.addPart("icon", std::move(icon));
        a.addSequence("enterScene", 12, [&](int, double t) {
            // Grows from 0.2 through 0.8 at the middle to 1, while the hop lifts the icon by 60
            // and sets it down again. Opacity is full after a third of the time.
            const double s = 1.0 + 0.2 * std::sin(t * kPi) - 0.8 * (1 - t);
            return std::vector<Placement>{{part, 110, 110 + 60 * std::sin(t * kPi), 0, s, s, std::min(1.0, t * 3)}};
        });
        a.addSequence("standby", 36, [&](int, double t) {
            // Starts at scale 1 in the stage's centre, where "enterScene" ends, and swells and
            // shrinks by 4 percent.
            const double s = 1.0 + 0.04 * std::sin(t * 2 * kPi);
            return std::vector<Placement>{{part, 110, 110, 0, s, s, 1}};
        });
        char gaf[64], json[64];
        // The number appears twice because folder and file share the name: b = 0 gives
        // "fengxiang01-C+D" in both. Either path fits its 64 bytes with room to spare.
        std::snprintf(gaf, sizeof gaf, "res/end/fengxiang%02d-C+D/fengxiang%02d-C+D.gaf", b + 1, b + 1);
        std::snprintf(json, sizeof json, "res/json/end/fengxiang%02d-C+D.json", b + 1);
        ActorFileWriter::writeAnimated(ctx, a, gaf, json, "fengxiang", {220, 220});
    }
}

}  // namespace contentgen

#include "BiscuitThemeContent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ActorFileWriter.h"
#include "AnimationBuilder.h"
#include "CharacterAnimations.h"
#include "CharacterRig.h"
#include "SceneFileWriter.h"
#include "ThemeArt.h"
#include "ThemedResult.h"
#include "UiArt.h"
#include "Value.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;
const std::string kRoot = "res_bg";
using vl::ui::CsbImage;
using vl::ui::CsbNodeDef;

// The biscuit stands at (1077, 338) in "bg"; its stage (600 x 520) is its
// touch box, feet at (300, 0). It hops out of the jar on the shelf (mouth
// at about (2060, 1300) in "bg", (983, 962) on its stage), rolling as it
// falls, and lands with a squash. Frame 0 is empty so the biscuit only
// shows once "enterScene" plays.
AnimationBuilder biscuitHero() {
    AnimationBuilder a(24, 600, 520);
    CharacterRig rig(a, Character::Biscuit);
    a.addSequence("enterScene", 36, [&](int i, double) {
        CharacterRig::Pose p;
        if (i < 28) {
            const double u = i / 27.0;
            p.x = 300 + 683 * (1 - u);
            p.y = 962 * (1 - u) + 380 * std::sin(u * kPi);
            p.rotation = -540 * (1 - u);
            p.scale = 0.55 + 0.45 * u;
            p.alpha = std::min(1.0, i / 3.0);
            p.armLeft = p.armRight = 140;
            p.expression = Expression::Surprised;
        } else {
            const double j = (i - 28) / 7.0;
            p.x = 300;
            p.squash = 1.0 - 0.16 * std::sin(j * kPi);
            p.armLeft = p.armRight = 60 + 80 * std::sin(j * kPi);
            p.expression = Expression::Happy;
        }
        return rig.place(p);
    });
    a.addSequence("standby", 48, [&](int i, double t) {
        CharacterRig::Pose p;
        p.x = 300;
        p.y = 14 * std::fabs(std::sin(t * 2 * kPi));
        p.squash = 1.0 + 0.03 * std::sin(t * 4 * kPi);
        p.rotation = 4 * std::sin(t * 2 * kPi);
        p.armLeft = 20 + 15 * std::sin(t * 2 * kPi);
        p.armRight = 110 + 40 * std::sin(t * 4 * kPi);
        p.expression = i >= 30 && i <= 33 ? Expression::Blink : Expression::Happy;
        return rig.place(p);
    });
    return a;
}

// Jiqi hovers at the top left of the result screen (stage = the screen,
// the actor at the root's origin). "spit" starts the timeline at frame 0,
// so the frame numbers the screen listens for are frames of this sequence:
// the stars fly out of the mouth hatch at frame 65, the biscuit plate at
// frame 180.
AnimationBuilder resultJiqi() {
    AnimationBuilder a(30, 2730, 1536);
    CharacterRig rig(a, Character::Jiqi);
    const auto hover = [](int i) {
        CharacterRig::Pose p;
        p.x = 520;
        p.y = 980 + 14 * std::sin(i / 30.0 * 2 * kPi);
        p.scale = 1.1;
        return p;
    };
    // A gulp before each spit and a stretch on it.
    const auto spitAt = [](int i, int frame, CharacterRig::Pose& p) {
        const int d = i - frame;
        if (d >= -24 && d < 0) {
            p.squash = 1.0 - 0.12 * (d + 24) / 24.0;
            p.expression = Expression::Surprised;
            p.armLeft = p.armRight = 30;
            return true;
        }
        if (d >= 0 && d < 12) {
            p.squash = 1.15 - 0.15 * d / 12.0;
            p.expression = Expression::Happy;
            p.armLeft = p.armRight = 150;
            return true;
        }
        return false;
    };
    a.addSequence("spit", 200, [&](int i, double) {
        CharacterRig::Pose p = hover(i);
        if (!spitAt(i, 65, p) && !spitAt(i, 180, p)) {
            p.expression = (i / 6) % 9 == 0 ? Expression::Blink : Expression::Happy;
            p.armLeft = p.armRight = 30 + 20 * std::sin(i / 30.0 * 2 * kPi);
        }
        return rig.place(p);
    });
    a.addSequence("standby", 48, [&](int i, double) {
        CharacterRig::Pose p = hover(i);
        p.armLeft = p.armRight = 20 + 12 * std::sin(i / 48.0 * 2 * kPi);
        p.expression = i >= 20 && i <= 23 ? Expression::Blink : Expression::Idle;
        return rig.place(p);
    });
    return a;
}

// The reward plate in "BingGanPanel" (a full-screen panel), centred at
// (1365, 560) in front of the light: pops up by level and stays.
AnimationBuilder plate() {
    AnimationBuilder a(24, 2730, 1536);
    int plates[3];
    for (int level = 0; level < 3; ++level) {
        plates[level] = a.addPart("plate", ThemeArt::cookiePlate(level));
    }
    const int sparkle = a.addPart("sparkle", UiArt::sparkle(90));
    const char* names[] = {"oneStar", "twoStar", "threeStar"};
    for (int level = 0; level < 3; ++level) {
        a.addSequence(names[level], 24, [&](int i, double t) {
            const double s =
                i < 10 ? 1.15 * std::sin(i / 9.0 * kPi / 2) : 1.0 + 0.15 * (1 - t) * std::cos((t - 0.4) * 6 * kPi);
            std::vector<Placement> parts{{plates[level], 1365, 560, 0, s, s, 1}};
            for (int k = 0; k <= level + 1; ++k) {
                const double u = std::fmod(t + k / 3.0, 1.0);
                parts.push_back({sparkle, 1200 + k * 110.0, 700 + 140 * u, 0, std::sin(u * kPi), std::sin(u * kPi), 1});
            }
            return parts;
        });
    }
    return a;
}

// The intro's biscuit: rolls in over the tin, waves and rolls away. No
// aliases, so the actor runs it once as soon as it is made.
AnimationBuilder cooky() {
    AnimationBuilder a(24, 2730, 1536);
    CharacterRig rig(a, Character::Biscuit);
    a.addSequence("intro", 60, [&](int i, double) {
        CharacterRig::Pose p;
        p.scale = 1.2;
        p.y = 260;
        if (i < 20) {
            const double u = i / 19.0;
            p.x = -300 + 1665 * u;
            p.rotation = 720 * u;
        } else if (i < 44) {
            p.x = 1365;
            p.armRight = 120 + 40 * std::sin((i - 20) / 24.0 * 4 * kPi);
            p.expression = Expression::Happy;
        } else {
            const double u = (i - 44) / 15.0;
            p.x = 1365 + 1700 * u;
            p.rotation = 720 * u;
        }
        return rig.place(p);
    });
    return a;
}

}  // namespace

void BiscuitThemeContent::home(ContentContext& ctx) {
    ThemeArt::bakery().save(ctx.out, kRoot + "/main/main_scene_01.png");
    ThemeArt::cupcake().save(ctx.out, kRoot + "/main/main_scene_04.png");
    ThemeArt::milkBottle().save(ctx.out, kRoot + "/main/main_scene_05.png");
    ThemeArt::cookieJar().save(ctx.out, kRoot + "/main/main_scene_06.png");
    ThemeArt::bunting(760).save(ctx.out, kRoot + "/main/main_scene_08.png");
    ThemeArt::bakeryWindow().save(ctx.out, kRoot + "/main/main_scene_10.png");
    UiArt::textBanner("Vorlane", 760, 220).save(ctx.out, kRoot + "/main/main_scene_11.png");

    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = CsbNodeDef::imageView("bg", CsbImage::file(kRoot + "/main/main_scene_01.png"), vl::Vec2{1365, 768});
    const struct {
        const char* name;
        const char* file;
        float x, y;
    } props[] = {{"main_window", "/main/main_scene_10.png", 420, 1010},
                 {"main_bunting", "/main/main_scene_08.png", 420, 1300},
                 {"main_cupcake", "/main/main_scene_04.png", 1740, 1146},
                 {"main_milk", "/main/main_scene_05.png", 1500, 1166},
                 {"main_title", "/main/main_scene_11.png", 1040, 1160}};
    for (const auto& p : props) {
        bg.add(CsbNodeDef::imageView(p.name, CsbImage::file(kRoot + p.file), vl::Vec2{p.x, p.y}));
    }
    // The jar on the shelf rocks by the angle in its custom property before
    // and after the biscuit hops out.
    CsbNodeDef jar =
        CsbNodeDef::imageView("main_scene_jq", CsbImage::file(kRoot + "/main/main_scene_06.png"), vl::Vec2{2060, 1216});
    jar.customProperty = "12";
    bg.add(std::move(jar));
    doc.root.add(std::move(bg));
    SceneFileWriter::write(ctx.out, kRoot + "/main/MainScene_bg.csb", doc);

    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::visitor(Character::Aimi, -700),
                                   kRoot + "/main/aimi-kaishi.gaf", kRoot + "/json/main/aimi_kaishi.json", "aimi",
                                   {420, 460});
    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::visitor(Character::Beibei, 900),
                                   kRoot + "/main/beibei-kaishi.gaf", kRoot + "/json/main/beibei_kaishi.json", "beibei",
                                   {420, 460});
    ActorFileWriter::writeAnimated(ctx, biscuitHero(), kRoot + "/main/SY-bingan-C+D.gaf",
                                   kRoot + "/json/main/binggan.json", "binggan", {600, 520});
}

void BiscuitThemeContent::result(ContentContext& ctx) {
    ThemeArt::bakeryParty().save(ctx.out, kRoot + "/end/end_bg.png");
    ThemeArt::biscuitTin().save(ctx.out, kRoot + "/end/end_intro.png");
    ThemeArt::cookieStar(200).save(ctx.out, kRoot + "/end/end_scene_star.png");
    ThemeArt::lightRays(900).save(ctx.out, kRoot + "/end/end_light.png");

    // The root starts one screen below and slides up: the intro panel sits
    // one screen above the root's own area so it fills the screen first.
    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = SceneFileWriter::fullPanel("bg");
    bg.add(SceneFileWriter::centredImage("end_bg", kRoot + "/end/end_bg.png"));
    doc.root.add(std::move(bg));
    CsbNodeDef intro = CsbNodeDef::panel("BingGanXiePanel", vl::Size{2730, 1536}, vl::Vec2{0, 1536});
    intro.add(SceneFileWriter::centredImage("end_intro", kRoot + "/end/end_intro.png"));
    doc.root.add(std::move(intro));
    CsbNodeDef reward = SceneFileWriter::fullPanel("BingGanPanel");
    // The light grows behind the plate once it has popped up, then fades.
    CsbNodeDef light =
        CsbNodeDef::imageView("end_scene_light", CsbImage::file(kRoot + "/end/end_light.png"), vl::Vec2{1365, 560});
    light.scale = vl::Vec2{0.f, 0.f};
    reward.add(std::move(light));
    doc.root.add(std::move(reward));
    doc.root.add(SceneFileWriter::fullPanel("NpcPanel"));
    doc.root.add(ThemedResult::buttons(ctx, kRoot));
    SceneFileWriter::write(ctx.out, kRoot + "/end/EndScene_bg.csb", doc);

    Value gafs = ThemedResult::writeSharedGafs(ctx, kRoot);
    ActorFileWriter::writeAnimated(ctx, resultJiqi(), kRoot + "/end/JS-jiqi/JS-jiqi.gaf", kRoot + "/json/end/jiqi.json",
                                   "Jiqi", {2730, 1536});
    ActorFileWriter::writeAnimated(ctx, plate(), kRoot + "/end/JS-jiangli/JS-jiangli.gaf",
                                   kRoot + "/json/end/jiangli.json", "Jiangli", {2730, 1536});
    gafs.push(Value::object().set("key", "Jiqi").set("json", kRoot + "/json/end/jiqi.json").set("initAnim", "standby"));
    gafs.push(Value::object().set("key", "Jiangli").set("json", kRoot + "/json/end/jiangli.json"));

    // The intro biscuit rolls over the tin; when it has gone the screen
    // slides up and runs the whole reward.
    const AnimationBuilder cookyAnimation = cooky();
    cookyAnimation.write(ctx.out, kRoot + "/end/JS-cooky/JS-cooky.gaf");
    ctx.previews.animation(kRoot + "/end/JS-cooky", cookyAnimation);
    ActorFile cookyFile;
    cookyFile.key = "Cooky";
    cookyFile.gafFile = kRoot + "/end/JS-cooky/JS-cooky.gaf";
    cookyFile.size = std::pair{2730, 1536};
    ActorFileWriter::write(ctx.out, kRoot + "/json/end/cooky.json", cookyFile);
    gafs.push(Value::object().set("key", "Cooky").set("json", kRoot + "/json/end/cooky.json"));

    // Star paths in Jiqi's stage (= the screen): from the mouth hatch to a
    // row above the number, the middle star bigger.
    const struct {
        const char* key;
        double endX, endY, controlX, controlY, minScore, maxScore, endScale;
    } stars[] = {{"oneStar", 1040, 1290, 760, 1500, 1, 3, 1.0},
                 {"twoStar", 1365, 1370, 1000, 1560, 4, 6, 1.25},
                 {"threeStar", 1690, 1290, 1300, 1540, 7, 9, 1.0}};
    Value starData = Value::array();
    for (const auto& s : stars) {
        starData.push(Value::object()
                          .set("key", s.key)
                          .set("startX", 520.0)
                          .set("startY", 1080.0)
                          .set("endX", s.endX)
                          .set("endY", s.endY)
                          .set("controlX", s.controlX)
                          .set("controlY", s.controlY)
                          .set("minScore", s.minScore)
                          .set("maxScore", s.maxScore)
                          .set("endScale", s.endScale));
    }
    const std::vector<std::string> pictures{kRoot + "/end/end_bg.png",         kRoot + "/end/end_intro.png",
                                            kRoot + "/end/end_scene_star.png", kRoot + "/end/end_light.png",
                                            kRoot + "/end/end_ok.png",         kRoot + "/end/end_share.png"};
    const Value textures = ThemedResult::textures(pictures);
    ThemedResult::writePreloadList(ctx, kRoot, pictures,
                                   {kRoot + "/end/JS-jiqi/JS-jiqi.gaf", kRoot + "/end/JS-jiangli/JS-jiangli.gaf",
                                    kRoot + "/end/JS-cooky/JS-cooky.gaf"});
    ctx.out.writeJson(kRoot + "/json/end/endScene.json", Value::object()
                                                             .set("csb", kRoot + "/end/EndScene_bg.csb")
                                                             .set("textures", textures)
                                                             .set("gafs", gafs)
                                                             .set("starData", starData));
}

}  // namespace contentgen

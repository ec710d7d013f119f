#include "CornThemeContent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ActorFileWriter.h"
#include "AnimationBuilder.h"
#include "CharacterRig.h"
#include "SceneFileWriter.h"
#include "ThemeArt.h"
#include "ThemedResult.h"
#include "UiArt.h"
#include "Value.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;
const std::string kRoot = "res_ym";
using vl::ui::CsbImage;
using vl::ui::CsbNodeDef;

double easeOutBack(double u) {
    const double c = 1.70158;
    const double v = u - 1;
    return 1 + (c + 1) * v * v * v + c * v * v;
}

// A mole in its hole: the hole's back, the mole, the soil lip in front.
// Stage 540 x 560 with the ground line at y 0 (the actor file lifts the
// animation so the ground meets the screen's bottom edge). "enterScene"
// waits hidden for `wait` frames, then the mole pops out; frame 0 shows
// only the mound.
AnimationBuilder mole(int wait, double lookSide) {
    AnimationBuilder a(24, 540, 560);
    const int back = a.addPart("hole", ThemeArt::moundBack(), {230, 20});
    CharacterRig rig(a, Character::Mole);
    const int front = a.addPart("mound", ThemeArt::moundFront(), {260, 0});
    const int clod = a.addPart("clod", UiArt::sparkle(40));
    const auto frame = [&](const CharacterRig::Pose& pose, std::vector<Placement> extra) {
        std::vector<Placement> parts{{back, 270, 150, 0, 1, 1, 1}};
        const auto body = rig.place(pose);
        parts.insert(parts.end(), body.begin(), body.end());
        parts.push_back({front, 270, 0, 0, 1, 1, 1});
        parts.insert(parts.end(), extra.begin(), extra.end());
        return parts;
    };
    const auto rest = [] {
        CharacterRig::Pose p;
        p.x = 270;
        p.y = 60;
        p.scale = 0.9;
        return p;
    };
    a.addSequence("enterScene", wait + 30, [&](int i, double) {
        CharacterRig::Pose p = rest();
        const int k = i - wait;
        if (k < 0) {
            p.y = -340;
            p.alpha = 0;
            return frame(p, {});
        }
        const double u = std::min(1.0, k / 16.0);
        p.y = -340 + 400 * easeOutBack(u);
        p.expression = k < 16 ? Expression::Surprised : Expression::Happy;
        p.armLeft = p.armRight = k < 16 ? 150 : 150 - 90 * std::min(1.0, (k - 16) / 13.0);
        std::vector<Placement> dirt;
        if (k < 20) {
            // Little clods of earth thrown up as the mole breaks out.
            for (int c = 0; c < 4; ++c) {
                const double d = k / 19.0;
                dirt.push_back(
                    {clod, 270 + (c - 1.5) * 110 * d, 180 + 220 * std::sin(d * kPi) + c * 10, 90 * d, 0.8, 0.8, 1 - d});
            }
        }
        return frame(p, std::move(dirt));
    });
    a.addSequence("standby", 48, [&](int i, double t) {
        CharacterRig::Pose p = rest();
        p.y += 10 * std::fabs(std::sin(t * 2 * kPi));
        p.rotation = lookSide * 6 * std::sin(t * 2 * kPi);
        p.armLeft = 60 + 20 * std::sin(t * 2 * kPi);
        p.armRight = 60 + 60 * std::fabs(std::sin(t * 3 * kPi));
        p.expression = i >= 28 && i <= 31 ? Expression::Blink : Expression::Happy;
        return frame(p, {});
    });
    return a;
}

// The corn grows at the back of the field and a corn cob jumps up waving.
// Placed at (0, 1680) in the background, so a point (x, y) of the screen is
// (x, y - 1680) on this stage. Played once; it stays on its last frame.
AnimationBuilder growingCorn() {
    AnimationBuilder a(24, 2730, 1536);
    const int stalk = a.addPart("stalk", ThemeArt::cornStalk(), {110, 0});
    CharacterRig rig(a, Character::Corn);
    const double ground = 740 - 1680;
    a.addSequence("grow", 48, [&](int i, double) {
        std::vector<Placement> parts;
        const double g = std::min(1.0, i / 20.0);
        for (const auto& [x, s] :
             {std::pair{560.0, 1.0}, std::pair{850.0, 0.8}, std::pair{1880.0, 0.85}, std::pair{2480.0, 1.0}}) {
            // Sprouts from a tiny stalk, never from a zero scale (a flat matrix).
            const double h = std::max(0.02, easeOutBack(g));
            parts.push_back(
                {stalk, x, ground, 3 * std::sin(i / 8.0), s * (0.6 + 0.4 * g), s * h, std::min(1.0, i / 3.0)});
        }
        CharacterRig::Pose p;
        p.x = 2170;
        p.scale = 0.8;
        const double u = std::clamp((i - 18) / 16.0, 0.0, 1.0);
        p.y = ground - 200 + 220 * easeOutBack(u);
        p.alpha = u > 0 ? 1 : 0;
        p.expression = u < 1 ? Expression::Surprised : Expression::Happy;
        p.armRight = i < 34 ? 100 : 120 + 40 * std::sin((i - 34) / 13.0 * 2 * kPi);
        p.armLeft = 40;
        const auto body = rig.place(p);
        parts.insert(parts.end(), body.begin(), body.end());
        return parts;
    });
    return a;
}

// The title drops in from above to (1365, 1270) on the screen and bounces;
// placed at (0, 1490) in the background. Its later frames (from 60 on) are
// when the start button may grow, so it runs for 90 frames.
AnimationBuilder title() {
    AnimationBuilder a(24, 2730, 1536);
    const int banner = a.addPart("title", UiArt::textBanner("Vorlane", 900, 240));
    const int sparkle = a.addPart("sparkle", UiArt::sparkle(80));
    const double restY = 1270 - 1490;
    a.addSequence("drop", 90, [&](int i, double) {
        const double u = std::min(1.0, i / 24.0);
        const double y = restY + 700 * (1 - easeOutBack(u));
        const double wobble = i > 24 ? 2 * std::sin((i - 24) / 10.0) : 0;
        const double s = 1.0 + (i > 24 ? 0.03 * std::sin((i - 24) / 6.0) : 0);
        std::vector<Placement> parts{{banner, 1365, y, wobble, s, s, std::min(1.0, i / 6.0)}};
        if (i > 24) {
            for (int k = 0; k < 4; ++k) {
                const double phase = std::fmod((i - 24) / 30.0 + k * 0.25, 1.0);
                parts.push_back({sparkle, 1000 + k * 240.0, restY + 90 - 60 * (k % 2), 90 * phase,
                                 std::sin(phase * kPi), std::sin(phase * kPi), 1});
            }
        }
        return parts;
    });
    return a;
}

// Jiqi hovers at the top right (stage = the screen) and cheers by level
// after the stars have landed.
AnimationBuilder resultJiqi() {
    AnimationBuilder a(24, 2730, 1536);
    CharacterRig rig(a, Character::Jiqi);
    const auto hover = [](int i) {
        CharacterRig::Pose p;
        p.x = 2210;
        p.y = 980 + 14 * std::sin(i / 24.0 * 2 * kPi);
        p.scale = 1.1;
        return p;
    };
    a.addSequence("standby", 48, [&](int i, double) {
        CharacterRig::Pose p = hover(i);
        p.armLeft = p.armRight = 20 + 12 * std::sin(i / 48.0 * 2 * kPi);
        p.expression = i >= 20 && i <= 23 ? Expression::Blink : Expression::Idle;
        return rig.place(p);
    });
    const char* names[] = {"oneStar", "twoStar", "threeStar"};
    for (int level = 0; level < 3; ++level) {
        a.addSequence(names[level], 36, [&, level](int i, double t) {
            CharacterRig::Pose p = hover(i);
            p.y += (40 + 40 * level) * std::fabs(std::sin(t * (level + 1) * kPi));
            p.rotation = level == 2 ? 360 * t : 8 * std::sin(t * 2 * kPi);
            p.armLeft = p.armRight = 60 + 45 * level;
            p.expression = Expression::Happy;
            return rig.place(p);
        });
    }
    return a;
}

// The reward basket in "RewardPanel", centred at (1365, 560).
AnimationBuilder basket() {
    AnimationBuilder a(24, 2730, 1536);
    int baskets[3];
    for (int level = 0; level < 3; ++level) {
        baskets[level] = a.addPart("basket", ThemeArt::cornBasket(level));
    }
    const int sparkle = a.addPart("sparkle", UiArt::sparkle(90));
    const char* names[] = {"oneStar", "twoStar", "threeStar"};
    for (int level = 0; level < 3; ++level) {
        a.addSequence(names[level], 24, [&](int i, double t) {
            const double y = 560 + (i < 12 ? 300 * (1 - easeOutBack(i / 11.0)) : 0);
            const double s = i < 12 ? 0.6 + 0.4 * (i / 11.0) : 1.0 + 0.05 * std::sin((t - 0.5) * 4 * kPi);
            std::vector<Placement> parts{{baskets[level], 1365, y, 0, s, s, std::min(1.0, i / 4.0)}};
            for (int k = 0; k <= level + 1; ++k) {
                const double u = std::fmod(t + k / 3.0, 1.0);
                parts.push_back({sparkle, 1200 + k * 110.0, 720 + 140 * u, 0, std::sin(u * kPi), std::sin(u * kPi), 1});
            }
            return parts;
        });
    }
    return a;
}

}  // namespace

void CornThemeContent::home(ContentContext& ctx) {
    ThemeArt::cornField().save(ctx.out, kRoot + "/main/main_scene_01.png");
    ThemeArt::startButton().save(ctx.out, kRoot + "/main/main_scene_02.png");

    const AnimationBuilder corn = growingCorn();
    corn.write(ctx.out, kRoot + "/main/SY-yumi.gaf");
    ctx.previews.animation(kRoot + "/main/SY-yumi", corn);
    const AnimationBuilder banner = title();
    banner.write(ctx.out, kRoot + "/main/SY-biaoti.gaf");
    ctx.previews.animation(kRoot + "/main/SY-biaoti", banner);

    // The moles stand at the bottom edge: the first at y -151, the third at
    // -124, the second at 0; each file lifts its animation by as much so
    // the ground line meets the edge. The second is centred on its x.
    const struct {
        int wait;
        double lookSide;
        int posX, posY;
    } moles[] = {{0, 1.0, 0, 151}, {6, -1.0, -270, 0}, {12, 1.0, 0, 124}};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        std::string gafPath = kRoot;
        gafPath.append("/main/SY-dishu").append(n).append("-C+D.gaf");
        std::string jsonPath = kRoot;
        jsonPath.append("/json/main/SY_dishu").append(n).append(".json");
        ActorFileWriter::writeAnimated(ctx, mole(moles[k].wait, moles[k].lookSide), gafPath, jsonPath, "SY_dishu" + n,
                                       {540, 560}, moles[k].posX, moles[k].posY);
    }
}

void CornThemeContent::result(ContentContext& ctx) {
    ThemeArt::cornParty().save(ctx.out, kRoot + "/end/end_bg.png");
    ThemeArt::cornStar(200).save(ctx.out, kRoot + "/end/end_scene_star.png");

    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = SceneFileWriter::fullPanel("bg");
    bg.add(SceneFileWriter::centredImage("end_bg", kRoot + "/end/end_bg.png"));
    doc.root.add(std::move(bg));
    doc.root.add(SceneFileWriter::fullPanel("RewardPanel"));
    doc.root.add(SceneFileWriter::fullPanel("NpcPanel"));
    doc.root.add(ThemedResult::buttons(ctx, kRoot));
    SceneFileWriter::write(ctx.out, kRoot + "/end/EndScene_ym.csb", doc);

    Value gafs = ThemedResult::writeSharedGafs(ctx, kRoot);
    ActorFileWriter::writeAnimated(ctx, resultJiqi(), kRoot + "/end/JS-jiqi/JS-jiqi.gaf", kRoot + "/json/end/jiqi.json",
                                   "Jiqi", {2730, 1536});
    ActorFileWriter::writeAnimated(ctx, basket(), kRoot + "/end/JS-jiangli/JS-jiangli.gaf",
                                   kRoot + "/json/end/jiangli.json", "Jiangli", {2730, 1536});
    gafs.push(Value::object().set("key", "Jiqi").set("json", kRoot + "/json/end/jiqi.json").set("initAnim", "standby"));
    gafs.push(Value::object().set("key", "Jiangli").set("json", kRoot + "/json/end/jiangli.json"));

    // Star paths in Jiqi's stage (= the screen): out of the hatch at the top
    // right, over an S-curve to a row above the number.
    const struct {
        const char* key;
        double endX, endY, c1x, c1y, c2x, c2y, minScore, maxScore, endScale;
    } stars[] = {{"oneStar", 1690, 1290, 2000, 1520, 1800, 1000, 1, 3, 1.0},
                 {"twoStar", 1365, 1370, 1900, 1560, 1500, 1100, 4, 6, 1.25},
                 {"threeStar", 1040, 1290, 1800, 1580, 1200, 1050, 7, 9, 1.0}};
    Value starData = Value::array();
    for (const auto& s : stars) {
        starData.push(Value::object()
                          .set("key", s.key)
                          .set("startX", 2210.0)
                          .set("startY", 1080.0)
                          .set("endX", s.endX)
                          .set("endY", s.endY)
                          .set("control1X", s.c1x)
                          .set("control1Y", s.c1y)
                          .set("control2X", s.c2x)
                          .set("control2Y", s.c2y)
                          .set("minScore", s.minScore)
                          .set("maxScore", s.maxScore)
                          .set("endScale", s.endScale));
    }
    const std::vector<std::string> pictures{kRoot + "/end/end_bg.png", kRoot + "/end/end_scene_star.png",
                                            kRoot + "/end/end_ok.png", kRoot + "/end/end_share.png"};
    const Value textures = ThemedResult::textures(pictures);
    ThemedResult::writePreloadList(ctx, kRoot, pictures,
                                   {kRoot + "/end/JS-jiqi/JS-jiqi.gaf", kRoot + "/end/JS-jiangli/JS-jiangli.gaf"});
    ctx.out.writeJson(kRoot + "/json/end/endScene.json", Value::object()
                                                             .set("csb", kRoot + "/end/EndScene_ym.csb")
                                                             .set("textures", textures)
                                                             .set("gafs", gafs)
                                                             .set("starData", starData));
}

}  // namespace contentgen

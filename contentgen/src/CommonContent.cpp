/*
 * Builds pictures, a digit sheet and short animations in memory and writes them below res/common
 * and res/npc, with a preload list below res/json. Each function takes only the context and keeps
 * nothing between calls, so none relies on another having run. The animated ones share a pattern:
 * add the parts, describe a sequence as a function of time, then write the builder and pass it to
 * the previews. Stage y points up, whereas y on the icon's canvas points down.
 */
#include "CommonContent.h"

#include <cmath>
#include <numbers>
#include <string>

#include "AnimationBuilder.h"
#include "CharacterArt.h"
#include "CharacterRig.h"
#include "ElementArt.h"
#include "Painter.h"
#include "Palette.h"
#include "SceneArt.h"
#include "SpriteSheetWriter.h"
#include "UiArt.h"
#include "Value.h"

namespace contentgen {
namespace {
constexpr double kPi = std::numbers::pi;
// Runs from 0 at t = 0 to 1 at t = 1, passing its goal on the way: the peak is about 1.1 near t =
// 0.58. Outside that range the cubic runs away, so callers limit t first.
double easeOutBack(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}
}  // namespace

void CommonContent::title(ContentContext& ctx) {
    // 1281 x 722 stage shown at (0, 720) inside a 1281 x 722 actor: stage
    // point = actor point - (0, 720). Three seconds at 24 frames a second.
    AnimationBuilder a(24, 1281, 722);
    const double dy = -720;
    // The meadow is shown 30 % larger than the stage's width and goes on
    // past its sides (more than the widest screen needs: the hills roll on
    // in a full swell), so that no screen shows bare strips beside it.
    constexpr double kZoom = 1.3;
    Canvas sky = SceneArt::meadow(SceneArt::kSideBleed).scaled(1281.0 * kZoom / SceneArt::kWidth);
    const int bg = a.addPart("bg", std::move(sky));
    const int logo = a.addPart("logo", UiArt::textBanner("Vorlane", 760, 220));
    const int sub = a.addPart("sub", UiArt::textBanner("shapes & colours", 620, 90));
    std::vector<int> figures;
    for (int shape = 0; shape < 3; ++shape) {
        Canvas c(160, 160);
        ElementArt::drawFigure(c, shape, shape, 80, 80, 150);
        figures.push_back(a.addPart("figure", std::move(c)));
    }
    CharacterRig tomko(a, Character::Tomko);
    a.addSequence("title", 72, [&](int, double t) {
        std::vector<Placement> parts{{bg, 640.5, 361 + dy, 0, 1, 1, 1}};
        // The logo grows to full size by t = 0.4, after a short overshoot to about 1.1, and the
        // min() holds it there for the rest of the sequence.
        const double pop = easeOutBack(std::min(1.0, t * 2.5));
        parts.push_back({logo, 640, 520 + dy, -6 * std::sin(t * 2 * kPi), pop, pop, 1});
        parts.push_back({sub, 640, 400 + dy, 0, 1, 1, std::clamp((t - 0.35) * 3, 0.0, 1.0)});
        for (int k = 0; k < 3; ++k) {
            // The figures enter one after another, at t = 0.3, 0.42 and 0.54, each taking a third
            // of the sequence; the last has settled by about 0.87.
            const double start = 0.3 + k * 0.12;
            const double u = std::clamp((t - start) * 3, 0.0, 1.0);
            const double x = 330 + k * 310.0;
            // Falls from 440 to 180 in actor units, dipping about 26 too low before it settles.
            // The added bob shifts by half a wave per figure, so neighbours move in opposite
            // directions.
            const double y = 180 + 260 * (1 - easeOutBack(u)) + 12 * std::sin((t * 4 + k) * kPi);
            parts.push_back({figures[static_cast<std::size_t>(k)], x, y + dy, 0, 0.9, 0.9, u});
        }
        CharacterRig::Pose pose;
        // Inside the part a 4:3 screen shows (about x 160 to 1120).
        pose.x = 1010;
        // The absolute value turns the sine into three hops that never go below the standing
        // height of 40.
        pose.y = 40 + dy + 20 * std::fabs(std::sin(t * 3 * kPi));
        pose.scale = 0.5;
        pose.armRight = 140 + 30 * std::sin(t * 6 * kPi);
        pose.expression = Expression::Happy;
        // Added last, so that Tomko stands in front of the banners and figures.
        for (const auto& p : tomko.place(pose)) {
            parts.push_back(p);
        }
        return parts;
    });
    a.write(ctx.out, "res/common/piantou-putong/piantou-putong.gaf");
    ctx.previews.animation("res/common/piantou-putong", a);
}

void CommonContent::loading(ContentContext& ctx) {
    UiArt::loadingPicture().save(ctx.out, "res/common/loading02.png");
    UiArt::loadingCaption().save(ctx.out, "res/common/loading-wenzi.png");
    UiArt::loadingMask().save(ctx.out, "res/common/loading-zhezhao.png");
    // The character rises behind the mask: actor 300 x 300, animation at
    // (-206, 450), so stage point = actor point + (206, -450).
    AnimationBuilder a(24, 300, 300);
    CharacterRig tomko(a, Character::Tomko);
    a.addSequence("loading", 24, [&](int, double t) {
        CharacterRig::Pose pose;
        pose.x = 150 + 206;
        // Feet at 10 to 20 above the actor's lower edge. At scale 0.66 the 420 pixel figure is
        // about 277 tall, so the top of a hop reaches 297 and still fits the 300 high actor.
        pose.y = 10 - 450 + 10 * std::fabs(std::sin(t * 2 * kPi));
        pose.scale = 0.66;
        pose.armLeft = 60 + 60 * std::sin(t * 2 * kPi);
        // Opposite sign to the left arm, so the arms take turns: at t = 0.25 the left is at 120
        // degrees and the right at 0.
        pose.armRight = 60 - 60 * std::sin(t * 2 * kPi);
        pose.expression = Expression::Happy;
        return tomko.place(pose);
    });
    a.write(ctx.out, "res/common/loading01/loading01.gaf");
    ctx.previews.animation("res/common/loading01", a);

    // Only path strings go in here. None of these files is made by this function, so renaming one
    // elsewhere has to be repeated in this list.
    ctx.out.writeJson(
        "res/json/load/type_end.json",
        Value::object()
            // Everything the result draws, so that nothing is read in its frames.
            .set("preloadImgs", Value::strings({"res/end/end_bg.png", "res/end/end_star.png", "res/end/end_ok.png",
                                                "res/end/end_share.png", "res/common/number.png"}))
            .set("preloadGafs", Value::strings({"res/end/JS-jiqi/JS-jiqi.gaf", "res/end/JS-aimi/JS-aimi.gaf",
                                                "res/end/JS-beibei/JS-beibei.gaf", "res/end/JS-jiangli/JS-jiangli.gaf",
                                                "res/end/JS-TX-xingxing.gaf", "res/end/Bomp/Bomp1.gaf",
                                                "res/end/Bomp/Bomp2.gaf", "res/end/Bomp/Bomp3.gaf",
                                                "res/end/Xingxing/Xingxing.gaf", "res/end/Number/Number.gaf"})));
}

void CommonContent::widgets(ContentContext& ctx) {
    UiArt::backButton().save(ctx.out, "res/common/backBtn.png");
    UiArt::musicButton(true).save(ctx.out, "res/common/music_on.png");
    UiArt::musicButton(false).save(ctx.out, "res/common/music_off.png");
    UiArt::arrowDown().save(ctx.out, "res/common/npcArrow.png");

    SpriteSheetWriter digits;
    for (int d = 0; d <= 9; ++d) {
        // The sheet's frames are named by digit, "0.png" to "9.png".
        digits.add(std::to_string(d) + ".png", UiArt::digit(d));
    }
    const Canvas texture = digits.write(ctx.out, "res/common/number.plist");
    ctx.previews.sheet("res/common/number", texture);

    // The NPC platform: a little cloud that bobs, 540 x 540 actor with its
    // animation at (-140, 820): stage point = actor point + (140, -820).
    AnimationBuilder platform(24, 540, 540);
    const int cloudPart = platform.addPart("cloud", SceneArt::cloud(420, 160));
    // One whole sine wave over the 48 frames, so the end meets the start without a jump when the
    // animation loops.
    platform.addSequence("loop", 48, [&](int, double t) {
        return std::vector<Placement>{{cloudPart, 270 + 140, 60 - 820 + 8 * std::sin(t * 2 * kPi), 0, 1, 1, 1}};
    });
    platform.write(ctx.out, "res/npc/NPC-pingtai/NPC-pingtai.gaf");
    ctx.previews.animation("res/npc/NPC-pingtai", platform);
}

void CommonContent::icon(ContentContext& ctx) {
    constexpr int kSize = 256;
    Canvas icon(kSize, kSize);
    {
        Painter p(icon);
        p.roundedRect(8, 8, kSize - 16, kSize - 16, 44);
        p.fillVertical(Palette::skyTop(), Palette::skyBottom(), 8, kSize - 8, true);
        p.save();
        // cairo_clip takes the current path, so the tile's outline must still be there after the
        // fill. It also clears that path, which is why the outline is built again below. The
        // restore comes before the stroke, as the clip would cut off the outer half of the line.
        cairo_clip(p.context());
        p.ellipse(kSize / 2.0, kSize + 30.0, kSize * 0.75, 96);
        p.fill(Palette::grass());
        p.restore();
        p.roundedRect(8, 8, kSize - 16, kSize - 16, 44);
        p.stroke(Palette::ink(), 6);
    }
    // Tomko, feet on the grass, as large as the tile allows.
    const Canvas tomko = CharacterArt::figure(Character::Tomko, Expression::Happy);
    // About 0.51, which makes the figure 214 high and 173 wide. Its top left corner then falls at
    // about (41, 18) and its feet at y 232, 24 above the lower edge.
    const double scale = 214.0 / CharacterArt::kHeight;
    icon.draw(tomko, (kSize - CharacterArt::kWidth * scale) / 2.0, kSize - 24.0 - CharacterArt::kHeight * scale, scale);
    icon.save(ctx.out, "res/common/icon.png");
}

}  // namespace contentgen

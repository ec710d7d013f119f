/*
 * Makes everything the stage map shows: the animated road, signs, stars and goal, the background
 * and sprite sheet, the scene file, and one description file for each of three stage types. The
 * animated pieces are written once and shared. The description files then place them by path and
 * name the sequence to start in, so the paths and sequence names used in the first half must match
 * those in the second. Road, signs and goal share the sequence names "lock", "state_pass" and
 * "state_complete"; the stars have their own.
 */
#include "MapContent.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "ActorFileWriter.h"
#include "AnimationBuilder.h"
#include "Painter.h"
#include "Palette.h"
#include "SceneArt.h"
#include "SceneFileWriter.h"
#include "SpriteSheetWriter.h"
#include "UiArt.h"
#include "Value.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;
using vl::ui::CsbImage;
using vl::ui::CsbNodeDef;

void writeActor(ContentContext& ctx, const AnimationBuilder& a, const std::string& name, int w, int h) {
    const std::string gaf = "res/selStage/" + name + "/" + name + ".gaf";
    a.write(ctx.out, gaf);
    ActorFile file;
    file.key = name;
    file.gafFile = gaf;
    file.aliasAll(a);
    file.size = std::pair{w, h};
    ActorFileWriter::write(ctx.out, "res/json/selStage/" + name + ".json", file);
}

Canvas dot(bool gold) {
    Canvas c(40, 40);
    Painter p(c);
    p.circle(20, 20, 15);
    p.fillOutlined(gold ? Palette::gold() : Rgb::hex(0xd8d8e0), Palette::ink(), 4);
    return c;
}

// The post is drawn first so the disc hides its top: the post starts at y 150 and the disc reaches
// 192. Only the disc's colours depend on "open".
Canvas sign(int number, bool open) {
    Canvas c(220, 240);
    Painter p(c);
    p.roundedRect(96, 150, 28, 86, 10);
    p.fillOutlined(Palette::wood().darker(0.2), Palette::ink(), 6);
    p.circle(110, 100, 92);
    p.fillRadial(open ? Rgb::hex(0xfff2a8) : Rgb::hex(0xe6e6ee), open ? Rgb::hex(0xffb347) : Rgb::hex(0xa9a9b8), 80, 70,
                 160, true);
    p.stroke(Palette::ink(), 9);
    p.text(std::to_string(number), 110, 142, 110, Palette::white(), Palette::ink(), 10);
    return c;
}

}  // namespace

void MapContent::write(ContentContext& ctx) {
    // The road between two signs: nine dots along x, centred on the actor.
    AnimationBuilder road(24, 440, 60);
    const int grey = road.addPart("dot", dot(false));
    const int gold = road.addPart("dot-gold", dot(true));
    // Dot k is gold when k is below "lit", so 0 lights none and 9 lights all. The dots sit 50
    // apart from x -200 to 200, and gold ones are slightly larger.
    const auto dots = [&](double lit) {
        std::vector<Placement> parts;
        for (int k = 0; k < 9; ++k) {
            const bool on = k < lit;
            parts.push_back({on ? gold : grey, -200 + k * 50.0, 0, 0, on ? 1.1 : 0.9, on ? 1.1 : 0.9, 1});
        }
        return parts;
    };
    road.addSequence("lock", 1, [&](int, double) { return dots(0); });
    // At t 0.5 the limit is 4.75, which lights dots 0 to 4. Using 9.5 rather than 9 lights the
    // last dot at about t 0.84, so the full road is seen before the sequence ends.
    road.addSequence("state_pass", 18, [&](int, double t) { return dots(t * 9.5); });
    road.addSequence("state_complete", 1, [&](int, double) { return dots(9); });
    writeActor(ctx, road, "road", 440, 60);
    ctx.previews.animation("res/selStage/road", road);

    // One sign per stage number: grey while locked, it pops and lights up.
    for (int number = 1; number <= 7; ++number) {
        AnimationBuilder a(24, 220, 240);
        const int off = a.addPart("sign", sign(number, false), {110, 0});
        const int on = a.addPart("sign-open", sign(number, true), {110, 0});
        const int sparkle = a.addPart("sparkle", UiArt::sparkle(80));
        a.addSequence("lock", 24, [&](int, double t) {
            return std::vector<Placement>{{off, 0, 0, 2 * std::sin(t * 2 * kPi), 1, 1, 1}};
        });
        a.addSequence("state_pass", 20, [&](int, double t) {
            const double s = 1.0 + 0.25 * std::sin(t * kPi);
            // The picture changes from grey to lit at t 0.5, just when the scale peaks at 1.25.
            // The scale is back at 1 at the end, where "state_complete" carries on.
            std::vector<Placement> parts{{t < 0.5 ? off : on, 0, 0, 0, s, s, 1}};
            for (int k = 0; k < 4; ++k) {
                // Four sparkles a quarter turn apart circle a point 120 up, half the sign's
                // height. They turn by 2 radians while growing and fading out.
                const double ang = k * kPi / 2 + t * 2;
                parts.push_back({sparkle, 120 * std::cos(ang), 120 + 120 * std::sin(ang), 0, t, t, 1 - t});
            }
            return parts;
        });
        a.addSequence("state_complete", 24, [&](int, double t) {
            return std::vector<Placement>{{on, 0, 0, 2 * std::sin(t * 2 * kPi), 1, 1, 1}};
        });
        char name[32];
        std::snprintf(name, sizeof name, "marker%02d", number);
        writeActor(ctx, a, name, 220, 240);
        // The signs differ only in their number, so one preview stands for all.
        if (number == 1) {
            ctx.previews.animation("res/selStage/marker01", a);
        }
    }

    // Stars over a sign: "none" at rest before play, "0n0" n stars arriving,
    // "0n1" n stars at rest.
    AnimationBuilder stars(24, 300, 120);
    const int empty = stars.addPart("star-empty", UiArt::star(90, false));
    const int full = stars.addPart("star", UiArt::star(90, true));
    const double xs[3] = {-95, 0, 95};
    const double ys[3] = {0, 24, 0};
    // Lays out three empty stars, then puts the first "lit" full ones on top. With "arriving" at 0
    // the full stars are at rest and t is ignored.
    const auto row = [&](int lit, int arriving, double t) {
        std::vector<Placement> parts;
        parts.reserve(3);
        for (int k = 0; k < 3; ++k) {
            parts.push_back({empty, xs[k], ys[k], 0, 0.9, 0.9, 1});
        }
        for (int k = 0; k < lit; ++k) {
            double y = ys[k], s = 1.0, rot = 0;
            if (arriving > 0) {
                // Each star flies for a third of the sequence and starts 0.2 after the one before,
                // so the third lands at about t 0.73. At t 0.5 the first is down, the second has u
                // 0.9, and the third has u 0.3, which puts it 210 too high and turned by 252.
                const double u = std::clamp(t * 3 - k * 0.6, 0.0, 1.0);
                y += 300 * (1 - u);
                s = 1.0 + 0.4 * std::sin(u * kPi);
                rot = 360 * (1 - u);
                // A star that has not started yet is left out; otherwise it would hang 300 above
                // its place, waiting.
                if (u <= 0.0) {
                    continue;
                }
            }
            parts.push_back({full, xs[k], y, rot, s, s, 1});
        }
        return parts;
    };
    stars.addSequence("none", 1, [&](int, double) { return row(0, 0, 0); });
    // No stars won: the empty ones shake by 8 degrees, twice, and end upright.
    stars.addSequence("000", 12, [&](int, double t) {
        auto parts = row(0, 0, 0);
        for (auto& p : parts) {
            p.rotation = 8 * std::sin(t * 4 * kPi);
        }
        return parts;
    });
    for (int n = 1; n <= 3; ++n) {
        // For n = 2 this gives "020", where two stars fly in, and "021", which holds the same two
        // at rest.
        stars.addSequence("0" + std::to_string(n) + "0", 24, [&](int, double t) { return row(n, 1, t); });
        stars.addSequence("0" + std::to_string(n) + "1", 1, [&](int, double) { return row(n, 0, 0); });
    }
    writeActor(ctx, stars, "stars", 300, 120);
    ctx.previews.animation("res/selStage/stars", stars);

    // The goal at the end of the road: a trophy that shines when reached.
    AnimationBuilder goal(24, 260, 300);
    Canvas cup(240, 280);
    {
        Painter p(cup);
        p.roundedRect(70, 220, 100, 50, 12);
        p.fillOutlined(Palette::wood(), Palette::ink(), 6);
        p.roundedRect(100, 160, 40, 70, 8);
        p.fillOutlined(Palette::goldDark(), Palette::ink(), 6);
        p.roundedPolygon({{30, 20}, {210, 20}, {190, 120}, {120, 170}, {50, 120}}, 24);
        p.fillVertical(Palette::gold().lighter(0.3), Palette::goldDark(), 20, 170, true);
        p.stroke(Palette::ink(), 8);
        p.star(120, 80, 40, 18, 5);
        p.fill(Palette::white().withAlpha(0.8));
    }
    const int cupPart = goal.addPart("cup", std::move(cup), {120, 0});
    const int shine = goal.addPart("sparkle", UiArt::sparkle(90));
    goal.addSequence("lock", 1, [&](int, double) {
        return std::vector<Placement>{{cupPart, 0, 0, 0, 0.9, 0.9, 0.55}};
    });
    // The opacity starts at the 0.55 used by "lock" and rises to 1, while the cup swells from 0.9
    // to 1.2 and shrinks again.
    goal.addSequence("state_pass", 24, [&](int, double t) {
        const double s = 0.9 + 0.3 * std::sin(t * kPi);
        return std::vector<Placement>{{cupPart, 0, 0, 0, s, s, 0.55 + 0.45 * t},
                                      {shine, 80, 220, 180 * t, t, t, 1 - t * 0.5}};
    });
    goal.addSequence("state_complete", 24, [&](int, double t) {
        return std::vector<Placement>{{cupPart, 0, 0, 0, 1, 1, 1}, {shine, 80, 220, 90 * t, 0.6, 0.6, 0.8}};
    });
    writeActor(ctx, goal, "goal", 260, 300);
    ctx.previews.animation("res/selStage/goal", goal);

    // Scene file and pictures of the map.
    SceneArt::mapBackground(SceneArt::kSideBleed).save(ctx.out, "res/selStage/map_bg.png");
    SpriteSheetWriter sheet;
    // This frame name is used again as "spFile" in the description files below.
    sheet.add("map_flag.png", UiArt::star(140, true));
    sheet.add("map_cloud.png", SceneArt::cloud(300, 120));
    const Canvas texture = sheet.write(ctx.out, "res/selStage/map.plist");
    ctx.previews.sheet("res/selStage/map", texture);

    auto doc = SceneFileWriter::screen();
    CsbNodeDef bg = SceneFileWriter::fullPanel("bg");
    bg.add(SceneFileWriter::centredImage("map_bg", "res/selStage/map_bg.png"));
    doc.root.add(std::move(bg));
    doc.root.add(SceneFileWriter::designLayer("stage"));
    doc.root.add(SceneFileWriter::fullPanel("decorate"));
    doc.root.add(SceneFileWriter::fullPanel("ui"));
    SceneFileWriter::write(ctx.out, "res/selStage/SelStage.csb", doc);

    // Stages per type. Each type gets its own description file, while the pieces and the scene
    // file are the same for all.
    const int stageCounts[] = {7, 5, 4};
    for (int type = 0; type < 3; ++type) {
        const int n = stageCounts[type];
        Value objs = Value::array();
        // Places 0 to n - 1 are signs and place n is the goal, which is why the division is by n.
        // With 7 stages the step is 270, from x 420 to 2310. The height alternates between 560 and
        // 900 to make the road zigzag.
        const auto at = [&](int i) {
            const double x = 420 + (2310 - 420) * (n == 1 ? 0.5 : static_cast<double>(i) / n);
            const double y = i % 2 == 0 ? 560 : 900;
            return Point{x, y};
        };
        const auto object = [](const std::string& file, Point p, const std::string& action, double rotation,
                               int zorder) {
            return Value::object()
                .set("gafConfigFile", file)
                .set("posx", p.x)
                .set("posy", p.y)
                .set("action", action)
                .set("rotatex", rotation)
                .set("scalex", 1)
                .set("scaley", 1)
                .set("zorder", zorder);
        };
        // Fills the third slot of the goal's record, so that every record holds three entries.
        const Value none = Value::object().set("gafConfigFile", "");
        // Runs one past the last stage: each record starts with the road leading to its place, and
        // the final one leads to the goal.
        for (int i = 0; i <= n; ++i) {
            const Point here = at(i);
            // The first sign has no predecessor, so its road comes from an invented point to the
            // upper left. For (420, 560) that is (40, 760), which puts the road's middle at (230,
            // 700).
            const Point prev = i == 0 ? Point{here.x - 380, here.y + 200} : at(i - 1);
            const Point mid{(here.x + prev.x) / 2, (here.y + prev.y) / 2 + 40};
            // Rotation is clockwise; the road runs along +x.
            const double angle = -std::atan2(here.y - prev.y, here.x - prev.x) * 180.0 / kPi;
            Value record = Value::array();
            // The zorder values stack the pieces: road 1, signs and goal 2, stars 3 and the end
            // sprite 4, so the signs cover the ends of the road.
            record.push(object("res/json/selStage/road.json", mid, "lock", std::round(angle), 1));
            if (i < n) {
                char marker[64];
                std::snprintf(marker, sizeof marker, "res/json/selStage/marker%02d.json", i + 1);
                record.push(object(marker, here, "lock", 0, 2));
                record.push(object("res/json/selStage/stars.json", Point{here.x, here.y + 260}, "none", 0, 3));
            } else {
                record.push(object("res/json/selStage/goal.json", here, "lock", 0, 2));
                record.push(none);
            }
            objs.push(record);
        }
        // Everything the map loads is named here, so that leaving it releases
        // it all: the sheet's picture too (dropping the frames keeps it) and
        // the markers of this mode's stages.
        std::vector<std::string> gafs{"res/selStage/road/road.gaf", "res/selStage/stars/stars.gaf",
                                      "res/selStage/goal/goal.gaf"};
        for (int i = 0; i < n; ++i) {
            char gaf[64];
            // Has to follow the path pattern in writeActor, with stage numbers starting at 1.
            std::snprintf(gaf, sizeof gaf, "res/selStage/marker%02d/marker%02d.gaf", i + 1, i + 1);
            gafs.emplace_back(gaf);
        }
        char path[64];
        // File numbers start at 1 while "typeIndex" starts at 0, so type 0 goes to
        // selStage001.json.
        std::snprintf(path, sizeof path, "res/json/selStage/selStage%03d.json", type + 1);
        const Value map =
            Value::object()
                .set("typeIndex", type)
                .set("preload", Value::object()
                                    .set("plists", Value::strings({"res/selStage/map.plist"}))
                                    .set("imgs", Value::strings({"res/selStage/map_bg.png", "res/selStage/map.png"}))
                                    .set("gafs", Value::strings(gafs)))
                .set("csb", "res/selStage/SelStage.csb")
                .set("gafObjs", objs)
                .set("endSprite", Value::object()
                                      .set("spFile", "map_flag.png")
                                      .set("posx", at(n).x + 90)
                                      .set("posy", at(n).y + 300)
                                      .set("zorder", 4));
        ctx.out.writeJson(path, map);
    }
}

}  // namespace contentgen

/*
 * Turns small tables of stage plans into the JSON files that describe the three modes. Each mode
 * has a builder that expands its table into StageDesign values, with a few layout helpers working
 * out positions. The writer walks those values mode by mode and emits one file per stage, then an
 * index, the star thresholds and a preload list per mode. The mode number, 0 to 2, ties it
 * together: it picks the builder, the resource folder and the numbers in the file names.
 */
#include "StageDataWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Palette.h"
#include "Value.h"

namespace contentgen {
namespace {

using Variant = StageDesign::Variant;

// Resting places of the spot-the-difference elements: they start 1300 units
// lower and rise into view, so the stored positions are 1300 below these.
std::vector<Point> risen(std::vector<Point> rest) {
    // The list came in by value, so the caller's points stay as they were; a resting y of 700 is
    // stored as -600.
    for (auto& p : rest) {
        p.y -= 1300;
    }
    return rest;
}

// Spreads n points evenly with both ends included: four points from 700 to 2030 land at 700,
// 1143.3, 1586.7 and 2030. A single point has no gap to divide by and goes to the middle.
std::vector<Point> row(int n, double y, double x0 = 700, double x1 = 2030) {
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        pts.push_back({n == 1 ? (x0 + x1) / 2 : x0 + (x1 - x0) * i / (n - 1), y});
    }
    return pts;
}

// The upper row takes the extra point of an odd count, so seven split into four above and three
// below. The lower row is inset, giving x 850, 1365 and 1880 for three points.
std::vector<Point> twoRows(int n, double yTop, double yBottom) {
    const int top = (n + 1) / 2;
    auto pts = row(top, yTop, 700, 2030);
    const auto bottom = row(n - top, yBottom, 850, 1880);
    pts.insert(pts.end(), bottom.begin(), bottom.end());
    return pts;
}

// The angle runs from 0.15 to 0.85 of a half turn. With cy 800 and radius 520 the ends lie near x
// 624 and 2106 at about y 786, and an odd count has its middle point at 1365, 956. n must be at
// least 2, as n - 1 is the divisor.
std::vector<Point> arc(int n, double cy, double radius) {
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 3.14159265 * (0.15 + 0.7 * i / (n - 1));
        pts.push_back({1365 - radius * 1.6 * std::cos(a), cy + radius * 0.6 * std::sin(a) - radius * 0.3});
    }
    return pts;
}

// Colours alone give the total, because the other lists that are filled in describe the same
// elements again: {7}, {6, 1}, {7} is seven elements, not twenty-one.
unsigned elementCount(const Variant& v) {
    unsigned count = 0;
    for (const unsigned c : v.colours) count += c;
    return count;
}

// A timed stage of one game type with two layouts of the same elements.
StageDesign timedStage(int type, int stage, int rounds, double seconds, const Variant& variant,
                       std::vector<Point> positionsA, std::vector<Point> positionsB) {
    StageDesign d;
    d.type = type;
    d.stage = stage;
    d.rounds = rounds;
    d.secondsPerRound = seconds;
    d.elementNum = static_cast<int>(elementCount(variant));
    // Both variants keep the same counts per factor and differ only in their positions.
    Variant a = variant;
    a.positions = std::move(positionsA);
    Variant b = variant;
    b.positions = std::move(positionsB);
    d.variants = {a, b};
    return d;
}

std::vector<StageDesign> spotTheDifference() {
    // The odd element's class is listed last with a count of one.
    const struct {
        int rounds;
        double seconds;
        Variant variant;
    } plan[] = {
        {3, 20, {{3, 1}, {4}, {}, {}, {}}},  {3, 20, {{4}, {3, 1}, {}, {}, {}}},  {4, 18, {{4, 1}, {5}, {}, {}, {}}},
        {4, 18, {{5}, {5}, {4, 1}, {}, {}}}, {4, 16, {{5}, {5}, {}, {4, 1}, {}}}, {5, 16, {{5, 1}, {6}, {6}, {6}, {}}},
        {5, 15, {{7}, {6, 1}, {7}, {}, {}}},
    };
    std::vector<StageDesign> out;
    int stage = 0;
    for (const auto& p : plan) {
        // The first five stages have four or five elements and use a single row; the last two have
        // six and seven and use two rows. The second variant is an arc throughout.
        const int count = static_cast<int>(elementCount(p.variant));
        out.push_back(timedStage(0, stage++, p.rounds, p.seconds, p.variant,
                                 risen(count <= 5 ? row(count, 700) : twoRows(count, 950, 480)),
                                 risen(arc(count, 800, 520))));
    }
    return out;
}

// Each layout offers ten spots while the biggest round has eight elements, so a variant can list
// more positions than elementNum.
std::vector<StageDesign> connectTheDots() {
    const struct {
        int rounds;
        double seconds;
        Variant variant;
    } plan[] = {
        {3, 40, {{2, 2}, {4}, {}, {}, {}}},    {3, 40, {{3, 3}, {6}, {}, {}, {}}},
        {3, 45, {{2, 2, 2}, {6}, {}, {}, {}}}, {3, 45, {{3, 3}, {2, 4}, {}, {}, {}}},
        {3, 50, {{3, 3, 2}, {8}, {}, {}, {}}},
    };
    // Scattered spots over the sky, enough for the biggest round. They keep
    // clear of the gauge on the left even on a 4:3 screen (2048 wide, so the
    // design's left 341 units are cut off).
    const std::vector<Point> spotsA{{817, 1080}, {1235, 1180}, {1715, 1120}, {2124, 1050}, {992, 620},
                                    {1462, 760}, {1932, 600},  {1279, 360},  {1688, 380},  {2150, 380}};
    const std::vector<Point> spotsB{{887, 420},   {1323, 560},  {1758, 420},  {2150, 620}, {800, 900},
                                    {1235, 1000}, {1671, 1150}, {2106, 1100}, {1479, 320}, {1000, 1230}};
    std::vector<StageDesign> out;
    int stage = 0;
    for (const auto& p : plan) out.push_back(timedStage(1, stage++, p.rounds, p.seconds, p.variant, spotsA, spotsB));
    return out;
}

// Here elementNum comes from the table, not from the colour counts: the first plan says 6, while
// its counts add up to 3. The lists describe only the starting elements, one for each column.
std::vector<StageDesign> shapeSorting() {
    // Three starting elements, one per column, dropped 900 units into view.
    const std::vector<Point> columns{{920, 1900}, {1470, 1900}, {2020, 1900}};
    const struct {
        int elements;
        double seconds;
        int passType;
        int passFactor;
        Variant variant;
    } plan[] = {
        {6, 60, 1, 1, {{1, 1, 1}, {3}, {}, {}, {}}},
        {8, 75, 2, -1, {{3}, {1, 1, 1}, {}, {}, {}}},
        {9, 80, 1, 3, {{1, 1, 1}, {1, 1, 1}, {}, {}, {}}},
        {9, 85, 4, 1, {{3}, {3}, {}, {1, 1, 1}, {}}},
    };
    std::vector<StageDesign> out;
    int stage = 0;
    for (const auto& p : plan) {
        StageDesign d;
        d.type = 2;
        d.stage = stage++;
        d.rounds = 1;
        d.secondsPerRound = p.seconds;
        d.elementNum = p.elements;
        d.passType = p.passType;
        d.passFactor = p.passFactor;
        Variant v = p.variant;
        v.positions = columns;
        d.variants = {v};
        out.push_back(d);
    }
    return out;
}

// An empty list still becomes an empty array, which keeps the four factors at fixed places in the
// stage file.
Value counts(const std::vector<unsigned>& list) {
    Value v = Value::array();
    for (const unsigned c : list) {
        v.push(c);
    }
    return v;
}

// Indexed by mode number, so the order must match the cases in designs.
const char* kFolders[] = {"stage_01", "stage_02", "stage_03"};

}  // namespace

std::vector<StageDesign> StageDataWriter::designs(int type) {
    switch (type) {
        case 0:
            return spotTheDifference();
        case 1:
            return connectTheDots();
        default:
            return shapeSorting();
    }
}

// Takes numbers from zero and writes them from one: mode 0, stage 6 becomes type01/stage07.json.
// The index and the stage files both get their paths here, so they cannot drift apart.
std::string StageDataWriter::stageFile(int type, int stage) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "res/json/stage/type%02d/stage%02d.json", type + 1, stage + 1);
    return buf;
}

void StageDataWriter::write(ContentContext& ctx) {
    Value index = Value::array();
    for (int type = 0; type < 3; ++type) {
        Value entries = Value::array();
        const std::string folder = std::string("res/stage/") + kFolders[type] + "/";
        for (const StageDesign& d : designs(type)) {
            entries.push(Value::object().set("index", d.stage).set("file", stageFile(type, d.stage)));
            Value infoes = Value::array();
            Value poses = Value::array();
            // infoes and poses grow in step, so the same position in both describes the same
            // variant.
            for (const auto& v : d.variants) {
                // The four lists carry no keys; only the order colours, shapes, sizes, decorations
                // tells them apart.
                infoes.push(Value::array()
                                .push(counts(v.colours))
                                .push(counts(v.shapes))
                                .push(counts(v.sizes))
                                .push(counts(v.decorations)));
                Value pts = Value::array();
                for (const Point& p : v.positions) {
                    pts.push(Value::object().set("posx", p.x).set("posy", p.y));
                }
                poses.push(pts);
            }
            std::vector<std::string> gafs{"res/stage/common/BQ-face/BQ-face.gaf",
                                          "res/stage/common/SJ-tomko/SJ-tomko.gaf"};
            if (type == 2) {
                gafs.push_back("res/stage/stage_03/SP-boliping/SP-boliping.gaf");
            }
            // The time limit covers the whole stage: 5 rounds of 16 seconds are written as 80.
            const Value stage = Value::object()
                                    .set("typeIndex", d.type)
                                    .set("stageIndex", d.stage)
                                    .set("roundNum", d.rounds)
                                    .set("elementNum", d.elementNum)
                                    .set("csb", folder + "StageScene.csb")
                                    .set("imgsFile", Value::strings({folder + "bg.png"}))
                                    .set("gafsFile", Value::strings(gafs))
                                    .set("plistsFile", Value::strings({"res/stage/common/yuansu.plist"}))
                                    .set("factorInfoes", infoes)
                                    .set("factorsPos", poses)
                                    .set("passType", d.passType)
                                    .set("passFactor", d.passFactor)
                                    .set("passStageLimitTime", d.secondsPerRound * d.rounds);
            ctx.out.writeJson(stageFile(type, d.stage), stage);
        }
        index.push(entries);
    }
    ctx.out.writeJson("res/json/stage/stageConfig.json", index);

    // Star levels of a whole run: 3 stars a stage at most.
    Value judge = Value::array();
    // One pair per mode, in mode order. With 7, 5 and 4 stages the most stars are 21, 15 and 12,
    // so a change to the number of stages calls for new thresholds here.
    for (const auto& [one, two] : {std::pair{10, 17}, std::pair{7, 12}, std::pair{6, 10}}) {
        judge.push(Value::object().set("standardone", one).set("standardtwo", two));
    }
    ctx.out.writeJson("res/json/appdata/appdata.json", Value::object().set("starLevelJudgeInfo", judge));

    // What each mode preloads behind the loading screen and releases after a stage.
    const std::vector<std::string> common{"res/stage/common/BQ-face/BQ-face.gaf",
                                          "res/stage/common/SJ-tomko/SJ-tomko.gaf",
                                          "res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf",
                                          "res/stage/common/GD-TX-baozha-02/GD-TX-baozha-02.gaf",
                                          "res/stage/common/GD-TX-baozha-03/GD-TX-baozha-03.gaf",
                                          "res/stage/common/XL-xiaoguo/XL-xiaoguo.gaf"};
    for (int type = 0; type < 3; ++type) {
        std::vector<std::string> gafs = common;
        gafs.push_back(type == 0 ? "res/stage/common/YS-shouzhi01/YS-shouzhi01.gaf"
                                 : "res/stage/common/YS-shouzhi02/YS-shouzhi02.gaf");
        if (type == 2) {
            gafs.push_back("res/stage/stage_03/SP-boliping/SP-boliping.gaf");
        }
        const std::string folder = std::string("res/stage/") + kFolders[type] + "/";
        // The stage scene's own element sheet too, so that a finished stage lets it go.
        std::vector<std::string> imgs{folder + "bg.png", "res/stage/common/yuansu.png",
                                      "res/stage/common/GD-ZJM-yuansu.png"};
        // The rounds' own effect pictures, so that the stage releases them too.
        if (type == 0) {
            imgs.push_back("res/stage/stage_01/yellowStar.png");
        } else if (type == 1) {
            imgs.push_back("res/stage/stage_02/lx-xiandian.png");
            imgs.push_back("res/stage/stage_02/star_partical.png");
            // File numbers start at 01 while colours count from 0. Raising kElementColours makes
            // this list ask for another picture.
            for (int colour = 0; colour < Palette::kElementColours; ++colour) {
                char line[64];
                std::snprintf(line, sizeof line, "res/stage/stage_02/LX-dian-%02d.png", colour + 1);
                imgs.emplace_back(line);
            }
        }
        char name[64];
        std::snprintf(name, sizeof name, "res/json/load/type_%02d.json", type + 1);
        ctx.out.writeJson(
            name, Value::object().set("preloadImgs", Value::strings(imgs)).set("preloadGafs", Value::strings(gafs)));
    }
}

}  // namespace contentgen

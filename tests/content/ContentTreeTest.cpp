/*
 * Checks a content tree on disk against the names, aliases, frame numbers and limits that screens
 * and rounds depend on. Paths come from two sources, a hand-kept list of fixed names and the
 * tree's own manifest, and are joined to one constant root before a reader for that kind of file
 * opens them. The helpers turn a file that is missing or does not parse into an empty result, so
 * the failure surfaces in the calling test rather than in the helper. Fatal assertions mostly
 * guard values about to be dereferenced or indexed, while expectations let a loop go on and report
 * further mismatches in the same run. The tests share no mutable state and can run in any order.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vl/gaf/GafAsset.h"
#include "vl/ui/CsbReader.h"

namespace fs = std::filesystem;

namespace {

// The macro has to be supplied by the build. Names joined to this root must be relative, because
// the path operator discards the left side when the right side is absolute.
const fs::path kRoot = VL_CONTENT_DIR;

// A file that cannot be opened yields an empty string, the same as an empty file. Binary mode
// keeps the bytes as stored, which matters because scene files are read through here as well as
// text.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A missing file needs no check of its own: its text is empty, an empty document is a parse error,
// and the caller gets nullopt. The root may still be an array or a plain value, so callers that
// look up members need to know or test that it is an object.
std::optional<rapidjson::Document> json(const std::string& relative) {
    rapidjson::Document d;
    d.Parse(readAll(kRoot / relative).c_str());
    if (d.HasParseError()) {
        return std::nullopt;
    }
    // A rapidjson document cannot be copied, so it is moved into the optional. References into it
    // stay valid just as long as the caller keeps that optional alive.
    return d;
}

// The format may consume one or two ints and nothing else; an unused second argument is ignored.
// Results longer than 127 characters would be cut off, which the short paths used here stay well
// below. As an example, "BQ-%02d-%02d.json" with 2 and 3 gives "BQ-02-03.json".
std::string fmt(const char* f, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Files the game opens by fixed name.
std::vector<std::string> filesTheGameOpens() {
    // A new fixed path has to be added to this list by hand, since nothing here is derived from
    // the manifest. That independence is what lets the existence test notice a file the manifest
    // has lost as well.
    std::vector<std::string> files{"res/json/stage/stageConfig.json",
                                   "res/json/appdata/appdata.json",
                                   "res/json/load/type_end.json",
                                   "res/json/choose/chooseScene.json",
                                   "res/json/end/endScene.json",
                                   "res/json/main/aimi_kaishi.json",
                                   "res/json/main/beibei_kaishi.json",
                                   "res/json/main/jiqi.json",
                                   "res/json/main/tomko.json",
                                   "res/json/stage/bottle.json",
                                   "res/stage/stage_03/shape.plist",
                                   "res/stage/stage_03/shapeSmall.plist",
                                   "res/main/MainScene.csb",
                                   "res/common/number.plist",
                                   "res/stage/common/GD-ZJM-yuansu.plist",
                                   "res/stage/common/SJ-tomko/SJ-tomko.gaf",
                                   "res/common/backBtn.png",
                                   "res/common/music_on.png",
                                   "res/common/music_off.png",
                                   "res/common/npcArrow.png",
                                   "res/npc/NPC-pingtai/NPC-pingtai.gaf",
                                   "res/common/piantou-putong/piantou-putong.gaf",
                                   "res/common/loading02.png",
                                   "res/common/loading-wenzi.png",
                                   "res/common/loading01/loading01.gaf",
                                   "res/common/loading-zhezhao.png",
                                   "res/stage/common/YS-shouzhi01/YS-shouzhi01.gaf",
                                   "res/stage/common/YS-shouzhi02/YS-shouzhi02.gaf",
                                   "res/stage/common/YS-shouzhi02.json",
                                   "res/stage/stage_01/yellowStar.plist",
                                   "res/stage/common/XL-xiaoguo.json",
                                   "res/stage/stage_02/lx-xiandian.png",
                                   "res/stage/stage_02/star_partical.plist",
                                   "res/stage/stage_03/SP-boliping.json",
                                   "res/end/end_star.png",
                                   "res/end/JS-TX-xingxing.gaf",
                                   "res/end/fengjiang-kuang.png",
                                   "res/end/fengjiang-guanbi.png",
                                   "res/main/aimi-kaishi.gaf",
                                   "res/main/beibei-kaishi.gaf",
                                   "res/main/jiqi-C1+D+C2.gaf",
                                   "res/main/tomko.gaf"};
    // The numbers have gaps, so they are spelled out instead of counted in a loop.
    for (const char* t : {"01", "02", "03", "04", "05", "08", "09", "11"}) {
        files.push_back(std::string("res/main/main_scene_") + t + ".png");
    }
    // The outer index yields four paths per pass and the inner one three more, so this block adds
    // 21 names, nine of them from the two-number pattern.
    for (int i = 1; i <= 3; ++i) {
        files.push_back(fmt("res/json/load/type_%02d.json", i));
        files.push_back(fmt("res/json/selStage/selStage%03d.json", i));
        files.push_back(fmt("res/stage/common/GD-TX-baozha-%02d.json", i));
        files.push_back(fmt("res/stage/stage_02/LX-dian-%02d.png", i));
        for (int j = 1; j <= 3; ++j) {
            files.push_back(fmt("res/stage/common/BQ-%02d-%02d.json", i, j));
        }
    }
    for (int i = 1; i <= 4; ++i) {
        files.push_back(fmt("res/json/end/fengxiang%02d-C+D.json", i));
    }
    for (const char* s : {"BGM",
                          "piantouyinxiao",
                          "yetishangsheng",
                          "yetishangsheng2",
                          "feiru",
                          "daui",
                          "xingxingdiaoluo",
                          "feijin",
                          "daqianru",
                          "shouyeannu",
                          "dangaochuxian",
                          "tuchu01",
                          "tan01",
                          "tan02",
                          "zuihoudejiangli",
                          "dacuo",
                          "fanhui01",
                          "win_chongwu",
                          "PPB",
                          "lagan",
                          "KS-AIMI-xiao",
                          "KS-BEBE-xiao",
                          "JS-AIMI-01",
                          "JS-AIMI-02",
                          "JS-AIMI-03",
                          "JS-BEBE-01",
                          "JS-BEBE-02",
                          "JS-BEBE-03",
                          "TS-LX",
                          "TS-SP",
                          "TS-ZBT",
                          "miao",
                          "fenxiang"}) {
        files.push_back(std::string("res/audio/") + s + ".mp3");
    }
    // The themed home and result screens, under their own roots.
    for (const char* f : {"/main/MainScene_bg.csb", "/json/main/aimi_kaishi.json", "/json/main/beibei_kaishi.json",
                          "/json/main/binggan.json", "/main/aimi-kaishi.gaf", "/main/beibei-kaishi.gaf",
                          "/main/SY-bingan-C+D.gaf", "/json/end/endScene.json", "/end/end_scene_star.png"}) {
        // The entries start with a slash because they are appended to the root name as plain text,
        // not joined as paths.
        files.push_back(std::string("res_bg") + f);
    }
    for (const char* t : {"01", "04", "05", "06", "08", "10", "11"}) {
        files.push_back(std::string("res_bg/main/main_scene_") + t + ".png");
    }
    for (const char* f : {"/main/main_scene_01.png", "/main/main_scene_02.png", "/main/SY-yumi.gaf",
                          "/main/SY-biaoti.gaf", "/json/end/endScene.json", "/end/end_scene_star.png"}) {
        files.push_back(std::string("res_ym") + f);
    }
    for (int i = 1; i <= 3; ++i) {
        files.push_back(fmt("res_ym/json/main/SY_dishu%d.json", i));
        files.push_back(fmt("res_ym/main/SY-dishu%d-C+D.gaf", i));
    }
    for (const char* v :
         {"daiji/corgi_baby",    "daiji/jelluffy_adult",   "daiji/pruni_adult",     "daiji/pruni_baby",
          "gaoxing/angel_baby",  "gaoxing/bekubeku_adult", "gaoxing/bekubeku_baby", "gaoxing/lobee_adult",
          "guilian/corgi_baby",  "guilian/jelluffy_adult", "guilian/rudol_adult",   "guilian/rudol_baby",
          "jingya/lobee_adult",  "jingya/maity_baby",      "jingya/mongkiru_baby",  "jusang/crayonchoa_adult",
          "jusang/saint_adult",  "jusang/saint_baby",      "tuodong/happy_adult",   "tuodong/maity_baby",
          "tuodong/moomoo_adult"}) {
        files.push_back(std::string("res/audio/") + v + ".mp3");
    }
    return files;
}

// Blank lines are dropped, since joined to the root they would name the directory itself. An
// absent manifest gives an empty list, over which a loop passes without checking anything; the
// tests that walk it therefore also require a minimum count.
std::vector<std::string> manifest() {
    std::vector<std::string> files;
    std::ifstream in(kRoot / "res/manifest.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            files.push_back(line);
        }
    }
    return files;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test has to come first: the sizes are unsigned, so for a shorter string the
    // subtraction would wrap round to a huge offset and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The frames of a sprite sheet, by name.
std::set<std::string> frameNames(const std::string& relative) {
    std::set<std::string> names;
    tinyxml2::XMLDocument doc;
    // A sheet that cannot be read gives an empty set, so each later lookup of a frame name fails
    // and points back at the sheet.
    if (doc.LoadFile((kRoot / relative).c_str()) != tinyxml2::XML_SUCCESS) {
        return names;
    }
    // Assumes a well-formed property list with a dict directly under plist; neither step is
    // checked for null.
    const auto* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // In a property list a dict holds keys and values as alternating siblings, not nested pairs.
    // The walk hops from key to key and takes the value from the element that follows the matching
    // one.
    for (const auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        if (std::string(key->GetText()) == "frames") {
            const auto* frames = key->NextSiblingElement("dict");
            // Sibling steps stay on one level, so the names of the frames are collected but not
            // the keys inside each frame's own dict.
            for (const auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
                names.insert(k->GetText());
            }
        }
    }
    return names;
}

// The named nodes of a scene file with their custom property text.
std::map<std::string, std::string> sceneNodes(const std::string& relative) {
    std::map<std::string, std::string> found;
    // The document owns the nodes that the stack below points to, so it has to outlive the walk.
    // What is returned holds its own strings and does not depend on it.
    const auto doc = vl::ui::CsbReader::readFile((kRoot / relative).string());
    if (!doc) {
        return found;
    }
    // Depth-first walk with an explicit stack instead of recursion. The last child is visited
    // first, so the order differs from the order in the file.
    std::vector<const vl::ui::CsbNodeDef*> stack{&doc->root};
    while (!stack.empty()) {
        const auto* n = stack.back();
        stack.pop_back();
        // emplace leaves an existing entry alone, so when two nodes share a name the property of
        // the first one visited is kept. Looking up a property is dependable only for names that
        // are unique in the scene.
        found.emplace(n->name, n->customProperty);
        for (const auto& c : n->children) {
            stack.push_back(&c);
        }
    }
    return found;
}

}  // namespace

TEST(ContentTreeTest, EveryFileTheGameOpensExists) {
    for (const auto& f : filesTheGameOpens()) {
        // A directory of the same name does not count. The check is not fatal, so one run lists
        // all the missing files.
        EXPECT_TRUE(fs::is_regular_file(kRoot / f)) << f;
    }
}

// Each generated file must load with the reader of its kind.
TEST(ContentTreeTest, EveryGeneratedFileParses) {
    const auto files = manifest();
    // Without this floor, a lost or truncated manifest would leave little or nothing to loop over
    // and the test would pass.
    ASSERT_GT(files.size(), 100u);
    // The library is initialised before the first decoder handle is created in the loop.
    mpg123_init();
    for (const auto& f : files) {
        const fs::path full = kRoot / f;
        // Fatal, so the readers below are handed regular files only and a failure there means bad
        // content, not a missing file. A file whose extension matches none of the branches gets
        // just this check.
        ASSERT_TRUE(fs::is_regular_file(full)) << f;
        if (endsWith(f, ".json")) {
            EXPECT_TRUE(json(f).has_value()) << f;
        } else if (endsWith(f, ".plist")) {
            tinyxml2::XMLDocument doc;
            EXPECT_EQ(doc.LoadFile(full.c_str()), tinyxml2::XML_SUCCESS) << f;
        } else if (endsWith(f, ".png")) {
            cairo_surface_t* s = cairo_image_surface_create_from_png(full.c_str());
            // Cairo returns a surface object even when loading fails and records the reason in its
            // status. The status is therefore the real test, and the surface is destroyed on
            // success and failure alike.
            EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << f;
            cairo_surface_destroy(s);
        } else if (endsWith(f, ".gaf")) {
            EXPECT_TRUE(vl::GafAsset::load(full.string())) << f;
        } else if (endsWith(f, ".csb")) {
            EXPECT_TRUE(vl::ui::CsbReader::readFile(full.string()).has_value()) << f;
        } else if (endsWith(f, ".mp3")) {
            // Null arguments select the default decoder and ask for no error code.
            mpg123_handle* h = mpg123_new(nullptr, nullptr);
            ASSERT_EQ(mpg123_open(h, full.c_str()), MPG123_OK) << f;
            // The length is counted in samples per channel and is negative on error, so the bound
            // below rejects failures as well as near-empty sounds. At 44100 samples a second, 1000
            // samples are about 23 milliseconds.
            off_t length = mpg123_length(h);
            EXPECT_GT(length, 1000) << f;  // samples: a real, decodable sound
            mpg123_close(h);
            mpg123_delete(h);
        }
    }
}

// Every path a generated file names (a string under "res" or a themed root)
// must be a file of the tree.
TEST(ContentTreeTest, EveryReferencedFileExists) {
    int named = 0;
    for (const auto& f : manifest()) {
        if (!endsWith(f, ".json") && !endsWith(f, ".csb")) {
            continue;
        }
        // The raw bytes are searched instead of walking the parsed structure, so a path is found
        // under whatever key or depth it sits, and both kinds of file go through the same code.
        const std::string text = readAll(kRoot / f);
        for (std::size_t at = text.find("\"res"); at != std::string::npos; at = text.find("\"res", at + 1)) {
            // Takes the text between the two quotes. With the opening quote at 10 and the closing
            // one at 20, it starts at 11 and has 20 - 10 - 1 = 9 characters, as in res/a.png. If
            // no closing quote follows, the rest of the file is taken.
            const std::string path = text.substr(at + 1, text.find('"', at + 1) - at - 1);
            // The search also hits words that merely begin with these letters, such as "result". A
            // reverse search limited to position 0 works as a prefix test, and the slash in each
            // prefix rejects such words.
            if (path.rfind("res/", 0) != 0 && path.rfind("res_bg/", 0) != 0 && path.rfind("res_ym/", 0) != 0) {
                continue;
            }
            ++named;
            EXPECT_TRUE(fs::is_regular_file(kRoot / path)) << f << " names " << path;
        }
    }
    // Guards against a scan that silently finds almost nothing, for instance because the way paths
    // are written has changed.
    EXPECT_GT(named, 100);
}

TEST(ContentTreeTest, ActorAliasesExistInTheirAnimations) {
    int actors = 0;
    for (const auto& f : manifest()) {
        if (!endsWith(f, ".json")) {
            continue;
        }
        const auto d = json(f);
        // The order of these tests matters: the optional is checked before it is dereferenced, and
        // the object type before the member lookup, which rapidjson permits on objects only. JSON
        // files without an animation are not actors and are passed over.
        if (!d || !d->IsObject() || !d->HasMember("gafFile")) {
            continue;
        }
        ++actors;
        // The actor's file names the animation relative to the content root, not relative to the
        // actor's own folder.
        const auto asset = vl::GafAsset::load((kRoot / (*d)["gafFile"].GetString()).string());
        ASSERT_TRUE(asset) << f;
        if (d->HasMember("sequenceAlias")) {
            for (const auto& a : (*d)["sequenceAlias"].GetArray()) {
                // An alias is the name by which an actor is told to play something, and the
                // sequence is the name inside the animation. This proves that the second half of
                // that mapping resolves; the tests below cover the first half.
                EXPECT_NE(asset->findSequence(a["sequence"].GetString()), nullptr)
                    << f << " alias " << a["alias"].GetString();
            }
        }
    }
    // Counts the files recognised as actors, so a renamed member cannot turn the loop into one
    // that skips everything.
    EXPECT_GT(actors, 20);
}

// Names other files play on actors must be among their aliases.
TEST(ContentTreeTest, AliasesPlayedByTheScreensExist) {
    // Collects the alias names of one actor file. A file that is missing, does not parse or has no
    // alias list gives an empty set, so each name asked of it is reported as lacking.
    const auto aliases = [](const std::string& file) {
        std::set<std::string> names;
        const auto d = json(file);
        if (d && d->HasMember("sequenceAlias")) {
            for (const auto& a : (*d)["sequenceAlias"].GetArray()) {
                names.insert(a["alias"].GetString());
            }
        }
        return names;
    };
    // Each row pairs an actor with the aliases it must offer. Extra aliases in the file are
    // accepted, so the rows need to change only when a required name does.
    const struct {
        std::string file;
        std::vector<std::string> names;
    } cases[] = {
        {"res/json/main/aimi_kaishi.json", {"enterScene", "standby", "trigger", "trigger2", "exitScene"}},
        {"res/json/main/beibei_kaishi.json", {"enterScene", "standby", "trigger", "trigger2", "exitScene"}},
        {"res/json/main/jiqi.json", {"enterScene", "standby", "trigger"}},
        {"res/json/main/tomko.json", {"enterScene", "standby"}},
        {"res/stage/common/BQ-02-03.json", {"daiji", "chenggong", "shibai", "guilian", "tuodong", "jingya"}},
        {"res/stage/common/GD-TX-baozha-01.json", {"bomp", "move"}},
        {"res/stage/common/YS-shouzhi02.json", {"chuxian", "statetwo", "xiaoshi"}},
        {"res/stage/common/XL-xiaoguo.json", {"daiji"}},
        {"res/stage/stage_03/SP-boliping.json", {"standby", "trigger"}},
        {"res/json/end/fengxiang03-C+D.json", {"enterScene", "standby"}},
        {"res/json/end/jiqi.json", {"spit", "standby"}},
        {"res/json/end/aimi.json", {"standby", "oneStar", "twoStar", "threeStar", "threeStar2"}},
        {"res/json/end/jiangli.json",
         {"oneStar", "twoStar", "threeStar", "oneStar2", "twoStar2", "threeStar2", "threeStar3"}},
        {"res/json/selStage/stars.json", {"000", "010", "011", "020", "021", "030", "031"}},
        {"res/json/selStage/marker01.json", {"state_pass", "state_complete"}},
        {"res_bg/json/main/aimi_kaishi.json", {"enterScene", "standby", "trigger", "exitScene"}},
        {"res_bg/json/main/beibei_kaishi.json", {"enterScene", "standby", "trigger", "exitScene"}},
        {"res_bg/json/main/binggan.json", {"enterScene", "standby"}},
        {"res_ym/json/main/SY_dishu1.json", {"enterScene", "standby"}},
        {"res_ym/json/main/SY_dishu2.json", {"enterScene", "standby"}},
        {"res_ym/json/main/SY_dishu3.json", {"enterScene", "standby"}},
    };
    for (const auto& c : cases) {
        const auto have = aliases(c.file);
        for (const auto& n : c.names) {
            EXPECT_TRUE(have.count(n)) << c.file << " lacks " << n;
        }
    }
    // Each map object plays its "action" at once, and slots 0 and 1 later
    // play the pass and complete states.
    for (int type = 1; type <= 3; ++type) {
        const auto map = json(fmt("res/json/selStage/selStage%03d.json", type));
        ASSERT_TRUE(map);
        for (const auto& record : (*map)["gafObjs"].GetArray()) {
            // Exactly three objects per record are required, so fixed slot numbers can be used to
            // pick one.
            ASSERT_EQ(record.Size(), 3u);
            for (const auto& obj : record.GetArray()) {
                const std::string file = obj["gafConfigFile"].GetString();
                // An empty file name marks a slot without an actor, so its action is not looked
                // up.
                if (!file.empty()) {
                    EXPECT_TRUE(aliases(file).count(obj["action"].GetString())) << file;
                }
            }
        }
    }
}

// Timings the screens rely on: Jiqi must reach frame 40 and Tomko frame 5
// during their entrance, an explosion lasts about half a second, the title
// a few seconds.
TEST(ContentTreeTest, SequenceLengthsSuitTheScreens) {
    // Length of one sequence in seconds. Both ends belong to the sequence, hence the added one:
    // frames 0 to 11 are twelve frames. A missing animation or sequence gives -1, which lies
    // outside the range accepted below and so fails the test without a null access.
    const auto seconds = [](const std::string& gaf, const std::string& sequence) {
        const auto a = vl::GafAsset::load((kRoot / gaf).string());
        const auto* s = a ? a->findSequence(sequence) : nullptr;
        return s ? (s->end - s->start + 1) / a->getFrameRate() : -1.f;
    };
    const auto jiqi = vl::GafAsset::load((kRoot / "res/main/jiqi-C1+D+C2.gaf").string());
    ASSERT_TRUE(jiqi);
    // The sequence's last frame is compared, not its length, because the thresholds are frame
    // numbers on the animation's timeline.
    EXPECT_GE(jiqi->findSequence("enterScene")->end, 40u);
    const auto tomko = vl::GafAsset::load((kRoot / "res/main/tomko.gaf").string());
    ASSERT_TRUE(tomko);
    EXPECT_GE(tomko->findSequence("enterScene")->end, 5u);
    // Accepts 0.35 to 0.65 seconds.
    EXPECT_NEAR(seconds("res/stage/common/GD-TX-baozha-02/GD-TX-baozha-02.gaf", "bomp"), 0.5f, 0.15f);
    // The corn theme's start button grows once its title has played a frame
    // past 59.
    const auto cornTitle = vl::GafAsset::load((kRoot / "res_ym/main/SY-biaoti.gaf").string());
    ASSERT_TRUE(cornTitle);
    // At least 61 frames are needed, which leaves one past 59 whether frames are counted from 0 or
    // from 1.
    EXPECT_GT(cornTitle->getFrameCount(), 60u);
    const auto title = vl::GafAsset::load((kRoot / "res/common/piantou-putong/piantou-putong.gaf").string());
    ASSERT_TRUE(title);
    // Here the whole timeline is measured, not a single named sequence. The cast keeps the
    // division from dropping the fraction.
    const float titleSeconds = static_cast<float>(title->getFrameCount()) / title->getFrameRate();
    EXPECT_GE(titleSeconds, 2.0f);
    EXPECT_LE(titleSeconds, 6.0f);
}

TEST(ContentTreeTest, ElementSheetHoldsEveryFrameTheRoundsAsk) {
    const auto frames = frameNames("res/stage/common/yuansu.plist");
    // For s = 2 this asks for 02-04, sp-02 and 00-00-02, and the inner loop adds pairs such as
    // 02-01 and 00-02-01. That is nine frames per value of s, 27 in all, before the single glass
    // frame below.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_TRUE(frames.count(fmt("%02d-04.png", s)));
        EXPECT_TRUE(frames.count(fmt("sp-%02d.png", s)));
        EXPECT_TRUE(frames.count(fmt("00-00-%02d.png", s)));
        for (int c = 1; c <= 3; ++c) {
            EXPECT_TRUE(frames.count(fmt("%02d-%02d.png", s, c)));
            EXPECT_TRUE(frames.count(fmt("00-%02d-%02d.png", s, c)));
        }
    }
    EXPECT_TRUE(frames.count("SP-boliping-qian.png"));
    const auto digits = frameNames("res/common/number.plist");
    // Digits are separate frames named 0.png to 9.png, so one missing picture would break just the
    // numbers that contain it.
    for (int d = 0; d <= 9; ++d) {
        EXPECT_TRUE(digits.count(std::to_string(d) + ".png")) << d;
    }
}

TEST(ContentTreeTest, ScenesHoldTheNodesTheGameFinds) {
    // Reduces the scene to its node names, whatever their depth; the property text is not used
    // here. An unreadable scene gives an empty set and fails each lookup.
    const auto names = [](const std::string& file) {
        std::set<std::string> found;
        for (const auto& [name, property] : sceneNodes(file)) {
            found.insert(name);
        }
        return found;
    };
    const struct {
        std::string file;
        std::vector<std::string> nodes;
    } cases[] = {
        {"res/main/MainScene.csb", {"bg"}},
        {"res/choose/ChooseScene.csb", {"ModelBtnPatener", "choose_yun_1", "choose_yun_2"}},
        {"res/selStage/SelStage.csb", {"bg", "stage", "decorate", "ui"}},
        {"res/end/EndScene.csb", {"bg", "OkButton", "ShareButton"}},
        {"res_bg/main/MainScene_bg.csb", {"bg", "main_scene_jq"}},
    };
    for (const auto& c : cases) {
        const auto have = names(c.file);
        for (const auto& n : c.nodes) {
            EXPECT_TRUE(have.count(n)) << c.file << " lacks " << n;
        }
    }
    for (int t = 1; t <= 3; ++t) {
        // The scene path is read from the stage file and not fixed here, so the check follows the
        // data if a stage type moves to another scene. The first stage of each type stands for its
        // type.
        const auto stage = json(fmt("res/json/stage/type%02d/stage01.json", t));
        ASSERT_TRUE(stage);
        const auto have = names((*stage)["csb"].GetString());
        // The spelling of these names has to match the scene files exactly, so a correction here
        // would need the same change there.
        for (const char* n : {"bg", "decotate", "factorlayer", "uiLayer", "progressLayer"}) {
            EXPECT_TRUE(have.count(n)) << t << " lacks " << n;
        }
    }
}

// Stage files must stay inside what the rounds can play.
TEST(ContentTreeTest, StageFilesRespectTheRoundLimits) {
    const auto index = json("res/json/stage/stageConfig.json");
    ASSERT_TRUE(index && index->IsArray());
    // The outer array has one entry per stage type, and its position is the zero-based type number
    // that the stage files repeat.
    ASSERT_EQ(index->Size(), 3u);
    const unsigned stagesPerType[] = {7, 5, 4};
    for (unsigned type = 0; type < 3; ++type) {
        const auto& entries = (*index)[type];
        ASSERT_EQ(entries.Size(), stagesPerType[type]);
        for (const auto& e : entries.GetArray()) {
            const std::string file = e["file"].GetString();
            const auto d = json(file);
            ASSERT_TRUE(d) << file;
            const auto& s = *d;
            // The type and index are stored both in the list and in the stage file. These two
            // checks keep the copies in agreement, so a stage reached through the list identifies
            // itself as the same one.
            EXPECT_EQ(s["typeIndex"].GetInt(), static_cast<int>(type)) << file;
            EXPECT_EQ(s["stageIndex"].GetInt(), e["index"].GetInt()) << file;
            const int rounds = s["roundNum"].GetInt();
            EXPECT_GE(rounds, 1) << file;
            EXPECT_LE(rounds, 6) << file;
            // The limit covers the whole stage, so it is judged per round: six rounds need between
            // 72 and 720 seconds. A round count of zero does not slip through, because the
            // floating-point result is then infinite or not a number and fails a bound.
            const double perRound = s["passStageLimitTime"].GetDouble() / rounds;
            EXPECT_GE(perRound, 12.0) << file;
            EXPECT_LE(perRound, 120.0) << file;
            const auto& infoes = s["factorInfoes"];
            const auto& poses = s["factorsPos"];
            ASSERT_GE(infoes.Size(), 1u) << file;
            // The two arrays run in parallel, one entry per variant, and are indexed together
            // below. Unequal lengths would make that indexing run past the end, so the check is
            // fatal.
            ASSERT_EQ(infoes.Size(), poses.Size()) << file;
            for (unsigned v = 0; v < infoes.Size(); ++v) {
                // A variant holds four lists, one per kind, and each list gives the number of
                // members in each class of that kind. The sum is how many elements that kind can
                // describe.
                const auto sum = [&](unsigned kind) {
                    unsigned total = 0;
                    for (const auto& c : infoes[v][kind].GetArray()) {
                        total += c.GetUint();
                    }
                    return total;
                };
                for (unsigned kind = 0; kind < 4; ++kind) {
                    EXPECT_LE(infoes[v][kind].Size(), 3u) << file << " variant " << v << " kind " << kind;
                }
                // An element needs a class from both of the first two kinds, so the smaller total
                // decides how many there are. Counts of {2, 1} and {1, 1} total 3 and 2, which
                // makes 2 elements.
                const unsigned elements = std::min(sum(0), sum(1));
                ASSERT_GT(elements, 0u) << file;
                // Positions are measured against the full total of the first kind, even where the
                // second kind lowers the number of elements.
                EXPECT_GE(poses[v].Size(), sum(0)) << file;
                // The last two kinds are optional. An empty list means the kind is not used, but
                // once present it must have enough members for all the elements.
                for (unsigned kind : {2u, 3u}) {
                    if (infoes[v][kind].Size() > 0) {
                        EXPECT_GE(sum(kind), elements) << file << " kind " << kind;
                    }
                }
                if (type == 0) {
                    // The odd element, created last, is the single member of the last class of some kind.
                    bool oddListed = false;
                    for (unsigned kind = 0; kind < 4; ++kind) {
                        const auto& k = infoes[v][kind];
                        // {3, 1} qualifies. {1, 3} does not, because the last class is not the
                        // single one, and {1} does not, because there is no other class to differ
                        // from. The size test also keeps the index of the last entry from wrapping
                        // on an empty list.
                        oddListed |= k.Size() >= 2 && k[k.Size() - 1].GetUint() == 1;
                    }
                    EXPECT_TRUE(oddListed) << file;
                }
                // Together these bounds fix the number of elements at exactly three for this type:
                // the first kind totals 3 and the second may not bring the minimum below that.
                if (type == 2) {
                    EXPECT_EQ(sum(0), 3u) << file;
                    EXPECT_GE(sum(1), 3u) << file;
                }
            }
            if (type == 2) {
                const int passType = s["passType"].GetInt();
                const int passFactor = s["passFactor"].GetInt();
                EXPECT_TRUE(passType == 1 || passType == 2 || passType == 4) << file;
                // Even values, zero included, are rejected; -1 and odd numbers pass.
                EXPECT_TRUE(passFactor == -1 || passFactor % 2 != 0) << file;
                EXPECT_GE(s["elementNum"].GetInt(), 3) << file;
            }
        }
    }
}

// The rocking jar of the biscuit home reads its angle as an integer.
TEST(ContentTreeTest, EveryPictureTheStagesAndResultsLoadIsOnAReleaseList) {
    // The pictures behind the sheets a stage loads (its own element sheet and
    // digits, and each stage file's sheets) and the results' digits.
    std::set<std::string> loaded = {"res/stage/common/GD-ZJM-yuansu.png", "res/common/number.png"};
    // The stage folders are listed directly instead of going through the stage index, so a stage
    // file counts even if the index does not mention it. The order of a directory listing is
    // unspecified, which does not matter because the names go into a set.
    for (int type = 1; type <= 3; ++type) {
        for (const auto& entry : fs::directory_iterator(kRoot / fmt("res/json/stage/type%02d", type))) {
            // The iterator yields paths that already include the root, while the reader adds the
            // root itself, so it has to be taken off first.
            const auto doc = json(fs::relative(entry.path(), kRoot).string());
            ASSERT_TRUE(doc) << entry.path();
            if (!doc->HasMember("plistsFile")) continue;
            for (const auto& plist : (*doc)["plistsFile"].GetArray()) {
                std::string picture = plist.GetString();
                // Swaps the six characters of ".plist" for ".png", so a/b.plist becomes a/b.png.
                // This relies on each listed name having that ending and on the picture sharing
                // the sheet's base name.
                picture.replace(picture.size() - 6, 6, ".png");
                loaded.insert(picture);
            }
        }
    }
    // The lists the stages and the results release.
    std::set<std::string> released;
    for (const char* list :
         {"res/json/load/type_01.json", "res/json/load/type_02.json", "res/json/load/type_03.json"}) {
        const auto doc = json(list);
        ASSERT_TRUE(doc) << list;
        for (const auto& picture : (*doc)["preloadImgs"].GetArray()) released.insert(picture.GetString());
    }
    std::set<std::string> fromResults;
    for (const char* result :
         {"res/json/end/endScene.json", "res_bg/json/end/endScene.json", "res_ym/json/end/endScene.json"}) {
        const auto doc = json(result);
        ASSERT_TRUE(doc) << result;
        // Each result screen keeps its own set until the digits have been checked. With one common
        // set, a screen that left them out would be covered by another that lists them.
        std::set<std::string> own;
        for (const auto& entry : (*doc)["textures"].GetArray()) own.insert(entry["texture"].GetString());
        EXPECT_TRUE(own.count("res/common/number.png")) << result << " shows the digits and must release them";
        released.insert(own.begin(), own.end());
    }
    for (const std::string& picture : loaded) {
        EXPECT_TRUE(fs::is_regular_file(kRoot / picture)) << picture;
        // The rule runs one way: what is loaded must be on some release list, whereas a list may
        // name pictures that no stage sheet uses.
        EXPECT_TRUE(released.count(picture)) << picture << " is loaded but on no release list";
    }
}

TEST(ContentTreeTest, BiscuitHomeJarCarriesItsAngle) {
    const auto nodes = sceneNodes("res_bg/main/MainScene_bg.csb");
    const auto jar = nodes.find("main_scene_jq");
    ASSERT_NE(jar, nodes.end());
    std::size_t used = 0;
    // The angle travels as the node's custom property text. The conversion stops at the first
    // character that is not part of an integer and reports how many it used: "12.5" gives 12 with
    // 2 of 4 characters used, so the next line fails. Text that does not start with a number
    // throws, which also fails the test.
    const int angle = std::stoi(jar->second, &used);
    EXPECT_EQ(used, jar->second.size());
    // Zero and negative angles are refused, leaving 1 to 30.
    EXPECT_GT(angle, 0);
    EXPECT_LE(angle, 30);
}

// The themed result screens: their scene files hold the panels the screens
// attach characters to, "gafs" names every actor and effect they create with
// the aliases they play, and "starData" has a path and a score range per level.
TEST(ContentTreeTest, ThemedResultScreensFindWhatTheyUse) {
    // Also tests that the root is an object, and returns an empty set for anything that is not a
    // readable actor file. That includes an animation file passed in by mistake, since it does not
    // parse as JSON.
    const auto aliases = [](const std::string& file) {
        std::set<std::string> names;
        const auto d = json(file);
        if (d && d->IsObject() && d->HasMember("sequenceAlias")) {
            for (const auto& a : (*d)["sequenceAlias"].GetArray()) {
                names.insert(a["alias"].GetString());
            }
        }
        return names;
    };
    const std::vector<std::string> levels{"oneStar", "twoStar", "threeStar"};
    // The two themes share the checks below and differ in the panels, the aliases of one actor and
    // the number of control points per path: one point for the first theme, two for the second.
    const struct {
        std::string root;
        std::vector<std::string> nodes;
        std::vector<std::string> jiqiAliases;
        std::vector<std::string> controlKeys;
    } themes[] = {
        {"res_bg",
         {"NpcPanel", "BingGanXiePanel", "BingGanPanel", "end_scene_light", "OkButton", "ShareButton"},
         {"spit", "standby"},
         {"controlX", "controlY"}},
        {"res_ym",
         {"NpcPanel", "RewardPanel", "OkButton", "ShareButton"},
         {"oneStar", "twoStar", "threeStar", "standby"},
         {"control1X", "control1Y", "control2X", "control2Y"}},
    };
    for (const auto& theme : themes) {
        // Adds the theme's root to the failure messages in this scope, since both themes run the
        // same expectations.
        SCOPED_TRACE(theme.root);
        const auto scene = json(theme.root + "/json/end/endScene.json");
        ASSERT_TRUE(scene && scene->IsObject());
        const std::string csb = (*scene)["csb"].GetString();
        // The scene must lie under the theme's own root, so a themed screen cannot fall back
        // unnoticed on another theme's scene.
        EXPECT_EQ(csb.rfind(theme.root + "/", 0), 0u) << csb;
        const auto nodes = sceneNodes(csb);
        for (const auto& n : theme.nodes) {
            EXPECT_TRUE(nodes.count(n)) << csb << " lacks " << n;
        }

        std::map<std::string, std::pair<std::string, std::string>> gafs;  // key -> file, initAnim
        for (const auto& g : (*scene)["gafs"].GetArray()) {
            // An entry names either an actor description or a bare animation, and the description
            // wins if both are given. A bare animation has no aliases, so the actors whose aliases
            // are checked below need the first form.
            const char* file = g.HasMember("json") ? g["json"].GetString() : g["gaf"].GetString();
            // Assignment by key means that a repeated key keeps the last entry. A missing start
            // animation is stored as an empty string.
            gafs[g["key"].GetString()] = {file, g.HasMember("initAnim") ? g["initAnim"].GetString() : ""};
        }
        for (const char* key : {"Aimi", "Beibei", "Jiqi", "Jiangli", "Xingxing", "Number", "Bomp1", "Bomp2", "Bomp3"}) {
            // Presence is asserted before the lookup because indexing a map with an unknown key
            // would insert an empty entry, and the actor would then look merely misconfigured.
            ASSERT_TRUE(gafs.count(key)) << key;
            EXPECT_TRUE(fs::is_regular_file(kRoot / gafs[key].first)) << key;
        }
        // The biscuit screen opens with the intro biscuit over the tin.
        if (theme.root == "res_bg") {
            ASSERT_TRUE(gafs.count("Cooky"));
            EXPECT_TRUE(fs::is_regular_file(kRoot / gafs["Cooky"].first));
        } else {
            EXPECT_FALSE(gafs.count("Cooky"));
        }
        for (const char* key : {"Aimi", "Beibei", "Jiangli"}) {
            const auto have = aliases(gafs[key].first);
            for (const auto& level : levels) {
                EXPECT_TRUE(have.count(level)) << key << " lacks " << level;
            }
        }
        for (const char* key : {"Aimi", "Beibei", "Jiqi"}) {
            const auto& initAnim = gafs[key].second;
            // No start animation is acceptable, but one that is given must be an alias the actor
            // really has.
            EXPECT_TRUE(initAnim.empty() || aliases(gafs[key].first).count(initAnim)) << key << " " << initAnim;
        }
        const auto jiqi = aliases(gafs["Jiqi"].first);
        for (const auto& a : theme.jiqiAliases) {
            EXPECT_TRUE(jiqi.count(a)) << "Jiqi lacks " << a;
        }

        std::set<std::string> keys;
        for (const auto& entry : (*scene)["starData"].GetArray()) {
            keys.insert(entry["key"].GetString());
            for (const auto& k : theme.controlKeys) {
                // The member test has to come first, because rapidjson does not allow indexing a
                // member that is absent. Integers and decimals both count as numbers.
                EXPECT_TRUE(entry.HasMember(k.c_str()) && entry[k.c_str()].IsNumber()) << k;
            }
            ASSERT_TRUE(entry.HasMember("endScale"));
            EXPECT_GT(entry["endScale"].GetDouble(), 0.0);
            // A range that truncates to -1 reads as "no range".
            EXPECT_GE(entry["minScore"].GetDouble(), 0.0);
            // Equal bounds are allowed and describe a range of a single score.
            EXPECT_LE(entry["minScore"].GetDouble(), entry["maxScore"].GetDouble());
        }
        // Each level needs at least one path. Further entries for the same level or for other keys
        // are not treated as errors.
        for (const auto& level : levels) {
            EXPECT_TRUE(keys.count(level)) << level;
        }
    }

    // The biscuit screen listens to Jiqi's frames 65 (stars) and 180 on
    // (reward) while "spit" plays, so both must lie inside it.
    const auto scene = json("res_bg/json/end/endScene.json");
    ASSERT_TRUE(scene);
    std::string jiqiFile;
    // Follows the chain from the scene to the actor description, then to its animation and the
    // sequence inside it. If the key is absent the file name stays empty and the load that follows
    // fails the assertion.
    for (const auto& g : (*scene)["gafs"].GetArray()) {
        if (std::string(g["key"].GetString()) == "Jiqi") {
            jiqiFile = g["json"].GetString();
        }
    }
    const auto actor = json(jiqiFile);
    ASSERT_TRUE(actor);
    const auto asset = vl::GafAsset::load((kRoot / (*actor)["gafFile"].GetString()).string());
    ASSERT_TRUE(asset);
    const auto* spit = asset->findSequence("spit");
    ASSERT_NE(spit, nullptr);
    // Frame 65 may be the very first frame of the sequence, but the end has to be at least 181, so
    // that frame 180 is not the last one.
    EXPECT_LE(spit->start, 65u);
    EXPECT_GT(spit->end, 180u);
}

// Names a screen looks up inside another node, or among the frames of the
// sheets it has loaded.
TEST(ContentTreeTest, NestedNodesAndSheetFramesExist) {
    // The stage screen finds "progressLayer" inside "uiLayer".
    const auto contains = [](const vl::ui::CsbNodeDef& node, const std::string& name) {
        std::vector<const vl::ui::CsbNodeDef*> stack{&node};
        while (!stack.empty()) {
            const auto* n = stack.back();
            stack.pop_back();
            if (n != &node && n->name == name) {
                return true;
            }
            for (const auto& c : n->children) {
                stack.push_back(&c);
            }
        }
        return false;
    };
    for (int t = 1; t <= 3; ++t) {
        const auto stage = json(fmt("res/json/stage/type%02d/stage01.json", t));
        ASSERT_TRUE(stage);
        // The pointers gathered below refer to nodes inside this document, so it has to stay alive
        // until the nested search is finished.
        const auto doc = vl::ui::CsbReader::readFile((kRoot / (*stage)["csb"].GetString()).string());
        ASSERT_TRUE(doc);
        std::vector<const vl::ui::CsbNodeDef*> stack{&doc->root};
        const vl::ui::CsbNodeDef* ui = nullptr;
        // Stops at the first match; children pushed in that last pass are simply left unvisited.
        while (!stack.empty() && !ui) {
            const auto* n = stack.back();
            stack.pop_back();
            if (n->name == "uiLayer") {
                ui = n;
            }
            for (const auto& c : n->children) {
                stack.push_back(&c);
            }
        }
        ASSERT_NE(ui, nullptr) << t;
        EXPECT_TRUE(contains(*ui, "progressLayer")) << t;
    }
    // The map's end sprite is a frame of a sheet the map preloads.
    for (int type = 1; type <= 3; ++type) {
        const auto map = json(fmt("res/json/selStage/selStage%03d.json", type));
        ASSERT_TRUE(map);
        // An absent member and an explicit null both mean that the map has no end sprite. The
        // presence test comes first because the null test needs an existing member.
        if (!map->HasMember("endSprite") || (*map)["endSprite"].IsNull()) {
            continue;
        }
        // The frames of all the preloaded sheets are merged, because the sprite is named by frame
        // alone and may come from any of them. A sheet that cannot be read adds nothing.
        std::set<std::string> frames;
        for (const auto& sheet : (*map)["preload"]["plists"].GetArray()) {
            const auto names = frameNames(sheet.GetString());
            frames.insert(names.begin(), names.end());
        }
        const std::string sprite = (*map)["endSprite"]["spFile"].GetString();
        EXPECT_TRUE(frames.count(sprite)) << type << " " << sprite;
    }
}

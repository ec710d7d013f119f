// Broken scene files: each gives null and exactly one log line that names the
// file and says what is wrong; none crashes or hangs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "vl/platform/FileUtils.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/CsbReader.h"
#include "vl/ui/CsbWriter.h"

namespace {

using vl::ui::CsbLoader;
using vl::ui::CsbReader;

// Wraps a root node's JSON in a valid header, so a case built from it alone is wrong only in the
// part passed in. The root is pasted in unchecked, which lets cases hand over broken text.
std::string doc(const std::string& root) { return R"({"format":"vorlane-ui","version":1,"root":)" + root + "}"; }

// The label becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct BadCase {
    const char* label;
    std::string text;
    const char* reason;  // part of the log line
};

// GoogleTest finds this through the argument's namespace and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class CsbBadInputTest : public vl::test::EngineFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CsbBadInputTest, GivesNullAndOneLineNamingTheFile) {
    const BadCase& c = GetParam();
    vl::Node* node = CsbLoader::createNodeFromData(c.text, "bad.csb");
    EXPECT_EQ(node, nullptr);
    ASSERT_EQ(log().lines().size(), 1u);
    const std::string& line = log().lines()[0];
    EXPECT_NE(line.find("bad.csb"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
}

const std::string kNode = R"({"type":"Node"})";

// Reasons are matched as substrings, so quotes and names in them must agree with the message
// exactly. The misspelt "positon" is the point of its case and has to stay. Some values sit just
// past a limit: opacity 256 is one above a byte, tag 4294967296 is 2^32, while 1e300 is a valid
// double too large for a float. In bad_grandchild the message gives the path by child index from
// 0: "a" is the first child of the root, #0, and "b" the second child of "a", #1, followed by the
// member at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsbBadInputTest,
    ::testing::Values(
        BadCase{"empty", "", "empty"}, BadCase{"not_json", "hello", "not valid JSON"},
        BadCase{"truncated", doc(R"({"type":"Node","children":[{"type":"Sprite")"), "not valid JSON"},
        BadCase{"trailing_garbage", doc(kNode) + "}", "not valid JSON"},
        BadCase{"top_level_array", "[1,2]", "top level is not an object"},
        BadCase{"wrong_format", R"({"format":"other","version":1,"root":{"type":"Node"}})", "format"},
        BadCase{"missing_version", R"({"format":"vorlane-ui","root":{"type":"Node"}})", "version"},
        BadCase{"future_version", R"({"format":"vorlane-ui","version":2,"root":{"type":"Node"}})",
                "unsupported version 2"},
        BadCase{"missing_root", R"({"format":"vorlane-ui","version":1})", "\"root\" missing"},
        BadCase{"root_not_object", doc("3"), "not an object"}, BadCase{"missing_type", doc("{}"), "\"type\" missing"},
        BadCase{"unknown_type", doc(R"({"type":"Slider"})"), "unknown node type \"Slider\""},
        BadCase{"unknown_member", doc(R"({"type":"Node","positon":[1,2]})"), "unknown member \"positon\""},
        BadCase{"member_of_another_type", doc(R"({"type":"Node","clipping":true})"), "for a Node"},
        BadCase{"layout_on_sprite", doc(R"({"type":"Sprite","image":{"file":"a.png"},"layout":{}})"),
                "unknown member \"layout\" for a Sprite"},
        // Only widgets keep the editor's text: on a Sprite it would vanish unseen.
        BadCase{"custom_property_on_sprite", doc(R"({"type":"Sprite","image":{"file":"a.png"},"customProperty":"12"})"),
                "unknown member \"customProperty\" for a Sprite"},
        BadCase{"sprite_without_image", doc(R"({"type":"Sprite"})"), "needs an \"image\""},
        BadCase{"string_position", doc(R"({"type":"Node","position":"1,2"})"), "\"position\""},
        BadCase{"short_position", doc(R"({"type":"Node","position":[1]})"), "\"position\""},
        BadCase{"string_in_position", doc(R"({"type":"Node","position":[1,"2"]})"), "\"position\" is not a number"},
        BadCase{"huge_coordinate", doc(R"({"type":"Node","position":[1e300,0]})"), "out of range"},
        BadCase{"negative_size", doc(R"({"type":"Node","size":[-1,5]})"), "out of range"},
        BadCase{"float_tag", doc(R"({"type":"Node","tag":1.5})"), "\"tag\""},
        BadCase{"tag_beyond_int", doc(R"({"type":"Node","tag":4294967296})"), "\"tag\""},
        BadCase{"opacity_out_of_range", doc(R"({"type":"Node","opacity":256})"), "opacity"},
        BadCase{"colour_component", doc(R"({"type":"Node","color":[1,2,300]})"), "color"},
        BadCase{"bool_as_number", doc(R"({"type":"Node","visible":1})"), "\"visible\" is not a boolean"},
        BadCase{"picture_with_both", doc(R"({"type":"ImageView","image":{"file":"a","frame":"b"}})"), "exactly one"},
        BadCase{"picture_not_string", doc(R"({"type":"Button","normal":{"file":3}})"), "\"normal\""},
        BadCase{"children_not_array", doc(R"({"type":"Node","children":{}})"), "\"children\" is not an array"},
        BadCase{"bad_grandchild",
                doc(R"({"type":"Node","name":"root","children":[{"type":"Node","name":"a","children":[)"
                    R"({"type":"Node"},{"type":"Node","name":"b","zOrder":"x"}]}]})"),
                "root\" > #0 \"a\" > #1 \"b\": \"zOrder\""},
        BadCase{"zero_font_size", doc(R"({"type":"Text","text":"a","fontSize":0})"), "fontSize"},
        BadCase{"sprite_sheets_not_strings",
                R"({"format":"vorlane-ui","version":1,"spriteSheets":[1],"root":{"type":"Node"}})", "spriteSheets"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.label); });

using CsbLimitsTest = vl::test::EngineFixture;

// Puts `depth` parents with one child each around a leaf, so the tree has depth + 1 levels:
// nested(2) is a root, its child and the leaf. Both loops must run equally often or the brackets
// no longer match.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"type":"Node","children":[)";
    text += R"({"type":"Node"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return doc(text);
}

TEST_F(CsbLimitsTest, NestingIsLimited) {
    // The leaf counts as a level. With the 64 of the message below, 63 parents and the leaf make
    // 64 levels and pass; 64 parents and the leaf make 65 and fail.
    EXPECT_TRUE(CsbReader::parse(nested(CsbReader::MAX_DEPTH - 1), "deep.csb").has_value());
    // Nothing may be logged yet, or the single line counted below could not be put down to the
    // rejected text.
    EXPECT_TRUE(log().lines().empty());
    EXPECT_FALSE(CsbReader::parse(nested(CsbReader::MAX_DEPTH), "deep.csb").has_value());
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("nested deeper than 64"), std::string::npos) << log().lines()[0];
}

TEST_F(CsbLimitsTest, DeeplyNestedJsonDoesNotExhaustTheStack) {
    // A million open brackets: rejected by the parser, not by a stack overflow.
    const std::string text = doc(R"({"type":"Node","position":)" + std::string(1000000, '['));
    // The brackets stand under "position", not "children", so a limit on node depth alone would
    // not stop them; the JSON parsing itself has to give up.
    EXPECT_EQ(CsbLoader::createNodeFromData(text, "brackets.csb"), nullptr);
    EXPECT_EQ(log().count("brackets.csb"), 1u);
}

TEST_F(CsbLimitsTest, NodeCountIsLimited) {
    std::string many = R"({"type":"Node","children":[)";
    // MAX_NODES children and the root make one node more than the limit. The comma goes before
    // each child except the first, since JSON allows none after the last.
    for (std::size_t i = 0; i < CsbReader::MAX_NODES; ++i) many += std::string(i ? "," : "") + R"({"type":"Node"})";
    many += "]}";
    EXPECT_FALSE(CsbReader::parse(doc(many), "wide.csb").has_value());
    EXPECT_EQ(log().count("more than 20000 nodes"), 1u);
}

TEST_F(CsbLimitsTest, MissingAndTruncatedFiles) {
    EXPECT_EQ(CsbLoader::createNode("no/such/scene.csb"), nullptr);
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("no/such/scene.csb: scene file not found"), std::string::npos);

    vl::ui::CsbDocument good;
    good.root = vl::ui::CsbNodeDef::node("root");
    good.root.add(vl::ui::CsbNodeDef::node("child"));
    const std::string text = vl::ui::CsbWriter::toString(good);
    // Every cut of a valid file is rejected with one line, never accepted half-read.
    for (std::size_t cut = 0; cut + 2 < text.size(); cut += 7) {
        // Drops the lines of the cut before, and at first the "not found" line above, so that the
        // count below is for this cut alone.
        log().clear();
        // The first cut, 0, writes an empty file. The loop stops while at least three characters
        // are still missing, because a cut that lost only a closing newline would leave valid
        // JSON.
        const std::string path = tempDir().write("cut.csb", text.substr(0, cut));
        EXPECT_EQ(CsbLoader::createNode(path), nullptr) << cut;
        // EXPECT lets the loop go on after a failure, and the streamed number tells which cut it
        // was.
        EXPECT_EQ(log().lines().size(), 1u) << cut;
    }
}

TEST_F(CsbLimitsTest, WriteFileToAnUnwritablePlaceFails) {
    vl::ui::CsbDocument d;
    // file() only joins the names, whereas write() would create the parent folder; the folder is
    // therefore missing and the file cannot be opened.
    EXPECT_FALSE(vl::ui::CsbWriter::writeFile(d, tempDir().file("missing-folder/x.csb")));
    EXPECT_EQ(log().count("missing-folder/x.csb"), 1u);
}

}  // namespace

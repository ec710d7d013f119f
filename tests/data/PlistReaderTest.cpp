/*
 * Tests the reading of XML property lists into ValueMap, from memory, from a file and through
 * FileUtils, and the parsing of points, sizes and rectangles kept as strings inside them. Good
 * input is checked value by value. Bad input is run through tables: the result must be empty, and
 * exactly one log line must name the file and the reason. Tests that set search paths on the
 * shared FileUtils instance destroy it at the end, so that a path to a deleted temporary directory
 * does not reach the next test.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "vl/data/PlistReader.h"
#include "vl/data/PlistStrings.h"
#include "vl/platform/FileUtils.h"

namespace vl {
namespace {

// Adds the XML declaration and the plist element around a body, so that a table row shows only the
// part it is about.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Reads from memory. The last argument is only a label here, and the bad-input tests look for it
// in the log line.
std::optional<ValueMap> read(const std::string& text) {
    return PlistReader::readFromData(text.data(), text.size(), "test.plist");
}

// One dictionary covers the element types together, with containers nested both ways: a dictionary
// and an empty array inside an array, and dictionaries three levels deep.
TEST(PlistReaderTest, ReadsEveryElementType) {
    const auto map = read(wrap(R"(<dict>
        <key>name</key><string>star &amp; moon</string>
        <key>count</key><integer>-12</integer>
        <key>big</key><integer>5000000000</integer>
        <key>ratio</key><real>0.25</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>bytes</key><data>
            SGVs
            bG8=
        </data>
        <key>empty</key><string></string>
        <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict><array/></array>
        <key>nested</key><dict><key>deep</key><dict><key>deeper</key><real>1e3</real></dict></dict>
    </dict>)"));
    ASSERT_TRUE(map);
    const ValueMap& m = *map;
    EXPECT_EQ(m.at("name").asString(), "star & moon");
    EXPECT_EQ(m.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(m.at("count").asInt(), -12);
    // 5000000000 does not fit a 32-bit int, so it is read back as a double to show that no digits
    // were lost.
    EXPECT_DOUBLE_EQ(m.at("big").asDouble(), 5000000000.0);
    EXPECT_EQ(m.at("ratio").getType(), Value::Type::DOUBLE);
    EXPECT_FLOAT_EQ(m.at("ratio").asFloat(), 0.25f);
    EXPECT_EQ(m.at("yes").getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(m.at("yes").asBool());
    EXPECT_FALSE(m.at("no").asBool());
    // The base64 text is split over two indented lines, so this also shows that whitespace within
    // the data is skipped: "SGVs" and "bG8=" together give "Hello".
    EXPECT_EQ(m.at("bytes").asString(), "Hello");
    EXPECT_EQ(m.at("empty").asString(), "");
    const ValueVector& list = m.at("list").asValueVector();
    // An assertion rather than an expectation, since the lines below index the elements.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asValueMap().at("k").asString(), "v");
    EXPECT_EQ(list[2].getType(), Value::Type::VECTOR);
    EXPECT_FLOAT_EQ(m.at("nested").asValueMap().at("deep").asValueMap().at("deeper").asFloat(), 1000.f);
}

TEST(PlistReaderTest, ReadsFilesThroughFileUtils) {
    test::TempDir dir;
    dir.write("sub/a.plist", wrap("<dict><key>k</key><integer>3</integer></dict>"));
    // The temporary directory becomes the search path, so the relative name passed to readFile
    // resolves inside it.
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    const auto map = PlistReader::readFile("sub/a.plist");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("k").asInt(), 3);
    FileUtils::destroyInstance();
}

// One refused text. The name becomes the suffix of the generated test's name, so it may hold only
// letters and digits and must differ between rows.
struct BadPlist {
    const char* name;
    std::string text;
    const char* reason;  // part of the one log line
};

class PlistReaderBadInputTest : public ::testing::TestWithParam<BadPlist> {};

TEST_P(PlistReaderBadInputTest, LogsOneLineNamingTheFileAndGivesNothing) {
    // The capture has to exist before the read, or the line logged by it would be missed.
    test::LogCapture log;
    const BadPlist& c = GetParam();
    EXPECT_FALSE(read(c.text));
    // Stops unless there is exactly one line, because the checks below index it. The streamed text
    // tests for an empty list first, as it is evaluated in the very case where no line may exist.
    ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_NE(log.lines()[0].find("test.plist"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
}

// Puts 300 arrays inside one another as the value of a key. The XML is well formed and the root is
// a dictionary, so nothing but the depth can cause the refusal.
std::string deepNesting() {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "<array>";
    for (int i = 0; i < 300; ++i) s += "</array>";
    return wrap("<dict><key>a</key>" + s + "</dict>");
}

// The rows go from broken XML, through a wrong root, to wrong contents of a dictionary. In
// "truncated", the declaration with its line break takes 39 characters and the plist start tag 21,
// so the cut at 60 falls right behind that tag and leaves it unclosed.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistReaderBadInputTest,
    ::testing::Values(
        BadPlist{"empty", "", "empty"}, BadPlist{"notXml", "this is not xml", "malformed XML"},
        BadPlist{"truncated", wrap("<dict><key>a</key><string>x</string>").substr(0, 60), "malformed XML"},
        BadPlist{"rootArray", wrap("<array/>"), "not a <dict>"}, BadPlist{"emptyPlist", "<plist></plist>", "no value"},
        BadPlist{"keyWithoutValue", wrap("<dict><key>a</key></dict>"), "has no value"},
        BadPlist{"valueWithoutKey", wrap("<dict><string>x</string></dict>"), "without <key>"},
        BadPlist{"badInteger", wrap("<dict><key>a</key><integer>12abc</integer></dict>"), "bad <integer>"},
        BadPlist{"badReal", wrap("<dict><key>a</key><real>nan</real></dict>"), "bad <real>"},
        BadPlist{"badBase64", wrap("<dict><key>a</key><data>@@@@</data></dict>"), "base64"},
        BadPlist{"unknownElement", wrap("<dict><key>a</key><blob/></dict>"), "unknown element <blob>"},
        BadPlist{"tooDeep", deepNesting(), "too deep"}),
    [](const auto& param) { return std::string(param.param.name); });

// A missing file gives no map, and the log must hold the name as the caller passed it.
TEST(PlistReaderTest, MissingFileLogsItsName) {
    test::LogCapture log;
    EXPECT_FALSE(PlistReader::readFile("no/such/file.plist"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no/such/file.plist"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("not found"), std::string::npos);
    FileUtils::destroyInstance();
}

// Follows a nested outline from file to coordinates: dictionaries and arrays down to strings,
// which the plist reader leaves as text and PlistStrings then turns into points.
TEST(FileUtilsValueMapTest, ReadsAPhysicsOutlineThroughTheSearchPaths) {
    test::TempDir dir;
    dir.write("stage/shape.plist", wrap(R"(<dict><key>bodies</key><dict>
        <key>01-01</key><dict><key>fixtures</key><array><dict><key>polygons</key><array>
            <array><string>{-10, -5}</string><string>{10,-5}</string><string>{ 0 , 12.5 }</string></array>
        </array></dict></array></dict>
    </dict></dict>)"));
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    // Capturing starts after the setup, so the check for an empty log covers the loading alone.
    test::LogCapture log;
    // Names with a leading '/' are relative to the asset root, as the game writes them.
    const ValueMap map = FileUtils::getInstance()->getValueMapFromFile("/stage/shape.plist");
    EXPECT_TRUE(log.lines().empty());
    const ValueVector& polygons = map.at("bodies")
                                      .asValueMap()
                                      .at("01-01")
                                      .asValueMap()
                                      .at("fixtures")
                                      .asValueVector()
                                      .at(0)
                                      .asValueMap()
                                      .at("polygons")
                                      .asValueVector();
    ASSERT_EQ(polygons.size(), 1u);
    const ValueVector& points = polygons[0].asValueVector();
    ASSERT_EQ(points.size(), 3u);
    // The third point is written with spaces around its numbers, which must make no difference to
    // the result.
    EXPECT_EQ(PlistStrings::parsePoint(points[2].asString()), Vec2(0.f, 12.5f));
    FileUtils::destroyInstance();
}

struct BadValueMapFile {
    const char* name;
    const char* contents;  // null: the file does not exist
    const char* reason;    // part of the one log line
};

class FileUtilsValueMapBadInputTest : public ::testing::TestWithParam<BadValueMapFile> {};

// getValueMapFromFile returns a plain map, so a failure looks the same as an empty dictionary to
// the caller; the log line is what tells them apart.
TEST_P(FileUtilsValueMapBadInputTest, GivesAnEmptyMapAndOneLineNamingTheFile) {
    const BadValueMapFile& c = GetParam();
    test::TempDir dir;
    // Null and "" are different cases: null writes no file and expects "not found", while ""
    // writes a file of zero bytes and expects "empty".
    if (c.contents) dir.write("bad.plist", c.contents);
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    test::LogCapture log;
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("bad.plist").empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("bad.plist"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    FileUtils::destroyInstance();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileUtilsValueMapBadInputTest,
    ::testing::Values(BadValueMapFile{"missing", nullptr, "not found"}, BadValueMapFile{"empty", "", "empty"},
                      BadValueMapFile{"truncated", "<?xml version=\"1.0\"?><plist><dict><key>a</key>", "malformed XML"},
                      BadValueMapFile{"rootArray", "<plist><array/></plist>", "not a <dict>"}),
    [](const auto& param) { return std::string(param.param.name); });

// Four characters carry three bytes, and each '=' takes one away: "TWFu" gives three, "TWE=" two
// and "TQ==" one.
TEST(PlistReaderTest, Base64HandlesPaddingAndRejectsGarbage) {
    EXPECT_EQ(PlistReader::decodeBase64("TQ=="), "M");
    EXPECT_EQ(PlistReader::decodeBase64("TWE="), "Ma");
    EXPECT_EQ(PlistReader::decodeBase64("TWFu"), "Man");
    // Empty input is valid and gives an empty string, which is distinct from the missing result
    // that marks a failure.
    EXPECT_EQ(PlistReader::decodeBase64(""), "");
    // Refused in turn: data after padding, a single character, whose six bits do not fill a byte,
    // and '-', which is not in the standard base64 alphabet.
    EXPECT_FALSE(PlistReader::decodeBase64("TQ==TQ=="));
    EXPECT_FALSE(PlistReader::decodeBase64("T"));
    EXPECT_FALSE(PlistReader::decodeBase64("TW-u"));
}

// One point string with its expected result; std::nullopt means the text has to be refused.
struct PointCase {
    const char* text;
    std::optional<Vec2> point;
};

class PlistStringsPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(PlistStringsPointTest, ParsesPointStrings) {
    const auto parsed = PlistStrings::parsePoint(GetParam().text);
    // Once both sides agree on having a value, testing parsed alone is enough to read the expected
    // point below.
    ASSERT_EQ(parsed.has_value(), GetParam().point.has_value()) << GetParam().text;
    if (parsed) {
        EXPECT_FLOAT_EQ(parsed->x, GetParam().point->x);
        EXPECT_FLOAT_EQ(parsed->y, GetParam().point->y);
    }
}

// Spaces are accepted around the braces and the numbers, but other trailing text is not, as in
// "{1,2}x". "{1e99,0}" has the right form and is refused because 1e99 is beyond the range of a
// float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Table, PlistStringsPointTest,
                         ::testing::Values(PointCase{"{1,2}", Vec2(1, 2)}, PointCase{"{ -3.5 , 4e1 }", Vec2(-3.5f, 40)},
                                           PointCase{"  {+0.25,-0}  ", Vec2(0.25f, 0)}, PointCase{"{1,2", std::nullopt},
                                           PointCase{"1,2", std::nullopt}, PointCase{"{1;2}", std::nullopt},
                                           PointCase{"{a,b}", std::nullopt}, PointCase{"{1,2}x", std::nullopt},
                                           PointCase{"", std::nullopt}, PointCase{"{1e99,0}", std::nullopt}));

// Shows the two kinds of function side by side: the parse ones return an optional and report
// failure, while rectFromString turns unreadable text into Rect::ZERO, which a caller cannot tell
// from a real zero rectangle.
TEST(PlistStringsTest, ParsesRectanglesAndSizes) {
    const auto rect = PlistStrings::parseRect("{{2, 3}, {40,50.5}}");
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, Rect(2, 3, 40, 50.5f));
    EXPECT_EQ(PlistStrings::sizeFromString("{7,8}"), Size(7, 8));
    // A rectangle needs two braced pairs: here the second pair lacks a number, and the next text
    // has four numbers without the inner braces.
    EXPECT_FALSE(PlistStrings::parseRect("{{2,3},{4}}"));
    EXPECT_FALSE(PlistStrings::parseRect("{2,3,4,5}"));
    EXPECT_EQ(PlistStrings::rectFromString("garbage"), Rect::ZERO);
    EXPECT_EQ(PlistStrings::pointFromString("{1,2}"), Vec2(1, 2));
}

}  // namespace
}  // namespace vl

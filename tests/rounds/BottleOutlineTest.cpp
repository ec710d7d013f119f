#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "rounds/SortPhysics.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/platform/FileUtils.h"

namespace {

using vl::test::EngineFixture;

// Outline files written by hand, for what the content pack never holds.
class BottleOutlineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
    }
    void writeAsset(const std::string& name, const std::string& text) { tempDir().write("assets/" + name, text); }
};

TEST_F(BottleOutlineTest, WallPointsAreReadInOrderAndBadOnesSkipped) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<vl::Vec2> points;
        const char* logged;  // "" when nothing is expected in the log
    };
    const Case cases[] = {
        {"three points",
         R"({"poses": [{"posx": 1, "posy": 2}, {"posx": 3.5, "posy": 4}, {"posx": 5, "posy": 6}]})",
         {{1, 2}, {3.5f, 4}, {5, 6}},
         ""},
        {"a point without y is skipped",
         R"({"poses": [{"posx": 1, "posy": 2}, {"posx": 3}, {"posx": 5, "posy": 6}]})",
         {{1, 2}, {5, 6}},
         ""},
        {"one point", R"({"poses": [{"posx": 1, "posy": 2}]})", {{1, 2}}, "gives 1 wall points"},
        {"no poses", R"({"other": []})", {}, "gives 0 wall points"},
        {"not JSON", R"({"poses": [{"posx": 1,)", {}, "GetParseError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so a message left by an earlier case can't satisfy this one's check.
        log().clear();
        writeAsset("bottle.json", c.json);
        const std::vector<vl::Vec2> points = SortPhysics::readBottleOutline("bottle.json");
        // Stops the test on a size mismatch, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_FLOAT_EQ(points[i].x, c.points[i].x);
            EXPECT_FLOAT_EQ(points[i].y, c.points[i].y);
        }
        if (c.logged[0] != '\0') {
            EXPECT_TRUE(log().contains(c.logged));
        }
    }
}

TEST_F(BottleOutlineTest, FirstFixtureOnlyAndAStandInBodyWithoutOne) {
    const std::string head =
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>bodies</key><dict>)";
    const std::string tail = "</dict></dict></plist>";
    const std::string triangle =
        "<array><string>{0,0}</string><string>{100,0}</string><string>{0,100}</string></array>";
    const std::string bigTriangle =
        "<array><string>{0,0}</string><string>{300,0}</string><string>{0,300}</string></array>";
    // The first fixture holds one polygon and the second two, so the count shows what was read: 1
    // for the first fixture, 2 for the second, 3 for both.
    writeAsset("two.plist", head + "<key>02-01</key><dict><key>fixtures</key><array>" +
                                "<dict><key>polygons</key><array>" + triangle + "</array></dict>" +
                                "<dict><key>polygons</key><array>" + bigTriangle + bigTriangle + "</array></dict>" +
                                "</array></dict>" + tail);
    // Indexes start at 0 but the keys at 01: index 1 asks for "02-01", which the file has, and
    // index 0 for "01-01", which it lacks, so that call returns an empty list and logs the missing
    // key.
    const auto polygons = SortPhysics::readOutlinePolygons("two.plist", 1);
    ASSERT_EQ(polygons.size(), 1u) << "the second fixture is not read";
    EXPECT_EQ(polygons[0].size(), 3u);
    EXPECT_TRUE(SortPhysics::readOutlinePolygons("two.plist", 0).empty());
    EXPECT_TRUE(log().contains("has no body \"01-01\""));

    struct Case {
        const char* name;
        std::string file;
        const char* logged;
    };
    writeAsset("nofixtures.plist", head + "<key>01-01</key><dict><key>fixtures</key><array/></dict>" + tail);
    writeAsset("nopolygons.plist",
               head + "<key>01-01</key><dict><key>fixtures</key><array><dict/></array></dict>" + tail);
    writeAsset("flat.plist", head + "<key>01-01</key><dict><key>fixtures</key><array><dict><key>polygons</key>" +
                                 "<array><array><string>{0,0}</string><string>{1,0}</string></array></array>" +
                                 "</dict></array></dict>" + tail);
    // Each case breaks one level deeper: no file, a body with an empty fixture list, a fixture
    // without polygons, a polygon with too few points to enclose an area.
    const Case cases[] = {
        {"missing file", "missing.plist", "has no body"},
        {"no fixtures", "nofixtures.plist", "has no fixtures"},
        {"fixture without polygons", "nopolygons.plist", "has no polygons"},
        {"polygon of two points", "flat.plist", "stands in as a 160 square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        vl::PhysicsBody* body = SortPhysics::createOutlineBody(c.file, 0, SortPhysics::FLOATING_MATERIAL);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(log().contains(c.logged));
        EXPECT_EQ(body->getShapeCount(), 1u);
        // 0.1 per unit of area times 160 x 160 gives 2560, with 1 allowed either way for rounding.
        EXPECT_NEAR(body->getMass(), 0.1f * 160.f * 160.f, 1.f) << "the stand-in square has a mass and moves";
    }
}

}  // namespace

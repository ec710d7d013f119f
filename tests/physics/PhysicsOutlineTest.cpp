/*
 * Tests the way from an outline property list to a physics body, and the polygon splitting beneath
 * it. Small helpers build the file text, tests write it to a temporary directory, PhysicsOutline
 * parses it, and createBody turns a named entry into shapes with mass and filter bits. Other tests
 * skip the file and hand points to PhysicsBody or ConvexDecomposition directly. Expected masses
 * follow from density times area. Refusals show in the return value and mostly in the log as well,
 * which the tests that loop over named cases clear before each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "physics/ConvexDecomposition.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/physics/PhysicsOutline.h"

namespace vl {
namespace {

using test::EngineFixture;

std::string plist(const std::string& bodies) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>bodies</key><dict>\n" +
           bodies + "</dict>\n<key>metadata</key><dict><key>format</key><integer>1</integer></dict>\n</dict></plist>\n";
}

// Gives one plist array for one polygon or polyline. The strings go in as written, so a test can
// pass odd spacing or a broken point such as {1,}.
std::string points(const std::vector<std::string>& list) {
    std::string out = "<array>";
    for (const auto& p : list) out += "<string>" + p + "</string>";
    return out + "</array>";
}

// signedArea2 gives twice the area, with a sign that depends on the winding; abs and the division
// make clockwise and counter-clockwise outlines comparable.
double area(const std::vector<Vec2>& polygon) { return std::abs(ConvexDecomposition::signedArea2(polygon)) / 2.0; }

class PhysicsOutlineTest : public EngineFixture {};

TEST_F(PhysicsOutlineTest, ReadsBodiesFixturesShapesAndMaterials) {
    // The three fixtures use different spellings: points with spaces, negatives and an exponent
    // ({-1.5,2e1} is read as -1.5, 20), a circle that says elasticity where the first fixture says
    // restitution, and polylines with no fixture_type at all. The second body has an empty fixture
    // list and still counts.
    const std::string file = tempDir().write(
        "shape.plist",
        plist("<key>01-01</key><dict><key>anchorpoint</key><string>{0.25,0.75}</string><key>fixtures</key><array>"
              "<dict><key>density</key><real>2</real><key>friction</key><real>0.25</real>"
              "<key>restitution</key><real>0.75</real>"
              "<key>filter_categoryBits</key><integer>2</integer><key>filter_maskBits</key><integer>65535</integer>"
              "<key>filter_groupIndex</key><integer>-3</integer><key>isSensor</key><true/>"
              "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>" +
              points({"{0,0}", "{10, 0}", "{ 10 , 10 }"}) + points({"{-1.5,2e1}", "{-3,4}", "{5,6}"}) +
              "</array></dict>"
              "<dict><key>fixture_type</key><string>CIRCLE</string><key>elasticity</key><real>0.5</real>"
              "<key>circle</key><dict><key>radius</key><real>12.5</real><key>position</key>"
              "<string>{3,-4}</string></dict></dict>"
              "<dict><key>polylines</key><array>" +
              points({"{0,0}", "{100,0}", "{100,50}"}) +
              "</array></dict>"
              "</array></dict>"
              "<key>02-01</key><dict><key>fixtures</key><array/></dict>"));
    const auto outline = PhysicsOutline::readFile(file);
    ASSERT_TRUE(outline.has_value());
    EXPECT_EQ(outline->getBodies().size(), 2u);
    EXPECT_EQ(outline->getBody("03-01"), nullptr);
    const PhysicsOutline::Body* body = outline->getBody("01-01");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->anchorPoint, Vec2(0.25f, 0.75f));
    ASSERT_EQ(body->fixtures.size(), 3u);

    const auto& polygons = body->fixtures[0];
    ASSERT_EQ(polygons.polygons.size(), 2u);
    EXPECT_EQ(polygons.polygons[0], (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(polygons.polygons[1], (std::vector<Vec2>{{-1.5f, 20}, {-3, 4}, {5, 6}}));
    EXPECT_FLOAT_EQ(polygons.material.density, 2.f);
    EXPECT_FLOAT_EQ(polygons.material.friction, 0.25f);
    EXPECT_FLOAT_EQ(polygons.material.restitution, 0.75f);
    EXPECT_EQ(polygons.categoryBitmask, 2u);
    EXPECT_EQ(polygons.collisionBitmask, 65535u);
    EXPECT_EQ(polygons.group, -3);
    EXPECT_TRUE(polygons.sensor);

    const auto& circle = body->fixtures[1];
    ASSERT_EQ(circle.circles.size(), 1u);
    EXPECT_FLOAT_EQ(circle.circles[0].radius, 12.5f);
    EXPECT_EQ(circle.circles[0].centre, Vec2(3, -4));
    EXPECT_FLOAT_EQ(circle.material.restitution, 0.5f);
    EXPECT_FLOAT_EQ(circle.material.density, 1.f);  // defaults for what the file leaves out
    // Without a filter_categoryBits key the fixture belongs to every category.
    EXPECT_EQ(circle.categoryBitmask, PhysicsBody::ALL_BITS);

    ASSERT_EQ(body->fixtures[2].polylines.size(), 1u);
    EXPECT_EQ(body->fixtures[2].polylines[0].size(), 3u);
}

TEST_F(PhysicsOutlineTest, BodyKeepsEveryFixtureIncludingCircles) {
    const std::string file = tempDir().write(
        "ball.plist",
        plist("<key>ball</key><dict><key>fixtures</key><array>"
              "<dict><key>density</key><real>1</real><key>filter_categoryBits</key><integer>4</integer>"
              "<key>filter_maskBits</key><integer>6</integer><key>polygons</key><array>" +
              points({"{0,0}", "{0,10}", "{10,10}", "{10,0}"}) +
              "</array></dict>"
              "<dict><key>density</key><real>2</real><key>fixture_type</key><string>CIRCLE</string>"
              "<key>filter_categoryBits</key><integer>4</integer><key>filter_maskBits</key><integer>6</integer>"
              "<key>circle</key><dict><key>radius</key><real>10</real><key>position</key><string>{50,0}</string>"
              "</dict></dict></array></dict>"
              "<key>wall</key><dict><key>fixtures</key><array><dict><key>polylines</key><array>" +
              points({"{0,0}", "{100,0}", "{100,100}"}) + "</array></dict></array></dict>"));
    const auto outline = PhysicsOutline::readFile(file);
    ASSERT_TRUE(outline.has_value());

    PhysicsBody* ball = outline->createBody("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->isDynamic());
    EXPECT_EQ(ball->getShapeCount(), 2u);
    // The 10 by 10 square at density 1 weighs 100 and the circle of radius 10 at density 2 weighs
    // about 628.3. The sum of about 728.3 would fall short if either fixture were dropped.
    EXPECT_NEAR(ball->getMass(), 100.0 + 2.0 * std::numbers::pi * 100.0, 1e-2);
    EXPECT_EQ(ball->getCategoryBitmask(), 4u);
    EXPECT_EQ(ball->getCollisionBitmask(), 6u);

    PhysicsBody* wall = outline->createBody("wall");
    ASSERT_NE(wall, nullptr);
    // The file has neither is_static nor is_dynamic here; a body made of polylines alone comes out
    // static.
    EXPECT_FALSE(wall->isDynamic());
    EXPECT_EQ(wall->getShapeCount(), 2u);  // one segment per pair of points

    EXPECT_EQ(outline->createBody("none"), nullptr);
    EXPECT_TRUE(log().contains("no body named \"none\""));
}

// What an outline editor's body and fixture keys mean, in files written the
// way it writes them; a file without a key keeps what the shapes imply.
TEST_F(PhysicsOutlineTest, BodiesAreStaticDynamicAndAsHeavyAsTheFileSays) {
    const std::string square = points({"{0,0}", "{0,10}", "{10,10}", "{10,0}"});
    // Four points left open make three segments. Closing the loop would add a fourth, which is how
    // the shape counts below tell the two apart.
    const std::string ground = points({"{0,50}", "{0,0}", "{200,0}", "{200,50}"});  // a trough
    const auto fixture = [](const std::string& keys) { return "<dict>" + keys + "</dict>"; };
    const auto polygons = [](const std::string& list) { return "<key>polygons</key><array>" + list + "</array>"; };
    const auto density = [](int d) { return "<key>density</key><real>" + std::to_string(d) + "</real>"; };
    struct Case {
        const char* name;
        std::string bodyKeys;
        std::string fixtures;
        bool dynamic;
        std::size_t shapes;
        float mass;  // negative: not checked
    };
    // Each square has an area of 100. At density 2 it weighs 200 by itself, and a mass key
    // replaces that figure with 50. Two squares at densities 1 and 2 weigh 300 and come down to 30
    // together, and a square of density 0 can still be given 5. Static bodies report 0 even when
    // the file names a mass.
    const std::vector<Case> cases = {
        {"a polyline under polygons is an open chain", "",
         fixture("<key>fixture_type</key><string>POLYLINE</string>" + polygons(ground)), false, 3, 0.f},
        {"is_static true", "<key>is_static</key><true/>", fixture(density(2) + polygons(square)), false, 1, 0.f},
        {"is_dynamic false", "<key>is_dynamic</key><false/>", fixture(polygons(square)), false, 1, 0.f},
        {"is_dynamic true on edges", "<key>is_dynamic</key><true/>",
         fixture("<key>fixture_type</key><string>POLYLINE</string>" + polygons(ground)), true, 3, -1.f},
        {"no key: solid shapes are dynamic", "", fixture(density(2) + polygons(square)), true, 1, 200.f},
        {"the body's mass", "<key>mass</key><real>50</real>", fixture(density(2) + polygons(square)), true, 1, 50.f},
        {"the mass spread over fixtures", "<key>mass</key><integer>30</integer>",
         fixture(density(1) + polygons(square)) + fixture(density(2) + polygons(square)), true, 2, 30.f},
        {"the mass of weightless shapes", "<key>is_dynamic</key><true/><key>mass</key><real>5</real>",
         fixture(density(0) + polygons(square)), true, 1, 5.f},
        {"a static body has no mass", "<key>is_static</key><true/><key>mass</key><real>50</real>",
         fixture(polygons(square)), false, 1, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        const std::string file = tempDir().write(
            "b.plist",
            plist("<key>b</key><dict>" + c.bodyKeys + "<key>fixtures</key><array>" + c.fixtures + "</array></dict>"));
        const auto outline = PhysicsOutline::readFile(file);
        ASSERT_TRUE(outline.has_value()) << (log().lines().empty() ? "" : log().lines().back());
        PhysicsBody* body = outline->createBody("b");
        ASSERT_NE(body, nullptr) << (log().lines().empty() ? "" : log().lines().back());
        EXPECT_EQ(body->isDynamic(), c.dynamic);
        EXPECT_EQ(body->getShapeCount(), c.shapes);
        // The tolerance scales with the mass, so for the static cases it is zero and the mass must
        // be exactly 0.
        if (c.mass >= 0.f) {
            EXPECT_NEAR(body->getMass(), c.mass, 1e-3 * c.mass);
        }
    }
    // The chain stays open: a trough, not a closed box.
    const auto outline = PhysicsOutline::readFile(tempDir().write(
        "g.plist",
        plist("<key>g</key><dict><key>fixtures</key><array>" +
              fixture("<key>fixture_type</key><string>POLYLINE</string>" + polygons(ground)) + "</array></dict>")));
    ASSERT_TRUE(outline.has_value());
    // The fixture type decides where the points land: a POLYLINE list stored under polygons ends
    // up in polylines, with its four points and no repeated first one.
    const PhysicsOutline::Fixture& chain = outline->getBody("g")->fixtures[0];
    EXPECT_TRUE(chain.polygons.empty());
    ASSERT_EQ(chain.polylines.size(), 1u);
    EXPECT_EQ(chain.polylines[0].size(), 4u);
}

TEST_F(PhysicsOutlineTest, ASetMassIsTheBodysWholeMass) {
    // Two squares side by side, the right one twice as dense.
    PhysicsBody* body = PhysicsBody::create();
    ASSERT_TRUE(body->addPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {1.f, 0.f, 0.5f}));
    ASSERT_TRUE(body->addPolygon({{10, 0}, {10, 10}, {20, 10}, {20, 0}}, {2.f, 0.f, 0.5f}));
    // By density the squares weigh 100 and 200. setMass replaces the total of 300 with 3; it does
    // not give 3 to each shape.
    ASSERT_TRUE(body->setMass(3.f));
    EXPECT_NEAR(body->getMass(), 3.f, 1e-5);
    // Zero is refused, and so is a mass for a body made of an edge segment. Each refusal logs a
    // line about the mass, hence the count of 2 below.
    EXPECT_FALSE(body->setMass(0.f));
    EXPECT_FALSE(PhysicsBody::createEdgeSegment({0, 0}, {1, 0})->setMass(1.f));
    EXPECT_EQ(log().count("mass"), 2u);
}

TEST_F(PhysicsOutlineTest, MalformedFilesAreRefusedWithTheKeyPath) {
    struct Case {
        const char* name;
        std::string text;
        // Text that must appear in the log: the path of keys down to the faulty value, with
        // zero-based indices in brackets, then the reason.
        const char* line;
    };
    // In the bad point case the second string of the first polygon is broken, so the path ends in
    // polygons[0][1]. The mask 4294967296 is 2^32, one more than 32 bits can hold.
    const Case cases[] = {
        {"no bodies", "<plist><dict><key>metadata</key><dict/></dict></plist>", "bodies: no dictionary of bodies"},
        {"bad point",
         plist("<key>a</key><dict><key>fixtures</key><array><dict><key>polygons</key><array>" +
               points({"{0,0}", "{1,}", "{2,2}"}) + "</array></dict></array></dict>"),
         "bodies/a/fixtures[0]/polygons[0][1]: \"{1,}\" is not a point"},
        {"polygon not an array",
         plist("<key>a</key><dict><key>fixtures</key><array><dict><key>polygons</key><array>"
               "<string>{0,0}</string></array></dict></array></dict>"),
         "bodies/a/fixtures[0]/polygons[0]: not an array of points"},
        {"bad density",
         plist("<key>a</key><dict><key>fixtures</key><array><dict><key>density</key><string>heavy</string>"
               "</dict></array></dict>"),
         "bodies/a/fixtures[0]/density: \"heavy\" is not a number"},
        {"circle without radius",
         plist("<key>a</key><dict><key>fixtures</key><array><dict><key>circle</key><dict>"
               "<key>position</key><string>{0,0}</string></dict></dict></array></dict>"),
         "bodies/a/fixtures[0]/circle/radius: missing"},
        {"mass not positive",
         plist("<key>a</key><dict><key>mass</key><real>-2</real><key>fixtures</key><array/></dict>"),
         "bodies/a/mass: not a positive number"},
        {"is_static not a flag",
         plist("<key>a</key><dict><key>is_static</key><string>yes</string><key>fixtures</key><array/></dict>"),
         "bodies/a/is_static: not true or false"},
        {"mask out of range",
         plist("<key>a</key><dict><key>fixtures</key><array><dict><key>filter_maskBits</key>"
               "<integer>4294967296</integer></dict></array></dict>"),
         "bodies/a/fixtures[0]/filter_maskBits: not a bitmask"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        const std::string file = tempDir().write("bad.plist", c.text);
        EXPECT_FALSE(PhysicsOutline::readFile(file).has_value());
        EXPECT_TRUE(log().contains(c.line)) << (log().lines().empty() ? "" : log().lines().back());
    }
}

// An L-shaped and a comb-shaped outline: their hulls are far larger.
TEST_F(PhysicsOutlineTest, ConcavePolygonsAreSplitIntoPiecesOfTheSameArea) {
    // The L covers 3600 units (100 by 20 plus 20 by 80) while its convex hull covers 6800, so a
    // body that used the hull would miss the mass check below by far.
    const std::vector<std::vector<Vec2>> outlines = {
        {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}},
        {{0, 0},
         {300, 0},
         {300, 200},
         {250, 200},
         {250, 50},
         {200, 50},
         {200, 200},
         {150, 200},
         {150, 50},
         {100, 50},
         {100, 200},
         {50, 200},
         {50, 50},
         {0, 50}},
        // A ground with a pit, wound clockwise, with a repeated and a collinear point.
        {{0, 0}, {0, 100}, {100, 100}, {100, 100}, {150, 40}, {250, 40}, {300, 100}, {400, 100}, {400, 50}, {400, 0}},
    };
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        SCOPED_TRACE(i);
        PhysicsBody* body = PhysicsBody::create();
        ASSERT_TRUE(body->addPolygon(outlines[i], {1.f, 0.f, 0.5f}));
        EXPECT_GT(body->getShapeCount(), 1u);
        EXPECT_NEAR(body->getMass(), area(outlines[i]), 1e-3 * area(outlines[i]));

        std::vector<std::vector<Vec2>> pieces;
        std::string error;
        // The checks above see only a shape count and a mass, so the split is run again directly
        // to look at the corners of each piece.
        ASSERT_TRUE(ConvexDecomposition::decompose(outlines[i], pieces, error));
        for (const auto& piece : pieces) {
            const std::size_t n = piece.size();
            for (std::size_t k = 0; k < n; ++k) {
                const Vec2 a = piece[k], b = piece[(k + 1) % n], c = piece[(k + 2) % n];
                // Cross product of the steps from a to b and from a to c: positive for a left
                // turn, zero for points in line. For (0,0), (10,0), (10,10) it is 10 * 10 - 0 * 10
                // = 100. Asking this of every corner also means that the pieces come out
                // counter-clockwise, even from the clockwise third outline.
                EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.f) << "piece not convex";
            }
        }
    }
}

TEST_F(PhysicsOutlineTest, ManyPointedOutlinesKeepTheirAreaAndOversizedOnesAreRefused) {
    // A star of 600 spikes: every other point is reflex.
    std::vector<Vec2> star;
    for (int i = 0; i < 1200; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 1200.0;
        // Even points lie at radius 500 and odd ones at 420, so the 1200 points make 600 tips and
        // 600 notches.
        const double r = i % 2 == 0 ? 500.0 : 420.0;
        star.push_back({static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    std::vector<std::vector<Vec2>> pieces;
    std::string error;
    ASSERT_TRUE(ConvexDecomposition::decompose(star, pieces, error)) << error;
    double sum = 0.0;
    // A lost piece would lower the sum and an overlap would raise it, so the total is compared
    // with the outline's own area.
    for (const auto& piece : pieces) sum += area(piece);
    EXPECT_NEAR(sum, area(star), 1e-4 * area(star));

    // One point above the limit. The points lie on a circle, so the outline is convex and does not
    // cross itself, and the number of points is the one ground for refusing it.
    std::vector<Vec2> huge(ConvexDecomposition::MAX_POINTS + 1);
    for (std::size_t i = 0; i < huge.size(); ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(huge.size());
        huge[i] = {static_cast<float>(1000.0 * std::cos(angle)), static_cast<float>(1000.0 * std::sin(angle))};
    }
    PhysicsBody* body = PhysicsBody::create();
    EXPECT_FALSE(body->addPolygon(huge));
    EXPECT_TRUE(log().contains("more than 4096"));
}

TEST_F(PhysicsOutlineTest, ConvexPolygonStaysOneShapeInEitherWinding) {
    // This order runs clockwise with y up, and the second call uses the reverse. Both must weigh
    // 100, the area at the default density of 1; if the winding leaked into the sign of the area,
    // one of them would turn negative.
    const std::vector<Vec2> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    PhysicsBody* body = PhysicsBody::createPolygon(square);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getShapeCount(), 1u);
    EXPECT_NEAR(body->getMass(), 100.f, 1e-3f);
    PhysicsBody* reversed = PhysicsBody::createPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_NE(reversed, nullptr);
    EXPECT_NEAR(reversed->getMass(), 100.f, 1e-3f);
}

TEST_F(PhysicsOutlineTest, OutlinesThatCrossThemselvesOrHaveNoAreaAreRefused) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        const char* reason;
    };
    // The first edge of the bow tie meets its third near (6.67, 6.67). Its signed area is not
    // zero, so a test of the area alone would let it through. The flat outline has three different
    // points, but the middle one lies between the others on one line, and it is reported just as
    // the repeated point is.
    const Case cases[] = {
        {"bow tie", {{0, 0}, {20, 20}, {20, 0}, {0, 10}}, "the outline crosses itself"},
        {"flat", {{0, 0}, {5, 0}, {10, 0}}, "fewer than 3 distinct points"},
        {"repeated", {{1, 1}, {1, 1}, {1, 1}}, "fewer than 3 distinct points"},
        {"not finite", {{0, 0}, {NAN, 1}, {1, 0}}, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        PhysicsBody* body = PhysicsBody::create();
        EXPECT_FALSE(body->addPolygon(c.points));
        EXPECT_EQ(body->getShapeCount(), 0u);
        EXPECT_TRUE(log().contains(c.reason));
    }
}

TEST_F(PhysicsOutlineTest, CirclesAndEdgeChains) {
    PhysicsBody* ball = PhysicsBody::createCircle(10.f, {2.f, 0.f, 0.f}, {5, 5});
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->getMass(), 2.0 * std::numbers::pi * 100.0, 1e-2);
    // NaN needs a case of its own beside zero, because a test such as radius <= 0 is false for it.
    EXPECT_EQ(PhysicsBody::createCircle(0.f), nullptr);
    EXPECT_EQ(PhysicsBody::createCircle(NAN), nullptr);

    // A static body takes solid shapes too (a round post), and weighs nothing.
    PhysicsBody* ground = PhysicsBody::createEdgeBox({10, 10});
    EXPECT_TRUE(ground->addCircle(5.f));
    EXPECT_TRUE(ground->addEdgeChain({{0, 0}, {10, 0}, {20, 5}}));
    // Four sides of the edge box, one circle, and two segments from the three chain points. The
    // chain of a single point below has no segment to add and is refused.
    EXPECT_EQ(ground->getShapeCount(), 7u);
    EXPECT_EQ(ground->getMass(), 0.f);
    EXPECT_FALSE(ground->addEdgeChain({{0, 0}}));
}

}  // namespace
}  // namespace vl

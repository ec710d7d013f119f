/*
 * Reads collision outlines from a property list and builds physics bodies from them. The parser
 * descends from bodies to fixtures to point lists and circles, extending a key path as it goes,
 * and the first bad value logs that path and abandons the whole read. Missing optional keys leave
 * the defaults of the structure being filled. The finished outline is plain data; createBody later
 * turns one named entry into a PhysicsBody, adding fixtures first, then bitmasks, then mass,
 * because setMass works on existing shapes.
 */
#include "vl/physics/PhysicsOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "vl/base/Log.h"
#include "vl/base/RefPtr.h"
#include "vl/data/PlistReader.h"
#include "vl/data/PlistStrings.h"

namespace vl {
namespace {

// Reads one file; the first failure stops it with a line naming the key path.
class OutlineParser {
public:
    // Keeps a reference to the name, not a copy, so the string must outlive the parser.
    explicit OutlineParser(const std::string& name) : m_name(name) {}

    // Returns false in every case, so a caller can log and give up in one return statement.
    bool fail(const std::string& path, const std::string& reason) {
        vlLog("PhysicsOutline: %s: %s: %s", m_name.c_str(), path.c_str(), reason.c_str());
        return false;
    }

    // The first key in the list that is present wins, whatever else the map holds. The pointer
    // refers into the map and lasts only as long as its entry.
    static const Value* find(const ValueMap& map, std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            const auto it = map.find(key);
            if (it != map.end()) return &it->second;
        }
        return nullptr;
    }

    // An absent key counts as success and leaves out untouched, so callers load the default
    // beforehand and test for required keys themselves. Errors name the first key even when an
    // alias matched: a bad "elasticity" is reported as "restitution".
    bool number(const ValueMap& map, std::initializer_list<const char*> keys, const std::string& path, double& out) {
        const Value* v = find(map, keys);
        if (v == nullptr) return true;  // the default stays
        const std::string where = path + "/" + *keys.begin();
        switch (v->getType()) {
            case Value::Type::INTEGER:
            case Value::Type::FLOAT:
            case Value::Type::DOUBLE:
                out = v->asDouble();
                break;
            case Value::Type::STRING: {
                const std::string& s = v->asString();
                char* end = nullptr;
                out = std::strtod(s.c_str(), &end);
                // The whole string must be consumed, so "0.5" passes and "0.5x" fails. An empty
                // string needs its own test because strtod then stops at the start, which is also
                // the end.
                if (s.empty() || end != s.c_str() + s.size()) return fail(where, "\"" + s + "\" is not a number");
                break;
            }
            default:
                return fail(where, "not a number");
        }
        // strtod accepts "inf" and "nan" as complete numbers, so strings need this check as much
        // as stored values do.
        if (!std::isfinite(out)) return fail(where, "not a finite number");
        return true;
    }

    bool bits(const ValueMap& map, std::initializer_list<const char*> keys, const std::string& path,
              std::uint32_t& out) {
        // A double holds each 32-bit unsigned value exactly, so the default survives the round
        // trip when the key is absent.
        double d = out;
        if (!number(map, keys, path, d)) return false;
        // Editors write masks as unsigned 16- or 32-bit numbers; -1 means all bits.
        if (d == -1.0) d = 4294967295.0;
        // Range and whole-number checks come before the cast, which is undefined for values out of
        // range. 65535 passes; -2 and 1.5 are refused.
        if (d < 0.0 || d > 4294967295.0 || d != std::floor(d)) return fail(path + "/" + *keys.begin(), "not a bitmask");
        out = static_cast<std::uint32_t>(d);
        return true;
    }

    bool point(const Value& v, const std::string& path, Vec2& out) {
        if (v.getType() != Value::Type::STRING) return fail(path, "not a point string");
        const auto p = PlistStrings::parsePoint(v.asString());
        if (!p || !std::isfinite(p->x) || !std::isfinite(p->y))
            return fail(path, "\"" + v.asString() + "\" is not a point");
        out = *p;
        return true;
    }

    // Replaces the contents of out but sets no minimum length; addPolygon and addEdgeChain refuse
    // lists that are too short when the body is built.
    bool pointList(const Value& v, const std::string& path, std::vector<Vec2>& out) {
        if (v.getType() != Value::Type::VECTOR) return fail(path, "not an array of points");
        const ValueVector& list = v.asValueVector();
        out.clear();
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            Vec2 p;
            if (!point(list[i], path + "[" + std::to_string(i) + "]", p)) return false;
            out.push_back(p);
        }
        return true;
    }

    // Appends to out without clearing it, since a fixture may fill its polylines from two keys in
    // turn.
    bool lists(const ValueMap& map, const char* key, const std::string& path, std::vector<std::vector<Vec2>>& out) {
        const Value* v = find(map, {key});
        if (v == nullptr) return true;
        const std::string where = path + "/" + key;
        if (v->getType() != Value::Type::VECTOR) return fail(where, "not an array");
        const ValueVector& items = v->asValueVector();
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::vector<Vec2> points;
            if (!pointList(items[i], where + "[" + std::to_string(i) + "]", points)) return false;
            out.push_back(std::move(points));
        }
        return true;
    }

    bool circle(const ValueMap& map, const std::string& path, PhysicsOutline::Circle& out) {
        double radius = 0.0;
        // number() treats a missing key as success, so the required radius is looked up first.
        if (find(map, {"radius"}) == nullptr) return fail(path + "/radius", "missing");
        if (!number(map, {"radius"}, path, radius)) return false;
        if (!(radius > 0.0)) return fail(path + "/radius", "not a positive number");
        out.radius = static_cast<float>(radius);
        // Without a position the circle keeps the default centre it came with.
        if (const Value* centre = find(map, {"position", "center", "centre"})) {
            if (!point(*centre, path + "/position", out.centre)) return false;
        }
        return true;
    }

    bool fixture(const Value& v, const std::string& path, PhysicsOutline::Fixture& out) {
        if (v.getType() != Value::Type::MAP) return fail(path, "not a dictionary");
        const ValueMap& map = v.asValueMap();
        // The material's defaults are loaded first, so a fixture that names only its friction
        // keeps the default density and restitution.
        double density = out.material.density;
        double friction = out.material.friction;
        double restitution = out.material.restitution;
        double group = 0.0;
        // The chain stops at the first failure, so one bad fixture logs one reason.
        if (!number(map, {"density"}, path, density) || !number(map, {"friction"}, path, friction) ||
            !number(map, {"restitution", "elasticity"}, path, restitution) ||
            !number(map, {"filter_groupIndex", "group"}, path, group) ||
            !bits(map, {"filter_categoryBits", "category_mask"}, path, out.categoryBitmask) ||
            !bits(map, {"filter_maskBits", "collision_mask"}, path, out.collisionBitmask))
            return false;
        if (density < 0.0) return fail(path + "/density", "negative");
        out.material =
            PhysicsMaterial(static_cast<float>(density), static_cast<float>(restitution), static_cast<float>(friction));
        // The clamp keeps the cast within int, so 1e12 becomes 2147483647. A fraction is cut off:
        // 2.7 becomes 2.
        out.group = static_cast<int>(std::clamp(group, -2147483648.0, 2147483647.0));
        if (const Value* sensor = find(map, {"isSensor"})) out.sensor = sensor->asBool();

        // An outline editor keeps a fixture's chains under "polygons" too and
        // tells them apart by the fixture's type.
        const Value* type = find(map, {"fixture_type"});
        // A fixture without a type, or with one that is not a string, has its "polygons" read as
        // polygons.
        const bool chains = type != nullptr && type->getType() == Value::Type::STRING && type->asString() == "POLYLINE";
        if (!lists(map, "polygons", path, chains ? out.polylines : out.polygons) ||
            !lists(map, "polylines", path, out.polylines))
            return false;
        // A nested "circle" dictionary takes precedence. Otherwise a fixture of type CIRCLE
        // carries the radius and position among its own keys, so the fixture's map is parsed as
        // the circle.
        if (const Value* c = find(map, {"circle"})) {
            if (c->getType() != Value::Type::MAP) return fail(path + "/circle", "not a dictionary");
            PhysicsOutline::Circle circle;
            // The local variable hides the method of the same name, hence the explicit this.
            if (!this->circle(c->asValueMap(), path + "/circle", circle)) return false;
            out.circles.push_back(circle);
        } else if (type != nullptr && type->getType() == Value::Type::STRING && type->asString() == "CIRCLE") {
            PhysicsOutline::Circle circle;
            if (!this->circle(map, path, circle)) return false;
            out.circles.push_back(circle);
        }
        return true;
    }

    bool body(const Value& v, const std::string& path, PhysicsOutline::Body& out) {
        if (v.getType() != Value::Type::MAP) return fail(path, "not a dictionary");
        const ValueMap& map = v.asValueMap();
        if (const Value* anchor = find(map, {"anchorpoint"})) {
            if (!point(*anchor, path + "/anchorpoint", out.anchorPoint)) return false;
        }
        const Value* isDynamic = find(map, {"is_dynamic"});
        const Value* isStatic = find(map, {"is_static"});
        // Both flags are checked for type before either is read, so a string such as "false" is
        // refused instead of being converted.
        for (const auto& [key, flag] : {std::pair{"is_dynamic", isDynamic}, std::pair{"is_static", isStatic}}) {
            if (flag != nullptr && flag->getType() != Value::Type::BOOLEAN && flag->getType() != Value::Type::INTEGER)
                return fail(path + "/" + key, "not true or false");
        }
        // With neither flag given, dynamic stays unset and createBody decides from the shapes.
        // "is_static" true wins over "is_dynamic"; "is_static" false on its own means dynamic, but
        // beside "is_dynamic" false the body is still static.
        if (isDynamic != nullptr) out.dynamic = isDynamic->asBool();
        if (isStatic != nullptr && isStatic->asBool()) {
            if (isDynamic != nullptr && isDynamic->asBool())
                vlLog("PhysicsOutline: %s: %s: both \"is_static\" and \"is_dynamic\"; the body is static",
                      m_name.c_str(), path.c_str());
            out.dynamic = false;
        } else if (isStatic != nullptr && isDynamic == nullptr) {
            out.dynamic = true;
        }
        if (find(map, {"mass"}) != nullptr) {
            double mass = 0.0;
            if (!number(map, {"mass"}, path, mass)) return false;
            // The upper bound lies just under the largest float, about 3.4e38, so the cast cannot
            // give infinity.
            if (!(mass > 0.0) || mass > 3.0e38) return fail(path + "/mass", "not a positive number");
            out.mass = static_cast<float>(mass);
        }
        const Value* fixtures = find(map, {"fixtures"});
        // A body without fixtures is accepted and simply has no shapes.
        if (fixtures == nullptr) return true;
        if (fixtures->getType() != Value::Type::VECTOR) return fail(path + "/fixtures", "not an array");
        const ValueVector& list = fixtures->asValueVector();
        for (std::size_t i = 0; i < list.size(); ++i) {
            PhysicsOutline::Fixture f;
            if (!fixture(list[i], path + "/fixtures[" + std::to_string(i) + "]", f)) return false;
            out.fixtures.push_back(std::move(f));
        }
        return true;
    }

private:
    const std::string& m_name;
};

}  // namespace

std::optional<PhysicsOutline> PhysicsOutline::readFile(const std::string& filename) {
    const std::optional<ValueMap> root = PlistReader::readFile(filename);
    if (!root) return std::nullopt;  // PlistReader has said why
    return readFromValueMap(*root, filename);
}

std::optional<PhysicsOutline> PhysicsOutline::readFromValueMap(const ValueMap& root, const std::string& nameForLog) {
    OutlineParser parser(nameForLog);
    const auto bodies = root.find("bodies");
    if (bodies == root.end() || bodies->second.getType() != Value::Type::MAP) {
        parser.fail("bodies", "no dictionary of bodies");
        return std::nullopt;
    }
    PhysicsOutline outline;
    outline.m_name = nameForLog;
    for (const auto& [name, value] : bodies->second.asValueMap()) {
        Body body;
        // One bad body discards the whole outline, so a caller never gets a file that was read in
        // part.
        if (!parser.body(value, "bodies/" + name, body)) return std::nullopt;
        outline.m_bodies.emplace(name, std::move(body));
    }
    return outline;
}

// The pointer refers into the outline's own map, so it is valid only while the outline lives.
const PhysicsOutline::Body* PhysicsOutline::getBody(const std::string& name) const {
    const auto it = m_bodies.find(name);
    return it == m_bodies.end() ? nullptr : &it->second;
}

// A given material replaces the fixture's own for all its shapes. The first refusal stops the
// work, but shapes already added stay on the body, which is why createBody drops the body on
// failure.
bool PhysicsOutline::addFixture(PhysicsBody& body, const Fixture& fixture, const PhysicsMaterial* material,
                                float edgeWidth) {
    const PhysicsMaterial& m = material != nullptr ? *material : fixture.material;
    for (const auto& polygon : fixture.polygons) {
        if (!body.addPolygon(polygon, m)) return false;
    }
    for (const Circle& circle : fixture.circles) {
        if (!body.addCircle(circle.radius, m, circle.centre)) return false;
    }
    for (const auto& chain : fixture.polylines) {
        if (!body.addEdgeChain(chain, m, edgeWidth)) return false;
    }
    return true;
}

PhysicsBody* PhysicsOutline::createBody(const std::string& name) const {
    const Body* outline = getBody(name);
    if (outline == nullptr) {
        vlLog("PhysicsOutline: %s: no body named \"%s\"", m_name.c_str(), name.c_str());
        return nullptr;
    }
    bool solid = false;
    // Without an explicit flag, a body with any polygon or circle is dynamic, and one made only of
    // polylines is static.
    for (const Fixture& f : outline->fixtures) solid = solid || !f.polygons.empty() || !f.circles.empty();
    const bool dynamic = outline->dynamic.value_or(solid);
    // The RefPtr holds the first reference, so the early returns below free the unfinished body.
    auto body = RefPtr<PhysicsBody>::adopt(new PhysicsBody(dynamic));
    for (std::size_t i = 0; i < outline->fixtures.size(); ++i) {
        const Fixture& f = outline->fixtures[i];
        if (!addFixture(*body, f)) {
            vlLog("PhysicsOutline: %s: body \"%s\" fixture %zu refused", m_name.c_str(), name.c_str(), i);
            return nullptr;
        }
        // A body has one pair of bitmasks for all its shapes, so a fixture that differs from the
        // first can only be reported.
        if (i > 0 && (f.categoryBitmask != outline->fixtures[0].categoryBitmask ||
                      f.collisionBitmask != outline->fixtures[0].collisionBitmask)) {
            vlLog(
                "PhysicsOutline: %s: body \"%s\" fixture %zu: its bitmasks differ from the first fixture's; "
                "the body keeps the first",
                m_name.c_str(), name.c_str(), i);
        }
    }
    // The setters run after the shapes are added and retag every one of them.
    if (!outline->fixtures.empty()) {
        body->setCategoryBitmask(outline->fixtures[0].categoryBitmask);
        body->setCollisionBitmask(outline->fixtures[0].collisionBitmask);
    }
    // A static body has no mass to give: the file's is for dynamic bodies.
    if (dynamic && outline->mass && !body->setMass(*outline->mass)) {
        // The parser has already ensured a positive mass, so what can still fail here is a body
        // with no area, such as a dynamic one without fixtures.
        vlLog("PhysicsOutline: %s: body \"%s\": its mass is refused", m_name.c_str(), name.c_str());
        return nullptr;
    }
    // The extra reference goes to the autorelease pool, while the RefPtr gives up its own on
    // return. The caller gets a body that it must retain, or attach to a node, to keep.
    body->retain();
    body->autorelease();
    return body.get();
}

}  // namespace vl

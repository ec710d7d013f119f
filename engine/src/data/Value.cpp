/*
 * Holds one value of a type chosen at run time and converts it on request. m_type says which field
 * counts: m_bool, m_int, m_double (for both FLOAT and DOUBLE), m_string, or a heap-allocated
 * vector or map that the value owns alone and that may nest further values. Scalar getters convert
 * between types and fall back to 0, false or an empty string instead of reporting an error. Copies
 * are deep, and moves leave the source as NONE.
 */
#include "vl/data/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "vl/base/DecimalChars.h"

namespace vl {

namespace {

const ValueVector& emptyVector() {
    // Built on first use and kept until exit, so the const container getters can hand out a
    // reference to it.
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Leading number of the text (as strtod would read it), 0 when there is none.
double parseDouble(const std::string& text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0.0;
    const auto result = decimalFromChars(s.data(), s.data() + s.size(), value);
    if (result.ec != std::errc{} || !std::isfinite(value)) return 0.0;
    return value;
}

// Casting a double beyond the int range is undefined behaviour, so the limits are tested before
// the cast. Infinity gives 0, not INT_MAX, while 1e12 gives INT_MAX; otherwise the fraction is cut
// off towards zero, so -2.9 gives -2.
int clampToInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int parseInt(const std::string& text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    // Too long even for long long: value was not set, so the sign alone picks the limit.
    if (result.ec == std::errc::result_out_of_range) return (!s.empty() && s.front() == '-') ? INT_MIN : INT_MAX;
    if (result.ec != std::errc{}) return 0;
    // "2.9" reads as 2, "1e3" as 1000: fall back to the floating reading when
    // the number goes on.
    if (result.ptr != s.data() + s.size() && (*result.ptr == '.' || *result.ptr == 'e' || *result.ptr == 'E'))
        return clampToInt(parseDouble(text));
    // Catches whole numbers that fit long long but not int: "3000000000" ends as INT_MAX. Other
    // trailing text is ignored, so "12px" gives 12.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string formatDouble(double v) {
    char buffer[64];
    const auto result = decimalToChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Takes a float so that decimalToChars gets the float itself: 0.1f widened to double is about
// 0.100000001490116, and those extra digits mean nothing for a float.
std::string formatFloat(float v) {
    char buffer[64];
    const auto result = decimalToChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Appends to out and recurses into containers. The caller has already indented the first line, so
// only item lines and the closing bracket are indented here: a vector holding 1 at depth 0 gives
// "[", "  1" and "]" on separate lines.
void describe(const Value& v, std::string& out, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    switch (v.getType()) {
        case Value::Type::NONE:
            out += "null";
            break;
        case Value::Type::STRING:
            out += '"' + v.asString() + '"';
            break;
        case Value::Type::VECTOR: {
            out += "[\n";
            for (const Value& item : v.asValueVector()) {
                out += indent + "  ";
                describe(item, out, depth + 1);
                out += '\n';
            }
            out += indent + "]";
            break;
        }
        case Value::Type::MAP: {
            out += "{\n";
            for (const auto& [key, item] : v.asValueMap()) {
                out.append(indent).append("  ").append(key).append(": ");
                describe(item, out, depth + 1);
                out += '\n';
            }
            out += indent + "}";
            break;
        }
        default:
            out += v.asString();
            break;
    }
}

}  // namespace

const Value Value::Null;

Value::Value(bool v) : m_type(Type::BOOLEAN), m_bool(v) {}
Value::Value(int v) : m_type(Type::INTEGER), m_int(v) {}
Value::Value(float v) : m_type(Type::FLOAT), m_double(v) {}
Value::Value(double v) : m_type(Type::DOUBLE), m_double(v) {}
// A null pointer becomes an empty STRING, not NONE.
Value::Value(const char* v) : m_type(Type::STRING), m_string(v ? v : "") {}
Value::Value(std::string v) : m_type(Type::STRING), m_string(std::move(v)) {}
Value::Value(ValueVector v) : m_type(Type::VECTOR), m_vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::MAP), m_map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_double(other.m_double),
      m_string(std::move(other.m_string)),
      m_vector(std::move(other.m_vector)),
      m_map(std::move(other.m_map)) {
    // Without this the source would keep the VECTOR or MAP tag over an empty pointer, which the
    // non-const container getters dereference.
    other.reset();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // `other` may live inside this value's own container: copy it out first.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // other may be an element of this value's own vector or map. Its content is parked in a
        // local first, because replacing m_vector or m_map below destroys the old container and
        // other with it.
        Value moved;
        moved.m_type = other.m_type;
        moved.m_bool = other.m_bool;
        moved.m_int = other.m_int;
        moved.m_double = other.m_double;
        moved.m_string = std::move(other.m_string);
        moved.m_vector = std::move(other.m_vector);
        moved.m_map = std::move(other.m_map);
        other.reset();
        m_type = moved.m_type;
        m_bool = moved.m_bool;
        m_int = moved.m_int;
        m_double = moved.m_double;
        m_string = std::move(moved.m_string);
        m_vector = std::move(moved.m_vector);
        m_map = std::move(moved.m_map);
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    m_type = Type::NONE;
    m_bool = false;
    m_int = 0;
    m_double = 0.0;
    m_string.clear();
    m_vector.reset();
    m_map.reset();
}

void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_double = other.m_double;
    m_string = other.m_string;
    // Copying the container copies each element through the copy constructor, so nested containers
    // are duplicated too and no two values share one.
    m_vector = other.m_vector ? std::make_unique<ValueVector>(*other.m_vector) : nullptr;
    m_map = other.m_map ? std::make_unique<ValueMap>(*other.m_map) : nullptr;
}

int Value::asInt() const {
    switch (m_type) {
        case Type::BOOLEAN:
            return m_bool ? 1 : 0;
        case Type::INTEGER:
            return m_int;
        case Type::FLOAT:
        case Type::DOUBLE:
            return clampToInt(m_double);
        case Type::STRING:
            return parseInt(m_string);
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::BOOLEAN:
            return m_bool ? 1.0 : 0.0;
        case Type::INTEGER:
            return m_int;
        case Type::FLOAT:
        case Type::DOUBLE:
            return m_double;
        case Type::STRING:
            return parseDouble(m_string);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    const double d = asDouble();
    // Converting a double outside the float range is undefined, so large values and infinities
    // stop at 3.4e38: 1e300 gives 3.4e38f. NaN fails both tests and passes through.
    if (d > 3.4e38) return 3.4e38f;
    if (d < -3.4e38) return -3.4e38f;
    return static_cast<float>(d);
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::BOOLEAN:
            return m_bool;
        case Type::INTEGER:
            return m_int != 0;
        case Type::FLOAT:
        case Type::DOUBLE:
            return m_double != 0.0;
        case Type::STRING: {
            const std::string_view s = trimmed(m_string);
            // Only these spellings count as words; other text is true when its leading number is
            // not 0, so "0.5" is true and "no" is false.
            if (s == "true" || s == "TRUE" || s == "True" || s == "yes" || s == "YES") return true;
            return parseDouble(m_string) != 0.0;
        }
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::BOOLEAN:
            return m_bool ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(m_int);
        case Type::FLOAT:
            return formatFloat(static_cast<float>(m_double));
        case Type::DOUBLE:
            return formatDouble(m_double);
        case Type::STRING:
            return m_string;
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const { return m_vector ? *m_vector : emptyVector(); }
const ValueMap& Value::asValueMap() const { return m_map ? *m_map : emptyMap(); }

ValueVector& Value::asValueVector() {
    // Other content is discarded, even if the caller only wants to read: a non-const value holding
    // a string picks this overload and loses it. The dereference relies on the VECTOR tag coming
    // with a non-null pointer.
    if (m_type != Type::VECTOR) *this = Value(ValueVector{});
    return *m_vector;
}

ValueMap& Value::asValueMap() {
    if (m_type != Type::MAP) *this = Value(ValueMap{});
    return *m_map;
}

std::string Value::getDescription() const {
    std::string out;
    describe(*this, out, 0);
    return out;
}

bool operator==(const Value& a, const Value& b) {
    // No conversion takes place: INTEGER 1 differs from DOUBLE 1.0, although both read as 1
    // through asInt.
    if (a.m_type != b.m_type) return false;
    switch (a.m_type) {
        case Value::Type::NONE:
            return true;
        case Value::Type::BOOLEAN:
            return a.m_bool == b.m_bool;
        case Value::Type::INTEGER:
            return a.m_int == b.m_int;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            return a.m_double == b.m_double;
        case Value::Type::STRING:
            return a.m_string == b.m_string;
        case Value::Type::VECTOR:
            // a and b are const, so the read-only getters run and neither side can be converted;
            // the elements are compared by this same operator.
            return a.asValueVector() == b.asValueVector();
        case Value::Type::MAP:
            return a.asValueMap() == b.asValueMap();
    }
    return false;
}

}  // namespace vl

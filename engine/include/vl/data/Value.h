#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vl {

class Value;

// A list of values (a property-list <array>).
using ValueVector = std::vector<Value>;
// Values by key (a property-list <dict>). Ordered, so iteration is deterministic.
using ValueMap = std::map<std::string, Value>;

// A loosely typed value read from data files: none, bool, int, float, double,
// string, list or map. A plain value type with deep copies.
//
// The as...() conversions never throw and never assert: a value of another type
// converts where that makes sense ("12" -> 12, 1 -> true, 2.5 -> "2.5") and
// gives zero, false, an empty string or an empty container otherwise, so code
// reading optional keys of a file stays short.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v);
    Value(int v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    [[nodiscard]] Type getType() const { return m_type; }
    [[nodiscard]] bool isNull() const { return m_type == Type::NONE; }

    // Integers from strings accept an optional sign and decimal digits
    // (trailing text ignored); floating values are truncated toward zero and
    // clamped to the int range.
    [[nodiscard]] int asInt() const;
    [[nodiscard]] float asFloat() const;
    [[nodiscard]] double asDouble() const;
    // Strings: "true", "yes" and any non-zero number are true.
    [[nodiscard]] bool asBool() const;
    // Numbers print in the shortest form that reads back the same; containers give "".
    [[nodiscard]] std::string asString() const;

    // An empty container when the value holds something else.
    [[nodiscard]] const ValueVector& asValueVector() const;
    [[nodiscard]] const ValueMap& asValueMap() const;
    // Mutable access turns a value of another type into an empty container first.
    [[nodiscard]] ValueVector& asValueVector();
    [[nodiscard]] ValueMap& asValueMap();

    // A readable dump (for logs and test failure messages).
    [[nodiscard]] std::string getDescription() const;

    friend bool operator==(const Value& a, const Value& b);

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);

    Type m_type = Type::NONE;
    bool m_bool = false;
    int m_int = 0;
    double m_double = 0.0;  // FLOAT and DOUBLE values
    std::string m_string;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

}  // namespace vl

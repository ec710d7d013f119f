#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace contentgen {

// A small document tree shared by the JSON and property-list writers. Objects
// keep their members in insertion order so the written files read in the
// order the generator builds them and stay byte-for-byte reproducible.
class Value {
public:
    enum class Kind { Null, Bool, Int, Real, String, Array, Object };
    using Member = std::pair<std::string, Value>;

    Value() = default;
    Value(bool b) : m_kind(Kind::Bool), m_bool(b) {}
    Value(int i) : m_kind(Kind::Int), m_int(i) {}
    Value(unsigned i) : m_kind(Kind::Int), m_int(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : m_kind(Kind::Int), m_int(i) {}
    Value(double d) : m_kind(Kind::Real), m_real(d) {}
    Value(float d) : m_kind(Kind::Real), m_real(static_cast<double>(d)) {}
    Value(const char* s) : m_kind(Kind::String), m_string(s) {}
    Value(std::string s) : m_kind(Kind::String), m_string(std::move(s)) {}

    [[nodiscard]] static Value array();
    [[nodiscard]] static Value object();
    // An array of strings, the most common list in the configuration files.
    [[nodiscard]] static Value strings(const std::vector<std::string>& items);

    // Object: sets (or replaces) a member and returns *this for chaining.
    Value& set(const std::string& key, Value v);
    // Array: appends and returns *this.
    Value& push(Value v);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool boolValue() const { return m_bool; }
    [[nodiscard]] std::int64_t intValue() const { return m_int; }
    [[nodiscard]] double realValue() const { return m_real; }
    [[nodiscard]] const std::string& stringValue() const { return m_string; }
    [[nodiscard]] const std::vector<Value>& items() const { return m_items; }
    [[nodiscard]] const std::vector<Member>& members() const { return m_members; }
    [[nodiscard]] std::size_t size() const;

private:
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    std::int64_t m_int = 0;
    double m_real = 0.0;
    std::string m_string;
    std::vector<Value> m_items;
    std::vector<Member> m_members;
};

}  // namespace contentgen

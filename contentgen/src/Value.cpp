/*
 * Builds the array and object forms of the document tree; set and push return the value itself so
 * calls can be chained.
 */
#include "Value.h"

#include <cassert>

namespace contentgen {

Value Value::array() {
    Value v;
    v.m_kind = Kind::Array;
    return v;
}

Value Value::object() {
    Value v;
    v.m_kind = Kind::Object;
    return v;
}

Value Value::strings(const std::vector<std::string>& items) {
    Value v = array();
    for (const auto& s : items) {
        v.push(s);
    }
    return v;
}

Value& Value::set(const std::string& key, Value v) {
    // The kind is checked only in builds with asserts on.
    assert(m_kind == Kind::Object);
    // A repeated key replaces the value in place and keeps its first position, so the written
    // order doesn't change.
    for (auto& member : m_members) {
        if (member.first == key) {
            member.second = std::move(v);
            return *this;
        }
    }
    m_members.emplace_back(key, std::move(v));
    return *this;
}

Value& Value::push(Value v) {
    assert(m_kind == Kind::Array);
    m_items.push_back(std::move(v));
    return *this;
}

std::size_t Value::size() const {
    // Null and scalar values, strings included, count as 0.
    return m_kind == Kind::Array ? m_items.size() : m_kind == Kind::Object ? m_members.size() : 0;
}

}  // namespace contentgen

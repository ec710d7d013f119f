/*
 * Turns a Value tree into JSON text by walking it recursively and appending to one string that is
 * passed down by reference. Scalars are appended as they stand, strings and object keys go through
 * the same escaping, and doubles through a fixed four-decimal format. Containers choose their
 * layout from their contents: empty ones and lists of plain values stay on one line, the rest are
 * indented by two spaces a level.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace contentgen {
namespace {

// Bytes from 0x80 up are copied unchanged, so UTF-8 text passes through as it is.
void appendEscaped(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where plain char is signed: a UTF-8 byte would be negative
                // there, pass the test and be escaped as a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Rounds to four decimals, then trims: 0.25 becomes "0.2500" and then "0.25", while 3 becomes
// "3.0000" and stops at "3.0", because the loop keeps a zero that follows the point.
std::string realText(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", d);
    std::string s = buf;
    // Trim trailing zeros but keep one digit after the point.
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') {
        s.pop_back();
    }
    return s;
}

// Looks at direct children only. An empty array or object inside still counts as nested, so [1,
// []] is spread over several lines.
bool isFlat(const Value& v) {
    for (const auto& item : v.items()) {
        if (item.kind() == Value::Kind::Array || item.kind() == Value::Kind::Object) {
            return false;
        }
    }
    return true;
}

// Adds no indentation before the value itself; the caller has already written it, or a key. At
// depth 1 the children get four spaces and the closing bracket two.
void write(std::string& out, const Value& v, int depth) {
    const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closePad(static_cast<std::size_t>(depth) * 2, ' ');
    switch (v.kind()) {
        case Value::Kind::Null:
            out += "null";
            break;
        case Value::Kind::Bool:
            out += v.boolValue() ? "true" : "false";
            break;
        case Value::Kind::Int:
            out += std::to_string(v.intValue());
            break;
        case Value::Kind::Real:
            out += realText(v.realValue());
            break;
        case Value::Kind::String:
            appendEscaped(out, v.stringValue());
            break;
        case Value::Kind::Array:
            if (v.items().empty()) {
                out += "[]";
            } else if (isFlat(v)) {
                // Short lists of numbers and names read best on one line.
                out += '[';
                for (std::size_t i = 0; i < v.items().size(); ++i) {
                    if (i > 0) {
                        out += ", ";
                    }
                    write(out, v.items()[i], depth + 1);
                }
                out += ']';
            } else {
                out += "[\n";
                for (std::size_t i = 0; i < v.items().size(); ++i) {
                    out += pad;
                    write(out, v.items()[i], depth + 1);
                    // The comma depends on the position, since JSON allows none after the last
                    // item.
                    out += i + 1 < v.items().size() ? ",\n" : "\n";
                }
                out += closePad + "]";
            }
            break;
        case Value::Kind::Object:
            if (v.members().empty()) {
                out += "{}";
                break;
            }
            out += "{\n";
            for (std::size_t i = 0; i < v.members().size(); ++i) {
                out += pad;
                appendEscaped(out, v.members()[i].first);
                out += ": ";
                write(out, v.members()[i].second, depth + 1);
                out += i + 1 < v.members().size() ? ",\n" : "\n";
            }
            out += closePad + "}";
            break;
    }
}

}  // namespace

std::string JsonWriter::toString(const Value& value) {
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}

}  // namespace contentgen

/*
 * Turns a Value tree into property list text by walking it recursively and appending to one
 * string. Scalars become one line each, while arrays and objects wrap their children one level
 * deeper. The point and rectangle helpers stand apart from the walk: they return plain strings,
 * with their own number format, for a caller to store as string values.
 */
#include "PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace contentgen {
namespace {

// Replaces the characters that would break element text. One pass over the input means the
// ampersands it inserts are not escaped again, and UTF-8 bytes pass through unchanged.
std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string number(double d) {
    // Values within 1e-9 of a whole number print without decimals, the rest with exactly three:
    // 2.0 gives 2 and 12.3456 gives 12.346.
    if (std::fabs(d - std::round(d)) < 1e-9) {
        return std::to_string(static_cast<long long>(std::llround(d)));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", d);
    return buf;
}

void write(std::string& out, const Value& v, int depth) {
    const std::string pad(static_cast<std::size_t>(depth) * 4, ' ');
    switch (v.kind()) {
        case Value::Kind::Null:
            // Property lists have no null, so it is written as an empty string and its key stays
            // present.
            out += pad + "<string></string>\n";
            break;
        case Value::Kind::Bool:
            out += pad + (v.boolValue() ? "<true/>\n" : "<false/>\n");
            break;
        case Value::Kind::Int:
            out += pad + "<integer>" + std::to_string(v.intValue()) + "</integer>\n";
            break;
        case Value::Kind::Real: {
            char buf[40];
            // Six significant digits, so 0.1 stays 0.1 but 1234567.0 becomes 1.23457e+06.
            std::snprintf(buf, sizeof buf, "%.6g", v.realValue());
            out += pad + "<real>" + buf + "</real>\n";
            break;
        }
        case Value::Kind::String:
            out += pad + "<string>" + escaped(v.stringValue()) + "</string>\n";
            break;
        case Value::Kind::Array:
            out += pad + "<array>\n";
            for (const auto& item : v.items()) {
                write(out, item, depth + 1);
            }
            out += pad + "</array>\n";
            break;
        case Value::Kind::Object:
            out += pad + "<dict>\n";
            for (const auto& [key, item] : v.members()) {
                // The key gets four extra spaces to line up with its value, which is written at
                // depth + 1 and must follow it directly.
                out += pad + "    <key>" + escaped(key) + "</key>\n";
                write(out, item, depth + 1);
            }
            out += pad + "</dict>\n";
            break;
    }
}

}  // namespace

std::string PlistWriter::toString(const Value& value) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    write(out, value, 0);
    out += "</plist>\n";
    return out;
}

std::string PlistWriter::point(double x, double y) { return "{" + number(x) + "," + number(y) + "}"; }

std::string PlistWriter::rect(double x, double y, double w, double h) {
    // The size reuses the point format: rect(1, 2, 3.5, 4) gives {{1,2},{3.500,4}}.
    return "{" + point(x, y) + "," + point(w, h) + "}";
}

}  // namespace contentgen

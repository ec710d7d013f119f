/*
 * Reads XML property lists into Value trees. readFile() finds and loads the file, readFromData()
 * insists on a dictionary at the root, and readValueFromData() parses the XML and hands the root
 * element to Parser, which recurses through dictionaries and arrays. One bad element makes the
 * whole read fail: an empty optional travels back up and a single line is logged with the reason.
 */
#include "vl/data/PlistReader.h"

#include <tinyxml2.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "vl/base/DecimalChars.h"
#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

namespace vl {

namespace {

// Property lists from tools nest a handful of levels; a bound keeps hostile
// input from exhausting the stack.
constexpr int MAX_DEPTH = 200;

// A missing text node counts as empty. The view points into the XML document's memory, so it must
// not outlive the document.
std::string_view trimmed(const char* text) {
    std::string_view s = text ? text : "";
    while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
    while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
    return s;
}

// Use one instance per document, since the error text stays set after a failure.
class Parser {
public:
    std::optional<Value> parse(const tinyxml2::XMLElement* element, int depth) {
        // The root is depth 0, so elements down to depth 200 are accepted.
        if (depth > MAX_DEPTH) return fail("nesting deeper than 200 levels");
        const std::string_view name = element->Name() ? element->Name() : "";
        if (name == "dict") return parseDict(element, depth);
        if (name == "array") {
            ValueVector items;
            for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
                auto item = parse(child, depth + 1);
                // The failing child has already recorded the reason.
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return Value(std::move(items));
        }
        // Strings keep their surrounding white space, unlike numbers. Dates are kept as plain text
        // without a check.
        if (name == "string" || name == "date") return Value(std::string(element->GetText() ? element->GetText() : ""));
        if (name == "integer") return parseInteger(element);
        if (name == "real") return parseReal(element);
        if (name == "true") return Value(true);
        if (name == "false") return Value(false);
        if (name == "data") {
            auto bytes = PlistReader::decodeBase64(element->GetText() ? element->GetText() : "");
            if (!bytes) return fail("<data> is not valid base64 (line " + std::to_string(element->GetLineNum()) + ")");
            return Value(std::move(*bytes));
        }
        return fail("unknown element <" + std::string(name) + "> at line " + std::to_string(element->GetLineNum()));
    }

    std::string error;

private:
    std::optional<Value> fail(std::string reason) {
        // Keeps the first reason if fail() is called more than once.
        if (error.empty()) error = std::move(reason);
        return std::nullopt;
    }

    // Children must alternate between a key and its value; each turn of the loop consumes one
    // pair.
    std::optional<Value> parseDict(const tinyxml2::XMLElement* element, int depth) {
        ValueMap map;
        for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "key") != 0)
                return fail("<dict> entry without <key> at line " + std::to_string(child->GetLineNum()));
            const std::string key = child->GetText() ? child->GetText() : "";
            auto* valueElement = child->NextSiblingElement();
            if (!valueElement) return fail("<key>" + key + "</key> has no value");
            auto value = parse(valueElement, depth + 1);
            if (!value) return std::nullopt;
            // A repeated key keeps its last value, as a dictionary would.
            map[key] = std::move(*value);
            // Moves onto the value, so the loop's own step lands on the next key.
            child = valueElement;
        }
        return Value(std::move(map));
    }

    // Yields an int when the number fits, otherwise a double, so callers may meet either type.
    std::optional<Value> parseInteger(const tinyxml2::XMLElement* element) {
        std::string_view s = trimmed(element->GetText());
        // from_chars does not accept a leading plus sign.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        long long v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be consumed, so "12abc" is refused rather than read as 12.
        if (r.ec == std::errc{} && r.ptr == s.data() + s.size()) {
            if (v >= INT_MIN && v <= INT_MAX) return Value(static_cast<int>(v));
            // For example 3000000000, which is past INT_MAX.
            return Value(static_cast<double>(v));
        }
        // Some tools write "12.0" into <integer>: accept any finite number.
        double d = 0.0;
        // Also reached by whole numbers too long for long long. "12.0" stays a double here, even
        // though it would fit an int.
        const auto rd = decimalFromChars(s.data(), s.data() + s.size(), d);
        if (rd.ec == std::errc{} && rd.ptr == s.data() + s.size() && std::isfinite(d)) return Value(d);
        // Quotes at most 40 characters, which keeps the log line short.
        return fail("bad <integer> '" + std::string(s.substr(0, 40)) + "' at line " +
                    std::to_string(element->GetLineNum()));
    }

    std::optional<Value> parseReal(const tinyxml2::XMLElement* element) {
        std::string_view s = trimmed(element->GetText());
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        double d = 0.0;
        const auto r = decimalFromChars(s.data(), s.data() + s.size(), d);
        // from_chars also accepts "inf" and "nan", hence the finite check.
        if (r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(d)) return Value(d);
        return fail("bad <real> '" + std::string(s.substr(0, 40)) + "' at line " +
                    std::to_string(element->GetLineNum()));
    }
};

}  // namespace

std::optional<Value> PlistReader::readValueFromData(const char* data, std::size_t size, const std::string& nameForLog) {
    if (!data || size == 0) {
        vlLog("PlistReader: %s: empty file", nameForLog.c_str());
        return std::nullopt;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        vlLog("PlistReader: %s: malformed XML (%s)", nameForLog.c_str(), document.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // The <plist> wrapper is optional, and only its first child element is read.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        vlLog("PlistReader: %s: no value inside <plist>", nameForLog.c_str());
        return std::nullopt;
    }
    Parser parser;
    auto value = parser.parse(root, 0);
    if (!value) {
        vlLog("PlistReader: %s: %s", nameForLog.c_str(), parser.error.c_str());
        return std::nullopt;
    }
    return value;
}

std::optional<ValueMap> PlistReader::readFromData(const char* data, std::size_t size, const std::string& nameForLog) {
    auto value = readValueFromData(data, size, nameForLog);
    if (!value) return std::nullopt;
    if (value->getType() != Value::Type::MAP) {
        vlLog("PlistReader: %s: the root is not a <dict>", nameForLog.c_str());
        return std::nullopt;
    }
    // Moves the map out of the local value instead of copying the tree.
    return std::move(value->asValueMap());
}

std::optional<ValueMap> PlistReader::readFile(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(filename);
    if (path.empty()) {
        vlLog("PlistReader: %s: file not found", filename.c_str());
        return std::nullopt;
    }
    const std::string text = files->getStringFromFile(path);
    // Passes the resolved path, so later messages name the file actually read. An unreadable file
    // that gives empty text is reported as empty.
    return readFromData(text.data(), text.size(), path);
}

// Accepts white space anywhere and does not demand padding, but refuses any other character
// outside the alphabet. Empty text gives an empty result.
std::optional<std::string> PlistReader::decodeBase64(const std::string& text) {
    std::string out;
    // Four characters carry three bytes.
    out.reserve(text.size() / 4 * 3);
    // Collects six bits per character, while bits counts those not yet written out. Older bits
    // shift off the top harmlessly, as they have already been output.
    unsigned buffer = 0;
    int bits = 0;
    int padding = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            ++padding;
            continue;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        } else {
            return std::nullopt;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Takes the oldest eight pending bits: "TW" is 19 and 22, giving 1238, and shifting
            // out the 4 spare bits leaves 77, the letter M.
            out.push_back(static_cast<char>((buffer >> bits) & 0xffu));
        }
    }
    // Six bits left over mean a lone character after the last full group, too little for a byte.
    // Two or four left over are the normal tail: "TQ" decodes to "M" with four spare bits, which
    // are dropped unchecked.
    if (padding > 2 || bits >= 6) return std::nullopt;
    return out;
}

}  // namespace vl

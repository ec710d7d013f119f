/*
 * Turns scene file text into a CsbDocument, or logs one message and returns nothing. Text is first
 * parsed into a JSON tree, then a Parser walks that tree from the top-level object down through
 * the nested nodes, copying values into the definitions. Checking is strict: unknown members,
 * wrong types and out-of-range numbers stop the walk. Members that are absent leave the defaults
 * of the definition untouched, which the writer relies on when it omits them.
 */
#include "vl/ui/CsbReader.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include <rapidjson/document.h>
#include "vl/data/JsonParser.h"

#include "CsbNames.h"
#include "vl/base/Log.h"
#include "vl/platform/FileUtils.h"

namespace vl::ui {
namespace {

using Json = rapidjson::Value;

// Walks the JSON tree into a CsbDocument. The first problem found is kept with
// the path of the node it was found in; parsing stops there.
class Parser {
public:
    // Holds "path: message" after a failed walk and is empty until then.
    std::string error;

    // On failure, out may be partly filled, so the caller has to discard it.
    bool document(const Json& doc, CsbDocument& out) {
        m_path = "document";
        if (!doc.IsObject()) return fail("the top level is not an object");
        // An unknown member is an error, so a misspelled name is reported instead of being
        // silently ignored.
        if (!allowOnly(doc, {"format", "version", "spriteSheets", "root"})) return false;
        const Json* format = member(doc, "format");
        if (!format || !format->IsString() ||
            std::string_view(format->GetString(), format->GetStringLength()) != CSB_FORMAT_TAG)
            return fail("not a vorlane-ui scene file (\"format\" missing or wrong)");
        const Json* version = member(doc, "version");
        if (!version || !version->IsInt()) return fail("\"version\" missing or not an integer");
        // Only an exact match passes; both lower and higher versions are refused.
        if (version->GetInt() != CsbDocument::VERSION)
            return fail("unsupported version " + std::to_string(version->GetInt()));
        if (const Json* sheets = member(doc, "spriteSheets")) {
            if (!sheets->IsArray()) return fail("\"spriteSheets\" is not an array");
            for (const Json& s : sheets->GetArray()) {
                if (!s.IsString()) return fail("\"spriteSheets\" holds a non-string");
                out.spriteSheets.emplace_back(s.GetString(), s.GetStringLength());
            }
        }
        const Json* root = member(doc, "root");
        if (!root) return fail("\"root\" missing");
        m_path = "root";
        // The root counts as depth 1.
        return node(*root, out.root, 1);
    }

private:
    // Where the walk is now, for messages. A first child called ok under a root called menu reads:
    // root "menu" > #0 "ok".
    std::string m_path;
    // Counts nodes over the whole document, not per level, so one Parser serves one document.
    std::size_t m_nodes = 0;

    // Returns false in every case so that callers can write return fail(...). Only the first
    // message is kept, because it names the place where the walk really stopped.
    bool fail(const std::string& message) {
        if (error.empty()) error = m_path + ": " + message;
        return false;
    }

    // The value must already be known to be an object, as FindMember requires. Null means the
    // member is absent, which callers treat as an error or as "keep the default".
    static const Json* member(const Json& obj, const char* name) {
        const auto it = obj.FindMember(name);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }

    // Also needs an object. The key is compared by its stored length, so a name containing a NUL
    // character cannot pass for a shorter one.
    bool allowOnly(const Json& obj, std::initializer_list<std::string_view> names) {
        for (const auto& m : obj.GetObject()) {
            const std::string_view key(m.name.GetString(), m.name.GetStringLength());
            bool known = false;
            for (std::string_view n : names) known = known || n == key;
            if (!known) return fail("unknown member \"" + std::string(key) + "\"");
        }
        return true;
    }

    bool readFloat(const Json& v, const char* what, float& out, double min = -CsbReader::MAX_COORDINATE,
                   double max = CsbReader::MAX_COORDINATE) {
        if (!v.IsNumber()) return fail(std::string("\"") + what + "\" is not a number");
        const double d = v.GetDouble();
        // The range is tested on the double, before narrowing, because converting a double beyond
        // float's range is undefined. The isfinite test is needed for NaN, which compares false
        // against both bounds and would otherwise get through.
        if (!std::isfinite(d) || d < min || d > max) return fail(std::string("\"") + what + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }

    bool readFloats(const Json& v, const char* what, float* out, unsigned count,
                    double min = -CsbReader::MAX_COORDINATE) {
        // The count must match exactly, and out must have room for that many values. Callers can
        // raise the lower bound, as for sizes, while the upper one stays at MAX_COORDINATE.
        if (!v.IsArray() || v.Size() != count)
            return fail(std::string("\"") + what + "\" is not an array of " + std::to_string(count) + " numbers");
        for (unsigned i = 0; i < count; ++i) {
            if (!readFloat(v[i], what, out[i], min)) return false;
        }
        return true;
    }

    bool readBytes(const Json& v, const char* what, std::uint8_t* out, unsigned count) {
        if (!v.IsArray() || v.Size() != count)
            return fail(std::string("\"") + what + "\" is not an array of " + std::to_string(count) + " integers");
        for (unsigned i = 0; i < count; ++i) {
            // Tested before narrowing, so 256 is reported rather than wrapping round to 0.
            if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255)
                return fail(std::string("\"") + what + "\" needs integers from 0 to 255");
            out[i] = static_cast<std::uint8_t>(v[i].GetInt());
        }
        return true;
    }

    bool readBool(const Json& v, const char* what, bool& out) {
        if (!v.IsBool()) return fail(std::string("\"") + what + "\" is not a boolean");
        out = v.GetBool();
        return true;
    }

    bool readString(const Json& v, const char* what, std::string& out) {
        if (!v.IsString()) return fail(std::string("\"") + what + "\" is not a string");
        // Copies by length, so the result owns its text and keeps any NUL characters inside it.
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }

    bool readInt(const Json& v, const char* what, int& out) {
        if (!v.IsInt()) return fail(std::string("\"") + what + "\" is not a 32-bit integer");
        out = v.GetInt();
        return true;
    }

    bool readImage(const Json& v, const char* what, CsbImage& out) {
        if (!v.IsObject()) return fail(std::string("\"") + what + "\" is not a picture object");
        const Json* file = member(v, "file");
        const Json* frame = member(v, "frame");
        // The two tests are equal when both names are present or both are missing, and either case
        // is refused. The member count then catches a valid name accompanied by an extra one.
        if ((file != nullptr) == (frame != nullptr) || v.MemberCount() != 1)
            return fail(std::string("\"") + what + "\" needs exactly one of \"file\" or \"frame\"");
        // A file is a picture of its own, a frame is looked up as PLIST. The writer's image
        // function makes the same choice in reverse, so the two must change together.
        out.type = file ? TextureResType::LOCAL : TextureResType::PLIST;
        return readString(file ? *file : *frame, what, out.path);
    }

    bool readLayout(const Json& v, LayoutParameter& out) {
        if (!v.IsObject()) return fail("\"layout\" is not an object");
        // Pairs a member name with the optional it fills, so one loop can read all the layout
        // values.
        struct Field {
            const char* name;
            std::optional<float>* target;
        };
        // A new layout value needs an entry here and in the allowOnly list below: missing there it
        // is refused, missing here it is accepted but never stored.
        const Field fields[] = {
            {"percentX", &out.percentX},         {"percentY", &out.percentY},
            {"percentWidth", &out.percentWidth}, {"percentHeight", &out.percentHeight},
            {"marginLeft", &out.marginLeft},     {"marginRight", &out.marginRight},
            {"marginTop", &out.marginTop},       {"marginBottom", &out.marginBottom},
        };
        if (!allowOnly(v, {"percentX", "percentY", "percentWidth", "percentHeight", "marginLeft", "marginRight",
                           "marginTop", "marginBottom"}))
            return false;
        for (const Field& f : fields) {
            // An absent member leaves its optional unset, which differs from 0: a margin of 0 pins
            // the widget to the parent's edge, while no margin doesn't constrain it. An empty
            // layout object is therefore valid.
            if (const Json* m = member(v, f.name)) {
                float value = 0.f;
                if (!readFloat(*m, f.name, value)) return false;
                *f.target = value;
            }
        }
        return true;
    }

    // Reads one node and, through recursion, everything below it. The order matters: limits first,
    // then the type, then the name, then the remaining members, and the children last.
    bool node(const Json& v, CsbNodeDef& out, int depth) {
        // Bounds the recursion of this function. With the root at depth 1, exactly MAX_DEPTH
        // levels are accepted.
        if (depth > CsbReader::MAX_DEPTH)
            return fail("nodes nested deeper than " + std::to_string(CsbReader::MAX_DEPTH));
        if (++m_nodes > CsbReader::MAX_NODES)
            return fail("more than " + std::to_string(CsbReader::MAX_NODES) + " nodes");
        if (!v.IsObject()) return fail("a node is not an object");

        // Read ahead of the other members because it decides which of them are allowed, and JSON
        // members may come in any order.
        const Json* type = member(v, "type");
        if (!type || !type->IsString()) return fail("\"type\" missing or not a string");
        const auto parsedType = csbTypeFromName(std::string_view(type->GetString(), type->GetStringLength()));
        if (!parsedType)
            return fail("unknown node type \"" + std::string(type->GetString(), type->GetStringLength()) + "\"");
        out.type = *parsedType;

        // The name joins the path before the other members are read, so that their error messages
        // show it.
        if (const Json* name = member(v, "name")) {
            if (!readString(*name, "name", out.name)) return false;
            if (!out.name.empty()) m_path += " \"" + out.name + "\"";
        }

        // A Sprite takes none of the widget members below. For a Sprite they drop through to
        // typeMember, which reports them as unknown.
        const bool widget = out.type != CsbNodeType::Sprite;
        for (const auto& m : v.GetObject()) {
            const std::string_view key(m.name.GetString(), m.name.GetStringLength());
            const Json& value = m.value;
            float f2[4] = {};
            if (key == "type" || key == "name" || key == "children") {
                // These three are handled outside the loop, and skipping them keeps them from
                // being reported as unknown.
                continue;
            } else if (key == "tag") {
                if (!readInt(value, "tag", out.tag)) return false;
            } else if (key == "position") {
                if (!readFloats(value, "position", f2, 2)) return false;
                out.position = {f2[0], f2[1]};
            } else if (key == "anchor") {
                if (!readFloats(value, "anchor", f2, 2)) return false;
                out.anchor = Vec2{f2[0], f2[1]};
            } else if (key == "size") {
                // Unlike position or scale, a size may not be negative; 0 is accepted.
                if (!readFloats(value, "size", f2, 2, 0.0)) return false;
                out.size = Size{f2[0], f2[1]};
            } else if (key == "scale") {
                if (!readFloats(value, "scale", f2, 2)) return false;
                out.scale = {f2[0], f2[1]};
            } else if (key == "rotation") {
                if (!readFloat(value, "rotation", out.rotation)) return false;
            } else if (key == "zOrder") {
                if (!readInt(value, "zOrder", out.zOrder)) return false;
            } else if (key == "visible") {
                if (!readBool(value, "visible", out.visible)) return false;
            } else if (key == "opacity") {
                if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 255)
                    return fail("\"opacity\" is not an integer from 0 to 255");
                out.opacity = static_cast<std::uint8_t>(value.GetInt());
            } else if (key == "color") {
                std::uint8_t c[3];
                if (!readBytes(value, "color", c, 3)) return false;
                out.color = {c[0], c[1], c[2]};
            } else if (key == "ignoreAnchor") {
                if (!readBool(value, "ignoreAnchor", out.ignoreAnchor)) return false;
            } else if (widget && key == "customProperty") {
                if (!readString(value, "customProperty", out.customProperty)) return false;
            } else if (widget && key == "touchEnabled") {
                // out.touchEnabled is an optional, so the value is read into a plain bool first.
                // Left unset, it records that the file made no choice, which is not the same as
                // false.
                bool b = false;
                if (!readBool(value, "touchEnabled", b)) return false;
                out.touchEnabled = b;
            } else if (widget && key == "swallowTouches") {
                if (!readBool(value, "swallowTouches", out.swallowTouches)) return false;
            } else if (widget && key == "enabled") {
                if (!readBool(value, "enabled", out.enabled)) return false;
            } else if (widget && key == "layout") {
                if (!readLayout(value, out.layout)) return false;
            } else if (!typeMember(key, value, out)) {
                return false;
            }
        }
        // Can only be decided after the loop, since the image may be the last member.
        if (out.type == CsbNodeType::Sprite && out.image.empty()) return fail("a Sprite needs an \"image\"");

        if (const Json* children = member(v, "children")) {
            if (!children->IsArray()) return fail("\"children\" is not an array");
            // Each child overwrites m_path and adds its own name to it, so the parent's path is
            // kept here and put back after the loop.
            const std::string path = m_path;
            out.children.reserve(children->Size());
            for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
                // Indexes start at 0: the third child of a root named menu is shown as root "menu"
                // > #2.
                m_path = path + " > #" + std::to_string(i);
                // The child is built in place. The reference handed down stays valid because this
                // vector grows only between the recursive calls, not during one.
                out.children.emplace_back();
                if (!node((*children)[i], out.children.back(), depth + 1)) return false;
            }
            m_path = path;
        }
        return true;
    }

    // Members that belong to one node type only.
    bool typeMember(std::string_view key, const Json& value, CsbNodeDef& out) {
        // Called once the common names have been ruled out, so a key that no branch below takes
        // ends in the final error. That also covers a known name on the wrong type, such as
        // "scale9" on a Text.
        const CsbNodeType t = out.type;
        const bool sliced = t == CsbNodeType::ImageView || t == CsbNodeType::Button;
        if ((t == CsbNodeType::Sprite || t == CsbNodeType::ImageView) && key == "image")
            return readImage(value, "image", out.image);
        if (sliced && key == "scale9") return readBool(value, "scale9", out.scale9);
        if (sliced && key == "capInsets") {
            // The order is x, y, width, height, none of them negative; the writer emits the same
            // order.
            float r[4] = {};
            if (!readFloats(value, "capInsets", r, 4, 0.0)) return false;
            out.capInsets = Rect{r[0], r[1], r[2], r[3]};
            return true;
        }
        if (t == CsbNodeType::Button) {
            if (key == "normal") return readImage(value, "normal", out.normal);
            if (key == "pressed") return readImage(value, "pressed", out.pressed);
            if (key == "disabled") return readImage(value, "disabled", out.disabled);
            if (key == "title") return readTitle(value, out);
        }
        if (t == CsbNodeType::Panel) {
            if (key == "backgroundColor") {
                // Red, green, blue, alpha. All four are required here, while "color" on a node
                // takes three and leaves alpha to "opacity".
                std::uint8_t c[4];
                if (!readBytes(value, "backgroundColor", c, 4)) return false;
                out.backgroundColor = Color4B{c[0], c[1], c[2], c[3]};
                return true;
            }
            if (key == "clipping") return readBool(value, "clipping", out.clipping);
        }
        if (t == CsbNodeType::Text) {
            if (key == "text") return readString(value, "text", out.text);
            if (key == "fontName") return readString(value, "fontName", out.fontName);
            if (key == "fontSize") return readFontSize(value, out.fontSize);
        }
        return fail("unknown member \"" + std::string(key) + "\" for a " + std::string(csbTypeName(t)));
    }

    bool readFontSize(const Json& value, float& out) {
        if (!readFloat(value, "fontSize", out, 0.0, 4096.0)) return false;
        // readFloat's lower bound lets 0 through, so it is refused here. Testing the float also
        // catches a tiny positive number such as 1e-60, which becomes 0 when narrowed.
        if (out <= 0.f) return fail("\"fontSize\" must be above 0");
        return true;
    }

    bool readTitle(const Json& value, CsbNodeDef& out) {
        if (!value.IsObject()) return fail("\"title\" is not an object");
        if (!allowOnly(value, {"text", "fontSize", "color"})) return false;
        // Each of the three members may be missing and then keeps the definition's default, so a
        // title can give only its text.
        if (const Json* text = member(value, "text")) {
            if (!readString(*text, "text", out.titleText)) return false;
        }
        if (const Json* size = member(value, "fontSize")) {
            if (!readFontSize(*size, out.titleFontSize)) return false;
        }
        if (const Json* color = member(value, "color")) {
            std::uint8_t c[3];
            if (!readBytes(*color, "color", c, 3)) return false;
            out.titleColor = {c[0], c[1], c[2]};
        }
        return true;
    }
};

}  // namespace

// The name is used only in log messages. Every failure is logged here once and gives nullopt, so
// callers needn't report it again and never see a half-read document.
std::optional<CsbDocument> CsbReader::parse(std::string_view text, const std::string& nameForLog) {
    if (text.empty()) {
        vlLog("%s: scene file is empty", nameForLog.c_str());
        return std::nullopt;
    }
    rapidjson::Document json;
    const JsonParser::Result parsed = JsonParser::parse(json, text);
    if (!parsed.ok) {
        vlLog("%s: scene file is not valid JSON at offset %zu: %s", nameForLog.c_str(), parsed.offset,
              parsed.message.c_str());
        return std::nullopt;
    }
    // The parser is new for each call because its path, node count and error must start empty. The
    // document's strings are copies, so it outlives the JSON tree.
    CsbDocument document;
    Parser parser;
    if (!parser.document(json, document)) {
        vlLog("%s: %s", nameForLog.c_str(), parser.error.c_str());
        return std::nullopt;
    }
    return document;
}

// The path is resolved through FileUtils for reading, but messages show it as the caller gave it.
std::optional<CsbDocument> CsbReader::readFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        vlLog("%s: scene file not found", path.c_str());
        return std::nullopt;
    }
    const std::string text = files->getStringFromFile(full);
    return parse(text, path);
}

}  // namespace vl::ui

/*
 * Turns a CsbDocument into indented JSON text that CsbReader accepts, and can save it to a file. A
 * recursive function writes each node with its children, using small helpers for numbers, colours,
 * pictures and layout. Values equal to the defaults are left out, since the reader fills them in
 * again, and members are written only for node types the reader allows them on. Members come out
 * in a fixed order, so equal documents give equal text.
 */
#include "vl/ui/CsbWriter.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "CsbNames.h"
#include "vl/base/DecimalChars.h"
#include "vl/base/Log.h"

namespace vl::ui {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void key(Writer& w, const char* name) { w.Key(name); }

// Shortest text that reads back as the same float, so 0.1f is written as 0.1
// and not as the double nearest to it.
void number(Writer& w, float v) {
    char buf[32];
    const auto res = decimalToChars(buf, buf + sizeof buf, v);
    // RawValue copies the characters as they are, so they must already form a JSON number. That
    // calls for a finite value, as JSON has no spelling for infinity or NaN.
    w.RawValue(buf, static_cast<std::size_t>(res.ptr - buf), rapidjson::kNumberType);
}

// The length is passed on, so a NUL inside the text doesn't cut it short.
void string(Writer& w, const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); }

void pair(Writer& w, const char* name, float a, float b) {
    key(w, name);
    w.StartArray();
    number(w, a);
    number(w, b);
    w.EndArray();
}

void color3(Writer& w, const char* name, const Color3B& c) {
    key(w, name);
    w.StartArray();
    w.Uint(c.r);
    w.Uint(c.g);
    w.Uint(c.b);
    w.EndArray();
}

void image(Writer& w, const char* name, const CsbImage& img) {
    key(w, name);
    w.StartObject();
    // Writes exactly one of the two names, as the reader's readImage demands.
    key(w, img.type == TextureResType::PLIST ? "frame" : "file");
    string(w, img.path);
    w.EndObject();
}

void layout(Writer& w, const LayoutParameter& p) {
    key(w, "layout");
    w.StartObject();
    const auto opt = [&w](const char* name, const std::optional<float>& v) {
        // Tests for presence, not for a value: a margin of 0 has to be written because it still
        // pins an edge.
        if (v) {
            key(w, name);
            number(w, *v);
        }
    };
    opt("percentX", p.percentX);
    opt("percentY", p.percentY);
    opt("percentWidth", p.percentWidth);
    opt("percentHeight", p.percentHeight);
    opt("marginLeft", p.marginLeft);
    opt("marginRight", p.marginRight);
    opt("marginTop", p.marginTop);
    opt("marginBottom", p.marginBottom);
    w.EndObject();
}

void node(Writer& w, const CsbNodeDef& n) {
    // The reader starts from the same default definition, so omitting an equal value loses
    // nothing. Changing a default in CsbNodeDef thus changes the meaning of files already written.
    // Where a literal is compared below, as with 255 for opacity, it has to agree with that
    // default.
    const CsbNodeDef defaults;
    w.StartObject();
    key(w, "type");
    w.String(csbTypeName(n.type).data(), static_cast<rapidjson::SizeType>(csbTypeName(n.type).size()));
    if (!n.name.empty()) {
        key(w, "name");
        string(w, n.name);
    }
    if (n.tag != defaults.tag) {
        key(w, "tag");
        w.Int(n.tag);
    }
    if (n.position != defaults.position) pair(w, "position", n.position.x, n.position.y);
    // Anchor and size are optionals, so a size of 0 by 0 is still written; only an unset one is
    // omitted.
    if (n.anchor) pair(w, "anchor", n.anchor->x, n.anchor->y);
    if (n.size) pair(w, "size", n.size->width, n.size->height);
    if (n.scale != defaults.scale) pair(w, "scale", n.scale.x, n.scale.y);
    if (n.rotation != 0.f) {
        key(w, "rotation");
        number(w, n.rotation);
    }
    if (n.zOrder != 0) {
        key(w, "zOrder");
        w.Int(n.zOrder);
    }
    if (!n.visible) {
        key(w, "visible");
        w.Bool(false);
    }
    if (n.opacity != 255) {
        key(w, "opacity");
        w.Uint(n.opacity);
    }
    if (n.color != defaults.color) color3(w, "color", n.color);
    if (n.ignoreAnchor) {
        key(w, "ignoreAnchor");
        w.Bool(true);
    }
    // The reader refuses these members on a Sprite, so they are skipped even when set.
    if (n.type != CsbNodeType::Sprite) {
        if (!n.customProperty.empty()) {
            key(w, "customProperty");
            string(w, n.customProperty);
        }
        // An explicit false is written too, since unset means something else.
        if (n.touchEnabled) {
            key(w, "touchEnabled");
            w.Bool(*n.touchEnabled);
        }
        if (!n.swallowTouches) {
            key(w, "swallowTouches");
            w.Bool(false);
        }
        if (!n.enabled) {
            key(w, "enabled");
            w.Bool(false);
        }
        if (!n.layout.empty()) layout(w, n.layout);
    }

    // Each case may write only what the reader's typeMember accepts for that type; anything else
    // would make the file unreadable.
    switch (n.type) {
        case CsbNodeType::Sprite:
            // Written without a test because the reader requires an image on a Sprite.
            image(w, "image", n.image);
            break;
        case CsbNodeType::ImageView:
        case CsbNodeType::Button:
            if (n.type == CsbNodeType::ImageView) {
                if (!n.image.empty()) image(w, "image", n.image);
            } else {
                if (!n.normal.empty()) image(w, "normal", n.normal);
                if (!n.pressed.empty()) image(w, "pressed", n.pressed);
                if (!n.disabled.empty()) image(w, "disabled", n.disabled);
                // The title object depends on its text. Once there is text, font size and colour
                // are written as well, even at their defaults.
                if (!n.titleText.empty()) {
                    key(w, "title");
                    w.StartObject();
                    key(w, "text");
                    string(w, n.titleText);
                    key(w, "fontSize");
                    number(w, n.titleFontSize);
                    color3(w, "color", n.titleColor);
                    w.EndObject();
                }
            }
            if (n.scale9) {
                key(w, "scale9");
                w.Bool(true);
            }
            if (n.capInsets != Rect::ZERO) {
                key(w, "capInsets");
                w.StartArray();
                number(w, n.capInsets.origin.x);
                number(w, n.capInsets.origin.y);
                number(w, n.capInsets.size.width);
                number(w, n.capInsets.size.height);
                w.EndArray();
            }
            break;
        case CsbNodeType::Panel:
            if (n.backgroundColor) {
                key(w, "backgroundColor");
                w.StartArray();
                w.Uint(n.backgroundColor->r);
                w.Uint(n.backgroundColor->g);
                w.Uint(n.backgroundColor->b);
                w.Uint(n.backgroundColor->a);
                w.EndArray();
            }
            if (n.clipping) {
                key(w, "clipping");
                w.Bool(true);
            }
            break;
        case CsbNodeType::Text:
            // Written even when empty, unlike the font members below.
            key(w, "text");
            string(w, n.text);
            if (!n.fontName.empty()) {
                key(w, "fontName");
                string(w, n.fontName);
            }
            if (n.fontSize != defaults.fontSize) {
                key(w, "fontSize");
                number(w, n.fontSize);
            }
            break;
        case CsbNodeType::Node:
            break;
    }

    if (!n.children.empty()) {
        key(w, "children");
        w.StartArray();
        // The order of the children is kept, and the reader restores it.
        for (const CsbNodeDef& child : n.children) node(w, child);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

std::string CsbWriter::toString(const CsbDocument& document) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    key(w, "format");
    w.String(CSB_FORMAT_TAG.data(), static_cast<rapidjson::SizeType>(CSB_FORMAT_TAG.size()));
    key(w, "version");
    w.Int(CsbDocument::VERSION);
    if (!document.spriteSheets.empty()) {
        key(w, "spriteSheets");
        w.StartArray();
        for (const std::string& sheet : document.spriteSheets) string(w, sheet);
        w.EndArray();
    }
    key(w, "root");
    node(w, document.root);
    w.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    // Ends the file with a line break, which the JSON writer doesn't add.
    text += '\n';
    return text;
}

bool CsbWriter::writeFile(const CsbDocument& document, const std::string& path) {
    const std::string text = toString(document);
    // Binary mode keeps line ends as "\n" on every platform. Opening with trunc drops the file's
    // former content at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        vlLog("%s: cannot open the scene file for writing", path.c_str());
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the stream is tested afterwards: a full disk may
    // show up only here.
    out.close();
    if (!out) {
        vlLog("%s: writing the scene file failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace vl::ui

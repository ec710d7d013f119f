#include "vl/data/JsonParser.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace vl {
namespace {

// Forwards the reader's events to the document, counting the nesting.
struct DepthLimitedHandler {
    rapidjson::Document& doc;
    unsigned depth = 0;
    bool tooDeep = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(std::int64_t i) { return doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return enter() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth;
        return doc.EndObject(members);
    }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth;
        return doc.EndArray(elements);
    }

    bool enter() {
        if (++depth <= JsonParser::MAX_DEPTH) return true;
        tooDeep = true;
        return false;
    }
};

constexpr unsigned FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                           rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

}  // namespace

JsonParser::Result JsonParser::parse(rapidjson::Document& document, std::string_view text) {
    Result result;
    document.SetNull();
    std::size_t start = 0;
    // rapidjson's own BOM skipping takes each of the three bytes on its own,
    // so a lone 0xEF or 0xBB would vanish: only a whole mark is skipped here.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    const std::string_view body = text.substr(start);

    rapidjson::MemoryStream stream(body.data(), body.size());
    rapidjson::Reader reader;
    DepthLimitedHandler handler{document};
    rapidjson::ParseResult parsed;
    // Populate puts the handler's root value into the document only when the
    // generator succeeds, and clears the partial tree otherwise.
    auto generator = [&](rapidjson::Document& /*target*/) {
        parsed = reader.Parse<FLAGS>(stream, handler);
        return !parsed.IsError();
    };
    document.Populate(generator);

    if (parsed.IsError()) {
        result.offset = start + parsed.Offset();
        result.message = handler.tooDeep
                             ? "Nesting deeper than " + std::to_string(MAX_DEPTH) + " levels."
                             : rapidjson::GetParseError_En(parsed.Code());
        document.SetNull();
        return result;
    }
    // Stopping after the root value lets the rest of the text be checked: a
    // NUL there is a byte like any other, not an end.
    for (std::size_t i = stream.Tell(); i < body.size(); ++i) {
        const char c = body[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        result.offset = start + i;
        result.message = rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular);
        document.SetNull();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace vl

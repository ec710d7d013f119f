#include "vl/data/JsonParser.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "vl/base/DecimalChars.h"

namespace vl {
namespace {

// The decimal order of magnitude of a number token whose conversion was out
// of range: below zero it is too small for a double (it reads as zero),
// otherwise too big. Saturates, so an exponent of any length is fine.
long magnitudeOf(std::string_view token) {
    const std::size_t e = token.find_first_of("eE");
    const std::string_view mantissa = token.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
        for (; i < token.size(); ++i) exponent = std::min(exponent * 10 + (token[i] - '0'), 1'000'000'000L);
        if (negative) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return std::numeric_limits<long>::min();  // all zeros
    const long order =
        first < integerEnd ? static_cast<long>(integerEnd - first - 1) : -static_cast<long>(first - integerEnd);
    return order + exponent;
}

// Forwards the reader's events to the document, counting the nesting.
struct DepthLimitedHandler {
    rapidjson::Document& doc;
    unsigned depth = 0;
    bool tooDeep = false;
    bool numberTooBig = false;
    bool loneSurrogate = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(std::int64_t i) { return doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    // Numbers come as their text (rapidjson's own full-precision conversion
    // reads out of bounds on long mantissas with large exponents) and are
    // typed as rapidjson types them: integers as the smallest of unsigned,
    // int, 64-bit that holds them, the rest as a correctly rounded double.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool /*copy*/) {
        const std::string_view token(s, n);
        const char* end = s + n;
        if (token.find_first_of(".eE") == std::string_view::npos) {
            if (token.front() == '-') {
                std::int64_t i = 0;
                if (std::from_chars(s, end, i).ec == std::errc{}) {
                    return i >= std::numeric_limits<std::int32_t>::min() ? doc.Int(static_cast<int>(i)) : doc.Int64(i);
                }
            } else {
                std::uint64_t u = 0;
                if (std::from_chars(s, end, u).ec == std::errc{}) {
                    return u <= std::numeric_limits<std::uint32_t>::max() ? doc.Uint(static_cast<unsigned>(u))
                                                                          : doc.Uint64(u);
                }
            }
        }
        double d = 0.0;
        const std::from_chars_result r = decimalFromChars(s, end, d);
        if (r.ec == std::errc::result_out_of_range) {
            if (magnitudeOf(token) >= 0) {
                numberTooBig = true;
                return false;
            }
            d = token.front() == '-' ? -0.0 : 0.0;
        } else if (r.ec != std::errc{} || r.ptr != end) {
            return false;  // never: the reader has checked the syntax
        }
        return doc.Double(d);
    }
    // The reader turns a \uDC00..\uDFFF escape without a high half before
    // it into the bytes of a lone surrogate, which no UTF-8 reader takes
    // back (this reader included), so such a string is refused as a lone
    // high half already is.
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return wellFormed(s, n) && doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return wellFormed(s, n) && doc.Key(s, n, copy); }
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

    // The text itself was checked as UTF-8, so only an escape can give a
    // surrogate: 0xED then 0xA0..0xBF, where well-formed text has 0x80..0x9F.
    bool wellFormed(const char* s, rapidjson::SizeType n) {
        for (rapidjson::SizeType i = 0; i + 1 < n; ++i) {
            if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) {
                loneSurrogate = true;
                return false;
            }
        }
        return true;
    }

    bool enter() {
        if (++depth <= JsonParser::MAX_DEPTH) return true;
        tooDeep = true;
        return false;
    }
};

constexpr unsigned FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                           rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;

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
        result.message = handler.tooDeep        ? "Nesting deeper than " + std::to_string(MAX_DEPTH) + " levels."
                         : handler.numberTooBig ? rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig)
                         : handler.loneSurrogate
                             ? rapidjson::GetParseError_En(rapidjson::kParseErrorStringUnicodeSurrogateInvalid)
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

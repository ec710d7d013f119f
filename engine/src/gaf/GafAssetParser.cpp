/*
 * Validates a .gaf file image and fills a GafAsset from it. The container is split first into a
 * JSON header and binary blobs; the header's atlases, regions, sequences and frames are then
 * checked in that order, because later parts refer to earlier ones by index. PNG decoding comes
 * near the end, after the cheaper checks, and region rectangles are compared with the real image
 * sizes last. A failure can leave the asset partly filled, so the caller must discard it when
 * parse returns false.
 */
#include "GafAssetParser.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "GafFormat.h"
#include "vl/data/JsonParser.h"
#include "vl/platform/FileReader.h"

namespace vl {
namespace {

using Value = rapidjson::Value;

constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// PNG stores its integers high byte first, unlike the container fields that readU32 reads: 00 00
// 04 00 is 1024 here.
std::uint32_t readBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Width and height from a PNG's header chunk, read before decoding so that a
// file can't make the decoder allocate an enormous image.
bool pngDimensions(const std::vector<std::uint8_t>& png, std::uint32_t& width, std::uint32_t& height) {
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), and the width and
    // height (4 each), so the reads at 16 and 20 stay in range.
    if (png.size() < 24 || std::memcmp(png.data(), PNG_SIGNATURE, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    width = readBigEndian(png.data() + 16);
    height = readBigEndian(png.data() + 20);
    return true;
}

// Relative, '/'-separated, no empty, "." or ".." component: an animation file
// may only name images beside it or below it.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::size_t begin = 0;
    // The bound is inclusive so that a trailing slash is caught: for "img/" the second pass starts
    // at 4, the path's size, and finds an empty component. For "img" the next start is 4, past the
    // size of 3, and the loop ends.
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part(path.data() + begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        begin = end + 1;
    }
    return true;
}

// Accepts integers that fit 32 unsigned bits, so -1 and 3.0 are both refused. Like the two helpers
// below, it leaves `out` alone on failure, and a default set by the caller survives.
bool isUint(const Value& v, std::uint32_t& out) {
    if (!v.IsUint()) return false;
    out = v.GetUint();
    return true;
}

bool isInt(const Value& v, int& out) {
    if (!v.IsInt()) return false;
    out = v.GetInt();
    return true;
}

// A finite number that also fits a float.
bool isFiniteFloat(const Value& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    // The range test comes before the cast, since converting a double beyond float's range is
    // undefined; 1e39 is finite but refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// The value must be an object, which callers check first, because FindMember asserts it. The
// pointer refers into the document and is valid only as long as that is.
const Value* member(const Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

// Returns false so that a caller can record the problem and leave in one statement. Text beyond
// the buffer is cut off, and the precision limits such as %.200s in the messages keep long names
// from crowding out the rest.
bool GafAssetParser::fail(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    m_problem = buffer;
    return false;
}

bool GafAssetParser::readU32(std::size_t& offset, std::uint32_t& value) {
    // Compares the bytes left instead of computing offset + 4, which could wrap. This relies on
    // offset being no greater than m_size, which parse keeps true by checking each length before
    // adding it.
    if (m_size - offset < 4) return false;
    const std::uint8_t* p = m_data + offset;
    // Low byte first and assembled by shifts, so neither alignment nor the host's byte order
    // matters: 2A 01 00 00 gives 42 + 256 = 298.
    value =
        std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    offset += 4;
    return true;
}

bool GafAssetParser::parse(GafAsset& asset) {
    namespace fmt = gaf_format;

    // --- container ------------------------------------------------------------
    if (m_size < sizeof fmt::MAGIC || std::memcmp(m_data, fmt::MAGIC, sizeof fmt::MAGIC) != 0)
        return fail("not a .gaf file (bad signature)");
    std::size_t offset = sizeof fmt::MAGIC;
    std::uint32_t version = 0;
    std::uint32_t headerSize = 0;
    if (!readU32(offset, version) || !readU32(offset, headerSize)) return fail("truncated container header");
    if (version != fmt::VERSION) return fail("unsupported version %u", version);
    // The limit is tested before the size left, so an oversized header is reported as such even
    // when the file is also short.
    if (headerSize > fmt::MAX_HEADER_BYTES) return fail("header of %u bytes is over the limit", headerSize);
    if (m_size - offset < headerSize) return fail("truncated: header needs %u bytes", headerSize);
    const char* headerText = reinterpret_cast<const char*>(m_data + offset);
    offset += headerSize;

    std::uint32_t blobCount = 0;
    if (!readU32(offset, blobCount)) return fail("truncated: blob count missing");
    if (blobCount > fmt::MAX_ATLASES) return fail("%u blobs, more than atlases allowed", blobCount);
    // These entries point into the input buffer; nothing is copied until an atlas claims its blob.
    std::vector<std::pair<const std::uint8_t*, std::size_t>> blobs;
    for (std::uint32_t i = 0; i < blobCount; ++i) {
        std::uint32_t length = 0;
        if (!readU32(offset, length) || m_size - offset < length) return fail("truncated: blob %u", i);
        blobs.emplace_back(m_data + offset, length);
        offset += length;
    }
    // The blobs must end exactly where the data ends.
    if (offset != m_size) return fail("%zu trailing bytes after the last blob", m_size - offset);

    // --- header -----------------------------------------------------------------
    rapidjson::Document doc;
    // The header text has no terminator, so its length must go along with it.
    const JsonParser::Result parsed = JsonParser::parse(doc, std::string_view(headerText, headerSize));
    if (!parsed.ok) return fail("header JSON: %s (offset %zu)", parsed.message.c_str(), parsed.offset);
    if (!doc.IsObject()) return fail("header is not a JSON object");

    const Value* v = member(doc, "frameRate");
    float frameRate = 0.f;
    // The test is on the converted float: a tiny positive number such as 1e-60 becomes 0 and is
    // refused. That matters because GafObject divides by the rate to get a frame's duration.
    if (!v || !isFiniteFloat(*v, frameRate) || !(frameRate > 0.f) ||
        static_cast<double>(frameRate) > fmt::MAX_FRAME_RATE)
        return fail("\"frameRate\" must be a number in (0, 1000]");

    std::uint32_t frameCount = 0;
    v = member(doc, "frameCount");
    if (!v || !isUint(*v, frameCount) || frameCount < 1 || frameCount > fmt::MAX_FRAMES)
        return fail("\"frameCount\" must be an integer in [1, %u]", fmt::MAX_FRAMES);

    v = member(doc, "stage");
    float stageW = 0.f, stageH = 0.f;
    // A missing or non-object "stage" leaves both pointers null, so one message covers every way
    // it can be wrong.
    const Value* sw = v && v->IsObject() ? member(*v, "w") : nullptr;
    const Value* sh = v && v->IsObject() ? member(*v, "h") : nullptr;
    if (!sw || !sh || !isFiniteFloat(*sw, stageW) || !isFiniteFloat(*sh, stageH) || stageW < 0.f || stageH < 0.f)
        return fail("\"stage\" must be {\"w\": number >= 0, \"h\": number >= 0}");

    // Atlases.
    v = member(doc, "atlases");
    if (!v || !v->IsArray()) return fail("\"atlases\" must be an array");
    const Value& atlases = *v;
    if (atlases.Size() > fmt::MAX_ATLASES)
        return fail("%u atlases, at most %u allowed", atlases.Size(), fmt::MAX_ATLASES);
    // Tracks which blobs are claimed. Together with the check after the loop, this ensures that
    // each blob belongs to exactly one atlas.
    std::vector<bool> blobUsed(blobs.size(), false);
    std::vector<std::vector<std::uint8_t>> pngs;
    std::vector<std::string> pngNames;
    for (rapidjson::SizeType i = 0; i < atlases.Size(); ++i) {
        const Value& a = atlases[i];
        // An entry that isn't an object yields two nulls and fails the test below just like one
        // that names neither source.
        const Value* blob = a.IsObject() ? member(a, "blob") : nullptr;
        const Value* file = a.IsObject() ? member(a, "file") : nullptr;
        if ((blob == nullptr) == (file == nullptr))
            return fail("atlas %u: needs exactly one of \"blob\" and \"file\"", i);
        if (blob) {
            std::uint32_t index = 0;
            if (!isUint(*blob, index) || index >= blobs.size()) return fail("atlas %u: no blob %s", i, "of that index");
            if (blobUsed[index]) return fail("atlas %u: blob %u is already used by another atlas", i, index);
            blobUsed[index] = true;
            // Copied so that blob and file atlases both end up as owned bytes at the same index,
            // and the decoding loop needn't tell them apart.
            pngs.emplace_back(blobs[index].first, blobs[index].first + blobs[index].second);
            pngNames.push_back(m_nameForLog + " (atlas " + std::to_string(i) + ")");
        } else {
            if (!file->IsString()) return fail("atlas %u: \"file\" must be a string", i);
            // Built with the explicit length, so an embedded NUL stays in the string and the path
            // check can see it.
            const std::string rel(file->GetString(), file->GetStringLength());
            if (!isSafeRelativePath(rel))
                return fail("atlas %u: \"%.200s\" is not a relative path inside the animation's folder", i,
                            rel.c_str());
            // With an empty folder the join below would start with "/" and turn the relative name
            // into an absolute path.
            if (m_baseDir.empty())
                return fail("atlas %u: file atlas \"%.200s\" without a folder to look in", i, rel.c_str());
            const std::string full = m_baseDir + "/" + rel;
            std::string error;
            auto bytes = FileReader::readWhole(full, error);
            if (!bytes) return fail("atlas %u: can't read \"%.200s\": %s", i, full.c_str(), error.c_str());
            pngs.push_back(std::move(*bytes));
            pngNames.push_back(full);
        }
    }
    for (std::size_t i = 0; i < blobUsed.size(); ++i)
        if (!blobUsed[i]) return fail("blob %zu is not used by any atlas", i);

    // Regions (checked against the image sizes below, once those are known).
    v = member(doc, "regions");
    if (!v || !v->IsArray()) return fail("\"regions\" must be an array");
    const Value& regions = *v;
    if (regions.Size() > fmt::MAX_REGIONS)
        return fail("%u regions, at most %u allowed", regions.Size(), fmt::MAX_REGIONS);
    asset.m_regions.reserve(regions.Size());
    for (rapidjson::SizeType i = 0; i < regions.Size(); ++i) {
        const Value& r = regions[i];
        if (!r.IsObject()) return fail("region %u: not an object", i);
        GafRegion region;
        const Value* name = member(r, "name");
        if (!name || !name->IsString()) return fail("region %u: \"name\" must be a string", i);
        region.name.assign(name->GetString(), name->GetStringLength());
        const Value* atlas = member(r, "atlas");
        // Checked against the number of atlases, which lets the final loop index m_atlasSizes
        // directly.
        if (!atlas || !isUint(*atlas, region.atlas) || region.atlas >= atlases.Size())
            return fail("region %u: \"atlas\" must be an atlas index", i);
        const Value* x = member(r, "x");
        const Value* y = member(r, "y");
        const Value* w = member(r, "w");
        const Value* h = member(r, "h");
        if (!x || !y || !w || !h || !isInt(*x, region.x) || !isInt(*y, region.y) || !isInt(*w, region.width) ||
            !isInt(*h, region.height))
            return fail("region %u: \"x\", \"y\", \"w\", \"h\" must be integers", i);
        if (region.x < 0 || region.y < 0 || region.width < 1 || region.height < 1)
            return fail("region %u: rectangle %d,%d %dx%d is empty or negative", i, region.x, region.y, region.width,
                        region.height);
        // The pivot is optional: a missing coordinate keeps the value GafRegion starts with, but
        // one that is present must be valid.
        const Value* px = member(r, "px");
        const Value* py = member(r, "py");
        if ((px && !isFiniteFloat(*px, region.pivot.x)) || (py && !isFiniteFloat(*py, region.pivot.y)))
            return fail("region %u: \"px\", \"py\" must be numbers", i);
        asset.m_regions.push_back(std::move(region));
    }

    // Sequences.
    v = member(doc, "sequences");
    if (!v || !v->IsArray()) return fail("\"sequences\" must be an array");
    std::unordered_set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        const Value& s = (*v)[i];
        const Value* name = s.IsObject() ? member(s, "name") : nullptr;
        const Value* start = s.IsObject() ? member(s, "start") : nullptr;
        const Value* end = s.IsObject() ? member(s, "end") : nullptr;
        GafSequence seq;
        if (!name || !name->IsString() || !start || !end || !isUint(*start, seq.start) || !isUint(*end, seq.end))
            return fail("sequence %u: needs \"name\" (string), \"start\" and \"end\" (frame numbers)", i);
        seq.name.assign(name->GetString(), name->GetStringLength());
        if (seq.start > seq.end)
            return fail("sequence %u (\"%.100s\"): start %u is after end %u", i, seq.name.c_str(), seq.start, seq.end);
        // The end frame is inclusive, so with 10 frames the highest allowed is 9. Since start is
        // not after end, this check bounds both.
        if (seq.end >= frameCount)
            return fail("sequence %u (\"%.100s\"): end frame %u is past the last frame %u", i, seq.name.c_str(),
                        seq.end, frameCount - 1);
        // findSequence returns the first match, so a second sequence with the same name could
        // never be played.
        if (!seen.insert(seq.name).second)
            return fail("sequence %u: name \"%.100s\" is used twice", i, seq.name.c_str());
        asset.m_sequences.push_back(std::move(seq));
    }

    // Frames.
    v = member(doc, "frames");
    if (!v || !v->IsArray()) return fail("\"frames\" must be an array");
    const Value& frames = *v;
    if (frames.Size() != frameCount)
        return fail("\"frames\" has %u entries, \"frameCount\" says %u", frames.Size(), frameCount);
    // A first pass checks the shape and counts the parts, so the overall limit applies before any
    // part is stored and the reserve below is exact.
    std::size_t total = 0;
    for (rapidjson::SizeType f = 0; f < frames.Size(); ++f) {
        if (!frames[f].IsArray()) return fail("frame %u: not an array of parts", f);
        if (frames[f].Size() > fmt::MAX_PARTS_PER_FRAME)
            return fail("frame %u: %u parts, at most %u allowed", f, frames[f].Size(), fmt::MAX_PARTS_PER_FRAME);
        total += frames[f].Size();
    }
    if (total > fmt::MAX_PARTS_TOTAL) return fail("%zu parts in all, at most %zu allowed", total, fmt::MAX_PARTS_TOTAL);
    asset.m_parts.reserve(total);
    asset.m_frameOffsets.clear();
    asset.m_frameOffsets.reserve(frameCount + 1);
    // Running totals with one entry more than there are frames: frames of 2, 0 and 3 parts give 0,
    // 2, 2, 5. Frame f owns the parts from entry f up to, but not including, entry f + 1, so an
    // empty frame needs no special case.
    asset.m_frameOffsets.push_back(0);
    const auto regionCount = static_cast<std::uint32_t>(asset.m_regions.size());
    for (rapidjson::SizeType f = 0; f < frames.Size(); ++f) {
        const Value& list = frames[f];
        for (rapidjson::SizeType p = 0; p < list.Size(); ++p) {
            const Value& part = list[p];
            // The order is the region index, six transform values and the alpha. Hence the k + 1
            // below, where n[0] to n[5] form the transform and n[6] is the alpha.
            if (!part.IsArray() || part.Size() != 8)
                return fail("frame %u part %u: must be an array of 8 numbers", f, p);
            GafPart out;
            float n[7];
            // With no regions the count is 0 and every part is refused, so such a file can only
            // have empty frames.
            bool ok = isUint(part[0], out.region) && out.region < regionCount;
            if (!ok) return fail("frame %u part %u: region must be an index below %u", f, p, regionCount);
            for (rapidjson::SizeType k = 0; k < 7; ++k)
                if (!isFiniteFloat(part[k + 1], n[k]))
                    return fail("frame %u part %u: value %u is not a finite number", f, p, k + 1);
            if (n[6] < 0.f || n[6] > 1.f)
                return fail("frame %u part %u: alpha %g is outside 0..1", f, p, static_cast<double>(n[6]));
            out.transform = {n[0], n[1], n[2], n[3], n[4], n[5]};
            out.alpha = n[6];
            asset.m_parts.push_back(out);
        }
        asset.m_frameOffsets.push_back(asset.m_parts.size());
    }

    // --- atlas images -------------------------------------------------------------
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        std::uint32_t width = 0, height = 0;
        if (!pngDimensions(pngs[i], width, height)) return fail("atlas %zu: not a PNG image", i);
        // Applied to the size the header claims, before the decoder runs. At the largest allowed
        // 8192x8192 and four bytes a pixel, one image already takes 256 MiB.
        if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(fmt::MAX_IMAGE_SIDE) ||
            height > static_cast<std::uint32_t>(fmt::MAX_IMAGE_SIDE))
            return fail("atlas %zu: %ux%u pixels, at most %dx%d allowed", i, width, height, fmt::MAX_IMAGE_SIDE,
                        fmt::MAX_IMAGE_SIDE);
        std::optional<Image> image = Image::fromPngData(pngs[i].data(), pngs[i].size(), pngNames[i]);
        if (!image) {
            // The decoder has logged the file and the reason.
            m_problemLogged = true;
            return fail("atlas %zu: PNG does not decode", i);
        }
        // Taken from the decoded image, not the PNG header. Sizes and images are appended together
        // in atlas order, which keeps a region's atlas index valid for both.
        asset.m_atlasSizes.emplace_back(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
        // Counts four bytes a pixel and widens before multiplying: 1024x512 adds 2097152.
        asset.m_textureMemoryBytes +=
            static_cast<std::size_t>(image->getWidth()) * static_cast<std::size_t>(image->getHeight()) * 4u;
        asset.m_images.push_back(std::move(*image));
    }
    for (std::size_t i = 0; i < asset.m_regions.size(); ++i) {
        const GafRegion& r = asset.m_regions[i];
        const Size& s = asset.m_atlasSizes[r.atlas];
        // Widened because x + width can overflow an int when x is near its maximum. Touching the
        // edge is allowed: in a 2048-wide atlas, x 1948 with width 100 passes, while x 1949 fails.
        if (static_cast<long long>(r.x) + r.width > static_cast<long long>(s.width) ||
            static_cast<long long>(r.y) + r.height > static_cast<long long>(s.height))
            return fail("region %zu (\"%.100s\"): rectangle %d,%d %dx%d is outside its %gx%g atlas", i, r.name.c_str(),
                        r.x, r.y, r.width, r.height, static_cast<double>(s.width), static_cast<double>(s.height));
    }

    asset.m_frameRate = frameRate;
    asset.m_stageSize = {stageW, stageH};
    return true;
}

}  // namespace vl

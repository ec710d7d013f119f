/*
 * Collects atlases, regions, sequences and frames in memory and serialises them into one binary
 * container: a JSON header followed by length-prefixed blobs. The add calls append to vectors, and
 * the indices they return are positions in those vectors. The header refers to entries by the same
 * positions, so stored entries must not be reordered or removed. encode() joins encodeHeader()
 * with the stored blobs and writeToFile() puts the result on disk; both are const, so a writer can
 * be encoded, extended and encoded again.
 */
#include "vl/gaf/GafWriter.h"

#include <cassert>
#include <cmath>
#include <fstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "GafFormat.h"
#include "vl/base/Log.h"
#include "vl/media/Image.h"

namespace vl {
namespace {

// Shifting makes the low byte come first whatever the host's byte order: 0x01020304 is stored as
// 04 03 02 01.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::uint32_t GafWriter::addAtlasImage(const Image& image) { return addAtlasPng(image.encodePng()); }

std::uint32_t GafWriter::addAtlasPng(std::vector<std::uint8_t> pngBytes) {
    m_blobs.push_back(std::move(pngBytes));
    // The blob number is read after the push, so it names the bytes just stored. It differs from
    // the atlas number once file atlases are mixed in: PNG, file, PNG gives atlases 0, 1, 2 but
    // blobs 0 and 1.
    m_atlases.push_back({std::string{}, static_cast<std::uint32_t>(m_blobs.size() - 1)});
    return static_cast<std::uint32_t>(m_atlases.size() - 1);
}

std::uint32_t GafWriter::addAtlasFile(const std::string& relativePath) {
    // encodeHeader() takes an empty path to mean an embedded atlas, so an empty one here would be
    // written as a reference to blob 0.
    assert(!relativePath.empty());
    m_atlases.push_back({relativePath, 0});
    return static_cast<std::uint32_t>(m_atlases.size() - 1);
}

std::uint32_t GafWriter::addRegion(std::uint32_t atlas, const std::string& name, int x, int y, int width, int height,
                                   const Vec2& pivot) {
    m_regions.push_back({name, atlas, x, y, width, height, pivot});
    return static_cast<std::uint32_t>(m_regions.size() - 1);
}

void GafWriter::addSequence(const std::string& name, std::uint32_t startFrame, std::uint32_t endFrame) {
    m_sequences.push_back({name, startFrame, endFrame});
}

std::uint32_t GafWriter::addFrame(std::vector<GafPart> parts) {
    m_frames.push_back(std::move(parts));
    return static_cast<std::uint32_t>(m_frames.size() - 1);
}

void GafWriter::addPart(std::uint32_t frame, const GafPart& part) {
    // The index must be one that addFrame() returned. Parts keep the order in which they were
    // added, and the header lists them in that order.
    assert(frame < m_frames.size() && "addPart on a frame that was not added");
    m_frames[frame].push_back(part);
}

std::string GafWriter::encodeHeader() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    // Integral values are written as integers: shorter, and exact for the
    // common identity and whole-unit translations.
    const auto number = [&w](float v) {
        // 16777216 is 2^24; below it a float holds every whole number exactly, and the cast to an
        // integer can't overflow. So 3.0 is written as 3, while 0.5 goes through Double().
        if (std::isfinite(v) && std::fabs(v) < 16777216.f && std::trunc(v) == v) {
            w.Int64(static_cast<long long>(v));
        } else {
            w.Double(static_cast<double>(v));
        }
    };
    w.StartObject();
    w.Key("frameRate");
    number(m_frameRate);
    w.Key("frameCount");
    // A declared count takes precedence over the frames held here, so the two can differ in the
    // file.
    w.Uint(m_hasDeclaredFrameCount ? m_declaredFrameCount : getFrameCount());
    w.Key("stage");
    w.StartObject();
    w.Key("w");
    number(m_stageSize.width);
    w.Key("h");
    number(m_stageSize.height);
    w.EndObject();

    w.Key("atlases");
    w.StartArray();
    for (const Atlas& a : m_atlases) {
        w.StartObject();
        // An atlas gets either "blob" or "file", not both, so the key itself tells a reader where
        // the pixels are.
        if (a.file.empty()) {
            w.Key("blob");
            w.Uint(a.blob);
        } else {
            w.Key("file");
            w.String(a.file.c_str(), static_cast<rapidjson::SizeType>(a.file.size()));
        }
        w.EndObject();
    }
    w.EndArray();

    w.Key("regions");
    w.StartArray();
    for (const GafRegion& r : m_regions) {
        w.StartObject();
        w.Key("name");
        w.String(r.name.c_str(), static_cast<rapidjson::SizeType>(r.name.size()));
        w.Key("atlas");
        w.Uint(r.atlas);
        w.Key("x");
        w.Int(r.x);
        w.Key("y");
        w.Int(r.y);
        w.Key("w");
        w.Int(r.width);
        w.Key("h");
        w.Int(r.height);
        // The pivot is optional in the file; leaving the default out keeps headers small.
        if (r.pivot.x != 0.f || r.pivot.y != 0.f) {
            w.Key("px");
            number(r.pivot.x);
            w.Key("py");
            number(r.pivot.y);
        }
        w.EndObject();
    }
    w.EndArray();

    w.Key("sequences");
    w.StartArray();
    for (const GafSequence& s : m_sequences) {
        w.StartObject();
        w.Key("name");
        w.String(s.name.c_str(), static_cast<rapidjson::SizeType>(s.name.size()));
        w.Key("start");
        w.Uint(s.start);
        w.Key("end");
        w.Uint(s.end);
        w.EndObject();
    }
    w.EndArray();

    w.Key("frames");
    w.StartArray();
    for (const auto& frame : m_frames) {
        w.StartArray();
        for (const GafPart& p : frame) {
            // A part is a bare array of eight numbers whose meaning is their position, so the
            // order is part of the format. Region 3 with an identity transform and full alpha
            // becomes [3,1,0,0,1,0,0,1].
            w.StartArray();
            w.Uint(p.region);
            number(p.transform.a);
            number(p.transform.b);
            number(p.transform.c);
            number(p.transform.d);
            number(p.transform.tx);
            number(p.transform.ty);
            number(p.alpha);
            w.EndArray();
        }
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

// Layout: magic, version, header length, header, blob count, then each blob after its own length,
// with the numbers as 32-bit values. A 10-byte header and one 5-byte blob add 4+4+10+4+4+5 = 31
// bytes to the magic. It works from its arguments alone and reads no writer state.
std::vector<std::uint8_t> GafWriter::encodeContainer(const std::string& header,
                                                     const std::vector<std::vector<std::uint8_t>>& blobs) {
    std::vector<std::uint8_t> out(std::begin(gaf_format::MAGIC), std::end(gaf_format::MAGIC));
    putU32(out, gaf_format::VERSION);
    putU32(out, static_cast<std::uint32_t>(header.size()));
    out.insert(out.end(), header.begin(), header.end());
    putU32(out, static_cast<std::uint32_t>(blobs.size()));
    for (const auto& blob : blobs) {
        putU32(out, static_cast<std::uint32_t>(blob.size()));
        out.insert(out.end(), blob.begin(), blob.end());
    }
    return out;
}

std::vector<std::uint8_t> GafWriter::encode() const { return encodeContainer(encodeHeader(), m_blobs); }

bool GafWriter::writeToFile(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = encode();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        vlLog("GafWriter: %s: can't open the file for writing", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so the test below also catches errors that
    // appear only then, such as a full disk.
    out.close();
    if (!out) {
        vlLog("GafWriter: %s: write failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace vl

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vl/gaf/GafAsset.h"

namespace vl {

// Checks and parses a .gaf file image into a GafAsset (docs/formats/gaf.md).
// Runs on any thread: it touches nothing but the asset it fills, the files of
// file atlases and the log. Stops at the first problem, which problem() names.
class GafAssetParser {
public:
    GafAssetParser(const std::uint8_t* data, std::size_t size, std::string baseDir)
        : m_data(data), m_size(size), m_baseDir(std::move(baseDir)) {}

    // Fills `asset`; false with problem() set on the first rule broken.
    [[nodiscard]] bool parse(GafAsset& asset);
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // Whether the problem was already logged by the PNG decoder.
    [[nodiscard]] bool problemLogged() const { return m_problemLogged; }

    void setNameForLog(std::string name) { m_nameForLog = std::move(name); }

private:
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool readU32(std::size_t& offset, std::uint32_t& value);

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::string m_baseDir;
    std::string m_nameForLog;
    std::string m_problem;
    bool m_problemLogged = false;
};

}  // namespace vl

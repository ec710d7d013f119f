#pragma once

#include <cstddef>
#include <cstdint>

// Constants of the .gaf container shared by the writer and the loader
// (docs/formats/gaf.md).
namespace vl::gaf_format {

inline constexpr std::uint8_t MAGIC[8] = {0x56, 0x4C, 0x47, 0x41, 0x46, 0x0D, 0x0A, 0x1A};
inline constexpr std::uint32_t VERSION = 1;

inline constexpr std::size_t MAX_HEADER_BYTES = 64u << 20;
inline constexpr std::uint32_t MAX_ATLASES = 64;
inline constexpr std::uint32_t MAX_REGIONS = 65536;
inline constexpr std::uint32_t MAX_FRAMES = 100000;
inline constexpr std::uint32_t MAX_PARTS_PER_FRAME = 4096;
inline constexpr std::size_t MAX_PARTS_TOTAL = 4u << 20;
inline constexpr int MAX_IMAGE_SIDE = 8192;
inline constexpr double MAX_FRAME_RATE = 1000.0;

}  // namespace vl::gaf_format

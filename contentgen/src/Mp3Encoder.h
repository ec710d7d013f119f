#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

// Encodes mono samples (-1..1) as an MP3 stream with LAME: constant bit rate,
// no ID3 tag, and an Info frame with the encoder delay and padding, so that
// gapless decoders return exactly the samples given. Equal input gives equal
// bytes.
class Mp3Encoder {
public:
    [[nodiscard]] static std::vector<std::uint8_t> encode(const std::vector<float>& samples, int sampleRate,
                                                          int kbps = 96);
};

}  // namespace contentgen

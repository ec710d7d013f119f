#pragma once

#include <string>

namespace vl::test {

// Bytes of an MPEG-1 Layer III file of `frames` silent mono frames at
// 44.1 kHz, 128 kbit/s: 1152 samples (about 26 ms) per frame. Made by hand so
// the audio tests need no encoder and no committed binaries.
inline std::string silentMp3(int frames) {
    // Frame header: sync, MPEG-1, layer III, no CRC | 128 kbit/s, 44.1 kHz, no
    // padding | mono. Zero side information and main data decode as silence.
    constexpr int kFrameBytes = 144 * 128000 / 44100;  // 417
    std::string frame(kFrameBytes, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0xC0);
    std::string data;
    data.reserve(static_cast<std::size_t>(frames) * kFrameBytes);
    for (int i = 0; i < frames; ++i) data += frame;
    return data;
}

// Duration in seconds of such a file.
constexpr double silentMp3Seconds(int frames) { return frames * 1152.0 / 44100.0; }

}  // namespace vl::test

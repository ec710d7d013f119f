#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>

namespace contentgen {

std::vector<std::uint8_t> Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kbps) {
    lame_global_flags* gfp = lame_init();
    lame_set_in_samplerate(gfp, sampleRate);
    lame_set_out_samplerate(gfp, sampleRate);
    lame_set_num_channels(gfp, 1);
    lame_set_mode(gfp, MONO);
    lame_set_brate(gfp, kbps);
    lame_set_quality(gfp, 5);
    // The Info frame records the encoder's delay and padding, so a gapless
    // decoder gives back exactly the samples encoded (a loop stays a loop).
    lame_set_bWriteVbrTag(gfp, 1);
    lame_set_write_id3tag_automatic(gfp, 0);
    std::vector<std::uint8_t> out;
    if (lame_init_params(gfp) < 0) {
        lame_close(gfp);
        return out;
    }
    const int count = static_cast<int>(samples.size());
    // Worst case given by LAME's documentation: 1.25 * samples + 7200.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(count) * 5 / 4 + 7200);
    const int written = lame_encode_buffer_ieee_float(gfp, samples.data(), samples.data(), count, buffer.data(),
                                                      static_cast<int>(buffer.size()));
    if (written > 0) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(gfp, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed > 0) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    }
    // The stream starts with a blank Info frame; LAME fills it in at the end.
    std::vector<unsigned char> tag(buffer.size());
    const std::size_t tagSize = lame_get_lametag_frame(gfp, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) {
        std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
    }
    lame_close(gfp);
    return out;
}

}  // namespace contentgen

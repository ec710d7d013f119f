#include "Mp3Info.h"

#if defined(__EMSCRIPTEN__)
// The browser build has no libmpg123; SDL2_mixer's own decoder counts frames.
// Private to this file, as SDL2_mixer keeps its own copy private to its.
#define DR_MP3_IMPLEMENTATION
#define DRMP3_API static
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#include <dr_mp3.h>
#pragma clang diagnostic pop
#else
#include <mpg123.h>
#endif

namespace vl {

#if defined(__EMSCRIPTEN__)

std::optional<double> Mp3Info::readDuration(const std::string& path) {
    drmp3 mp3;
    if (!drmp3_init_file(&mp3, path.c_str(), nullptr)) return std::nullopt;
    std::optional<double> duration;
    // Counting decodes every frame, so the length does not rest on a header.
    const drmp3_uint64 frames = drmp3_get_pcm_frame_count(&mp3);
    if (frames > 0 && mp3.sampleRate > 0) duration = static_cast<double>(frames) / mp3.sampleRate;
    drmp3_uninit(&mp3);
    return duration;
}

#else

std::optional<double> Mp3Info::readDuration(const std::string& path) {
    // Needed once by libmpg123 before 1.27, harmless after.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return std::nullopt;

    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) return std::nullopt;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);

    std::optional<double> duration;
    if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // Scanning walks every frame, so the length does not rest on a header
        // that may be missing or wrong.
        if (mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            mpg123_scan(handle) == MPG123_OK) {
            const auto samples = mpg123_length(handle);
            if (samples > 0) duration = static_cast<double>(samples) / static_cast<double>(rate);
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return duration;
}

#endif

}  // namespace vl

// Checks of the content pack's sounds as the player hears them (decoded from
// the MP3 files): no clipping, effects at one loudness, every file its own
// sound, effects that fade out instead of stopping on a click, and a music
// loop with neither gap nor click at its seam.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Loudness.h"
#include "vl/audio/SdlAudioBackend.h"

namespace fs = std::filesystem;
using contentgen::Loudness;

namespace {

const fs::path kAudio = fs::path(VL_CONTENT_DIR) / "res" / "audio";

struct Decoded {
    std::vector<float> samples;  // mono
    long rate = 0;
};

// Decodes as the player does (libmpg123, gapless: the encoder's delay and
// padding, when the file records them, are not part of the sound).
std::optional<Decoded> decode(const fs::path& file) {
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return std::nullopt;
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) return std::nullopt;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_FORCE_MONO | MPG123_QUIET | MPG123_GAPLESS, 0.0);
    std::optional<Decoded> out;
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        Decoded d;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle, &d.rate, &channels, &encoding) == MPG123_OK) {
            std::vector<unsigned char> buffer(65536);
            std::size_t done = 0;
            int rc = MPG123_OK;
            while ((rc = mpg123_read(handle, buffer.data(), buffer.size(), &done)) == MPG123_OK || done > 0) {
                const auto* f = reinterpret_cast<const float*>(buffer.data());
                d.samples.insert(d.samples.end(), f, f + done / sizeof(float));
                if (rc != MPG123_OK) break;
            }
            if (rc == MPG123_DONE) out = std::move(d);
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return out;
}

std::vector<fs::path> audioFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAudio)) {
        if (entry.is_regular_file() && entry.path().extension() == ".mp3") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string name(const fs::path& file) { return fs::relative(file, kAudio).string(); }

Loudness::Measure measure(const fs::path& file) {
    const std::optional<Decoded> d = decode(file);
    EXPECT_TRUE(d.has_value()) << name(file) << " does not decode";
    return d ? Loudness::measure(d->samples, static_cast<int>(d->rate)) : Loudness::Measure{};
}

TEST(AudioContentTest, NoSoundPeaksAboveMinusOneDecibel) {
    const std::vector<fs::path> files = audioFiles();
    ASSERT_GT(files.size(), 40u);
    for (const fs::path& file : files) {
        const Loudness::Measure m = measure(file);
        EXPECT_LT(m.truePeakDb, -1.0) << name(file) << ": true peak " << m.truePeakDb << " dBFS";
        EXPECT_GT(m.truePeakDb, -30.0) << name(file) << " is nearly silent";
    }
}

TEST(AudioContentTest, EffectsShareOneLoudnessAndTheMusicSitsBelowThem) {
    // The named effects are the files at the top of the audio folder (voices
    // live in one folder per emotion).
    std::map<std::string, double> effects;
    for (const fs::path& file : audioFiles()) {
        if (file.parent_path() != kAudio || file.filename() == "BGM.mp3") continue;
        effects[name(file)] = measure(file).maxMomentary;
    }
    ASSERT_GT(effects.size(), 20u);
    const auto [quietest, loudest] = std::minmax_element(
        effects.begin(), effects.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second - quietest->second, 3.0)
        << "effects from " << quietest->first << " (" << quietest->second << " LUFS) to " << loudest->first << " ("
        << loudest->second << " LUFS)";

    // Under the effects (so they stand out over it) but not by much.
    const double music = measure(kAudio / "BGM.mp3").integrated;
    const double effect = (quietest->second + loudest->second) / 2.0;
    EXPECT_GE(effect - music, 0.0) << "music " << music << " LUFS, effects about " << effect;
    EXPECT_LE(effect - music, 6.0) << "music " << music << " LUFS, effects about " << effect;
}

TEST(AudioContentTest, EverySoundFileIsItsOwn) {
    std::map<std::string, std::string> seen;  // contents -> first file
    for (const fs::path& file : audioFiles()) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const auto [it, fresh] = seen.emplace(bytes.str(), name(file));
        EXPECT_TRUE(fresh) << name(file) << " is the same file as " << it->second;
    }
}

TEST(AudioContentTest, MusicLoopsWithoutGapOrClick) {
    const std::optional<Decoded> music = decode(kAudio / "BGM.mp3");
    ASSERT_TRUE(music);
    const std::vector<float>& s = music->samples;
    // 16 bars of 4 beats at 120 a minute: exactly 32 s, no encoder delay or padding.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(32 * music->rate));
    ASSERT_GT(s.size(), 4410u);

    // Sound right up to both ends: no silence to hiccup through at the seam.
    const auto rms = [&s](std::size_t from, std::size_t count) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
        return std::sqrt(sum / static_cast<double>(count));
    };
    const std::size_t window = static_cast<std::size_t>(music->rate) / 50;  // 20 ms
    const double typical = rms(0, s.size());
    EXPECT_GT(rms(0, window), typical * 0.1) << "the loop starts with silence";
    EXPECT_GT(rms(s.size() - window, window), typical * 0.1) << "the loop ends with silence";

    // The step across the seam is no larger than the steps inside the music.
    float largestStep = 0.f;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

TEST(AudioContentTest, EveryEffectFadesOutToSilence) {
    // A sound that stops while it still sounds clicks: decoded, the last 5 ms
    // of every effect and voice stay under -40 dBFS.
    const std::size_t window = 44100 / 200;
    for (const fs::path& file : audioFiles()) {
        if (file == kAudio / "BGM.mp3") continue;  // it loops, see below
        const std::optional<Decoded> d = decode(file);
        ASSERT_TRUE(d) << name(file);
        ASSERT_GT(d->samples.size(), window) << name(file);
        float peak = 0.f;
        for (std::size_t i = d->samples.size() - window; i < d->samples.size(); ++i) {
            peak = std::max(peak, std::fabs(d->samples[i]));
        }
        EXPECT_LT(20.0 * std::log10(std::max(peak, 1e-12f)), -40.0) << name(file) << " ends on a click";
    }
}

TEST(AudioContentTest, ThePlayerDecodesEveryFileAsTheseChecksDo) {
    // The device player decodes through SDL_mixer (libmpg123 behind it): its
    // samples are the gapless decode above, sample for sample (to 16 bits),
    // with neither the encoder's delay nor its padding (26 ms at the seam of
    // a decoder that keeps them).
    vl::SdlAudioBackend backend("dummy");
    if (!backend.open()) GTEST_SKIP() << "no SDL audio (not even the dummy driver)";
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_GE(channels, 1);
    for (const fs::path& file : audioFiles()) {
        const std::optional<Decoded> ours = decode(file);
        ASSERT_TRUE(ours) << name(file);
        ASSERT_EQ(ours->rate, rate) << name(file);
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << name(file) << ": " << Mix_GetError();
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t frames = chunk->alen / sizeof(Sint16) / static_cast<std::size_t>(channels);
        EXPECT_EQ(frames, ours->samples.size()) << name(file);
        float largest = 0.f;
        for (std::size_t i = 0; i < std::min(frames, ours->samples.size()); ++i) {
            const float theirs = static_cast<float>(pcm[i * static_cast<std::size_t>(channels)]) / 32768.f;
            largest = std::max(largest, std::fabs(theirs - ours->samples[i]));
        }
        EXPECT_LT(largest, 2.f / 32768.f) << name(file) << " decodes otherwise in the player";
        Mix_FreeChunk(chunk);
    }
}

TEST(AudioContentTest, ThePlayerLoopsTheMusicAtItsLoopPoint) {
    // The device player decodes the file whole and loops all of it: its length
    // must be the loop's, not the loop plus the encoder's delay and padding.
    vl::SdlAudioBackend backend("dummy");
    if (!backend.open()) GTEST_SKIP() << "no SDL audio (not even the dummy driver)";
    const std::optional<float> seconds = backend.load((kAudio / "BGM.mp3").string());
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 32.f, 0.001f);
}

}  // namespace

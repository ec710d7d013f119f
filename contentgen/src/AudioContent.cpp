#include "AudioContent.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Mp3Encoder.h"
#include "SoundSynth.h"

namespace contentgen {
namespace {

using Wave = SoundSynth::Wave;
using Vowel = SoundSynth::Vowel;

double n(int semitones) { return SoundSynth::note(semitones); }

// Every effect and voice plays at one loudness (its loudest 400 ms), the music
// a little under it, so that no sound jumps out over the others; the true
// peak stays under a ceiling that leaves the encoder room (its output rings a
// little higher than its input) and keeps the files below -1 dBFS.
constexpr double kEffectLoudness = -14.0;  // LUFS, loudest 400 ms
constexpr double kMusicLoudness = -17.0;   // LUFS, whole loop
constexpr double kPeakCeiling = -2.0;      // dBFS true peak, before encoding

// Picks both the measurement and the target in save(): the whole piece for music, the loudest
// moment for effects and voices.
enum class Level { Effect, Music };

// Every effect ends on a fade to silence, long enough that the encoder's
// smear of the last frame stays quiet too: decoded, its last 5 ms stay under
// -40 dBFS (about -50 on this pack) and it never ends on a click.
constexpr double kEffectFade = 0.04;  // s

void save(ContentContext& ctx, const std::string& file, SoundSynth& s, Level level = Level::Effect) {
    if (level == Level::Effect) s.fadeOut(kEffectFade);
    const Loudness::Measure m = Loudness::measure(s.samples(), SoundSynth::kSampleRate);
    const double loudness = level == Level::Music ? m.integrated : m.maxMomentary;
    if (loudness > -100.0) {
        const double target = level == Level::Music ? kMusicLoudness : kEffectLoudness;
        const double gain = std::min(target - loudness, kPeakCeiling - m.truePeakDb);
        s.scale(Loudness::dbToGain(gain));
    }
    ctx.out.writeBytes("res/audio/" + file, Mp3Encoder::encode(s.samples(), SoundSynth::kSampleRate));
}

// Scale degrees of C major from C5 (3 semitones above A4).
double c5(int degree) {
    static constexpr int steps[] = {0, 2, 4, 5, 7, 9, 11};
    // Integer division rounds towards zero, so negative degrees are shifted by 6 to round down
    // instead. Degree -1 gives octave -1 and d = 6, thus 3 + 11 - 12 = 2 semitones, the B just
    // below C5. A plain -1 / 7 would give octave 0 and an index of -1 into steps.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int d = degree - octave * 7;
    return n(3 + steps[d] + 12 * octave);
}

}  // namespace

void AudioContent::music(ContentContext& ctx) {
    // A bouncy 16-bar loop at 120 beats a minute: melody, bass, a soft tick
    // and a pad that holds each bar's chord into the next, so the sound never
    // stops, not even where the loop comes round.
    SoundSynth s(11);
    const double beat = 0.5;
    const std::vector<int> tune{0, 2, 4, 2, 4, 5, 4, -99, 2, 4, 5, 7, 5, 4, 2,   -99,
                                4, 5, 7, 9, 7, 5, 4, 2,   0, 2, 4, 2, 1, 0, -99, -99};
    for (int rep = 0; rep < 2; ++rep) {
        for (std::size_t i = 0; i < tune.size(); ++i) {
            const double t = (rep * 32.0 + static_cast<double>(i)) * beat;
            if (tune[i] != -99) {
                s.tone(t, beat * 0.45, c5(tune[i]), c5(tune[i]), Wave::Triangle, 0.35, 0.005, 0.12);
            }
        }
    }
    const int bass[] = {0, 0, 3, 4, 0, 0, 3, 4};
    for (int bar = 0; bar < 16; ++bar) {
        const double f = c5(bass[bar % 8] - 14);
        for (int b = 0; b < 4; ++b) {
            const double t = bar * 2.0 + b * beat;
            s.tone(t, beat * 0.4, f, f, Wave::Square, 0.12, 0.005, 0.1);
            s.noise(t + beat / 2, 0.04, 0.05, 0.9);
        }
        for (const int degree : {bass[bar % 8] - 7, bass[bar % 8] - 5}) {
            s.tone(bar * 2.0, 2.4, c5(degree), c5(degree), Wave::Triangle, 0.07, 0.1, 0.5);
        }
    }
    // Exactly 16 bars: the pad's last tail sounds again under the first bar.
    s.wrapTo(16 * 4 * beat);
    save(ctx, "BGM.mp3", s, Level::Music);
}

void AudioContent::effects(ContentContext& ctx) {
    const std::vector<std::pair<std::string, std::function<void(SoundSynth&)>>> table{
        {"piantouyinxiao.mp3",
         [](SoundSynth& s) {
             s.melody(0.0, 0.16, {c5(0), c5(2), c5(4), c5(7), c5(9), c5(11), c5(14)}, Wave::Triangle, 0.5);
             s.tone(1.15, 1.2, c5(14), c5(14), Wave::Sine, 0.4, 0.01, 0.8);
             s.tone(1.15, 1.2, c5(7), c5(7), Wave::Triangle, 0.3, 0.01, 0.8);
             for (int i = 0; i < 6; ++i) {
                 s.tone(1.3 + i * 0.12, 0.1, c5(21 - i), c5(21 - i), Wave::Sine, 0.15);
             }
         }},
        {"yetishangsheng.mp3",
         [](SoundSynth& s) {
             for (int i = 0; i < 8; ++i) {
                 s.tone(i * 0.09, 0.12, 300 + i * 80.0, 420 + i * 90.0, Wave::Sine, 0.5);
             }
         }},
        {"yetishangsheng2.mp3", [](SoundSynth& s) { s.tone(0, 0.6, 400, 1300, Wave::Triangle, 0.6, 0.01, 0.2); }},
        {"feiru.mp3",
         [](SoundSynth& s) {
             s.noise(0, 0.35, 0.5, 0.8);
             s.tone(0.3, 0.2, 900, 600, Wave::Sine, 0.5);
         }},
        {"daui.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.12, {c5(7), c5(9), c5(14)}, Wave::Sine, 0.6);
         }},
        {"xingxingdiaoluo.mp3",
         [](SoundSynth& s) {
             for (int i = 0; i < 7; ++i) {
                 s.tone(i * 0.13, 0.25, c5(18 - i * 2), c5(18 - i * 2), Wave::Sine, 0.4, 0.002, 0.2);
             }
         }},
        {"feijin.mp3",
         [](SoundSynth& s) {
             s.noise(0, 0.4, 0.6, 0.6);
             s.tone(0, 0.4, 500, 1500, Wave::Sine, 0.2);
         }},
        {"daqianru.mp3", [](SoundSynth& s) { s.tone(0, 0.25, 300, 1100, Wave::Sine, 0.7, 0.002, 0.1); }},
        {"shouyeannu.mp3", [](SoundSynth& s) { s.tone(0, 0.25, 700, 350, Wave::Triangle, 0.7, 0.002, 0.1); }},
        {"dangaochuxian.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.15, {c5(4), c5(4), c5(7), c5(11)}, Wave::Square, 0.3);
         }},
        {"tuchu01.mp3",
         [](SoundSynth& s) {
             s.noise(0, 0.12, 0.6, 0.5);
             s.tone(0.05, 0.35, 600, 150, Wave::Sine, 0.6);
         }},
        {"tan01.mp3",
         [](SoundSynth& s) {
             s.tone(0, 0.15, 200, 500, Wave::Sine, 0.7);
             s.tone(0.15, 0.25, 500, 220, Wave::Sine, 0.6);
         }},
        {"tan02.mp3", [](SoundSynth& s) { s.tone(0, 0.18, 500, 900, Wave::Sine, 0.7, 0.002, 0.08); }},
        {"zuihoudejiangli.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.14, {c5(0), c5(4), c5(7), c5(11), c5(7), c5(11), c5(14)}, Wave::Square, 0.25);
             s.tone(1.0, 0.6, c5(14), c5(14), Wave::Triangle, 0.4, 0.01, 0.4);
         }},
        {"dacuo.mp3",
         [](SoundSynth& s) {
             s.tone(0, 0.2, 330, 300, Wave::Square, 0.4);
             s.tone(0.22, 0.3, 250, 200, Wave::Square, 0.4);
         }},
        {"fanhui01.mp3", [](SoundSynth& s) { s.tone(0, 0.3, 1000, 400, Wave::Triangle, 0.6, 0.002, 0.1); }},
        {"win_chongwu.mp3",
         [](SoundSynth& s) {
             s.noise(0, 0.5, 0.3, 0.7);
             s.melody(0.2, 0.1, {c5(7), c5(9), c5(11), c5(14), c5(16)}, Wave::Triangle, 0.45);
         }},
        {"PPB.mp3",
         [](SoundSynth& s) {
             s.noise(0, 0.3, 0.9, 0.4);
             s.tone(0, 0.25, 180, 60, Wave::Sine, 0.8);
         }},
        {"miao.mp3", [](SoundSynth& s) { s.tone(0, 0.12, 1800, 1700, Wave::Sine, 0.6, 0.001, 0.08); }},
        {"fenxiang.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.12, {c5(11), c5(14), c5(18)}, Wave::Sine, 0.5);
         }},
        {"lagan.mp3",
         [](SoundSynth& s) {
             s.noise(0, 0.08, 0.8, 0.3);
             s.tone(0.08, 0.5, 200, 900, Wave::Saw, 0.25);
         }},
        {"KS-AIMI-xiao.mp3",
         [](SoundSynth& s) {
             for (int i = 0; i < 4; ++i) {
                 s.voice(i * 0.16, 0.14, 620 - i * 20.0, 560 - i * 20.0, Vowel::I, 0.5);
             }
         }},
        {"KS-BEBE-xiao.mp3",
         [](SoundSynth& s) {
             for (int i = 0; i < 4; ++i) {
                 s.voice(i * 0.18, 0.16, 330 - i * 10.0, 300 - i * 10.0, Vowel::A, 0.5);
             }
         }},
        {"TS-LX.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.15, {c5(4), c5(7), c5(4), c5(9)}, Wave::Sine, 0.4);
             s.voice(0.7, 0.5, 500, 650, Vowel::O, 0.4);
         }},
        {"TS-SP.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.15, {c5(9), c5(7), c5(4), c5(7)}, Wave::Sine, 0.4);
             s.voice(0.7, 0.5, 520, 420, Vowel::E, 0.4);
         }},
        {"TS-ZBT.mp3",
         [](SoundSynth& s) {
             s.melody(0, 0.15, {c5(0), c5(4), c5(7), c5(12)}, Wave::Sine, 0.4);
             s.voice(0.7, 0.5, 480, 600, Vowel::A, 0.4);
         }},
    };
    for (const auto& [file, make] : table) {
        SoundSynth s;
        make(s);
        save(ctx, file, s);
    }
    // The result voices: level 1 a soft "oh", 2 a "yay", 3 a big "yippee".
    for (int who = 0; who < 2; ++who) {
        const double base = who == 0 ? 560.0 : 300.0;
        for (int level = 1; level <= 3; ++level) {
            SoundSynth s(static_cast<std::uint32_t>(40 + who * 3 + level));
            for (int syl = 0; syl < level + 1; ++syl) {
                const double p0 = base * (1.0 + 0.08 * syl * (level - 1));
                s.voice(syl * 0.22, 0.2, p0, p0 * (level == 1 ? 0.85 : 1.25), syl % 2 ? Vowel::E : Vowel::A, 0.5);
            }
            if (level == 3) {
                s.melody(0.9, 0.1, {c5(7), c5(11), c5(14)}, Wave::Sine, 0.25);
            }
            const std::string name = std::string(who == 0 ? "JS-AIMI-0" : "JS-BEBE-0") + std::to_string(level) + ".mp3";
            save(ctx, name, s);
        }
    }
}

void AudioContent::voices(ContentContext& ctx) {
    // Each voice is a creature: babies squeak higher than adults, and every
    // name gets its own vowel; each emotion has its own melody of pitch.
    struct Group {
        std::string name;
        std::vector<std::string> files;
        std::vector<std::pair<double, double>> contour;  // pitch ratios per syllable
        double syllable;
    };
    const std::vector<Group> groups{
        {"daiji", {"corgi_baby", "jelluffy_adult", "pruni_adult", "pruni_baby"}, {{1.0, 1.05}, {1.0, 0.95}}, 0.22},
        {"gaoxing",
         {"angel_baby", "bekubeku_adult", "bekubeku_baby", "lobee_adult"},
         {{1.0, 1.3}, {1.2, 1.5}, {1.4, 1.8}},
         0.16},
        {"guilian",
         {"corgi_baby", "jelluffy_adult", "rudol_adult", "rudol_baby"},
         {{1.0, 1.4}, {1.4, 0.9}, {0.9, 1.3}, {1.3, 0.8}},
         0.1},
        {"jingya", {"lobee_adult", "maity_baby", "mongkiru_baby"}, {{0.9, 1.7}}, 0.35},
        {"jusang", {"crayonchoa_adult", "saint_adult", "saint_baby"}, {{1.0, 0.8}, {0.85, 0.6}}, 0.3},
        {"tuodong", {"happy_adult", "maity_baby", "moomoo_adult"}, {{0.8, 1.6}}, 0.45},
    };
    const Vowel vowels[] = {Vowel::A, Vowel::O, Vowel::E, Vowel::U, Vowel::I};
    // Each creature gets a pitch step and a vowel of its own from its place
    // among all the names, so no two of them sound alike in any emotion.
    std::map<std::string, int> creature;
    for (const auto& g : groups) {
        for (const auto& file : g.files) creature.emplace(file, 0);
    }
    int next = 0;
    for (auto& [file, index] : creature) index = next++;
    for (const auto& g : groups) {
        for (const auto& file : g.files) {
            const bool baby = file.find("baby") != std::string::npos;
            std::uint32_t hash = 2166136261u;
            for (const char c : file) {
                hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
            }
            const int index = creature.at(file);
            const double base = (baby ? 520.0 : 300.0) * (1.0 + static_cast<double>(index % 11) * 0.035);
            const Vowel v = vowels[index % 5];
            SoundSynth s(hash);
            double t = 0.0;
            for (const auto& [a, b] : g.contour) {
                s.voice(t, g.syllable, base * a, base * b, v, 0.5, baby ? 0.05 : 0.03);
                t += g.syllable * 1.1;
            }
            save(ctx, g.name + "/" + file + ".mp3", s);
        }
    }
}

}  // namespace contentgen

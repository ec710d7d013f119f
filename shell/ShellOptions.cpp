/*
 * Turns the command line into a ShellOptions value. parse() reads the arguments once from left to
 * right, then refuses combinations that contradict each other, and last fills in what the given
 * options imply, such as running the game or a default frame count. That order matters, because
 * the checks need to see what was typed rather than what was derived. The first problem found ends
 * the parse with nullopt and a message in error.
 */
#include "ShellOptions.h"

#include <charconv>
#include <cstring>

namespace {

// The whole text has to be a number that fits an int: "12x", "+5", " 5" and an empty text all
// fail. A minus sign is accepted, so callers check the range themselves. After a failure out may
// still have changed, as "12x" stores 12 before the end check refuses it.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x, so "1920x1080" gives 1920 and 1080, while "1920x1080x2" fails because
// "1080x2" is not a number. Each side must be 1 to 16384. A refused size may leave width or height
// changed, which does no harm as parse() then discards the options.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= 16384 && height <= 16384;
}

}  // namespace

std::optional<ShellOptions> ShellOptions::parse(int argc, char** argv, std::string& error) {
    ShellOptions options;
    // Starts at 1 to skip the program name. When an option with a value is repeated, the last one
    // wins.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--screenshot
        // --demo" names a file "--demo" and does not switch the demo on. An empty argument counts
        // as a value too. On failure error is already filled, and the caller only has to return
        // nullopt.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Only noted here: the rest of the line is still parsed and checked, so a bad option
            // beside --help is still an error.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--game") {
            options.game = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--frame-costs") {
            options.frameCosts = true;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels, e.g. 1920x1080, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is refused because a frames value of 0 means "not given" in the checks after
            // the loop.
            if (!parseInt(v, options.frames) || options.frames <= 0) {
                error = "--frames wants a positive count, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assets)) return std::nullopt;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (arg == "--theme") {
            if (!value(options.theme)) return std::nullopt;
            // This also refuses an empty value, so an empty theme after the loop can only mean
            // that the option was not given.
            if (options.theme != "plain" && options.theme != "biscuit" && options.theme != "corn") {
                error = "--theme wants plain, biscuit or corn, not '" + options.theme + "'";
                return std::nullopt;
            }
        } else if (arg == "--gentle") {
            // The value is optional: a bare --gentle switches the mode on.
            const bool given =
                i + 1 < argc && (std::strcmp(argv[i + 1], "on") == 0 || std::strcmp(argv[i + 1], "off") == 0);
            // Only "on" or "off" is consumed. In "--gentle --stats" the second word stays for the
            // next pass, and "--gentle yes" fails there as an unknown option. The mode is kept as
            // text so that empty (not given) differs from "off".
            options.gentle = given ? argv[++i] : "on";
        } else if (arg == "--adjust") {
            if (!value(options.adjust)) return std::nullopt;
            if (options.adjust.empty()) {
                error = "--adjust wants the name of a node";
                return std::nullopt;
            }
        } else if (arg == "--autoplay") {
            if (!value(options.autoplay)) return std::nullopt;
            if (options.autoplay.empty()) {
                error = "--autoplay wants MODE[:STRATEGY]";
                return std::nullopt;
            }
        } else if (arg == "--parental-gate") {
            options.parentalGate = true;
        } else if (arg == "--hints") {
            options.hints = true;
        } else if (arg == "--record") {
            if (!value(options.record)) return std::nullopt;
        } else if (arg == "--replay") {
            if (!value(options.replay)) return std::nullopt;
        } else if (arg == "--stage") {
            // Shorthand for --scene stage:TYPE:INDEX.
            if (!value(v)) return std::nullopt;
            // "--stage 0:3" becomes the scene "stage:0:3" and replaces an earlier --scene. The
            // type and index are not checked here.
            options.scene = "stage:" + v;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // At this point game is true only if --game was typed; the options that imply it set it
    // further down.
    if (options.demo && options.game) {
        error = "--demo and --game exclude each other";
        return std::nullopt;
    }
    // Catches --stage as well, since that fills scene too.
    if (!options.scene.empty() && options.demo) {
        error = "--scene opens a scene of the game, not of the demo";
        return std::nullopt;
    }
    // The test is whether the options were given, not what they say, so "--gentle off" is refused
    // with --demo as well.
    if ((!options.theme.empty() || !options.adjust.empty() || !options.gentle.empty()) && options.demo) {
        error = "--theme, --gentle and --adjust work on the game, not on the demo";
        return std::nullopt;
    }
    if (!options.autoplay.empty() && (options.demo || !options.scene.empty() || !options.replay.empty())) {
        error = "--autoplay plays the game from its launch: not with --demo, --scene or --replay";
        return std::nullopt;
    }
    if ((options.parentalGate || options.hints) && options.demo) {
        error = "--parental-gate and --hints work on the game, not on the demo";
        return std::nullopt;
    }
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay exclude each other";
        return std::nullopt;
    }
    if (!options.replay.empty() && !options.headless) {
        error = "--replay plays a recording off screen: add --headless";
        return std::nullopt;
    }
    // The checks above have refused --demo beside each option that implies the game, so setting
    // game here and below cannot leave both flags on.
    if (options.parentalGate || options.hints) options.game = true;
    if (!options.scene.empty() || !options.theme.empty() || !options.adjust.empty() || !options.autoplay.empty() ||
        !options.gentle.empty()) {
        options.game = true;
    }
    // A replay runs as long as its recording, and the bot's run until it is
    // done, unless told otherwise.
    const bool runsToAnEnd = !options.replay.empty() || (options.headless && !options.autoplay.empty());
    // "--headless" alone gets 120 frames, while "--headless --autoplay 1" keeps 0 and runs until
    // the bot is done. An autoplay run in a window does not count as running to an end.
    if (options.headless && options.frames == 0 && !runsToAnEnd) {
        options.frames = 120;  // a headless run has to stop somewhere
    }
    // Comes after the headless default on purpose: "--headless --screenshot a.png" already has its
    // 120 frames here and passes, while the same screenshot in a window needs --frames.
    if (!options.screenshot.empty() && options.frames == 0 && !runsToAnEnd) {
        error = "--screenshot needs --frames N (the frame to capture)";
        return std::nullopt;
    }
    return options;
}

// The text repeats facts that parse() decides, such as the 120 frames, the theme names and which
// options need --headless, so a change there has to be made here by hand.
std::string ShellOptions::usage(const char* program) {
    return std::string("usage: ") + program +
           " [options]\n"
           "  --size WxH          window (or off-screen) size in pixels, default 1280x720\n"
           "  --headless          render off screen (OSMesa) without any display\n"
           "  --frames N          run N frames of the animation interval, then quit\n"
           "                      (default 120 with --headless)\n"
           "  --screenshot FILE   write the last frame as a PNG file (needs --frames, or a headless --autoplay)\n"
           "  --demo              run the engine demo scene instead of the game\n"
           "  --game              run the game (the default; the opposite of --demo)\n"
           "  --stats             show the frame rate from the start (F3 or F toggles it); with\n"
           "                      --autoplay, log the frame times of each run at the mode choice\n"
           "  --frame-costs       at the end, each scene's first and costliest frames (CPU time of the\n"
           "                      drawing thread) on stdout\n"
           "  --assets DIR        asset root (default: the content pack of the build)\n"
           "  --scene NAME[:ARG]  open one scene of the game right after launch (--scene list names them)\n"
           "  --theme NAME        store the game's theme (plain, biscuit, corn) in its settings before launch;\n"
           "                      it stays for later runs until another --theme\n"
           "  --gentle [on|off]   store gentle mode (on if no value) in the game's settings before launch: no clock,\n"
           "                      and a wrong answer wobbles and shows the right one instead of failing\n"
           "  --adjust NAME       attach the position tool to the node named NAME (or the actor whose actor\n"
           "                      file has the key NAME) of each scene that has one\n"
           "                      (arrow buttons and drag with the mouse; numbers go to the log)\n"
           "  --stage TYPE:INDEX  open a stage directly (game type 0-2, stage index from 0)\n"
           "  --autoplay MODE[:STRATEGY]  the player bot plays a whole run by touches: MODE 0-2 (diff, line,\n"
           "                      sort), STRATEGY clean (shares the result), mistakes, timeouts or\n"
           "                      child[:SEED] (slow, imprecise, mischievous: it may quit at the home); with\n"
           "                      --headless the run ends when the bot is done, and prints the stars of\n"
           "                      every stage and the level (--frames N stops it earlier); several\n"
           "                      runs, one after the other: diff,line:mistakes,sort\n"
           "  --parental-gate     ask for a grown-up (hold the answer to a sum) before the share panel\n"
           "  --hints             after 8 s without a touch a round gently shows its right answer\n"
           "                      (both for this run only; the settings PARENTAL_GATE=1 and IDLE_HINTS=1\n"
           "                      switch them on for good)\n"
           "  --record FILE       write the run's input, with the frame of each event, to FILE\n"
           "                      (frames run in fixed steps, so the run can be replayed)\n"
           "  --replay FILE       play a recorded run again off screen (with --headless), at the recorded\n"
           "                      size, seed, scene, theme and options; it stops after the recording's\n"
           "                      last frame unless --frames says otherwise\n"
           "keys: Escape / Backspace = back, F3 / F = frame rate; the mouse is touch 0\n";
}

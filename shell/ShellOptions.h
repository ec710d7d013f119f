#pragma once

#include <optional>
#include <string>

// Command-line options of the desktop shell (not of the library).
struct ShellOptions {
    int width = 1280;  // window or off-screen surface, pixels
    int height = 720;
    bool headless = false;    // OSMesa, no display
    int frames = 0;           // 0 = until the window closes; with a count, fixed steps of the animation interval
    std::string screenshot;   // PNG written after the last frame ("" = none)
    bool demo = false;        // the engine demo instead of the game
    bool game = false;        // the game, also in a build whose title scene is missing
    bool stats = false;       // frame-rate display from the start
    bool frameCosts = false;  // --frame-costs: each scene's frame costs on stdout at the end
    std::string assets;       // asset root ("" = the built content pack)
    std::string scene;        // --scene NAME[:ARG]: open this scene after launch ("" = the game's own first scene)
    std::string theme;        // --theme plain|biscuit|corn: stored as the game's theme setting before launch
    std::string gentle;       // --gentle [on|off]: "on" / "off" stored as the game's gentle-mode setting before launch
    std::string adjust;       // --adjust NAME: the position tool on the running scene's node of that name
    std::string autoplay;     // --autoplay MODE[:STRATEGY]: the player bot plays a whole run of the mode
    bool parentalGate = false;  // --parental-gate: the adult check before sharing, for this run
    bool hints = false;         // --hints: idle hints in the rounds, for this run
    std::string record;         // --record FILE: the run's input, frame by frame
    std::string replay;         // --replay FILE: a recorded run played again (needs --headless)
    bool help = false;

    // Fills `error` and returns nothing on a malformed command line.
    [[nodiscard]] static std::optional<ShellOptions> parse(int argc, char** argv, std::string& error);
    [[nodiscard]] static std::string usage(const char* program);
};

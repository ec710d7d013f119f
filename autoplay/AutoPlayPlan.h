#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the player bot is to do in one run: which mode it picks and how it
// plays the stages. Parsed from "MODE[:STRATEGY]" (the shell's --autoplay).
struct AutoPlayPlan {
    enum class Strategy {
        Clean,     // answers every round right
        Mistakes,  // makes a chosen number of wrong answers in each stage, then answers right
        TimeOuts,  // never touches a round: every round's time runs out
        Child,     // plays as a young child: slow, imprecise, with stray touches and mischief (ChildHand)
    };

    int mode = 0;  // game type 0 spot the difference, 1 connect the dots, 2 shape sorting
    Strategy strategy = Strategy::Clean;
    bool share = false;      // shares the result (timeline) before confirming
    std::uint32_t seed = 1;  // the child's: one seed, one run

    // Wrong answers the bot makes in stage `stage` (0-based): 0, 1, 2, 0, 1, ...
    // for the mistakes strategy, none otherwise.
    [[nodiscard]] int mistakesForStage(int stage) const;

    // MODE is 0-2 or diff / line / sort; STRATEGY clean (the default, which
    // also shares), mistakes, timeouts or child[:SEED] (seed 1 by default).
    // Nothing and `error` set when malformed.
    [[nodiscard]] static std::optional<AutoPlayPlan> parse(const std::string& text, std::string& error);
    [[nodiscard]] static const char* nameOf(Strategy strategy);
    [[nodiscard]] std::string describe() const;
};

/*
 * Turns the text MODE[:STRATEGY] into a plan, and a plan back into a line of text that the bot
 * puts in its log messages. It also works out how many wrong answers a stage is to get.
 */
#include "AutoPlayPlan.h"

#include <charconv>

int AutoPlayPlan::mistakesForStage(int stage) const {
    // A negative stage gives 0 here, where the remainder alone could be negative. Stage 4 gives 4
    // % 3 = 1.
    return strategy == Strategy::Mistakes && stage >= 0 ? stage % 3 : 0;
}

const char* AutoPlayPlan::nameOf(Strategy strategy) {
    switch (strategy) {
        case Strategy::Clean:
            return "clean";
        case Strategy::Mistakes:
            return "mistakes";
        case Strategy::TimeOuts:
            return "timeouts";
        case Strategy::Child:
            return "child";
    }
    return "?";
}

std::string AutoPlayPlan::describe() const {
    return "mode " + std::to_string(mode) + ":" + nameOf(strategy) +
           (strategy == Strategy::Child ? ":" + std::to_string(seed) : "") + (share ? " (shares)" : "");
}

std::optional<AutoPlayPlan> AutoPlayPlan::parse(const std::string& text, std::string& error) {
    const std::size_t colon = text.find(':');
    const std::string mode = text.substr(0, colon);
    // The split is at the first colon, so "2:child:7" leaves "child:7" whole. "1:" leaves an empty
    // strategy, which is refused below, unlike plain "1".
    const std::string strategy = colon == std::string::npos ? "clean" : text.substr(colon + 1);
    AutoPlayPlan plan;
    if (mode == "0" || mode == "diff") {
        plan.mode = 0;
    } else if (mode == "1" || mode == "line") {
        plan.mode = 1;
    } else if (mode == "2" || mode == "sort") {
        plan.mode = 2;
    } else {
        error = "autoplay wants MODE[:STRATEGY] with MODE 0-2 (diff, line, sort), not '" + text + "'";
        return std::nullopt;
    }
    if (strategy == "clean") {
        plan.strategy = Strategy::Clean;
        // The other strategies keep the default, which is not to share.
        plan.share = true;
    } else if (strategy == "mistakes") {
        plan.strategy = Strategy::Mistakes;
    } else if (strategy == "timeouts") {
        plan.strategy = Strategy::TimeOuts;
    } else if (strategy == "child" || strategy.rfind("child:", 0) == 0) {
        plan.strategy = Strategy::Child;
        if (strategy != "child") {
            // Skips the six characters of "child:".
            const std::string digits = strategy.substr(6);
            std::uint32_t seed = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
            // Both checks are needed: "12x" parses well but stops before the x, while an empty
            // seed or one over 4294967295 sets ec.
            if (ec != std::errc() || end != digits.data() + digits.size()) {
                error = "autoplay child wants a seed of digits, not '" + digits + "'";
                return std::nullopt;
            }
            plan.seed = seed;
        }
    } else {
        error = "autoplay strategy is clean, mistakes, timeouts or child[:SEED], not '" + strategy + "'";
        return std::nullopt;
    }
    return plan;
}

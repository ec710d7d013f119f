// The shell's --autoplay-runs option: the count taken, and refused without
// the bot or with a count that is not one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellOptions.h"

namespace {

// Puts a program name in front, since argv[0] is not an option. `args` is taken by value, so the
// strings are writable and stay alive until the parse returns.
std::optional<ShellOptions> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "vorlane");
    std::vector<char*> argv;
    argv.reserve(args.size());
    // Collected only after the insert: adding to `args` later could move the strings and leave
    // these pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    return ShellOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
}

// Without --autoplay-runs the count is 1. The last case gives the count first, so the need for
// --autoplay can only be judged once the whole line is read.
TEST(ShellAutoplayOptionsTest, RunsAreCountedForTheBot) {
    const struct {
        std::vector<std::string> args;
        int runs;
    } cases[] = {
        {{"--autoplay", "diff"}, 1},
        {{"--autoplay", "line", "--autoplay-runs", "3"}, 3},
        {{"--autoplay-runs", "2", "--autoplay", "sort:mistakes"}, 2},  // in either order
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = parse(c.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->autoplayRuns, c.runs);
    }
}

TEST(ShellAutoplayOptionsTest, BadCountsAreRefusedWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--autoplay", "diff", "--autoplay-runs", "0"}, "positive count"},
        {{"--autoplay", "diff", "--autoplay-runs", "-2"}, "positive count"},
        {{"--autoplay", "diff", "--autoplay-runs", "two"}, "positive count"},
        {{"--autoplay", "diff", "--autoplay-runs"}, "needs a value"},
        {{"--autoplay-runs", "2"}, "--autoplay, which is missing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error).has_value()) << c.args.back();
        // Matches a fragment, so the wording around it may change, but each case must fail for its
        // own reason.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace

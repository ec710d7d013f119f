// The shell's --theme, --gentle and --adjust options: accepted values, the
// errors for others, and that they run the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellOptions.h"

namespace {

// Copies the arguments so that `argv` can point at writable strings; the name at the front fills
// argv[0], and the insert comes before any pointer is taken.
std::optional<ShellOptions> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "vorlane");
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (std::string& a : args) argv.push_back(a.data());
    return ShellOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(ShellThemeOptionsTest, ThemeAndAdjustAreTakenAndRunTheGame) {
    for (const char* theme : {"plain", "biscuit", "corn"}) {
        std::string error;
        const auto options = parse({"--theme", theme, "--adjust", "Jiqi"}, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->theme, theme);
        EXPECT_EQ(options->adjust, "Jiqi");
        // No argument here asks for the game by itself, so the flag must come from --theme and
        // --adjust.
        EXPECT_TRUE(options->game);
    }
}

TEST(ShellThemeOptionsTest, GentleTakesAnOptionalOnOrOff) {
    const struct {
        std::vector<std::string> args;
        // An empty string means the option was not given, which differs from an explicit "off".
        const char* gentle;
        int frames;
    } cases[] = {
        {{"--gentle"}, "on", 0},
        {{"--gentle", "on"}, "on", 0},
        {{"--gentle", "off"}, "off", 0},
        {{"--gentle", "--frames", "5"}, "on", 5},  // the next option is not its value
        {{}, "", 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = parse(c.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->gentle, c.gentle);
        EXPECT_EQ(options->frames, c.frames);
        // Looks at the first character: "off" still counts as given and runs the game, while the
        // case without arguments leaves `game` false.
        EXPECT_EQ(options->game, *c.gentle != '\0');
    }
}

// Theme names are case-sensitive, so "Corn" is refused. An empty string counts as a value and gets
// the error for bad values, not "needs a value". With --demo, options that are valid alone are
// refused.
TEST(ShellThemeOptionsTest, BadValuesAreRefusedWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--theme", "Corn"}, "plain, biscuit or corn"},
        {{"--theme", ""}, "plain, biscuit or corn"},
        {{"--theme"}, "needs a value"},
        {{"--adjust"}, "needs a value"},
        {{"--adjust", ""}, "name of a node"},
        {{"--demo", "--theme", "corn"}, "not on the demo"},
        {{"--demo", "--adjust", "bg"}, "not on the demo"},
        {{"--demo", "--gentle"}, "not on the demo"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error).has_value()) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace

// The shell's asset folder: the game names its files from the top of the
// content pack ("res/..."), so the search path must be the folder holding it.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellAssets.h"
#include "TempDir.h"

namespace {

TEST(ShellAssetsTest, SearchesTheFolderThatHoldsTheContentPack) {
    const vl::test::TempDir dir;
    dir.write("build/res/json/stage/stageConfig.json", "[]");
    dir.write("other/readme.txt", "");
    const std::string build = (std::filesystem::path(dir.path()) / "build").string();

    EXPECT_EQ(ShellAssets::searchRoot(build), build);
    EXPECT_EQ(ShellAssets::searchRoot(build + "/"), build + "/");
    // Given the pack itself, search its parent: "res/json/..." is then found once.
    EXPECT_EQ(ShellAssets::searchRoot(build + "/res"), build);
    EXPECT_EQ(ShellAssets::searchRoot(build + "/res/"), build);
    const std::string root = ShellAssets::searchRoot(build + "/res");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(root) / "res/json/stage/stageConfig.json"));
    // A folder of something else is searched as given; a missing one not at all.
    EXPECT_EQ(ShellAssets::searchRoot(dir.path() + "other"), dir.path() + "other");
    EXPECT_EQ(ShellAssets::searchRoot(dir.path() + "missing"), "");
    EXPECT_EQ(ShellAssets::searchRoot(""), "");
}

// An installed shell (PREFIX/bin/vorlane) finds the pack in PREFIX/share/vorlane,
// and only when the pack is there: a shell in a build folder falls back to the
// build's pack.
TEST(ShellAssetsTest, AnInstalledShellFindsThePackBesideIt) {
    const vl::test::TempDir dir;
    dir.write("usr/bin/vorlane", "");
    dir.write("usr/share/vorlane/res/manifest.txt", "");
    dir.write("build/shell/vorlane", "");
    dir.write("build/share/vorlane/readme.txt", "");
    const std::filesystem::path top(dir.path());

    const std::string installed = ShellAssets::installedRoot((top / "usr/bin/vorlane").string());
    EXPECT_EQ(std::filesystem::path(installed), (top / "usr/share/vorlane").lexically_normal());
    EXPECT_TRUE(ShellAssets::holdsContentPack(installed));
    EXPECT_EQ(ShellAssets::installedRoot((top / "build/shell/vorlane").string()), "") << "share/vorlane without res";
    EXPECT_EQ(ShellAssets::installedRoot(""), "");
    EXPECT_FALSE(ShellAssets::holdsContentPack((top / "build").string()));
    EXPECT_FALSE(ShellAssets::holdsContentPack(""));
}

}  // namespace

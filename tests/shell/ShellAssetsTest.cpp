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

}  // namespace

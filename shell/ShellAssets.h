#pragma once

#include <string>

// Where the shell looks for the game's files. The game names them from the
// top of the content pack ("res/json/stage/stageConfig.json"), so the search
// path is the folder that holds "res", not "res" itself.
class ShellAssets {
public:
    // The folder to search, from what the user gave (or the build's default):
    // a folder holding "res" is used as it is; a folder named "res" (the pack
    // itself) gives its parent. Empty when neither exists.
    [[nodiscard]] static std::string searchRoot(const std::string& folder);
};

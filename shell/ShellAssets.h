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
    // Whether the folder searchRoot gave holds the content pack ("res").
    [[nodiscard]] static bool holdsContentPack(const std::string& root);
    // The pack of an installed shell: "<bin>/../share/vorlane" when it holds
    // "res" ("" otherwise), for the program at `executable`.
    [[nodiscard]] static std::string installedRoot(const std::string& executable);
    // This program's own path (Linux: /proc/self/exe), "" when unknown.
    [[nodiscard]] static std::string executablePath();
};

/*
 * Locates the folder that holds "res" by testing paths on disk. The tests take an error_code
 * instead of throwing, so a path that cannot be examined counts as not found and comes back as an
 * empty string or false.
 */
#include "ShellAssets.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ShellAssets::searchRoot(const std::string& folder) {
    std::error_code error;
    const fs::path given = fs::path(folder).lexically_normal();
    if (folder.empty() || !fs::is_directory(given, error)) return {};
    if (fs::is_directory(given / "res", error)) return given.string();
    // "build/dev/res/" normalises to "build/dev/res/" with an empty file name.
    const fs::path trimmed = given.has_filename() ? given : given.parent_path();
    // "build/dev/res/" gives "build/dev". A bare "res" has no parent in its text, so "." stands in
    // for it.
    if (trimmed.filename() == "res") {
        const fs::path parent = trimmed.has_parent_path() ? trimmed.parent_path() : fs::path(".");
        return parent.string();
    }
    return given.string();
}

bool ShellAssets::holdsContentPack(const std::string& root) {
    std::error_code error;
    return !root.empty() && fs::is_directory(fs::path(root) / "res", error);
}

std::string ShellAssets::installedRoot(const std::string& executable) {
    if (executable.empty()) return {};
    // "/opt/game/bin/shell" leads to "/opt/game/share/vorlane"; normalising removes the "..".
    const fs::path root = (fs::path(executable).parent_path() / ".." / "share" / "vorlane").lexically_normal();
    return holdsContentPack(root.string()) ? root.string() : std::string();
}

std::string ShellAssets::executablePath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "Canvas.h"

namespace contentgen {

class AnimationBuilder;

// Optional preview pictures for looking at the art: one PNG per sprite
// sheet, and for each animation a sheet with the first, middle and last frame
// of every sequence. Disabled (does nothing) without a folder.
class Previews {
public:
    Previews() = default;
    explicit Previews(std::filesystem::path folder);

    [[nodiscard]] bool enabled() const { return !m_folder.empty(); }
    // name like "res_stage_common_elements" (no extension).
    void sheet(const std::string& name, const Canvas& picture);
    void animation(const std::string& name, const AnimationBuilder& animation);

private:
    void save(const std::string& name, const Canvas& picture);

    std::filesystem::path m_folder;
    std::mutex m_mutex;
};

}  // namespace contentgen

#pragma once

#include <optional>
#include <string>

namespace vl {

// Facts about an MP3 file read with libmpg123.
class Mp3Info {
public:
    // Length in seconds from the decoded frames (exact, also for files
    // without a length header); nothing when the file is no MP3.
    [[nodiscard]] static std::optional<double> readDuration(const std::string& path);
};

}  // namespace vl

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl {

// Reads files whole, with a limit on their size.
class FileReader {
public:
    // The largest file any reader takes whole. Real content files are far
    // smaller (the biggest picture or sound is a few MiB); a file beyond is
    // damaged or hostile, and would cost its size several times over in the
    // copies its reader makes.
    static constexpr std::size_t MAX_BYTES = std::size_t{64} << 20;

    // The file at `path` (used as given) whole. A file larger than MAX_BYTES is
    // refused before it is read. Nothing on failure, with `error` saying why:
    // CANNOT_OPEN when it can't be opened (missing), otherwise the reason
    // (not a regular file, its size beyond the limit, a read error).
    // Thread-safe: touches no shared state.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path,
                                                                            std::string& error);
    static constexpr const char* CANNOT_OPEN = "cannot open file";
};

}  // namespace vl

/*
 * Reads a whole regular file into memory, or returns nullopt with the reason in error. The size
 * from fstat refuses an oversized file before anything is allocated and sets the buffer's length;
 * one loop fills that buffer, and a second reads on to the end of the file.
 */
#include "vl/platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vl {
namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> FileReader::readWhole(const std::string& path, std::string& error) {
    Descriptor file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) {
        // FileUtils::getDataFromFile compares error with this constant to stay silent about a file
        // it cannot open.
        error = CANNOT_OPEN;
        return std::nullopt;
    }
    struct stat info {};
    // Checked on the open descriptor, not the path, so what is checked is what gets read.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&error](unsigned long long size) {
        error =
            std::to_string(size) + " bytes, more than the " + std::to_string(MAX_BYTES >> 20) + " MiB a file may hold";
        return std::nullopt;
    };
    if (static_cast<unsigned long long>(info.st_size) > MAX_BYTES) return tooLarge(info.st_size);
    const auto readSome = [&file, &error](std::uint8_t* into, std::size_t size) -> ssize_t {
        for (;;) {
            const ssize_t n = ::read(file.fd, into, size);
            if (n >= 0 || errno != EINTR) {
                if (n < 0) error = std::string("read error: ") + std::strerror(errno);
                return n;
            }
        }
    };
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = readSome(bytes.data() + got, bytes.size() - got);
        if (n < 0) return std::nullopt;
        // The file shrank since fstat; the resize below drops the unfilled tail.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    // A file that grew since fstat is read on, up to the limit.
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = readSome(chunk, sizeof chunk);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        const std::size_t size = bytes.size() + static_cast<std::size_t>(n);
        // Tested before the insert, so bytes never grows past MAX_BYTES.
        if (size > MAX_BYTES) return tooLarge(size);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace vl

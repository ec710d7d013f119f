#pragma once

#include <string>

namespace vl::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    // With a trailing '/'.
    [[nodiscard]] const std::string& path() const { return m_path; }
    // path() + name, creating parent folders; writes `contents` when given.
    std::string write(const std::string& name, const std::string& contents) const;
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

}  // namespace vl::test

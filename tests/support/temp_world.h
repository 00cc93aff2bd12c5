// tests/support/temp_world.h — a private temporary folder for one test, and
// small file helpers for checking what code under test left on disk.
#pragma once

#include <filesystem>
#include <string>

namespace ks::test {

// Creates a fresh folder under the system's temporary folder and removes it,
// with everything in it, when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // path() / relative, as a string with "/" separators.
    std::string file(const std::string& relative) const;

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::filesystem::path& file);
// Writes bytes exactly, creating the file's folders.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace ks::test

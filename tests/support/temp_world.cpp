/*
 * Makes per-test folders under the system temporary folder, and reads or writes whole files as raw
 * bytes. Each folder name joins the process id, a counter shared by the whole process and a random
 * number, so parallel test processes and several folders in one process get distinct names.
 * ReadBytes and WriteBytes throw std::runtime_error when the file cannot be opened or written.
 */
#include "tests/support/temp_world.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace ks::test {

TempDir::TempDir()
{
    static std::atomic<unsigned> counter { 0 };
    std::random_device random;
    const auto name = "kestrow-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
        + std::to_string(random());
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(const std::string& relative) const
{
    return (m_path / relative).generic_string();
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace ks::test

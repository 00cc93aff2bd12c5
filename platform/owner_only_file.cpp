#include "platform/owner_only_file.h"

#include "content/file_utils.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ks {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int error)
{
    throw TFileError(std::string(what) + " " + path + ": " + std::strerror(error));
}

} // namespace

void SaveTextFileOwnerOnly(const std::string& path, std::string_view text)
{
    static std::atomic<unsigned> counter {0};
    const std::string folder = ExtractFilePath(path);
    if (!folder.empty() && !ForceFolders(folder))
        Fail("cannot create the folder of", path, errno);
    const std::string temp
        = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail("cannot create", temp, errno);
    auto abandon = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(what, path, error);
    };
    // The umask can only take permissions away; this makes sure of 0600.
    if (::fchmod(fd, 0600) != 0)
        abandon("cannot protect");
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            abandon("cannot write");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0)
        abandon("cannot flush");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot write", path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", path, error);
    }
}

bool IsOwnerOnly(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) == 0;
}

} // namespace ks

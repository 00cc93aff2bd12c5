#include "engine/core/durable_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ks {

namespace {

constexpr char kInFolder = '\x01'; // no path begins with it: marks one noted without the folder

// 0, or the system's error number; a file that is gone needs nothing.
int FlushPath(const std::string& path, bool folder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    // A folder's entries are metadata: fsync; a file needs only its data and
    // what reading it back needs (its size, its blocks): fdatasync.
    int result = folder ? ::fsync(fd) : ::fdatasync(fd);
    while (result != 0 && errno == EINTR)
        result = folder ? ::fsync(fd) : ::fdatasync(fd);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems flush no folder (EINVAL): their names need no more.
    return folder && error == EINVAL ? 0 : error;
}

// The paths of the block, each once, as noted.
std::vector<std::string_view> DistinctPaths(std::string_view block)
{
    std::vector<std::string_view> paths;
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t end = block.find('\0', start);
        paths.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// The folders of the files, each once, noted as the files are.
std::vector<std::string_view> FoldersOf(const std::vector<std::string_view>& files)
{
    std::vector<std::string_view> folders;
    for (std::string_view file : files) {
        const std::size_t slash = file.rfind('/');
        folders.push_back(slash == std::string_view::npos ? file.substr(0, file.starts_with(kInFolder) ? 1 : 0)
                                                          : file.substr(0, slash + 1));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

std::string FullPath(std::string_view noted, const std::string& folder)
{
    if (noted.starts_with(kInFolder))
        return folder + std::string(noted.substr(1));
    return noted.empty() ? std::string(".") : std::string(noted);
}

// Flushes each path on up to kFlushersAtMost threads; the failures, in the
// paths' order.
std::vector<std::string> FlushAll(const std::vector<std::string_view>& paths, bool folders, const std::string& folder)
{
    std::vector<int> errors(paths.size(), 0);
    std::atomic<std::size_t> next { 0 };
    auto flush = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++)
            errors[i] = FlushPath(FullPath(paths[i], folder), folders);
    };
    std::vector<std::thread> flushers;
    const std::size_t count = std::min(paths.size(), TDurableFiles::kFlushersAtMost);
    for (std::size_t i = 1; i < count; ++i)
        flushers.emplace_back(flush);
    flush();
    for (std::thread& flusher : flushers)
        flusher.join();
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (errors[i] != 0)
            failures.push_back(FullPath(paths[i], folder) + ": " + std::strerror(errors[i]));
    return failures;
}

} // namespace

TDurableFiles::TDurableFiles(std::string folder)
    : m_folder(std::move(folder))
{
}

TDurableFiles::~TDurableFiles()
{
    Finish();
}

void TDurableFiles::Add(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    if (m_finished || path.empty())
        return;
    if (!m_folder.empty() && path.starts_with(m_folder)) {
        m_paths += kInFolder;
        m_paths.append(path, m_folder.size());
    } else {
        m_paths += path;
    }
    m_paths += '\0';
}

std::vector<std::string> TDurableFiles::Finish()
{
    std::string block;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished)
            return {};
        m_finished = true;
        block = std::exchange(m_paths, {});
    }
    const std::vector<std::string_view> files = DistinctPaths(block);
    std::vector<std::string> failures = FlushAll(files, false, m_folder);
    // The files' names last: each folder once its new files are whole.
    for (std::string& failure : FlushAll(FoldersOf(files), true, m_folder))
        failures.push_back(std::move(failure));
    std::lock_guard lock(m_mutex);
    m_flushed = files.size();
    return failures;
}

std::size_t TDurableFiles::FlushedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_flushed;
}

} // namespace ks

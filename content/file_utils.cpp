#include "content/file_utils.h"

#include "content/file_set.h"

#include "content/test_kill_point.h"
#include "content/text_utils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace ks {

namespace {

std::string Slashed(std::string_view path)
{
    return ReplaceCharBy(path, '\\', "/");
}

fs::path PathOf(std::string_view path)
{
    return fs::path(Slashed(path));
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error = errno)
{
    throw TFileError(what + " " + path + ": " + std::strerror(error));
}

// A file opened for reading, read whole or in pieces from its start (more
// than once if need be); closed when it goes.
class TOpenFile {
public:
    explicit TOpenFile(const std::string& path)
        : m_path(path)
        , m_fd(::open(PathOf(path).c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            Fail("cannot open", path);
        struct stat info { };
        if (::fstat(m_fd, &info) == 0 && info.st_size > 0)
            m_size = static_cast<std::size_t>(info.st_size);
    }
    ~TOpenFile() { ::close(m_fd); }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

    // The size when it was opened: a hint, as the file may still grow.
    std::size_t Size() const { return m_size; }

    template <typename Take> void ReadPieces(Take&& take) const
    {
        char buffer[64 * 1024];
        for (off_t offset = 0;;) {
            const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, offset);
            if (got > 0) {
                take(std::string_view(buffer, static_cast<std::size_t>(got)));
                offset += got;
            } else if (got == 0) {
                return;
            } else if (errno != EINTR) {
                Fail("cannot read", m_path);
            }
        }
    }

    std::string ReadAll() const
    {
        std::string bytes;
        bytes.reserve(m_size);
        ReadPieces([&](std::string_view piece) { bytes.append(piece); });
        return bytes;
    }

private:
    const std::string m_path;
    const int m_fd;
    std::size_t m_size = 0;
};

void EnsureParentFolder(const fs::path& file)
{
    if (!file.has_parent_path())
        return;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
}

void WriteBytes(const std::string& path, std::string_view bytes, std::ios::openmode mode)
{
    const fs::path file = PathOf(path);
    EnsureParentFolder(file);
    std::ofstream out(file, std::ios::binary | mode);
    if (!out)
        Fail("cannot open", path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        Fail("cannot write", path);
}

// Any entry of that name, file or folder, makes the name taken.
bool NameTaken(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(PathOf(path), ignored));
}

// Sorted by name, letters folded, so searches list files in a stable order.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        const std::string x = a.path().filename().string();
        const std::string y = b.path().filename().string();
        const int order = CompareText(x, y);
        return order != 0 ? order < 0 : x < y;
    });
    return entries;
}

void CollectMatching(const fs::path& folder, std::string_view pattern, bool recurse, std::vector<std::string>& out)
{
    for (const fs::directory_entry& entry : SortedEntries(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.'))
            continue;
        if (!recurse && !MatchesMask(name, pattern))
            continue;
        std::error_code ignored;
        if (entry.is_directory(ignored)) {
            // Linked folders are not entered: a link back up would never end.
            if (!entry.is_symlink(ignored))
                CollectMatching(entry.path(), pattern, recurse, out);
            continue;
        }
        const std::string full = entry.path().generic_string();
        if (MatchesMask(full, pattern))
            out.push_back(full);
    }
}

// A temporary file of WriteAndRename is named after the file it replaces,
// then this mark, the writing process's id, a count and a random number:
// "page.htm.tmp-4711-0-52113".
constexpr std::string_view kTempMark = ".tmp-";

// The process that wrote the temporary file of that name, or nullopt when
// the name is not one of a temporary file.
std::optional<pid_t> TempFileWriter(std::string_view name)
{
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const std::string_view numbers = name.substr(mark + kTempMark.size());
    const auto isNumber = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t first = numbers.find('-');
    const std::size_t second = first == std::string_view::npos ? first : numbers.find('-', first + 1);
    if (second == std::string_view::npos || !isNumber(numbers.substr(0, first))
        || !isNumber(numbers.substr(first + 1, second - first - 1)) || !isNumber(numbers.substr(second + 1)))
        return std::nullopt;
    long long pid = 0;
    if (std::from_chars(numbers.data(), numbers.data() + first, pid).ec != std::errc() || pid <= 0
        || pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// A process that exists, even one this process may not signal.
bool ProcessRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Swaps the new file's name with the old file's and removes the old file.
// ext4 writes a file out at once when it is renamed over another (to guard
// programs that never flush); a swap does not, and so costs a walk over
// thousands of unflushed pages half as much. False when the file system
// cannot swap names: a rename does it then.
bool SwappedInto(const std::string& temp, const fs::path& target)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    ::unlink(temp.c_str());
    return true;
}

// The permissions a file created with 0666 gets in this process: the
// umask, read once (setting it to read it back would race with other threads).
mode_t CreatedFileMode()
{
    static const mode_t mode = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("Umask:"))
                return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
        }
        return static_cast<mode_t>(0); // unknown: the mode is always set
    }();
    return mode;
}

// Opens a new file, making its folder only when it is missing (a rewritten
// page's folder is there: looking first would cost every write a call).
int CreateNewFile(const fs::path& target, const std::string& file, mode_t mode)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(file.c_str(), flags, mode);
    if (fd < 0 && errno == ENOENT) {
        EnsureParentFolder(target);
        fd = ::open(file.c_str(), flags, mode);
    }
    return fd;
}

// A new file beside path holding text, named for RemoveAbandonedTempFiles.
// It takes path's mode (or exactMode); with flush its data is on disk.
struct TTempFile {
    std::string name;
    bool replacesFile = false; // path is a plain file (never swap with a folder or a link)
};

// A name for a temporary file standing in for target, in folder (target's
// own when empty), that RemoveAbandonedTempFiles knows by its writer.
std::string TempNameFor(const fs::path& target, const std::string& folder = {})
{
    static std::atomic<unsigned> counter { 0 };
    // Drawn once: opening the random source for every file showed in crawl
    // profiles, and the counter already tells this process's files apart.
    static const unsigned salt = std::random_device {}() & 0xffff;
    const std::string beside = folder.empty() ? target.generic_string() : folder + target.filename().generic_string();
    return beside + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
        + std::to_string(salt);
}

// Opens a new temporary file standing in for target (WriteTempBeside's
// first step): it takes path's mode (or exactMode). The descriptor, or
// throws.
int OpenTempBeside(const fs::path& target, const std::string& path, std::optional<unsigned> exactMode,
    const std::string& folder, TTempFile& temp)
{
    temp.name = TempNameFor(target, folder);

    // One look at what is there: its mode is kept, and only a plain file is
    // swapped with (never a folder or a link).
    struct stat old { };
    temp.replacesFile = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // 0666 lets the process's umask decide, as for any file it creates; an
    // exact mode is there from the first byte on (a secret is never readable
    // by others, not even for a moment).
    const int fd = CreateNewFile(target, temp.name, exactMode ? *exactMode : 0666);
    if (fd < 0)
        Fail("cannot create", temp.name);
    if (exactMode) {
        // The umask can only take permissions away; this makes the mode exact.
        if (::fchmod(fd, *exactMode) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temp.name.c_str());
            Fail("cannot protect", path, error);
        }
    } else if (temp.replacesFile && (old.st_mode & 07777) != CreatedFileMode()) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    return fd;
}

// Writes every byte of text to fd: 0, or the system's error number.
int WriteAll(int fd, std::string_view text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Closes a temporary file's descriptor (flushed first when asked); on a
// failure the file goes and the failure is thrown.
void CloseTemp(int fd, const TTempFile& temp, const std::string& path, bool flush)
{
    // The data must be on disk before the name points at it, or a crash could
    // leave an empty file where the old one was.
    if (flush && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.name.c_str());
        Fail("cannot flush", path, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.name.c_str());
        Fail("cannot write", path, error);
    }
}

TTempFile WriteTempBeside(const fs::path& target, const std::string& path, std::string_view text,
    std::optional<unsigned> exactMode, bool flush, const std::string& folder = {})
{
    TTempFile temp;
    const int fd = OpenTempBeside(target, path, exactMode, folder, temp);
    if (const int error = WriteAll(fd, text); error != 0) {
        ::close(fd);
        ::unlink(temp.name.c_str());
        Fail("cannot write", path, error);
    }
    CloseTemp(fd, temp, path, flush);
    return temp;
}

// Renames a temporary file over path: one step, old or new.
void RenameTempInto(const TTempFile& temp, const fs::path& target, const std::string& path, bool flushed)
{
    if (!flushed)
        PassKillPoint(TKillPoint::Replace);
    if (!flushed && temp.replacesFile && SwappedInto(temp.name, target))
        return;
    if (::rename(temp.name.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.name.c_str());
        Fail("cannot replace", path, error);
    }
}

// Writes text to a new file beside path and renames it over path: a reader
// or a crash sees the whole old file or the whole new one. Without flush the
// new data may still be in memory at the rename; after a power loss the file
// could then be empty, unless the file system was flushed since.
void WriteAndRename(const std::string& path, std::string_view text, std::optional<unsigned> exactMode, bool flush)
{
    const fs::path target = PathOf(path);
    RenameTempInto(WriteTempBeside(target, path, text, exactMode, flush), target, path, flush);
}

} // namespace

namespace {

// Appends bytes to a text with every line ending (CR LF, CR or LF) made
// CR LF, and the last line ended too; the bytes may come in pieces.
class TCrLfAppender {
public:
    TCrLfAppender(std::string& text, bool bytesHaveCr)
        : m_text(text)
        , m_bytesHaveCr(bytesHaveCr)
    {
    }

    void Append(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        if (m_afterCr && bytes.front() == '\n')
            bytes.remove_prefix(1); // the LF of a CR LF cut between two pieces
        m_afterCr = false;
        if (m_bytesHaveCr)
            AppendWithCr(bytes);
        else
            AppendLfOnly(bytes);
    }

    void Finish()
    {
        if (m_midLine)
            m_text.append("\r\n");
        m_midLine = false;
    }

private:
    // Most pages end their lines with LF alone: each line is found by memchr
    // and copied whole.
    void AppendLfOnly(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            if (end == std::string_view::npos) {
                m_text.append(bytes);
                m_midLine = true;
                return;
            }
            m_text.append(bytes.substr(0, end)).append("\r\n");
            m_midLine = false;
            bytes.remove_prefix(end + 1);
        }
    }

    void AppendWithCr(std::string_view bytes)
    {
        std::size_t begin = 0;
        const std::size_t size = bytes.size();
        while (begin < size) {
            const std::size_t end = std::min(FindFirstOf(bytes, "\r\n", begin), size);
            m_text.append(bytes.substr(begin, end - begin));
            if (end == size) {
                m_midLine = true;
                return;
            }
            m_text.append("\r\n");
            m_midLine = false;
            begin = end + 1;
            if (bytes[end] == '\r') {
                if (begin == size)
                    m_afterCr = true;
                else if (bytes[begin] == '\n')
                    ++begin;
            }
        }
    }

    std::string& m_text;
    const bool m_bytesHaveCr;
    bool m_afterCr = false;
    bool m_midLine = false;
};

// Pages up to this size are read whole and converted; larger ones are read
// twice in pieces, so that they never sit in memory twice.
constexpr std::size_t kWholeReadLimit = 1 << 20;

} // namespace

std::string LoadTextFile(const std::string& path)
{
    const TOpenFile file(path);
    std::string text;
    if (file.Size() <= kWholeReadLimit) {
        const std::string bytes = file.ReadAll();
        text.reserve(bytes.size() + bytes.size() / 32 + 2);
        TCrLfAppender out(text, bytes.find('\r') != std::string::npos);
        out.Append(bytes);
        out.Finish();
        return text;
    }
    std::size_t size = 0;
    std::size_t lineEnds = 0;
    bool hasCr = false;
    file.ReadPieces([&](std::string_view piece) {
        size += piece.size();
        lineEnds += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        hasCr = hasCr || piece.find('\r') != std::string_view::npos;
    });
    // A CR can add a byte only where it has no LF after it: counted as one.
    text.reserve(size + lineEnds + (hasCr ? lineEnds + 2 : 2));
    TCrLfAppender out(text, hasCr);
    file.ReadPieces([&](std::string_view piece) { out.Append(piece); });
    out.Finish();
    return text;
}

void SaveTextFile(const std::string& path, std::string_view text)
{
    WriteBytes(path, text, std::ios::trunc);
}

void SaveTextFileAtomic(const std::string& path, std::string_view text)
{
    SaveTextFileAtomic(path, text, std::nullopt);
}

void SaveTextFileAtomic(const std::string& path, std::string_view text, std::optional<unsigned> exactMode)
{
    WriteAndRename(path, text, exactMode, true);
}

void SaveTextFilesAtomic(const std::vector<TFileText>& files)
{
    std::vector<TTempFile> written;
    written.reserve(files.size());
    try {
        for (const TFileText& file : files) {
            const fs::path target = PathOf(file.path);
            EnsureParentFolder(target);
            written.push_back(WriteTempBeside(target, file.path, file.text, file.exactMode, true));
        }
    } catch (...) {
        for (const TTempFile& temp : written)
            ::unlink(temp.name.c_str());
        throw;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        RenameTempInto(written[i], PathOf(files[i].path), files[i].path, true);
}

void ReplaceTextFile(const std::string& path, std::string_view text)
{
    WriteAndRename(path, text, std::nullopt, false);
}

std::string WriteReplacementOf(const std::string& path, std::string_view text, const std::string& folder)
{
    return WriteTempBeside(PathOf(path), path, text, std::nullopt, false, folder).name;
}

void PutReplacementInPlace(const std::string& replacement, const std::string& path)
{
    const fs::path target = PathOf(path);
    struct stat old { };
    const bool replacesFile = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    RenameTempInto({ replacement, replacesFile }, target, path, false);
}

namespace {

// What the writer gathers before it hands a piece to the system.
constexpr std::size_t kWriterBuffer = 256 * 1024;

} // namespace

TReplacementWriter::TReplacementWriter(std::string path, const std::string& folder)
    : m_path(std::move(path))
{
    TTempFile temp;
    m_fd = OpenTempBeside(PathOf(m_path), m_path, std::nullopt, folder, temp);
    m_temp = std::move(temp.name);
    m_replacesFile = temp.replacesFile;
    m_buffer.reserve(kWriterBuffer);
}

TReplacementWriter::~TReplacementWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_owned)
        ::unlink(m_temp.c_str());
}

void TReplacementWriter::Abandon(const char* what, int error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.c_str());
    m_owned = false;
    Fail(what, m_path, error);
}

void TReplacementWriter::Flush()
{
    if (const int error = WriteAll(m_fd, m_buffer); error != 0)
        Abandon("cannot write", error);
    m_buffer.clear();
}

void TReplacementWriter::Write(std::string_view piece)
{
    if (m_fd < 0)
        throw TFileError("cannot write " + m_path + ": the new text is closed");
    if (m_buffer.size() + piece.size() <= kWriterBuffer) {
        m_buffer.append(piece);
        return;
    }
    Flush();
    if (piece.size() < kWriterBuffer) {
        m_buffer.append(piece);
        return;
    }
    if (const int error = WriteAll(m_fd, piece); error != 0)
        Abandon("cannot write", error);
}

void TReplacementWriter::Close()
{
    if (m_fd < 0)
        return;
    Flush();
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        Abandon("cannot write", errno);
}

void TReplacementWriter::Commit()
{
    Close();
    m_owned = false; // renamed into place, or deleted by the failed rename
    RenameTempInto({ m_temp, m_replacesFile }, PathOf(m_path), m_path, false);
}

std::string TReplacementWriter::Keep()
{
    Close();
    m_owned = false;
    return m_temp;
}

TMappedFile::TMappedFile(const std::string& path)
{
    const int fd = ::open(PathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("cannot open", path);
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("cannot read", path, error);
    }
    m_size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    if (m_size > 0) {
        m_data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m_data == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            m_data = nullptr;
            m_size = 0;
            Fail("cannot map", path, error);
        }
        // Read once from start to end.
        ::madvise(m_data, m_size, MADV_SEQUENTIAL);
    }
    ::close(fd); // the mapping keeps the file
}

TMappedFile::~TMappedFile()
{
    if (m_data != nullptr)
        ::munmap(m_data, m_size);
}

int OpenUnnamedFile(const std::string& folder)
{
    // Such a file is named through /proc (NameUnnamedFile); without /proc
    // it could be written but never named.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    if (!canName) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const std::string native = Slashed(folder.empty() ? std::string(".") : folder);
    return ::open(native.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool NameUnnamedFile(int fd, const std::string& path)
{
    // The descriptor's entry in /proc names the file for linkat without the
    // privilege AT_EMPTY_PATH asks for.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, PathOf(path).c_str(), AT_SYMLINK_FOLLOW) == 0;
}

namespace {

// FAT and exFAT keep no hard links: linkat fails there with one of these.
bool LinksRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Every byte of in written to a new file named temp; 0 or errno. No mode
// is copied: FAT and exFAT drivers refuse fchmod (std::filesystem's copy
// then fails and leaves an empty file).
int CopyIntoNewFile(int in, const std::string& temp)
{
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int error = out < 0 ? errno : 0;
    char buffer[64 * 1024];
    while (error == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            error = errno == EINTR ? 0 : errno;
            continue;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0)
                error = errno == EINTR ? 0 : errno;
            else
                done += put;
        }
    }
    if (out >= 0 && ::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0 && out >= 0)
        ::unlink(temp.c_str());
    return error;
}

// The unnamed file's bytes copied into a new file named temp, through a
// second descriptor (the file was opened for writing only). 0 or errno.
int CopyUnnamedFile(int fd, const std::string& temp)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int in = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int error = CopyIntoNewFile(in, temp);
    ::close(in);
    return error;
}

} // namespace

int PlaceUnnamedFile(int fd, const std::string& path)
{
    if (NameUnnamedFile(fd, path))
        return 0;
    const int linkError = errno;
    if (linkError != EEXIST && !LinksRefused(linkError))
        return linkError;
    const fs::path target = PathOf(path);
    const std::string temp = TempNameFor(target);
    if (LinksRefused(linkError)) {
        if (const int error = CopyUnnamedFile(fd, temp); error != 0)
            return error;
    } else if (!NameUnnamedFile(fd, temp)) {
        return errno;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    return 0;
}

void FlushFileSystemOf(const std::string& path)
{
    const std::string native = Slashed(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("cannot open", path);
    const int result = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        Fail("cannot flush", path, error);
}

void RemoveAbandonedTempFiles(const std::string& folder)
{
    std::vector<fs::path> abandoned;
    std::error_code error;
    for (fs::directory_iterator it(PathOf(folder), error), end; !error && it != end; it.increment(error)) {
        const std::optional<pid_t> writer = TempFileWriter(it->path().filename().native());
        std::error_code ignored;
        if (writer && !ProcessRuns(*writer) && it->is_regular_file(ignored))
            abandoned.push_back(it->path());
    }
    for (const fs::path& file : abandoned) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

void AppendTextFile(const std::string& path, std::string_view text)
{
    WriteBytes(path, text, std::ios::app);
}

std::string LoadRawFile(const std::string& path)
{
    return TOpenFile(path).ReadAll();
}

void SaveRawFile(const std::string& path, std::string_view bytes)
{
    WriteBytes(path, bytes, std::ios::trunc);
}

void AppendFileToFile(const std::string& target, const std::string& source)
{
    AppendTextFile(target, LoadRawFile(source));
}

bool CopyFileForce(const std::string& source, const std::string& target)
{
    const fs::path to = PathOf(target);
    EnsureParentFolder(to);
    const int in = ::open(PathOf(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // Copied into a new file that replaces the old one in one step.
    const std::string temp = TempNameFor(to);
    const int error = CopyIntoNewFile(in, temp);
    ::close(in);
    if (error != 0)
        return false;
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(PathOf(path), error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code error;
    const bool same = fs::equivalent(PathOf(a), PathOf(b), error);
    return !error && same;
}

bool FolderExists(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(PathOf(path), error);
}

bool ForceFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    fs::create_directories(PathOf(path), error);
    return !error && FolderExists(path);
}

bool DeleteFileIfExists(const std::string& path)
{
    if (!FileExists(path))
        return false;
    std::error_code error;
    return fs::remove(PathOf(path), error);
}

std::string ExtractFilePath(std::string_view path)
{
    const std::string slashed = Slashed(path);
    const std::size_t slash = slashed.rfind('/');
    return slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
}

std::string ExtractFileName(std::string_view path)
{
    const std::size_t slash = FindLastOf(path, "/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view path)
{
    const std::size_t slash = FindLastOf(path, "/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    const std::size_t extLength = ExtractFileExt(path).size();
    std::string result(path.substr(0, path.size() - extLength));
    result.append(ext);
    return result;
}

std::string IncludeTrailingSlash(std::string_view path)
{
    std::string result = Slashed(path);
    if (!result.empty() && result.back() != '/')
        result.push_back('/');
    return result;
}

std::string ExcludeTrailingSlash(std::string_view path)
{
    std::string result = Slashed(path);
    // The root folder keeps its slash: it has no name without it.
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string FileNameNoExt(std::string_view path)
{
    const std::string name = ExtractFileName(path);
    return name.substr(0, name.size() - ExtractFileExt(name).size());
}

std::string UniqueFileName(const std::string& given)
{
    const std::string path = Slashed(given);
    if (!NameTaken(path))
        return path;
    const std::string ext = ExtractFileExt(path);
    const std::string stem = path.substr(0, path.size() - ext.size());
    for (std::int64_t count = 0;; ++count) {
        std::string candidate = stem + "(" + std::to_string(count) + ")" + ext;
        if (!NameTaken(candidate))
            return candidate;
    }
}

std::string UniqueFolderName(const std::string& path)
{
    std::string base = ExcludeTrailingSlash(path);
    std::int64_t count = 0;
    // "site(3)": counting goes on from 3. Only the last segment is looked at,
    // so a "(" in a parent folder's name never cuts the path.
    const std::size_t nameStart = base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1;
    const std::size_t open = base.find('(', nameStart);
    if (open != std::string::npos && open > nameStart && base.size() > open + 2 && base.back() == ')') {
        const std::string_view digits = std::string_view(base).substr(open + 1, base.size() - open - 2);
        const bool allDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::int64_t start = allDigits ? StrToInt64Def(digits, -1) : -1;
        if (start >= 0) {
            count = start;
            base.erase(open);
        }
    }
    if (!NameTaken(base))
        return base;
    for (;; ++count) {
        std::string candidate = base + "(" + std::to_string(count) + ")";
        if (!NameTaken(candidate))
            return candidate;
    }
}

std::int32_t FileSizeOf(const std::string& path)
{
    const std::int64_t size = FileSize64(path);
    return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t FileSize64(const std::string& path)
{
    std::error_code error;
    const auto size = fs::file_size(PathOf(path), error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::optional<std::int64_t> FileSizeIfExists(const std::string& path)
{
    // One stat call where FileExists and FileSize64 make one each.
    struct stat status { };
    if (::stat(Slashed(path).c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    return S_ISREG(status.st_mode) ? static_cast<std::int64_t>(status.st_size) : 0;
}

TDateTime FileDateOf(const std::string& path)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(PathOf(path), error);
    if (error)
        return {};
    const auto system = std::chrono::file_clock::to_sys(written);
    return FromTimeT(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
}

std::string FileSizeText(const std::string& path)
{
    const std::int64_t size = FileSize64(path);
    if (size <= 1023)
        return std::to_string(size) + " Bytes";
    const std::int64_t kilobytes = size / 1024;
    const std::int64_t twiceRest = 2 * (size % 1024);
    const bool roundUp = twiceRest > 1024 || (twiceRest == 1024 && kilobytes % 2 != 0);
    return std::to_string(kilobytes + (roundUp ? 1 : 0)) + " KB";
}

bool MatchesMask(std::string_view text, std::string_view mask)
{
    // Greedy match with one backtrack point: the last "*" seen.
    std::size_t t = 0, m = 0;
    std::size_t starMask = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starText = t;
        } else if (m < mask.size() && (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(text[t]))) {
            ++m;
            ++t;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::vector<std::string> FilesMatching(const std::string& folder, std::string_view pattern, bool recurse)
{
    std::vector<std::string> found;
    CollectMatching(PathOf(ExcludeTrailingSlash(folder)), Slashed(pattern), recurse, found);
    return found;
}

std::vector<std::string> FolderFiles(const std::string& folder, std::string_view mask)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : SortedEntries(PathOf(folder))) {
        std::error_code ignored;
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(ignored) && MatchesMask(name, mask))
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> SubFolders(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : SortedEntries(PathOf(folder))) {
        std::error_code ignored;
        if (entry.is_directory(ignored))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace ks

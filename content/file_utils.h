// content/file_utils.h — whole-file reading and writing, unique names and
// file searches. Paths use "/"; a "\" in a path that is read is taken as "/".
//
// Operations that open a file throw TFileError when it cannot be opened;
// look-ups (size, date, existence) give their empty result instead.
//
//   UniqueFileName("/d/name.ext") == "/d/name(0).ext" when name.ext exists
#pragma once

#include "content/date_time.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines joined, each followed by CR LF (LF, CR LF or CR ends accepted), so a
// final CR LF is always there: "a\nb" reads "a\r\nb\r\n". Every other byte,
// NUL included, is kept.
std::string LoadTextFile(const std::string& path);
// Exactly these bytes; creates the file's folder when missing.
void SaveTextFile(const std::string& path, std::string_view text);
// Writes to a temporary file beside path, flushes it to disk and renames it
// into place, so a crash leaves the old file or the new one, never half of
// one. A file that existed keeps its permissions; creates the folder.
void SaveTextFileAtomic(const std::string& path, std::string_view text);
// The same with the new file's permission bits set exactly (e.g. 0600),
// whatever the umask and the old file's mode; nullopt keeps the old mode.
void SaveTextFileAtomic(const std::string& path, std::string_view text, std::optional<unsigned> exactMode);
// The same rename into place without flushing each file, for rewriting many
// files that can be made again (relinked pages): a reader or a crash of the
// program still sees the old file or the new one, never half of one; a
// flush after the last file (of each file written, or FlushFileSystemOf)
// covers a power loss.
void ReplaceTextFile(const std::string& path, std::string_view text);
// ReplaceTextFile in two steps, for a caller that writes a page's new text
// before it knows whether it will keep it: the new text in a temporary file
// in folder (an existing folder ending in "/", on path's file system), named
// after path so that RemoveAbandonedTempFiles knows it; then, later, that
// file renamed over path. Deleting the temporary file instead leaves path as
// it was.
//   const std::string next = WriteReplacementOf("/d/a.htm", text, "/d/.kestrow-ahead/");
//   PutReplacementInPlace(next, "/d/a.htm");   // or DeleteFileIfExists(next)
std::string WriteReplacementOf(const std::string& path, std::string_view text, const std::string& folder);
void PutReplacementInPlace(const std::string& replacement, const std::string& path);
// ReplaceTextFile for a text made piece by piece, never whole in memory: the
// pieces go (buffered) into a temporary file beside path, or in folder as
// WriteReplacementOf, and Commit renames it over path, one step, old or new.
// Dropped before Commit or Keep, the temporary file goes and path stays as
// it was. Throws TFileError.
//   TReplacementWriter out("/d/a.htm");
//   out.Write("<html>");  out.Write(rest);
//   out.Commit();                        // or: next = out.Keep();
class TReplacementWriter {
public:
    explicit TReplacementWriter(std::string path, const std::string& folder = {});
    ~TReplacementWriter();
    TReplacementWriter(const TReplacementWriter&) = delete;
    TReplacementWriter& operator=(const TReplacementWriter&) = delete;

    void Write(std::string_view piece);
    // Every piece written is in the file named TempName(), which may now be
    // read; Commit or Keep may follow.
    void Close();
    const std::string& TempName() const { return m_temp; }
    void Commit();
    // The temporary file, closed and no longer this object's to delete.
    std::string Keep();

private:
    void Flush();
    [[noreturn]] void Abandon(const char* what, int error);

    std::string m_path;
    std::string m_temp;
    bool m_replacesFile = false;
    int m_fd = -1;
    bool m_owned = true; // the temporary file goes with this object
    std::string m_buffer;
};
// A file's bytes mapped read-only, for reading a file of any size without a
// copy of it: the system reads them in as they are looked at and may drop
// them again. Throws TFileError when the file cannot be opened or mapped.
//   TMappedFile page("/d/a.htm");
//   std::string_view bytes = page.Bytes();   // valid while page lives
class TMappedFile {
public:
    explicit TMappedFile(const std::string& path);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::string_view Bytes() const { return { static_cast<const char*>(m_data), m_size }; }

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
};
// A file without a name yet, in folder (O_TMPFILE): a body written into it
// shows under no name until it is whole and named, and it goes with the
// process if it never is. -1 (errno set) where the file system has none, or
// where /proc, through which it is named, is missing.
//   const int fd = OpenUnnamedFile("/d/");   // write(fd, ...)
//   if (!NameUnnamedFile(fd, "/d/a.htm")) PlaceUnnamedFile(fd, "/d/a.htm");
//   ::close(fd);
int OpenUnnamedFile(const std::string& folder);
// Gives fd's file the name path; false (errno set) when path exists already
// or the name cannot be made.
bool NameUnnamedFile(int fd, const std::string& path);
// Gives it path's name, replacing a file there in one step: 0, or the
// system's error number.
int PlaceUnnamedFile(int fd, const std::string& path);
// Writes everything of the file system that holds path to disk (syncfs).
void FlushFileSystemOf(const std::string& path);
// Deletes the temporary files a killed process left in folder (not below
// it) while replacing files by the functions above: written, never renamed
// into place. The file each was to replace is whole, old or new. The
// temporary files of a process that still runs, and every other file, stay.
void RemoveAbandonedTempFiles(const std::string& folder);
// Creates the file and its folders when missing.
void AppendTextFile(const std::string& path, std::string_view text);
std::string LoadRawFile(const std::string& path);
void SaveRawFile(const std::string& path, std::string_view bytes);
void AppendFileToFile(const std::string& target, const std::string& source);
// Overwrites target, creating its folder; false on failure (never throws).
bool CopyFileForce(const std::string& source, const std::string& target);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder and its parents; false on failure.
bool ForceFolders(const std::string& path);
// True when a file was there and is now deleted (folders are left alone).
bool DeleteFileIfExists(const std::string& path);
// The two paths name one file: the same text, or one existing file reached
// by both ("a/./f", "a//f", a link to it).
bool IsSameFile(const std::string& a, const std::string& b);

// Folder part with trailing "/", or empty.
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
// Extension with its dot, or empty.
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// path with "/" appended when it does not end with one (empty stays empty).
std::string IncludeTrailingSlash(std::string_view path);
std::string ExcludeTrailingSlash(std::string_view path);
std::string FileNameNoExt(std::string_view path);

// path when nothing of that name exists, else the first free of
// "name(0).ext", "name(1).ext", ... (a file or a folder takes a name).
std::string UniqueFileName(const std::string& path);
// path when free; a last segment ending in "(n)" is cut there and counting
// starts at n, else at 0: for "site(3)" the tries are site, site(3), site(4) ...
// and for "site" they are site, site(0), site(1) ...
std::string UniqueFolderName(const std::string& path);

// Size in bytes, 0 when not found; capped at the largest 32-bit count.
std::int32_t FileSizeOf(const std::string& path);
std::int64_t FileSize64(const std::string& path);
// The size of the file at path, or nullopt when there is no file there (a
// folder is none): FileExists and FileSize64 in one look.
std::optional<std::int64_t> FileSizeIfExists(const std::string& path);
TDateTime FileDateOf(const std::string& path);
// "n Bytes" up to 1023, else size/1024 rounded and " KB".
std::string FileSizeText(const std::string& path);

// Wildcard match without regard to letter case: "*" any run, "?" one character.
bool MatchesMask(std::string_view text, std::string_view mask);
// Full paths ("/" separators) of the files below folder whose full path
// matches pattern ("*.htm" matches every page). With recurse every subfolder
// is searched, depth first; without, only the entries whose names match the
// pattern are looked at, and those that are folders are searched the same
// way. Names beginning with "." are skipped; linked folders are not entered.
// Each folder's entries come in name order, letters folded.
//   FilesMatching("/site", "*.htm", true) == {"/site/a.htm", "/site/sub/b.htm"}
std::vector<std::string> FilesMatching(const std::string& folder, std::string_view pattern, bool recurse);
// Names (not paths) of the files of one folder matching mask, in name order.
std::vector<std::string> FolderFiles(const std::string& folder, std::string_view mask);
// Names of the subfolders of a folder, in name order.
std::vector<std::string> SubFolders(const std::string& folder);

} // namespace ks

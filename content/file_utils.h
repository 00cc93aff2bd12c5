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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines joined, each followed by CR LF (LF, CR LF or CR ends accepted).
std::string LoadTextFile(const std::string& path);
// Exactly these bytes; creates the file's folder when missing.
void SaveTextFile(const std::string& path, std::string_view text);
// Writes to a temporary file beside path and renames it into place, so a
// crash leaves the old file or the new one, never half of one.
void SaveTextFileAtomic(const std::string& path, std::string_view text);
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
bool DeleteFileIfExists(const std::string& path);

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

std::string UniqueFileName(const std::string& path);
std::string UniqueFolderName(const std::string& path);

std::int32_t FileSizeOf(const std::string& path);
std::int64_t FileSize64(const std::string& path);
TDateTime FileDateOf(const std::string& path);
// "n Bytes" up to 1023, else size/1024 rounded and " KB".
std::string FileSizeText(const std::string& path);

// Wildcard match without regard to letter case: "*" any run, "?" one character.
bool MatchesMask(std::string_view text, std::string_view mask);
std::vector<std::string> FilesMatching(const std::string& folder, std::string_view pattern, bool recurse);
std::vector<std::string> FolderFiles(const std::string& folder, std::string_view mask);
std::vector<std::string> SubFolders(const std::string& folder);

} // namespace ks

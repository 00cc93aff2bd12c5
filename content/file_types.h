// content/file_types.h — the file-type groups of "ftypes.ini" and the file
// type of an address.
//
// "ftypes.ini" has one section "FILE TYPES"; each entry is a group: its name
// is the group's name, its value the group's extensions, each with its dot
// and each followed by ";":
//
//   [FILE TYPES]
//   HTML=.htm;.html;.shtm;.shtml;.asp;
//   Images=.gif;.jpg;.jpeg;.png;
//
// Three names carry meaning: "HTML" is the page type, "Plugins" holds the
// Flash movies that are parsed for links, "Images" is given to items served
// with an image content type.
//
//   FileTypeOfUrl("http://h/a/", names, exts)          == "HTML"  (no extension: ".htm")
//   FileTypeOfUrl("http://h/pic.php?f=gif", names, exts) == "Images"
//   FileTypeGroupExtensions(".gif;.jpg;.png")           == {".gif", ".jpg"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

inline constexpr std::string_view kFileTypesFileName = "ftypes.ini";
inline constexpr std::string_view kFileTypesSection = "FILE TYPES";
inline constexpr std::string_view kFileTypeHtml = "HTML";
inline constexpr std::string_view kFileTypeImages = "Images";
inline constexpr std::string_view kFileTypePlugins = "Plugins";
inline constexpr std::string_view kFileTypeUnknown = "Unknown";

// The two parallel lists the application keeps: group names and, at the same
// index, the group's extension text.
struct TFileTypeLists {
    std::vector<std::string> FileTypeNames;
    std::vector<std::string> FileTypeExtensions;
};

// Reads the groups of the file in file order; a missing file gives empty lists.
TFileTypeLists LoadFileTypeLists(const std::string& path);

// The extension an address is looked up by: the extension of its last path
// segment (".htm" when it has none); an address with a query or fragment is
// looked up as ".gif" or ".jpg" when it names one of them ("=gif", "=jpg",
// ".gif", ".jpg", exact case, in this order), else as ".htm".
std::string FileTypeExtOfUrl(std::string_view url);

// The name of the first group whose extension text holds that extension
// followed by ";" (letters folded); "Unknown" when none does.
std::string FileTypeOfUrl(
    std::string_view url, const std::vector<std::string>& names, const std::vector<std::string>& extensions);
std::string FileTypeOfUrl(std::string_view url, const TFileTypeLists& lists);

// The extensions of a group's value in written order, split at ";"; a
// trailing part without its ";" is not an extension.
std::vector<std::string> FileTypeGroupExtensions(std::string_view value);

// True for the group names and extensions the page type and the image type
// cannot do without; the editor does not offer to delete them.
bool IsProtectedFileType(std::string_view nodeText);

// Edits of the file; the caller reloads its lists afterwards.
// Writes name = extensions, with ";" appended to a non-empty extensions text
// that lacks it. Both are trimmed first. Refuses (false, nothing written) a
// name that is empty or could not be read back as the same entry name: one
// holding "=" or a line break, or beginning with "[" or ";"; and extensions
// holding a line break.
bool SaveFileTypeGroup(const std::string& path, std::string_view name, std::string_view extensions);
void DeleteFileTypeGroup(const std::string& path, std::string_view name);
// Removes the whole entries ext + ";" (letters folded) from the group's value
// and writes the value back; nothing happens when the group does not exist.
void DeleteFileTypeExt(const std::string& path, std::string_view name, std::string_view ext);

} // namespace ks

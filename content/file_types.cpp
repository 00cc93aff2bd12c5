/*
 * Reads and edits the "FILE TYPES" section and tells which group an address belongs to.
 * FileTypeOfUrl appends ";" to the extension from FileTypeExtOfUrl and searches each group's
 * extension text for it. The edit functions write, delete or rewrite a single entry through the
 * profile helpers and do not reload any lists.
 */
#include "content/file_types.h"

#include "content/profile_file.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <algorithm>
#include <array>

namespace ks {

namespace {

constexpr char kExtTerminator = ';';

// IsProtectedFileType compares node text against these with exact case.
constexpr std::array<std::string_view, 10> kProtectedFileTypes {
    kFileTypeHtml,
    ".htm",
    ".html",
    ".shtm",
    ".shtml",
    ".asp",
    kFileTypeImages,
    ".gif",
    ".jpg",
    ".jpeg",
};

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool HasLineBreak(std::string_view text)
{
    return FindFirstOf(text, "\r\n") != std::string_view::npos;
}

bool IsWritableGroupName(std::string_view name)
{
    // A name starting with "[" would read back as a section header, one starting with ";" as a
    // comment, and an "=" would split the name from the value.
    if (name.empty() || name.front() == '[' || name.front() == ';')
        return false;
    return name.find('=') == std::string_view::npos && !HasLineBreak(name);
}

// Addresses with a query are mostly scripts; those that name a picture
// format are taken as pictures, the rest as pages.
std::string ExtOfAddressWithQuery(std::string_view url)
{
    // The "=" forms are tried first, so "a.jpg?f=gif" counts as ".gif"; all of these matches are
    // case-sensitive.
    if (Contains(url, "=gif"))
        return ".gif";
    if (Contains(url, "=jpg"))
        return ".jpg";
    if (Contains(url, ".gif"))
        return ".gif";
    if (Contains(url, ".jpg"))
        return ".jpg";
    return ".htm";
}

} // namespace

TFileTypeLists LoadFileTypeLists(const std::string& path)
{
    const TProfileFile ini(path);
    return { ini.SectionNames(kFileTypesSection), ini.SectionValues(kFileTypesSection) };
}

std::string FileTypeExtOfUrl(std::string_view url)
{
    // Any query or fragment sends the address to the guess above instead of its path extension.
    if (!UrlExtraInfo(url).empty())
        return ExtOfAddressWithQuery(url);
    std::string ext = UrlFileExt(url);
    return ext.empty() ? std::string(".htm") : ext;
}

std::string FileTypeOfUrl(
    std::string_view url, const std::vector<std::string>& names, const std::vector<std::string>& extensions)
{
    // The ";" anchors the match at the end of an entry: ".htm;" is not found inside ".html;".
    const std::string wanted = FileTypeExtOfUrl(url) + kExtTerminator;
    const std::size_t count = std::min(names.size(), extensions.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Groups are tried in list order; the first whose text holds the extension wins.
        if (FindText(extensions[i], wanted) != std::string::npos)
            return names[i];
    }
    return std::string(kFileTypeUnknown);
}

std::string FileTypeOfUrl(std::string_view url, const TFileTypeLists& lists)
{
    return FileTypeOfUrl(url, lists.FileTypeNames, lists.FileTypeExtensions);
}

std::vector<std::string> FileTypeGroupExtensions(std::string_view value)
{
    std::vector<std::string> extensions;
    std::size_t start = 0;
    for (std::size_t end = value.find(kExtTerminator); end != std::string_view::npos;
         end = value.find(kExtTerminator, start)) {
        // ".gif;.jpg;.png" gives ".gif" and ".jpg"; ";;" gives two empty strings; an empty value
        // gives none.
        extensions.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return extensions;
}

bool IsProtectedFileType(std::string_view nodeText)
{
    for (std::string_view name : kProtectedFileTypes) {
        if (nodeText == name)
            return true;
    }
    return false;
}

bool SaveFileTypeGroup(const std::string& path, std::string_view name, std::string_view extensions)
{
    const std::string groupName = Trim(name);
    std::string value = Trim(extensions);
    if (!IsWritableGroupName(groupName) || HasLineBreak(value))
        return false;
    // " .gif;.jpg " becomes ".gif;.jpg;". An empty value is written empty, with no lone ";".
    if (!value.empty() && value.back() != kExtTerminator)
        value += kExtTerminator;
    IniWriteString(path, kFileTypesSection, groupName, value);
    return true;
}

void DeleteFileTypeGroup(const std::string& path, std::string_view name)
{
    IniDeleteKey(path, kFileTypesSection, name);
}

void DeleteFileTypeExt(const std::string& path, std::string_view name, std::string_view ext)
{
    TProfileFile ini(path);
    if (!ini.KeyExists(kFileTypesSection, name))
        return;
    const std::string value = ini.ReadString(kFileTypesSection, name, "");
    std::string kept;
    std::size_t start = 0;
    // Each ";"-ended entry not equal to ext (letters folded) is copied back with its ";": deleting
    // ".jpg" from ".gif;.JPG;.png;" leaves ".gif;.png;".
    for (std::size_t end = value.find(kExtTerminator); end != std::string::npos;
         end = value.find(kExtTerminator, start)) {
        const std::string_view entry = std::string_view(value).substr(start, end - start);
        if (!SameText(entry, ext))
            kept.append(entry).push_back(kExtTerminator);
        start = end + 1;
    }
    // A trailing part without ";" is kept unchanged, whatever it says.
    kept += value.substr(start);
    // Nothing was removed, so the file is not rewritten.
    if (kept == value)
        return;
    ini.WriteString(kFileTypesSection, name, kept);
    ini.Save();
}

} // namespace ks

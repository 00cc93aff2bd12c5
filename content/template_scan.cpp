/*
 * Lists the template files below a templates folder, either as flat "display name=path" lines
 * (ScanTemplates through the recursive ScanFolder) or as a two-level menu (TemplateMenu). Both
 * walks read folders only through SortedEntries, which skips names beginning with "." and gives a
 * fixed name order. Captions come from file and folder names by removing bracketed tags
 * (BracketTag, RemoveBracketTag) and decoding "&gt;" and "&lt;". A tag holding "-" marks an entry
 * that begins a menu group.
 */
#include "content/template_scan.h"

#include "content/file_utils.h"
#include "content/template.h"
#include "content/text_utils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ks {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderShownAs = "  - ";

// ReplaceText folds letters, so "&GT;" and "&Lt;" decode as well.
std::string DecodeNameEntities(std::string_view name)
{
    return ReplaceText(ReplaceText(name, "&gt;", ">"), "&lt;", "<");
}

struct TFolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of one folder in name order (letters folded, then by byte), so
// that the bracketed tags order the list the same on every file system.
// Linked folders are not entered, so a link loop cannot trap the scan.
std::vector<TFolderEntry> SortedEntries(const std::string& folder)
{
    std::vector<TFolderEntry> entries;
    std::error_code error;
    // A folder that cannot be opened, or an error partway through, ends the loop, so the result
    // may be empty or partial instead of an exception.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // Also drops "." and ".." and every hidden name.
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code statusError;
        // A link is never a folder here, but a linked file is still an entry, so a linked ".ktpl"
        // file is listed; a failed status check counts as a file.
        const bool isFolder = !it->is_symlink(statusError) && it->is_directory(statusError);
        entries.push_back({ std::move(name), isFolder });
    }
    // Equal folded names fall back to byte order, so "A" always comes before "a" and the result
    // never depends on the order the file system returned.
    std::sort(entries.begin(), entries.end(), [](const TFolderEntry& a, const TFolderEntry& b) {
        const int folded = CompareText(a.name, b.name);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return entries;
}

void ScanFolder(const std::string& templatesFolder, const std::string& folder, std::vector<std::string>& lines)
{
    for (const TFolderEntry& entry : SortedEntries(folder)) {
        // folder must end with a separator for this join; both callers pass folders through
        // IncludeTrailingSlash.
        const std::string path = folder + entry.name;
        if (entry.isFolder)
            ScanFolder(templatesFolder, IncludeTrailingSlash(path), lines);
        else if (EndsText(entry.name, kTemplateFileExt))
            lines.push_back(TemplateDisplayName(templatesFolder, path) + "=" + path);
    }
}

} // namespace

std::string BracketTag(std::string_view name)
{
    const std::size_t open = name.find('[');
    if (open == std::string_view::npos)
        return {};
    // "a[1-]b" gives "1-"; "[x" and "[]" give an empty tag, which callers treat as no tag.
    const std::size_t close = name.find(']', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(name.substr(open + 1, close - open - 1));
}

std::string RemoveBracketTag(std::string_view name)
{
    const std::string tag = BracketTag(name);
    // An empty tag, as in "[]x", leaves the name unchanged, brackets included.
    if (tag.empty())
        return std::string(name);
    // Every occurrence goes, letters folded: "[A]x[a]" gives "x".
    return ReplaceText(name, "[" + tag + "]", "");
}

std::string TemplateMenuCaption(std::string_view fileNameNoExt)
{
    return DecodeNameEntities(RemoveBracketTag(fileNameNoExt));
}

std::string TemplateDisplayName(std::string_view templatesFolder, std::string_view fullPath)
{
    std::string_view relative = fullPath;
    // The prefix match is exact case; leading separators are dropped next, so a folder given
    // without its trailing slash still works.
    if (!templatesFolder.empty() && relative.starts_with(templatesFolder))
        relative.remove_prefix(templatesFolder.size());
    while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        relative.remove_prefix(1);
    // Traced: "Sites/Big [2]/News.ktpl" becomes "Sites  - Big [2]  - News.ktpl", the loop removes
    // "[2]", and the extension step leaves "Sites  - Big   - News".
    std::string name = ReplaceAll(ReplaceAll(relative, "\\", kFolderShownAs), "/", kFolderShownAs);
    // Each pass removes at least the occurrence it found, so this ends.
    for (std::string tag = BracketTag(name); !tag.empty(); tag = BracketTag(name))
        name = ReplaceText(name, "[" + tag + "]", "");
    // Every occurrence of ".ktpl" is removed, in any letter case, not only the one at the end.
    name = ReplaceText(name, kTemplateFileExt, "");
    return DecodeNameEntities(name);
}

std::vector<TTemplateMenuFolder> TemplateMenu(const std::string& templatesFolder)
{
    const std::string root = IncludeTrailingSlash(templatesFolder);
    std::vector<TTemplateMenuFolder> menu;
    for (const TFolderEntry& folder : SortedEntries(root)) {
        if (!folder.isFolder)
            continue;
        // A folder without template files still gives a submenu with no items.
        TTemplateMenuFolder& submenu = menu.emplace_back();
        submenu.caption = RemoveBracketTag(folder.name);
        submenu.beginsGroup = BracketTag(folder.name).find('-') != std::string::npos;
        const std::string path = root + folder.name + "/";
        for (const TFolderEntry& file : SortedEntries(path)) {
            if (file.isFolder || !EndsText(file.name, kTemplateFileExt))
                continue;
            // EndsText matched the extension in any letter case, so the stem is cut by length.
            const std::string stem = file.name.substr(0, file.name.size() - kTemplateFileExt.size());
            submenu.items.push_back(
                { TemplateMenuCaption(stem), path + file.name, BracketTag(stem).find('-') != std::string::npos });
        }
    }
    return menu;
}

std::vector<std::string> ScanTemplates(const std::string& templatesFolder)
{
    std::vector<std::string> lines;
    const std::string folder = IncludeTrailingSlash(templatesFolder);
    // The root serves both as the folder names are made relative to and as the first folder
    // walked.
    ScanFolder(folder, folder, lines);
    return lines;
}

} // namespace ks

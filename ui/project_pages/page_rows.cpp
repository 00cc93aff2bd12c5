/*
 * Decides which items of a project's queue the pages list shows, and builds the row for one.
 * PageRowOf runs the checks in order: a saved state, then PageListed on the address's extension,
 * the state and the content type, then StoredPageRow, which needs the local file on disk. The
 * listed extensions come from the ViewFileTypes setting, with the header's list as the default.
 */
#include "ui/project_pages/page_rows.h"

#include "content/file_utils.h"
#include "content/url.h"
#include "engine/queue/item_state.h"
#include "platform/settings.h"

namespace ks {

namespace {

constexpr int kParsed = static_cast<int>(TItemState::Parsed);
constexpr int kSaved = static_cast<int>(TItemState::Saved);

} // namespace

std::string ViewFileTypes()
{
    return ReadSetting(kSettingsKey, "ViewFileTypes", kDefaultViewFileTypes);
}

std::string PageExtension(std::string_view address)
{
    std::string extension = UrlFileExt(address);
    return extension.empty() ? std::string(".htm") : extension;
}

// Only a parsed item is listed. A .js extension, in any case, never is. A text/html type always
// is, and any other non-empty type never is. With no type, the extension must be an entry of the
// comma list and match it with its case: ".php" is listed for ".htm,.php" because ".htm,.php,"
// holds ".php,".
bool PageListed(const std::string& extension, int state, std::string_view mimeType, std::string_view viewFileTypes)
{
    if (state != kParsed)
        return false;
    std::string lower = extension;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".js")
        return false;
    if (mimeType == "text/html")
        return true;
    if (!mimeType.empty())
        return false;
    // The trailing comma lets the last entry match, and it keeps ".ph" from matching ".php".
    const std::string listed = std::string(viewFileTypes) + ",";
    return listed.find(extension + ",") != std::string::npos;
}

// An empty local path, or a file missing on disk, gives no row.
std::optional<TPageRow> StoredPageRow(
    const std::string& address, const std::string& title, const std::string& localPath, std::string_view destination)
{
    if (localPath.empty() || !FileExists(localPath))
        return std::nullopt;
    TPageRow row;
    row.caption = QString::fromStdString(title.empty() ? UrlFileName(address) : title);
    if (row.caption.isEmpty()) // an address that ends in "/"
        row.caption = QString::fromStdString(address);
    row.extension = QString::fromStdString(PageExtension(address));
    row.localPath = QString::fromStdString(localPath);
    // relativePath is what follows destination's length in localPath: "/d/" and "/d/a/b.htm" give
    // "a/b.htm". A path no longer than destination leaves it empty.
    if (localPath.size() > destination.size())
        row.relativePath = QString::fromStdString(localPath.substr(destination.size()));
    return row;
}

std::optional<TPageRow> PageRowOf(const TPageCandidate& candidate, const std::string& localPath,
    std::string_view destination, std::string_view viewFileTypes)
{
    if (candidate.state < kSaved)
        return std::nullopt;
    if (!PageListed(PageExtension(candidate.address), candidate.state, candidate.mimeType, viewFileTypes))
        return std::nullopt;
    return StoredPageRow(candidate.address, candidate.title, localPath, destination);
}

} // namespace ks

// content/relink.cpp — one pass over a page's links, rewriting each in place.
#include "content/relink.h"

#include "content/attribute_value.h"
#include "content/file_utils.h"
#include "content/html_escape.h"
#include "content/link_parser.h"
#include "content/local_naming.h"
#include "content/local_path_guard.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace ks {

namespace {

// The links of one page (one base address) and what they lead to.
class PageRelinker {
public:
    PageRelinker(
        std::string_view destination, std::string_view base, const TRenameList& renameList, TStoredFiles& storedFiles)
        : m_destination(destination)
        , m_base(base)
        , m_baseCopy(storedFiles.CopyOf(std::string(base), renameList))
        , m_baseFolder(LocalFolderOf(destination, base))
        , m_renameList(renameList)
        , m_stored(storedFiles)
    {
    }

    std::string Relinked(std::string_view link, bool inAttribute)
    {
        const std::string converted = LinkAddress(link, inAttribute);
        if (StaysAsWritten(converted) || LeadsToStoredFile(converted))
            return std::string(link);
        const std::string absolute = AbsoluteUrl(converted, m_base);
        if (absolute.empty())
            return LeftOnline(link, converted, inAttribute);
        const TLocalCopy& target = m_stored.CopyOf(absolute, m_renameList);
        std::string relinked = LinkToStoredCopy(target);
        if (relinked.empty())
            relinked = absolute;
        if (relinked == converted)
            return std::string(link);
        // A value written with references is written back so that it reads
        // as the new address, whatever "&" it holds.
        if (inAttribute && DecodeCharacterReferences(link) != link)
            return AttributeLinkText(relinked);
        return relinked;
    }

private:
    // A link to an address too long to follow is not stored, but must still
    // lead where it led online: written as the absolute address.
    std::string LeftOnline(std::string_view link, const std::string& converted, bool inAttribute) const
    {
        if (converted.size() + m_base.size() <= kMaxResolvedUrlLength)
            return std::string(link); // not an address a crawl fetches (javascript:, data: ...)
        const std::string online = ResolveUrlOfAnyLength(converted, m_base);
        if (online.empty() || online == converted || !(StartsText(online, "http://") || StartsText(online, "https://")))
            return std::string(link);
        if (inAttribute && DecodeCharacterReferences(link) != link)
            return AttributeLinkText(online);
        return online;
    }

    // The link to where target is stored, or empty when it is not: under its
    // own name, or under the name of an address that differs only in letter
    // case (the queue fetched that one for both).
    std::string LinkToStoredCopy(const TLocalCopy& target)
    {
        const std::string file = LocalFileOf(m_destination, target, true);
        if (m_stored.Exists(file))
            return LocalLinkTo(target, m_baseCopy);
        if (target.hostFolder.empty())
            return {};
        const std::string hostFolder
            = LocalFileOf(m_destination, TLocalCopy { target.host, target.hostFolder, {}, {}, {} }, true);
        const std::string twin = m_stored.FoldedTwin(file, hostFolder);
        if (twin.empty())
            return {};
        const std::string below = twin.substr(hostFolder.size());
        const std::size_t slash = below.rfind('/');
        TLocalCopy stored = target;
        stored.folder = slash == std::string::npos ? std::string() : below.substr(0, slash + 1);
        stored.name = slash == std::string::npos ? below : below.substr(slash + 1);
        return LocalLinkTo(stored, m_baseCopy);
    }

    static bool StaysAsWritten(std::string_view link)
    {
        // Blank values (a quoted run of spaces) stand for the page itself;
        // resolving them would turn them into the page's folder address.
        return link.empty() || link.front() == '#' || FindText(link, "mailto:") != std::string_view::npos;
    }

    // A "../" link written by an earlier relinking (the climb to another
    // host's folder, for instance) resolves against the page's local folder,
    // not against its address: kept when it leads to a stored file. Our own
    // links percent-encode names, so the file is looked for decoded; only
    // files below the destination count.
    bool LeadsToStoredFile(std::string_view link)
    {
        if (!link.starts_with("../"))
            return false;
        const std::string_view path = link.substr(0, FindFirstOf(link, "?#"));
        const std::string file = LexicallyNormal(m_baseFolder + PercentDecode(path));
        return IsInsideFolder(file, m_destination) && m_stored.Exists(file);
    }

    std::string m_destination;
    std::string m_base;
    TLocalCopy m_baseCopy;
    std::string m_baseFolder; // the local folder of the page, ending in "/"
    const TRenameList& m_renameList;
    TStoredFiles& m_stored;
};

// The names in folder by their letters folded; among names that fold alike
// the first in sorted order, so that a choice among twins is always the same.
std::unordered_map<std::string, std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::unordered_map<std::string, std::string> byFolded;
    for (std::string& name : names)
        byFolded.try_emplace(LowerCase(name), std::move(name));
    return byFolded;
}

bool StandsAt(const std::string& document, std::int64_t pos, std::string_view link)
{
    return pos >= 0 && static_cast<std::size_t>(pos) <= document.size()
        && std::string_view(document).substr(static_cast<std::size_t>(pos)).starts_with(link);
}

} // namespace

bool TStoredFiles::Exists(const std::string& file)
{
    if (m_exists.size() >= kMaxEntries)
        m_exists.clear();
    auto [entry, added] = m_exists.try_emplace(file, false);
    if (added) {
        // What FileExists answers, without the std::filesystem::path it
        // builds per call: the pass asks for every link of every page.
        struct stat status { };
        entry->second = ::stat(file.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
    }
    if (m_log)
        m_log->NoteExists(file, entry->second);
    return entry->second;
}

void TStoredFiles::NoteExisting(const std::string& file)
{
    if (m_exists.size() >= kMaxEntries)
        return; // a full table starts afresh; notes are only a saving
    m_exists.insert_or_assign(file, true);
}

std::string TStoredFiles::FoldedTwin(const std::string& file, const std::string& folder)
{
    std::string twin = FindFoldedTwin(file, folder);
    if (m_log)
        m_log->NoteFoldedTwin(file, folder, twin);
    return twin;
}

std::string TStoredFiles::FindFoldedTwin(const std::string& file, const std::string& folder)
{
    if (!file.starts_with(folder) || folder.empty() || folder.back() != '/')
        return {};
    if (m_listings.size() >= kMaxEntries)
        m_listings.clear();
    std::string found = folder;
    std::string_view rest = std::string_view(file).substr(folder.size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        auto [listing, added] = m_listings.try_emplace(found);
        if (added)
            listing->second = FolderEntries(found);
        const auto match = listing->second.find(LowerCase(part));
        if (match == listing->second.end())
            return {};
        found += match->second;
        if (!rest.empty())
            found += '/';
    }
    return found != file && Exists(found) ? found : std::string();
}

const TLocalCopy& TStoredFiles::CopyOf(const std::string& address, const TRenameList& renameList)
{
    if (m_copiesList != &renameList || m_copiesGeneration != renameList.Generation()
        || m_copies.size() >= kMaxEntries) {
        m_copies.clear();
        m_copiesList = &renameList;
        m_copiesGeneration = renameList.Generation();
    }
    auto entry = m_copies.find(address);
    if (entry == m_copies.end())
        entry = m_copies.emplace(address, LocalCopyOf(address, renameList)).first;
    if (m_log) {
        // The name follows from the rename list's entry for the address
        // without its fragment, or from the address alone when it has none.
        const std::string key = UrlWithoutFragment(address);
        m_log->NoteName(key, renameList.LocalNameOf(key));
    }
    return entry->second;
}

std::string RelinkedLink(std::string_view destination, std::string_view base, std::string_view link,
    const TRenameList& renameList, bool inAttribute)
{
    TStoredFiles stored;
    return PageRelinker(destination, base, renameList, stored).Relinked(link, inAttribute);
}

void RelinkPage(std::string_view destination, const std::string& pageFile, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, const std::function<void()>& betweenLinks)
{
    TStoredFiles stored;
    RelinkPage(destination, pageFile, contentType, renameList, pageAddress, stored, betweenLinks);
}

void RelinkPage(std::string_view destination, const std::string& pageFile, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, TStoredFiles& storedFiles,
    const std::function<void()>& betweenLinks)
{
    // The new text goes to the file as it is made: a page of any size is
    // held once, as read.
    std::string text = LoadTextFile(pageFile);
    TReplacementWriter out(pageFile);
    RelinkTextTo(
        std::move(text), destination, contentType, renameList, pageAddress, storedFiles,
        [&out](std::string_view piece) { out.Write(piece); }, betweenLinks);
    out.Commit();
}

std::string RelinkText(std::string text, std::string_view destination, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, TStoredFiles& storedFiles,
    const std::function<void()>& betweenLinks)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    RelinkTextTo(
        std::move(text), destination, contentType, renameList, pageAddress, storedFiles,
        [&result](std::string_view piece) { result.append(piece); }, betweenLinks);
    return result;
}

// The parser walks the unchanged text exactly as it walks one changed by
// ReplaceLink, so the page is written out as its links are found: the text
// up to a link, then its new text. A link that overlaps the one written
// before it is left as it stands.
void RelinkTextTo(std::string text, std::string_view destination, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, TStoredFiles& storedFiles,
    const std::function<void(std::string_view)>& out, const std::function<void()>& betweenLinks)
{
    std::string (TKSParser::*nextLink)() = nullptr;
    if (contentType == "text/html")
        nextLink = &TKSParser::NextPageLink;
    if (contentType == "text/css")
        nextLink = &TKSParser::NextStyleLink;
    if (nextLink == nullptr) {
        out(text);
        return;
    }

    PageRelinker relinker(destination, BaseUrlOfLent(text, pageAddress), renameList, storedFiles);
    TKSParser parser(std::move(text));
    const std::string_view document = parser.Document;
    std::size_t written = 0;
    for (std::string link = (parser.*nextLink)(); !link.empty(); link = (parser.*nextLink)()) {
        const std::string relinked = relinker.Relinked(link, parser.AttributeLink);
        const auto pos = static_cast<std::size_t>(parser.LinkPos - 1);
        if (relinked != link && StandsAt(parser.Document, parser.LinkPos - 1, link) && pos >= written) {
            out(document.substr(written, pos - written));
            out(relinked);
            written = pos + link.size();
        }
        if (betweenLinks)
            betweenLinks();
    }
    out(document.substr(written));
}

std::string RedirectStub(const std::string& link)
{
    const std::string target = HtmlEscape(link);
    return std::string(kRedirectStubMark) + "\r\n<html><head><meta http-equiv=\"refresh\" content=\"0; url=" + target
        + "\"></head>\r\n<body><a href=\"" + target + "\">" + target + "</a></body></html>\r\n";
}

} // namespace ks

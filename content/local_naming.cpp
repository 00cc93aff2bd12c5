// content/local_naming.cpp — local names, local paths and relative links.
//
// Every path and link is built from the same safe pieces of an address (host
// folder, folder path, name), so a link written into a page always leads to
// the file LocalFileOf gives for its target.
#include "content/local_naming.h"

#include "content/local_path_guard.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <array>
#include <vector>

namespace ks {

namespace {

// The UTF-8 forms of the Latin-1 marks that stand in a file name for the
// characters a Windows file name cannot hold.
constexpr std::string_view kInvertedExclamation = "\xC2\xA1"; // for "/" in a query
constexpr std::string_view kInvertedQuestion = "\xC2\xBF"; // for "?"
constexpr std::string_view kBrokenBar = "\xC2\xA6"; // for "%3A"

// The components of one address that naming needs, from a single split
// (each UrlFolder, UrlFileName ... call would split, or search the cache,
// again). They follow the definitions of url.h.
struct AddressParts {
    std::string host;
    std::string folder; // UrlFolder
    std::string fileName; // UrlFileName
    std::string extraInfo; // UrlExtraInfo
    std::string fragment; // "#..." as written, or empty

    std::string_view FileExt() const // UrlFileExt
    {
        const std::size_t dot = fileName.rfind('.');
        return dot == std::string::npos ? std::string_view() : std::string_view(fileName).substr(dot);
    }
};

// In an address as written, the first "#" starts the fragment; the decoded
// extra info cannot tell (a "%23" in the query decodes to "#" as well), so
// the fragment is cut off before splitting.
AddressParts PartsOf(std::string_view address, std::string_view& withoutFragment)
{
    AddressParts parts;
    const std::size_t hash = address.find('#');
    withoutFragment = address.substr(0, hash);
    if (hash != std::string_view::npos)
        parts.fragment = address.substr(hash);

    TUrlComponents components = SplitUrl(withoutFragment);
    const std::string& path = components.path;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        parts.folder = path;
        parts.fileName = path;
    } else {
        // The path starts with its "/": the folder lies between it and the
        // last "/", inclusive.
        if (slash > 0)
            parts.folder = path.substr(1, slash);
        parts.fileName = path.substr(slash + 1);
    }
    parts.host = std::move(components.host);
    parts.extraInfo = std::move(components.extraInfo);
    return parts;
}

std::string DefaultName(const AddressParts& parts)
{
    if (!parts.folder.empty()) {
        const std::string_view folder = std::string_view(parts.folder).substr(0, parts.folder.size() - 1);
        const std::size_t slash = folder.rfind('/');
        return std::string(slash == std::string_view::npos ? folder : folder.substr(slash + 1)) + ".html";
    }
    if (parts.host.empty())
        return {};
    const std::size_t lastDot = parts.host.rfind('.');
    return (lastDot == std::string::npos ? std::string() : parts.host.substr(0, lastDot + 1)) + "html";
}

// A fragment is written back as the page had it; only what would end an
// unquoted attribute or url() value is encoded (normalising turned "%20"
// into a space).
std::string FragmentForLink(std::string_view fragment)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link;
    link.reserve(fragment.size());
    for (char c : fragment) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || c == '"' || c == '\'' || c == '<' || c == '>') {
            link.push_back('%');
            link.push_back(kHex[byte >> 4]);
            link.push_back(kHex[byte & 0x0F]);
        } else {
            link.push_back(c);
        }
    }
    return link;
}

std::string DestinationFolder(std::string_view destination)
{
    std::string folder = ToSlashes(destination);
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// "host/", or empty for an address without a host (its files then lie
// directly below the destination).
std::string HostFolder(const std::string& host)
{
    return host.empty() ? std::string() : SafePathSegment(host) + '/';
}

struct LocalName {
    std::string name;
    bool record = false; // worked out with a content type and differs from the plain name
};

LocalName LocalNameOf(
    std::string_view address, const AddressParts& parts, std::string_view contentType, const TRenameList& renameList)
{
    if (std::string stored = renameList.LocalNameOf(address); !stored.empty()) {
        // The list is a file in the destination folder, which a crawled
        // address can overwrite: its names are guarded like any other.
        return { SafePathSegment(stored), false };
    }
    const std::string plain = parts.fileName + parts.extraInfo;
    std::string name;
    if (plain.empty()) {
        name = DefaultName(parts);
    } else if (contentType.empty()) {
        name = plain;
    } else {
        name = ContentTypeExt(contentType, plain, parts.FileExt());
    }
    name = SafePathSegment(SafeFileName(ServerPageExt(name)));
    return { name, !contentType.empty() && name != plain };
}

TLocalCopy CopyOf(AddressParts&& parts, std::string name)
{
    TLocalCopy copy;
    copy.hostFolder = HostFolder(parts.host);
    copy.host = std::move(parts.host);
    copy.folder = SafeFolderPath(SafeFileName(parts.folder));
    copy.name = std::move(name);
    copy.fragment = std::move(parts.fragment);
    return copy;
}

// The host and folder of a linking page's base; its name plays no part.
TLocalCopy BaseCopyOf(std::string_view base)
{
    std::string_view withoutFragment;
    return CopyOf(PartsOf(base, withoutFragment), {});
}

std::vector<std::string_view> FolderSegments(std::string_view folder)
{
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string_view::npos)
            end = folder.size();
        segments.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// From one safe folder to another. Segments compare exactly: on a
// case-sensitive file system "A/" and "a/" are two folders.
std::string RelativeFolderPath(std::string_view fromFolder, std::string_view toFolder)
{
    const std::vector<std::string_view> from = FolderSegments(fromFolder);
    const std::vector<std::string_view> to = FolderSegments(toFolder);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    std::string path;
    for (std::size_t i = common; i < from.size(); ++i)
        path.append("../");
    for (std::size_t i = common; i < to.size(); ++i)
        path.append(to[i]).push_back('/');
    return path;
}

// Most names and folders hold none of the texts SafeFileName replaces.
bool MayNeedSafeForm(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        switch (name[i]) {
        case '?':
        case '%':
        case '&':
        case '|':
        case '*':
        case ':':
        case '"':
        case '<':
        case '>':
            return true;
        case '/':
            if (i + 1 < name.size() && name[i + 1] == '/')
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

std::string ExtensionForContentType(std::string_view contentType, std::string_view ext)
{
    if (contentType == "text/html")
        return SameText(ext, ".htm") ? ".htm" : ".html";
    if (contentType == "text/javascript" || contentType == "application/x-javascript")
        return ".js";
    if (contentType == "text/css")
        return ".css";
    if (contentType == "image/gif")
        return ".gif";
    if (contentType == "image/jpeg" || contentType == "image/pjpeg")
        return ".jpg";
    if (contentType == "application/x-shockwave-flash")
        return ".swf";
    return std::string(ext);
}

} // namespace

TLocalCopy LocalCopyOf(std::string_view address, const TRenameList& renameList)
{
    std::string_view withoutFragment;
    AddressParts parts = PartsOf(address, withoutFragment);
    std::string name = LocalNameOf(withoutFragment, parts, {}, renameList).name;
    return CopyOf(std::move(parts), std::move(name));
}

TLocalCopy LocalCopyOf(std::string_view address, std::string_view contentType, TRenameList& renameList)
{
    std::string_view withoutFragment;
    AddressParts parts = PartsOf(address, withoutFragment);
    LocalName local = LocalNameOf(withoutFragment, parts, contentType, renameList);
    if (local.record)
        renameList.Add(withoutFragment, local.name);
    return CopyOf(std::move(parts), std::move(local.name));
}

std::string LocalFileOf(std::string_view destination, const TLocalCopy& copy, bool saveFullPath)
{
    std::string file = DestinationFolder(destination);
    if (saveFullPath)
        file.append(copy.hostFolder).append(copy.folder);
    return file.append(copy.name);
}

std::string LocalLinkTo(const TLocalCopy& target, const TLocalCopy& base)
{
    std::string link;
    if (target.host != base.host) {
        // Climb from the page's folder to the destination, then down into
        // the other host's folder.
        if (!base.hostFolder.empty())
            link.append("../");
        link.append(UpLevels(base.folder));
        AppendLinkText(link, target.hostFolder);
        AppendLinkText(link, target.folder);
    } else {
        AppendLinkText(link, RelativeFolderPath(base.folder, target.folder));
    }
    AppendLinkText(link, target.name);
    return link.append(FragmentForLink(target.fragment));
}

std::string LocalFileOf(std::string_view destination, std::string_view /*base*/, std::string_view address,
    bool saveFullPath, TRenameList& renameList, std::string_view contentType)
{
    return LocalFileOf(destination, LocalCopyOf(address, contentType, renameList), saveFullPath);
}

std::string LocalFileOf(std::string_view destination, std::string_view /*base*/, std::string_view address,
    bool saveFullPath, const TRenameList& renameList)
{
    return LocalFileOf(destination, LocalCopyOf(address, renameList), saveFullPath);
}

std::string LocalLinkTo(
    std::string_view target, std::string_view base, std::string_view contentType, TRenameList& renameList)
{
    const TLocalCopy targetCopy = LocalCopyOf(target, contentType, renameList);
    return LocalLinkTo(targetCopy, BaseCopyOf(base));
}

std::string LocalLinkTo(std::string_view target, std::string_view base, const TRenameList& renameList)
{
    return LocalLinkTo(LocalCopyOf(target, renameList), BaseCopyOf(base));
}

std::string LocalFolderOf(std::string_view destination, std::string_view address)
{
    const TLocalCopy copy = BaseCopyOf(address);
    return DestinationFolder(destination) + copy.hostFolder + copy.folder;
}

std::string DefaultFileName(std::string_view address)
{
    std::string_view withoutFragment;
    return DefaultName(PartsOf(address, withoutFragment));
}

std::string ServerPageExt(std::string_view name)
{
    static constexpr std::array<std::string_view, 6> kServerPageExts
        = { ".asp", ".aspx", ".mspx", ".phtml", ".shtml", ".sml" };
    const std::size_t dot = name.rfind('.');
    std::string result(name);
    if (dot == std::string_view::npos || dot == 0)
        return result;
    const std::string_view ext = name.substr(dot);
    for (std::string_view serverExt : kServerPageExts) {
        if (ext == serverExt)
            return result.append(".htm");
    }
    return result;
}

std::string SafeFileName(std::string_view name)
{
    std::string safe(name);
    if (!MayNeedSafeForm(safe))
        return safe;
    if (const std::size_t query = safe.find('?'); query != std::string::npos) {
        std::string tail = ReplaceAll(std::string_view(safe).substr(query), "/", kInvertedExclamation);
        tail = ReplaceAll(tail, "?", kInvertedQuestion);
        safe.replace(query, std::string::npos, tail);
    }
    safe = ReplaceAll(safe, "%20", " ");
    safe = ReplaceText(safe, "&amp;", "&");
    safe = ReplaceText(safe, "%3A", kBrokenBar);
    safe = ReplaceAll(safe, "//", "_");
    for (char& c : safe) {
        if (c == '|' || c == '*' || c == ':' || c == '"' || c == '<' || c == '>')
            c = '_';
    }
    return safe;
}

std::string ContentTypeExt(std::string_view contentType, std::string_view name, std::string_view ext)
{
    std::string result(name);
    if (SameText(ext, ".js"))
        return result;
    const std::string mapped = ExtensionForContentType(contentType, ext);
    if (!SameText(mapped, ext) || ext.empty())
        return result.append(mapped);
    // Same extension up to letter case: written in the mapped case when the
    // name ends with it, else the name ends with a query and gets it anew.
    if (name.ends_with(ext))
        result.resize(result.size() - ext.size());
    return result.append(mapped);
}

std::string UpLevels(std::string_view folder)
{
    std::string levels;
    for (char c : folder) {
        if (c == '/' || c == '\\')
            levels.append("../");
    }
    return levels;
}

} // namespace ks

// content/url_resolve.cpp — ResolveUrl and AbsoluteUrl: a link found in a
// page made absolute against the page's address.
//
// Resolution follows the relative-reference rules of RFC 3986 (section 5.2):
// a link with a scheme stays absolute, "//host/x" takes the base's scheme,
// "/x" the base's scheme and host, "x" the base's folder, "?q" the base's
// path, "#f" the base's path and query; "." and ".." segments are removed
// and ".." never climbs above the root.
#include "content/url.h"

#include <algorithm>
#include <cstring>

#include "content/url_view.h"

namespace ks {

namespace {

constexpr auto npos = std::string_view::npos;

// The five parts of an address or link; the query keeps its "?" and the
// fragment its "#". A part that is absent is a null view.
struct Reference {
    std::string_view scheme;
    std::string_view authority;
    std::string_view path;
    std::string_view query;
    std::string_view fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
};

Reference ParseReference(std::string_view text)
{
    Reference ref;
    std::size_t i = 0;
    if (const std::size_t schemeLength = url_detail::SchemeLength(text); schemeLength > 0) {
        ref.scheme = text.substr(0, schemeLength);
        ref.hasScheme = true;
        i = schemeLength + 1;
    }
    if (text.substr(i, 2) == "//") {
        const std::size_t end = url_detail::FindAuthorityEnd(text, i + 2);
        ref.authority = text.substr(i + 2, end - i - 2);
        ref.hasAuthority = true;
        i = end;
    }
    const std::size_t pathEnd = url_detail::FindQueryOrFragment(text, i);
    ref.path = text.substr(i, pathEnd - i);
    i = pathEnd;
    if (i < text.size() && text[i] == '?') {
        const std::size_t queryEnd = std::min(text.find('#', i), text.size());
        ref.query = text.substr(i, queryEnd - i);
        ref.hasQuery = true;
        i = queryEnd;
    }
    ref.fragment = text.substr(i);
    return ref;
}

bool SameSchemeName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// Bytes up to 32 (spaces, tabs, line ends) around a link are not part of it:
// pages write href=" page.htm " and mean page.htm.
std::string_view TrimControls(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

// Before its query or fragment a backslash in an address is a mistyped "/"
// (Windows paths pasted into pages); browsers read it so, and so do we.
std::string_view BackslashesAsSlashes(std::string_view text, std::string& buffer)
{
    const std::size_t backslash = text.find('\\');
    if (backslash == npos)
        return text;
    const std::size_t end = url_detail::FindQueryOrFragment(text, 0);
    if (backslash >= end)
        return text;
    buffer.assign(text);
    std::replace(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end), '\\', '/');
    return buffer;
}

// Collapses doubled slashes in a link: from just after its first "://" (or
// its start) up to its first "?". When the first "//" stands right at that
// point the link is left alone, so "//other/x" keeps its host. The query is
// never touched: a "?u=http://a//b" parameter is data.
std::string_view CollapseDoubleSlashes(std::string_view link, std::string& buffer)
{
    const std::size_t separator = link.find("://");
    const std::size_t start = separator == npos ? 0 : separator + 3;
    const std::size_t end = std::min(link.find('?'), link.size());
    const std::size_t first = link.find("//", start);
    if (first == npos || first == start || first >= end)
        return link;

    std::string cleaned;
    cleaned.reserve(link.size());
    cleaned.append(link.substr(0, first + 1));
    for (std::size_t i = first + 1; i < end; ++i) {
        if (link[i] == '/' && link[i - 1] == '/')
            continue;
        cleaned.push_back(link[i]);
    }
    cleaned.append(link.substr(end));
    buffer = std::move(cleaned);
    return buffer;
}

// Removes "." and ".." segments from the path that runs from start to the
// end of text, in place. Only a path that starts with "/" is treated; ".."
// at the root is dropped.
void RemoveDotSegments(std::string& text, std::size_t start)
{
    if (start >= text.size() || text[start] != '/' || text.find("/.", start) == std::string::npos)
        return;
    const std::size_t end = text.size();
    std::size_t write = start;
    std::size_t read = start;
    while (read < end) {
        const std::size_t segmentStart = read + 1;
        const std::size_t segmentEnd = std::min(text.find('/', segmentStart), end);
        const std::string_view segment(text.data() + segmentStart, segmentEnd - segmentStart);
        const bool isLast = segmentEnd == end;
        if (segment == ".") {
            if (isLast)
                text[write++] = '/';
        } else if (segment == "..") {
            if (write > start)
                write = text.rfind('/', write - 1);
            if (isLast)
                text[write++] = '/';
        } else {
            text[write++] = '/';
            std::memmove(text.data() + write, segment.data(), segment.size());
            write += segment.size();
        }
        read = segmentEnd;
    }
    text.resize(write);
}

void AppendPath(std::string& out, std::string_view path)
{
    const std::size_t start = out.size();
    out.append(path);
    RemoveDotSegments(out, start);
}

// The base's path up to and including its last "/" ("" when it has none).
std::string_view FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == npos ? std::string_view() : path.substr(0, slash + 1);
}

// Combines a cleaned link with the base; empty when the link is relative and
// the base has no scheme.
std::string Combine(const Reference& link, std::string_view baseText)
{
    std::string out;
    out.reserve(baseText.size() + link.path.size() + link.query.size() + link.fragment.size() + 4);

    if (link.hasScheme) {
        out.append(link.scheme).push_back(':');
        if (link.hasAuthority)
            out.append("//").append(link.authority);
        AppendPath(out, link.path);
        out.append(link.query).append(link.fragment);
        return out;
    }

    const Reference base = ParseReference(baseText);
    if (!base.hasScheme)
        return {};
    out.append(base.scheme).push_back(':');
    if (link.hasAuthority) {
        out.append("//").append(link.authority);
        AppendPath(out, link.path);
        out.append(link.query);
    } else {
        if (base.hasAuthority)
            out.append("//").append(base.authority);
        if (link.path.empty()) {
            out.append(base.path);
            out.append(link.hasQuery ? link.query : base.query);
        } else if (link.path.front() == '/') {
            AppendPath(out, link.path);
            out.append(link.query);
        } else {
            const std::size_t pathStart = out.size();
            if (base.hasAuthority && base.path.empty()) {
                out.push_back('/');
            } else {
                out.append(FolderOf(base.path));
            }
            out.append(link.path);
            RemoveDotSegments(out, pathStart);
            out.append(link.query);
        }
    }
    out.append(link.fragment);
    return out;
}

// An absolute address with a scheme but no "//" after it (data:, tel:,
// javascript:, about:) names nothing a crawl can fetch. A one-letter scheme
// is a drive ("C:/dir/x.htm") and is let through to become file://.
bool IsOpaqueAddress(std::string_view address)
{
    const std::size_t schemeLength = url_detail::SchemeLength(address);
    return schemeLength > 1 && address.substr(schemeLength, 3) != "://";
}

} // namespace

std::string ResolveUrl(std::string_view link, std::string_view base)
{
    std::string result = ResolveUrlOfAnyLength(link, base);
    if (result.size() > kMaxResolvedUrlLength)
        return {};
    return result;
}

std::string ResolveUrlOfAnyLength(std::string_view link, std::string_view base)
{
    std::string linkBuffer;
    std::string baseBuffer;
    link = BackslashesAsSlashes(TrimControls(link), linkBuffer);
    link = CollapseDoubleSlashes(link, linkBuffer);
    base = BackslashesAsSlashes(base, baseBuffer);

    Reference reference = ParseReference(link);
    // "http:page.htm" against an http base is the old relative form: the
    // repeated scheme is dropped, as browsers do.
    if (reference.hasScheme && !reference.hasAuthority) {
        const Reference baseReference = ParseReference(base);
        if (baseReference.hasScheme && SameSchemeName(reference.scheme, baseReference.scheme)) {
            reference = ParseReference(link.substr(reference.scheme.size() + 1));
        }
    }

    return Combine(reference, base);
}

std::string AbsoluteUrl(std::string_view link, std::string_view base)
{
    std::string address = ResolveUrl(link, base);
    if (address.empty() || IsOpaqueAddress(address) || !NormaliseUrl(address))
        return {};
    return address;
}

} // namespace ks

/*
 * Matches a template's include and exclude filter entries against a link's address or its link
 * text. Each stored entry is split anew on every check by SplitFilterView, which maps the old
 * "[RL]" spelling to "[ML]". ConcernsLink and AddressEntryApplies decide from the marker whether
 * an entry speaks about a page or a media link, and FindPattern does the match by a left-to-right
 * scan. No state is kept between calls.
 */
#include "content/url_filter.h"

#include <algorithm>
#include <array>

namespace ks {

namespace {

// The markers an entry may open with, and the marker each one means.
struct TMarkerSpelling {
    std::string_view written;
    std::string_view meaning;
};
// "[RL]" is the only spelling whose meaning differs from what is written, so a split entry never
// carries "[RL]" as its marker.
constexpr std::array<TMarkerSpelling, 5> kMarkerSpellings { {
    { kFilterAllLinks, kFilterAllLinks },
    { kFilterPageLinks, kFilterPageLinks },
    { kFilterResourceLinks, kFilterMediaLinks },
    { kFilterMediaLinks, kFilterMediaLinks },
    { kFilterLinkText, kFilterLinkText },
} };

// Folded here rather than through the text helpers: this runs for every
// byte of every address against every filter entry.
inline char FoldedByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool SameByte(char textByte, char patternByte)
{
    // Only a "?" in the pattern is a wildcard; a "?" in the text matches just a "?" or a wildcard.
    return patternByte == '?' || FoldedByte(textByte) == FoldedByte(patternByte);
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern)
{
    // The caller keeps at + pattern.size() within text; FindPattern's loop bound ensures that
    // text[at + i] is never read past its end.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (!SameByte(text[at + i], pattern[i]))
            return false;
    }
    return true;
}

// Whether an entry with this marker speaks about this kind of link at all.
bool ConcernsLink(std::string_view marker, bool isPage)
{
    // An empty marker means the entry had no marker and so applies like "[AL]".
    if (marker.empty() || marker == kFilterAllLinks)
        return true;
    if (marker == kFilterPageLinks || marker == kFilterLinkText)
        return isPage;
    // Past the checks above, only "[ML]" remains among the markers SplitFilterView yields, and it
    // concerns media links only.
    return marker == kFilterMediaLinks && !isPage;
}

// Whether an address-matching entry with this marker applies to this kind of link.
bool AddressEntryApplies(std::string_view marker, bool isPage)
{
    // "[LT]" entries match link text, not the address, so they are left out here even though
    // ConcernsLink counts them for pages.
    return marker != kFilterLinkText && ConcernsLink(marker, isPage);
}

struct TFilterView {
    std::string_view marker;
    std::string_view text;
};

TFilterView SplitFilterView(std::string_view entry)
{
    // substr clamps, so an entry shorter than four characters, such as "[AL", matches no marker
    // and is used whole as text.
    const std::string_view head = entry.substr(0, kFilterMarkerLength);
    for (const TMarkerSpelling& spelling : kMarkerSpellings) {
        if (head == spelling.written)
            return { spelling.meaning, entry.substr(kFilterMarkerLength) };
    }
    return { {}, entry };
}

} // namespace

TFilterEntry SplitFilter(std::string_view entry)
{
    const TFilterView view = SplitFilterView(entry);
    return { std::string(view.marker), std::string(view.text) };
}

std::size_t FindPattern(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || pattern.size() > text.size())
        return std::string_view::npos;
    // For text "xIMG1" and pattern "img?", the match at 0 fails on 'x' against 'i', and the match
    // at 1 succeeds, so 1 is returned.
    for (std::size_t at = from; at + pattern.size() <= text.size(); ++at) {
        if (MatchesAt(text, at, pattern))
            return at;
    }
    return std::string_view::npos;
}

bool MatchesPattern(std::string_view text, std::string_view pattern)
{
    return FindPattern(text, pattern) != std::string_view::npos;
}

std::string MakeFilterEntry(std::string_view marker, std::string_view text)
{
    std::string entry(marker);
    entry += text;
    return entry;
}

bool AddFilterEntry(std::vector<std::string>& filters, std::string_view marker, std::string_view text)
{
    std::string entry = MakeFilterEntry(marker, text);
    // Duplicates are found by exact comparison, so "[PL]Logout" and "[PL]logout" are both kept.
    if (std::find(filters.begin(), filters.end(), entry) != filters.end())
        return false;
    filters.push_back(std::move(entry));
    return true;
}

bool ExcludeFiltersReject(const std::vector<std::string>& filters, std::string_view link, bool isPage)
{
    for (const std::string& raw : filters) {
        const TFilterView entry = SplitFilterView(raw);
        if (AddressEntryApplies(entry.marker, isPage) && MatchesPattern(link, entry.text))
            return true;
    }
    return false;
}

bool IncludeFiltersAdmit(
    const std::vector<std::string>& filters, std::string_view link, bool isPage, std::string_view linkText)
{
    // A list holding only "[ML]" entries does not restrict pages, so every page passes without any
    // match.
    const bool restricted = std::any_of(filters.begin(), filters.end(),
        [isPage](const std::string& raw) { return ConcernsLink(SplitFilterView(raw).marker, isPage); });
    if (!restricted)
        return true;
    for (const std::string& raw : filters) {
        const TFilterView entry = SplitFilterView(raw);
        // Once the list restricts the link, an "[LT]" entry is tried against linkText whatever the
        // link's kind.
        if (entry.marker == kFilterLinkText) {
            if (MatchesPattern(linkText, entry.text))
                return true;
        } else if (AddressEntryApplies(entry.marker, isPage) && MatchesPattern(link, entry.text)) {
            return true;
        }
    }
    return false;
}

} // namespace ks

// content/url_filter.h — the include and exclude filter entries of a
// template, and the "?" pattern search they are matched with.
//
// An entry is a four-character marker followed by the filter text:
//   "[AL]" all links, "[PL]" page links (file type "HTML"), "[ML]" media
//   links (every other type), "[LT]" the link's text instead of its address
//   (include lists only), "[RL]" an old spelling of "[ML]".
// An entry without a marker applies to all links and is used whole.
// Filter texts are found as substrings without regard to ASCII letter case;
// a "?" in the filter text stands for any one character. An empty filter
// text matches nothing.
//
//   SplitFilter("[RL]banner")                 == {"[ML]", "banner"}
//   SplitFilter("logout")                     == {"", "logout"}
//   MatchesPattern("http://h/IMG1.gif", "img?") == true
//   ExcludeFiltersReject({"[PL]logout"}, "http://h/logout.gif", false) == false
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

inline constexpr std::string_view kFilterAllLinks = "[AL]";
inline constexpr std::string_view kFilterPageLinks = "[PL]";
inline constexpr std::string_view kFilterMediaLinks = "[ML]";
inline constexpr std::string_view kFilterLinkText = "[LT]";
inline constexpr std::string_view kFilterResourceLinks = "[RL]"; // read as "[ML]"
inline constexpr std::size_t kFilterMarkerLength = 4;

struct TFilterEntry {
    std::string Marker; // "", "[AL]", "[PL]", "[ML]" or "[LT]"
    std::string Text;

    bool operator==(const TFilterEntry&) const = default;
};

// The entry's marker (taken only from its first four characters, exactly as
// written) and its filter text.
TFilterEntry SplitFilter(std::string_view entry);

// Position of the first place at or after from where pattern matches text,
// ASCII letters folded and "?" matching any one byte; npos when none or when
// pattern is empty.
std::size_t FindPattern(std::string_view text, std::string_view pattern, std::size_t from = 0);
bool MatchesPattern(std::string_view text, std::string_view pattern);

// marker + text, the way the project editor builds an entry.
std::string MakeFilterEntry(std::string_view marker, std::string_view text);
// Appends marker + text unless that exact entry is already listed; true when added.
bool AddFilterEntry(std::vector<std::string>& filters, std::string_view marker, std::string_view text);

// True when an exclude entry rejects the link: an entry without marker or
// "[AL]" whose text matches; "[PL]" for a page, "[ML]" for media. "[LT]"
// entries never exclude.
bool ExcludeFiltersReject(const std::vector<std::string>& filters, std::string_view link, bool isPage);

// True when the include list lets the link through. The list restricts a
// link only when it holds an entry that concerns that kind of link (no
// marker or "[AL]": every link; "[PL]" and "[LT]": pages; "[ML]": media);
// then some entry must be satisfied: an "[LT]" entry whose text matches
// linkText, or an entry of the link's kind whose text matches the link.
bool IncludeFiltersAdmit(
    const std::vector<std::string>& filters, std::string_view link, bool isPage, std::string_view linkText);

} // namespace ks

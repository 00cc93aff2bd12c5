// content/url.h — web addresses as plain 8-bit text.
//
// An address is kept exactly as written (no operation changes its letter
// case). Splitting yields six components: scheme, host, user, password, path
// (from the first "/" after the host up to "?" or "#") and extra info (the
// query and fragment with their leading "?" or "#"). The port, user and
// password are dropped whenever scheme "://" host is rebuilt. Percent escapes
// in path and extra info are decoded while splitting.
//
//   UrlFolder("http://host/a/b/c.htm")   == "a/b/"
//   UrlBase("http://host/x/y.htm?p=/q")  == "http://host/x/"
//   AbsoluteUrl("../x.htm", "http://host/d/e/") == "http://host/d/x.htm"
//
// Every operation is safe to call from any thread; none throws. An empty
// result means "none".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

// Component capacities in characters; a longer component fails the split.
inline constexpr std::size_t kUrlSchemeCapacity = 32;
inline constexpr std::size_t kUrlHostCapacity = 256;
inline constexpr std::size_t kUrlUserCapacity = 128;
inline constexpr std::size_t kUrlPasswordCapacity = 128;
inline constexpr std::size_t kUrlPathCapacity = 2048;
inline constexpr std::size_t kUrlExtraInfoCapacity = 2048;
// Longest address ResolveUrl gives.
inline constexpr std::size_t kMaxResolvedUrlLength = 1023;

struct TUrlComponents {
    std::string scheme;
    std::string host;
    std::string user;
    std::string password;
    std::string path;
    std::string extraInfo;

    bool operator==(const TUrlComponents&) const = default;
};

// One entry of the process-wide split cache: the text and its components.
struct TURL {
    std::string address;
    TUrlComponents components;
};

// Number of entries of the split cache; slots are refilled strictly in turn.
inline constexpr int kSplitCacheSlots = 11;

// All six empty when the address cannot be split.
TUrlComponents SplitUrl(std::string_view address);

std::string UrlScheme(std::string_view address);
std::string UrlProtocol(std::string_view address); // scheme + "://", "://" when none
std::string UrlHost(std::string_view address);
std::string UrlSite(std::string_view address); // scheme "://" host
std::string UrlHostNoWww(std::string_view address);
std::string UrlPath(std::string_view address);
std::string UrlFolder(std::string_view address);
std::string UrlFileName(std::string_view address);
std::string UrlFileExt(std::string_view address);
std::string UrlExtraInfo(std::string_view address);
std::string UrlFragment(std::string_view address);
// The address up to its first "#": what names a stored file.
std::string UrlWithoutFragment(std::string_view address);
std::string UrlBase(std::string_view address);
std::string UrlShortHostName(std::string_view address);

// The absolute address of link against base, or empty (also when it would
// be longer than kMaxResolvedUrlLength).
std::string ResolveUrl(std::string_view link, std::string_view base);
// The same whatever its length: for a link that is not followed but must
// still lead to the site online ("/deep/..." would lead to file:///deep/...).
std::string ResolveUrlOfAnyLength(std::string_view link, std::string_view base);
// Brings address into the stored form in place; false when it is not usable.
bool NormaliseUrl(std::string& address);
// ResolveUrl then NormaliseUrl; empty when either fails.
std::string AbsoluteUrl(std::string_view link, std::string_view base);

std::string ToBackslashes(std::string_view text);
std::string ToSlashes(std::string_view text);
// "%41" and "+" decoded; a "%" not followed by two hexadecimal digits, and
// "%00", are copied as written.
std::string UrlDecode(std::string_view text);
// The address as it goes into a request: the characters a request line
// cannot carry (blanks, controls, quotes, angle brackets …, and bytes
// outside ASCII) percent-encoded, as browsers send them; "%" and every
// other character stay as they are.
//   RequestAddress("http://h/a b/\xC3\xA9.htm") == "http://h/a%20b/%C3%A9.htm"
std::string RequestAddress(std::string_view address);
// Hexadecimal numeral, optional trailing "H"; any other character gives 0.
std::int64_t HexToInt(std::string_view text);

// For tests: empties the split cache and resets its next-slot index.
void ResetSplitCacheForTesting();
// For tests: the address held by a slot of the split cache.
std::string SplitCacheSlotForTesting(int slot);

} // namespace ks

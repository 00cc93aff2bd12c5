// content/url_view.h — the address splitter without copies, shared by the
// split cache, NormaliseUrl and ResolveUrl (internal to content/url*.cpp).
//
// ParseUrlView cuts "scheme://user:password@host:port/path?query#fragment"
// into views of the text; nothing is decoded and no capacity is checked.
//
//   UrlView v;
//   ParseUrlView("http://u@host:81/a/b?x#y", v) == true
//   v.scheme == "http", v.user == "u", v.host == "host",
//   v.path == "/a/b", v.extraInfo == "?x#y"
//   ParseUrlView("host/x", v) == false        (no scheme "://")
//   ParseUrlView("http://host:8o/", v) == false (a port is digits only)
#pragma once

#include "content/text_utils.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace ks::url_detail {

struct UrlView {
    std::string_view scheme;
    std::string_view user;
    std::string_view password;
    std::string_view host;
    std::string_view path;
    std::string_view extraInfo;
};

inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsSchemeChar(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

// 0-15 for a hexadecimal digit, -1 for anything else.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Position of the first "?" or "#" at or after from, or text.size().
inline std::size_t FindQueryOrFragment(std::string_view text, std::size_t from)
{
    return std::min(FindFirstOf(text, "?#", from), text.size());
}

// Position of the first "/", "?" or "#" at or after from (the end of a host
// part), or text.size().
inline std::size_t FindAuthorityEnd(std::string_view text, std::size_t from)
{
    return std::min(FindFirstOf(text, "/?#", from), text.size());
}

// Length of a scheme name ending in ":" at the start of text (letter, then
// letters, digits, "+", "-", "."), or 0 when text does not start with one.
std::size_t SchemeLength(std::string_view text);

// Splits text into views; false when it is not of the form scheme "://" host...
bool ParseUrlView(std::string_view text, UrlView& view);

// True when the three characters at text[i] are a "%" escape that splitting
// decodes. "%00" stays as written: a NUL byte would end the text for every C
// and file-system interface that later sees a component.
inline bool IsDecodableEscape(std::string_view text, std::size_t i)
{
    return text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0
        && !(text[i + 1] == '0' && text[i + 2] == '0');
}

// Appends text to out with its escapes decoded (see IsDecodableEscape).
void AppendPercentDecoded(std::string& out, std::string_view text);
// The length AppendPercentDecoded would append.
std::size_t PercentDecodedLength(std::string_view text);

// True when the view's components fit their capacities once decoded.
bool FitsCapacities(const UrlView& view);

} // namespace ks::url_detail

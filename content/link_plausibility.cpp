// The plausibility tests that decide whether a text found in a value, a
// script, a handler or a movie is taken as a link.
#include "content/link_parser.h"

#include "content/link_parser_scan.h"

namespace ks {

using link_scan::ContainsFolded;
using link_scan::SameFolded;

bool LooksLikeLink(std::string_view s)
{
    const std::size_t n = s.size();
    if (n <= 4 || s.back() == '\\')
        return false;
    bool slash = false, doubleSlash = false, colon = false, schemeMark = false;
    std::size_t lastDot = std::string_view::npos;
    for (std::size_t i = 0; i < n; ++i) {
        switch (s[i]) {
        case ' ':
        case ';':
        case '<':
            return false;
        case '(':
            if (i + 1 < n && s[i + 1] == ')')
                return false;
            break;
        case '/':
            slash = true;
            if (i + 1 < n && s[i + 1] == '/')
                doubleSlash = true;
            break;
        case ':':
            colon = true;
            if (s.substr(i + 1, 2) == "//")
                schemeMark = true;
            break;
        case '.':
            lastDot = i;
            break;
        default:
            break;
        }
    }
    if ((doubleSlash || colon) && !schemeMark)
        return false;
    // Without a "/", only a short extension makes a file name of it:
    // "window.location" is code, "page.htm" is a file.
    if (!slash && (lastDot == std::string_view::npos || n - 1 - lastDot > 4))
        return false;
    return !ContainsFolded(s, "text/css") && !ContainsFolded(s, "text/javascript")
        && !ContainsFolded(s, "javascript1.1");
}

bool LooksLikeFileLink(std::string_view s)
{
    if (!ContainsFolded(s, ".htm") && !ContainsFolded(s, ".gif") && !ContainsFolded(s, ".jpg")
        && !ContainsFolded(s, ".swf"))
        return false;
    if (ContainsFolded(s, ".src") || ContainsFolded(s, "document.all") || ContainsFolded(s, ".top")
        || ContainsFolded(s, "mozilla/") || ContainsFolded(s, "shockwaveflash")
        || s.find('{') != std::string_view::npos)
        return false;
    if (s.back() == '.')
        return false;
    if (s.ends_with(".com") && s.find("://") == std::string_view::npos)
        return false;
    if (s.size() >= 2 && s.front() == '/' && s.back() == '/')
        return false;
    return !SameFolded(s, "http://");
}

} // namespace ks

/*
 * Turns browser cookies into lines of a Netscape cookie file. SessionCookieLines keeps only the
 * cookies CookieFitsHost accepts for the host and formats each with NetscapeCookieLine, leaving
 * out any cookie that gives an empty line. NetscapeCookieFileText puts the lines under a header
 * comment, each ending in "\n".
 */
#include "content/netscape_cookies.h"

namespace ks {

namespace {

// A TAB separates the seven fields of a line and a line break ends the line, so a value holding
// either would break the file.
bool FitsOneField(std::string_view text)
{
    return text.find_first_of("\t\r\n") == std::string_view::npos;
}

} // namespace

std::string NetscapeCookieLine(const TBrowserCookie& cookie)
{
    if (cookie.name.empty() || cookie.domain.empty())
        return {};
    for (std::string_view field : { std::string_view(cookie.name), std::string_view(cookie.value),
             std::string_view(cookie.domain), std::string_view(cookie.path) })
        if (!FitsOneField(field))
            return {};
    std::string domain = cookie.domain;
    // A domain cookie is written with its leading dot, a host-only one without.
    if (!cookie.hostOnly && domain.front() != '.')
        domain.insert(domain.begin(), '.');
    if (cookie.hostOnly && domain.front() == '.')
        domain.erase(0, 1);
    std::string line = cookie.httpOnly ? "#HttpOnly_" : "";
    line += domain;
    // The second field is TRUE for a domain cookie (written with its leading dot) and FALSE for a
    // host-only one; the fifth field below is the secure flag.
    line += cookie.hostOnly ? "\tFALSE\t" : "\tTRUE\t";
    line += cookie.path.empty() ? "/" : cookie.path;
    line += cookie.secure ? "\tTRUE\t" : "\tFALSE\t";
    // A negative expiry is written as 0, so the field is never negative.
    line += std::to_string(cookie.expires < 0 ? 0 : cookie.expires);
    line += "\t" + cookie.name + "\t" + cookie.value;
    return line;
}

std::vector<std::string> SessionCookieLines(const std::vector<TBrowserCookie>& cookies, std::string_view host)
{
    std::vector<std::string> lines;
    for (const TBrowserCookie& cookie : cookies) {
        if (!CookieFitsHost(cookie, host))
            continue;
        if (std::string line = NetscapeCookieLine(cookie); !line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::string NetscapeCookieFileText(const std::vector<std::string>& lines)
{
    std::string text = "# Netscape HTTP Cookie File\n"
                       "# A login session: whoever holds this file holds the session.\n\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace ks

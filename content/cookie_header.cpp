/*
 * Chooses which stored browser cookies go with a request and writes them as one Cookie header
 * line. CookieLineFor handles only http and https addresses. It lowercases the host, makes sure
 * the path starts with "/", then keeps each cookie whose secure flag, domain and path fit, in list
 * order, joined with "; ".
 */
#include "content/cookie_header.h"

#include "content/text_utils.h"
#include "content/url.h"

namespace ks {
namespace {

bool DomainMatches(std::string_view host, const TBrowserCookie& cookie)
{
    std::string domain = LowerCase(cookie.domain);
    if (!domain.empty() && domain.front() == '.')
        domain.erase(0, 1);
    if (domain.empty())
        return false;
    if (host == domain)
        return true;
    return !cookie.hostOnly && host.size() > domain.size() && host.ends_with(domain)
        && host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& path, const std::string& cookiePath)
{
    if (cookiePath.empty() || cookiePath == "/")
        return true;
    if (!path.starts_with(cookiePath))
        return false;
    // A cookie path "/docs" fits "/docs" and "/docs/a.htm" but not "/docsx", and "/docs/" fits
    // anything below it.
    return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}

} // namespace

bool CookieFitsHost(const TBrowserCookie& cookie, std::string_view host)
{
    return DomainMatches(LowerCase(host), cookie);
}

std::string CookieLineFor(std::string_view address, const std::vector<TBrowserCookie>& cookies)
{
    const bool https = StartsText(address, "https://");
    if (!https && !StartsText(address, "http://"))
        return {};
    const std::string host = LowerCase(UrlHost(address));
    std::string path = UrlPath(address);
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    std::string pairs;
    for (const TBrowserCookie& cookie : cookies) {
        if ((cookie.secure && !https) || !DomainMatches(host, cookie) || !PathMatches(path, cookie.path))
            continue;
        // A value holding a line break would add a request line of its own.
        if (cookie.name.find_first_of("\r\n") != std::string::npos
            || cookie.value.find_first_of("\r\n") != std::string::npos)
            continue;
        if (!pairs.empty())
            pairs += "; ";
        pairs += cookie.name + "=" + cookie.value;
    }
    return pairs.empty() ? std::string() : "Cookie: " + pairs + "\r\n";
}

} // namespace ks

// content/cookie_header.h — the "Cookie:" request line a browser would send
// with one address, from the cookies it holds: how a page saved after a
// login is fetched as the user saw it.
//
//   std::vector<TBrowserCookie> jar { {"sid", "42", ".example.com", "/", false, false} };
//   CookieLineFor("http://www.example.com/a.htm", jar) == "Cookie: sid=42\r\n"
//   CookieLineFor("http://other.org/", jar)            == ""
//
// Domain and path match as RFC 6265 says; a secure cookie goes to https
// addresses only; a host-only cookie to its host only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

struct TBrowserCookie {
    std::string name;
    std::string value;
    std::string domain; // ".example.com" or "example.com"
    std::string path; // "/" when empty
    bool secure = false;
    bool hostOnly = false; // set without a Domain attribute: its host only
    bool httpOnly = false; // kept from scripts; sent like any other
    long long expires = 0; // seconds since 1970; 0: ends with the browser session
};

// The cookie goes to host (domain matching as a browser does).
bool CookieFitsHost(const TBrowserCookie& cookie, std::string_view host);

// Empty when no cookie fits; otherwise "Cookie: a=1; b=2\r\n".
std::string CookieLineFor(std::string_view address, const std::vector<TBrowserCookie>& cookies);

} // namespace ks

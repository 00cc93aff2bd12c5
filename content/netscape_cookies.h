// content/netscape_cookies.h — a browser's cookies written as lines of a
// Netscape cookie file (the cookies.txt of curl and wget), so that a login
// made in a browser tab can go on in a crawl.
//
//   NetscapeCookieLine({"sid", "42", "h.test", "/", false, true, true, 0})
//       == "#HttpOnly_h.test\tFALSE\t/\tFALSE\t0\tsid\t42"
//   SessionCookieLines(jar, "www.example.com")   // only the cookies that go there
#pragma once

#include "content/cookie_header.h"

#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Empty for a cookie no line can hold (a TAB or a line break in it, no name).
std::string NetscapeCookieLine(const TBrowserCookie& cookie);
// The lines of the cookies that go to host; never another site's.
std::vector<std::string> SessionCookieLines(const std::vector<TBrowserCookie>& cookies, std::string_view host);
// The text of a Netscape cookie file holding lines (a header comment first).
std::string NetscapeCookieFileText(const std::vector<std::string>& lines);

} // namespace ks

// content/session_links.h — addresses that matter to a crawl with a login
// session: those that would end the session if fetched, and those a site
// sends a visitor to when the session is gone.
//
//   WouldEndSession("http://h/account/Log-Out?x=1")   == true
//   WouldEndSession("http://h/blog/logo.png")         == false
//   WouldEndSession("http://logout.example.com/")     == false   (host is not looked at)
//   IsLoginAddress("http://h/users/sign_in?next=/m/") == true
//   NamesSessionEnding("[PL]signout")                 == true
//
// Words are found without regard to letter case, in the path and the query.
#pragma once

#include <string_view>

namespace ks {

// The path or query holds "logout", "log-out", "logoff", "signout" or "sign-out".
bool WouldEndSession(std::string_view address);
// The path holds "login", "log-in", "log_in", "logon", "signin", "sign-in" or "sign_in".
bool IsLoginAddress(std::string_view address);
// A filter text (of the user's own) that holds one of WouldEndSession's words.
bool NamesSessionEnding(std::string_view filterText);

} // namespace ks

// tests/support/login_site.h — a small members' site behind a form login, on a
// TestHttpServer: the kind of site a copier needs a session for.
//
//   /                      public: links to the members' index, the login form, /about.htm
//   /login                 GET: the form; POST user=member&password=secret: a new
//                          session (Set-Cookie sid, HttpOnly) and 302 to the members' index
//   /members/index.htm     members only: links to a.htm, b.htm, c.htm, photo.gif,
//                          /logout and sign-out.htm?next=/
//   /logout, /members/sign-out.htm   end the session they are asked with
//   members' pages without a live session: 302 to /login?next=<path>
//
// A session renews itself as many sites roll theirs: the first member page
// asked with a fresh session answers with a new "sid"; once that new one
// has been used, the old one is dead.
//
//   test::TestHttpServer server;
//   test::LoginSite site(server);
//   const std::string sid = site.NewSession();            // as a login would give
//   WriteFile(cookies, site.CookieFileText(sid));         // what a browser add-on exports
//   ... crawl ...
//   site.LoggedOut() == false;  site.RenewedSession(sid) == "...";
#pragma once

#include "tests/support/test_http_server.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ks::test {

class LoginSite {
public:
    static constexpr const char* kUser = "member";
    static constexpr const char* kPassword = "secret";

    explicit LoginSite(TestHttpServer& server);
    LoginSite(const LoginSite&) = delete;
    LoginSite& operator=(const LoginSite&) = delete;

    // A live session's token.
    std::string NewSession();
    // Every session ends (as when the server forgets them).
    void EndAllSessions();
    // A Netscape cookie file that holds token as the site's "sid" cookie
    // (HttpOnly, host-only), and a cookie of another site.
    std::string CookieFileText(const std::string& token) const;
    // A logout address was asked with a live session.
    bool LoggedOut() const;
    // The token token was renewed to; empty when it was not.
    std::string RenewedSession(const std::string& token) const;
    // The members' pages and picture, as paths.
    static std::vector<std::string> MemberPaths();

private:
    TestPage Public(const RecordedRequest& request);
    TestPage Login(const RecordedRequest& request);
    TestPage Member(const RecordedRequest& request, const std::string& body);
    TestPage Logout(const RecordedRequest& request);
    // The live session a request carries, or "".
    std::string LiveSessionOf(const RecordedRequest& request);

    mutable std::mutex m_lock;
    std::set<std::string> m_live;
    std::map<std::string, std::string> m_renewedTo; // old token → new
    int m_issued = 0;
    bool m_loggedOut = false;
};

} // namespace ks::test

/*
 * Routes a small members' site on a TestHttpServer, each path handled by a member function. Login
 * issues tokens through NewSession. Member pages accept only tokens that LiveSessionOf finds live,
 * and renew a fresh token on its first use. Logout removes the token. The live set, the renewal
 * map, the issue counter and the logout flag are shared by the handlers and by the test's queries,
 * all under m_lock.
 */
#include "tests/support/login_site.h"

#include <utility>

namespace ks::test {

namespace {

// Splits the header on ';', skips leading blanks and matches "name=" at a piece's start. For "a=1;
// sid=s1x7f3" with "sid", the first piece "a=1" misses and the second gives "s1x7f3". Without a
// match the result is "".
std::string CookieValue(const std::string& header, const std::string& name)
{
    const std::string key = name + "=";
    for (std::size_t at = 0; at < header.size();) {
        // With no ';' left, find returns npos and min clamps it to the header's end, so the last
        // piece is read.
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::size_t start = at;
        while (start < end && header[start] == ' ')
            ++start;
        if (header.compare(start, key.size(), key) == 0)
            return header.substr(start + key.size(), end - start - key.size());
        // Past the last piece this steps beyond size and ends the loop.
        at = end + 1;
    }
    return {};
}

TestPage SessionCookie(TestPage page, const std::string& token)
{
    page.headers.emplace_back("Set-Cookie", "sid=" + token + "; Path=/; HttpOnly");
    return page;
}

} // namespace

LoginSite::LoginSite(TestHttpServer& server)
{
    // The handlers capture this, so the site must outlive every request the server answers.
    server.ServeBy("/", [this](const RecordedRequest& r) { return Public(r); });
    server.Serve("/about.htm", { .body = Page("About", "<p>About the club.</p><a href=\"/\">home</a>") });
    server.ServeBy("/login", [this](const RecordedRequest& r) { return Login(r); });
    server.ServeBy("/logout", [this](const RecordedRequest& r) { return Logout(r); });
    server.ServeBy("/members/sign-out.htm", [this](const RecordedRequest& r) { return Logout(r); });
    const std::string links = "<a href=\"a.htm\">A</a> <a href=\"b.htm\">B</a> <a href=\"c.htm\">C</a> "
                              "<img src=\"photo.gif\"> <a href=\"/logout\">Log out</a> "
                              "<a href=\"sign-out.htm?next=/\">Sign out</a>";
    server.ServeBy("/members/index.htm", [this, links](const RecordedRequest& r) {
        return Member(r, Page("Members", "<p>Welcome, member.</p>" + links));
    });
    // Each page's body is built once and captured by value into its handler.
    for (const char* name : { "a", "b", "c" }) {
        const std::string body = Page(std::string("Member ") + name,
            std::string("<p>Members' page ") + name + ".</p><a href=\"index.htm\">index</a>");
        server.ServeBy(std::string("/members/") + name + ".htm",
            [this, body](const RecordedRequest& r) { return Member(r, body); });
    }
    server.ServeBy("/members/photo.gif", [this](const RecordedRequest& r) {
        TestPage page = Member(r, "GIF89a-members");
        // Only a page the member check let through becomes a picture; a redirect keeps no content
        // type.
        if (page.status == 200)
            page.contentType = "image/gif";
        return page;
    });
}

std::string LoginSite::NewSession()
{
    std::lock_guard guard(m_lock);
    // The counter is raised under the lock, so tokens are unique: the first is "s1x7f3". They
    // contain no 'r', which Member relies on.
    std::string token = "s" + std::to_string(++m_issued) + "x7f3";
    m_live.insert(token);
    return token;
}

void LoginSite::EndAllSessions()
{
    std::lock_guard guard(m_lock);
    m_live.clear();
}

std::string LoginSite::CookieFileText(const std::string& token) const
{
    // Netscape format, tab-separated: domain, subdomains, path, secure, expiry (0 = session),
    // name, value. The "#HttpOnly_" prefix marks an HttpOnly cookie; the last line belongs to
    // another domain.
    return "# Netscape HTTP Cookie File\n"
           "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\t"
        + token
        + "\n"
          ".other.test\tTRUE\t/\tFALSE\t0\tforeign\tnot-for-this-site\n";
}

bool LoginSite::LoggedOut() const
{
    std::lock_guard guard(m_lock);
    return m_loggedOut;
}

std::string LoginSite::RenewedSession(const std::string& token) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_renewedTo.find(token);
    return found == m_renewedTo.end() ? std::string() : found->second;
}

std::vector<std::string> LoginSite::MemberPaths()
{
    return { "/members/index.htm", "/members/a.htm", "/members/b.htm", "/members/c.htm", "/members/photo.gif" };
}

TestPage LoginSite::Public(const RecordedRequest&)
{
    return { .body = Page("Club",
                 "<a href=\"/members/index.htm\">Members</a> <a href=\"/login\">Log in</a> "
                 "<a href=\"/about.htm\">About</a>") };
}

TestPage LoginSite::Login(const RecordedRequest& request)
{
    if (request.method != "POST")
        return { .body = Page("Log in",
                     "<form id=\"login\" method=\"post\" action=\"/login\">"
                     "<input name=\"user\" id=\"user\"> <input name=\"password\" id=\"password\" type=\"password\">"
                     "<button type=\"submit\" id=\"go\">Log in</button></form>") };
    // The body is searched for substrings, not parsed; "user=member&password=secret" passes.
    if (request.body.find(std::string("user=") + kUser) == std::string::npos
        || request.body.find(std::string("password=") + kPassword) == std::string::npos)
        return { .status = 403, .body = Page("Refused", "<p>Wrong password.</p>") };
    // A successful login gives a fresh live token in Set-Cookie and a redirect to the members'
    // index.
    return SessionCookie({ .location = "/members/index.htm" }, NewSession());
}

TestPage LoginSite::Member(const RecordedRequest& request, const std::string& body)
{
    // LiveSessionOf takes and releases m_lock itself; the lock below is taken only afterwards
    // because std::mutex is not recursive.
    const std::string token = LiveSessionOf(request);
    if (token.empty())
        return { .location = "/login?next=" + request.path };
    std::lock_guard guard(m_lock);
    // A renewed token, once used, ends the one it replaced.
    for (const auto& [old, renewed] : m_renewedTo)
        if (renewed == token)
            m_live.erase(old);
    // A token renews only once, and renewed ones (ending in 'r') never do. On first use, "s1x7f3"
    // gets "s1x7f3r", which is made live. "s1x7f3" stays live until "s1x7f3r" is used.
    if (m_renewedTo.count(token) == 0 && token.find('r') == std::string::npos) {
        const std::string renewed = token + "r";
        m_renewedTo[token] = renewed;
        m_live.insert(renewed);
        return SessionCookie({ .body = body }, renewed);
    }
    return { .body = body };
}

TestPage LoginSite::Logout(const RecordedRequest& request)
{
    const std::string token = LiveSessionOf(request);
    std::lock_guard guard(m_lock);
    // A logout without a live session only redirects and leaves LoggedOut false.
    if (!token.empty()) {
        m_live.erase(token);
        m_loggedOut = true;
    }
    return { .location = "/" };
}

std::string LoginSite::LiveSessionOf(const RecordedRequest& request)
{
    const std::string token = CookieValue(request.Header("Cookie"), "sid");
    std::lock_guard guard(m_lock);
    // Tokens that were ended or never issued give "".
    return m_live.count(token) ? token : std::string();
}

} // namespace ks::test

/*
 * Checks the session-link helpers and the cookie export by their outputs. Address tests flag links
 * that would end a session or that lead to a login page. The exporter turns a browser's cookies
 * into Netscape cookie-file lines for one site and wraps those lines in the file's text.
 */
#include "content/netscape_cookies.h"
#include "content/session_links.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(SessionLinks, WordsThatEndOrAskForASession)
{
    struct Case {
        const char* address;
        // The cases show a query word can end a session ("action=logout") but does not make a
        // login address ("q=login"). A host named "logout", "logo.png" and a word split across
        // folders ("signs/out") are not matches.
        bool endsSession;
        bool isLogin;
    } cases[] = {
        { "http://h/logout", true, false },
        { "http://h/account/Log-Out?x=1", true, false },
        { "http://h/user/LOGOFF.php", true, false },
        { "http://h/signout", true, false },
        { "http://h/a/sign-out.htm?next=/", true, false },
        { "http://h/page.php?action=logout", true, false },
        { "http://h/blog/logo.png", false, false },
        { "http://logout.example.com/", false, false },
        { "http://h/signs/out.htm", false, false },
        { "http://h/login?next=/members/a.htm", false, true },
        { "http://h/users/sign_in", false, true },
        { "http://h/Sign-In.aspx", false, true },
        { "http://h/account/logon", false, true },
        { "http://h/news/?q=login", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WouldEndSession(c.address), c.endsSession);
        EXPECT_EQ(IsLoginAddress(c.address), c.isLogin);
    }
    EXPECT_TRUE(NamesSessionEnding("logout"));
    EXPECT_TRUE(NamesSessionEnding("/Sign-Out.htm"));
    EXPECT_FALSE(NamesSessionEnding("127.0.0.1"));
}

TEST(NetscapeCookies, LinesKeepHttpOnlyAndOnlyTheSitesCookies)
{
    // The expected lines leave out "track", which belongs to another domain, and "bad", whose
    // value holds a tab. The first flag of "sid" and "pref" shows up as the secure column, and the
    // third as the "#HttpOnly_" prefix.
    const std::vector<TBrowserCookie> jar {
        { "sid", "42", "club.test", "/", false, true, true, 0 },
        { "pref", "dark", ".club.test", "/members", true, false, false, 1999999999 },
        { "track", "1", ".ads.test", "/", false, false, false, 0 },
        { "bad", "a\tb", "club.test", "/", false, true, false, 0 },
        { "www", "1", "www.club.test", "/", false, true, false, 0 },
    };
    EXPECT_THAT(SessionCookieLines(jar, "club.test"),
        testing::ElementsAre("#HttpOnly_club.test\tFALSE\t/\tFALSE\t0\tsid\t42",
            ".club.test\tTRUE\t/members\tTRUE\t1999999999\tpref\tdark"));
    EXPECT_THAT(SessionCookieLines(jar, "WWW.club.test"),
        testing::ElementsAre(
            ".club.test\tTRUE\t/members\tTRUE\t1999999999\tpref\tdark", "www.club.test\tFALSE\t/\tFALSE\t0\twww\t1"));
    // Each line is written followed by a newline after the header, and even an empty list gives
    // the Netscape header.
    EXPECT_THAT(NetscapeCookieFileText({ "a", "b" }), testing::EndsWith("\na\nb\n"));
    EXPECT_THAT(NetscapeCookieFileText({}), testing::StartsWith("# Netscape HTTP Cookie File\n"));
}

} // namespace
} // namespace ks

// The pieces of a saved page that need no network: which addresses count,
// their base, the movies of an object, the saved-files records, the content
// type of a file name and the cookie line sent with an address.
#include "content/cookie_header.h"
#include "content/link_parser.h"
#include "content/page_resources.h"
#include "content/saved_files_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(PageResources, OnlyWebAddressesAreSaved)
{
    struct Case {
        const char* name;
        const char* link;
        const char* expected;
    };
    const Case cases[] = {
        { "relative", "a/b.png", "http://h/d/a/b.png" },
        { "fragment dropped", "x.htm#top", "http://h/d/x.htm" },
        { "data address kept as it is", "data:image/png;base64,AAA", "" },
        { "blob address kept as it is", "blob:http://h/1234", "" },
        { "script", "javascript:void(0)", "" },
        { "local file", "file:///etc/passwd", "" },
        { "in-page anchor", "#top", "" },
        { "blank", "  ", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedResourceAddress(c.link, true, "http://h/d/"), c.expected) << c.name;
}

// The files fetched are the ones the relinked links lead to: both read the
// first <base>, as BaseUrlOf does.
TEST(PageResources, TheBaseIsTheOneTheRelinkPassUses)
{
    // The rule table is process-wide and other tests load their own rules into it, so the
    // delivered file is loaded again before any parsing.
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    const auto noSheets = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    const struct {
        const char* document;
        const char* address;
    } cases[] {
        { R"(<base href="/a/"><base href="/b/"><img src="p.png">)", "http://h/x.htm" },
        { R"(<p>none</p><img src="p.png">)", "http://h/x/y.htm" },
    };
    for (const auto& c : cases) {
        TPageResources page(noSheets);
        page.AddDocument(c.document, c.address);
        // The expected address comes from BaseUrlOf, so the resource list must use the same base
        // whether the page has two <base> tags or none.
        const std::string expected = BaseUrlOf(c.document, c.address) + "p.png";
        EXPECT_THAT(page.Resources(), ElementsAre(expected)) << c.document;
    }
    TPageResources page(noSheets);
    page.AddDocument(R"(<base href="/a/"><base href="/b/"><img src="p.png">)", "http://h/x.htm");
    EXPECT_THAT(page.Resources(), ElementsAre("http://h/a/p.png"));
}

TEST(PageResources, MoviesInsideAnObject)
{
    // Tag names match in any letter case and links keep their own case. An object's movie comes
    // from a param named movie or from an embed inside it; an embed outside any object gives
    // nothing.
    EXPECT_THAT(ObjectMovieLinks(R"(<OBJECT><param name="movie" value="movie/intro.swf"></OBJECT>)"),
        ElementsAre("movie/intro.swf"));
    EXPECT_THAT(ObjectMovieLinks(R"(<object><embed src='b/a.SWF'></object>)"), ElementsAre("b/a.SWF"));
    EXPECT_THAT(ObjectMovieLinks(R"(<embed src="x.swf">)"), IsEmpty());
}

TEST(PageResources, StyleSheetsAreReadOnceAndImportsFollowTheirSheet)
{
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    int reads = 0;
    TPageResources page([&](const std::string& sheet) -> std::optional<std::string> {
        ++reads;
        if (sheet == "http://h/s/a.css")
            return R"(@import "sub/b.css"; p { background: url(p.png) })";
        if (sheet == "http://h/s/sub/b.css")
            return R"(@import url(../a.css);)";
        return std::nullopt;
    });
    // a.css is reached once by <link> and again by @import inside <style>, yet it is listed only
    // once.
    page.AddDocument(R"(<link rel=stylesheet href="s/a.css"><style>@import "s/a.css";</style><img src="i.png">)",
        "http://h/index.htm");
    EXPECT_THAT(page.Resources(),
        ElementsAre("http://h/s/a.css", "http://h/s/sub/b.css", "http://h/i.png", "http://h/s/p.png"));
    EXPECT_EQ(reads, 2);
}

TEST(SavedFilesList, ContentTypeByFileName)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // Only the last extension counts, in any letter case, so a.b.Html is HTML and archive.tar.gz
    // falls back to the same type as README. Types keep the letter case the table holds, as
    // image/BMP shows.
    const Case cases[] = {
        { "photo.JPG", "image/jpeg" },
        { "README", "application/octet-stream" },
        { "x.bmp", "image/BMP" },
        { "letter.doc", "application/MSWord" },
        { "a.b.Html", "text/html" },
        { "movie.qt", "video/quicktime" },
        { "archive.tar.gz", "application/octet-stream" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentTypeForFileName(c.name), c.expected) << c.name;
}

TEST(SavedFilesList, OneRecordPerAddress)
{
    TSavedFilesList list;
    list.Add({ "200 OK", "text/html", "http://h/a.htm", "A", "1 KB", "01/02/2026 10:00:00" });
    list.Add({ "200 OK", "image/png", "http://h/p.png", "", "3 KB", "01/02/2026 10:00:01" });
    list.Add({ "200 OK", "text/html", "http://H/a.htm", "", "2 KB", "01/03/2026 10:00:00" });
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Records()[0].size, "2 KB");
    EXPECT_EQ(list.Records()[0].description, "A");
    TSavedFilesList read;
    read.SetText(list.Text());
    EXPECT_EQ(read.Records(), list.Records());
    // Fields are joined by tabs. A tab inside a field becomes a space, and CR and LF each become
    // one space, so a\tb reads a b and t\r\nx reads t  x.
    EXPECT_EQ(SavedFileLine({ "", "a\tb", "u", "t\r\nx", "", "" }), "\ta b\tu\tt  x\t\t");
}

TEST(CookieHeader, CookiesGoWhereTheBrowserWouldSendThem)
{
    const std::vector<TBrowserCookie> jar {
        { "site", "1", ".example.com", "/", false, false },
        { "host", "2", "www.example.com", "/", false, true },
        { "deep", "3", "example.com", "/docs", false, false },
        { "secure", "4", "example.com", "/", true, false },
        { "bad", "x\r\nX-Evil: 1", "example.com", "/", false, false },
    };
    struct Case {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        { "http://www.example.com/", "Cookie: site=1; host=2\r\n" },
        { "http://sub.www.example.com/", "Cookie: site=1\r\n" },
        { "https://example.com/docs/a.htm", "Cookie: site=1; deep=3; secure=4\r\n" },
        { "http://example.com/docsx", "Cookie: site=1\r\n" },
        { "http://notexample.com/", "" },
        { "ftp://example.com/", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CookieLineFor(c.address, jar), c.expected) << c.address;
}

} // namespace
} // namespace ks

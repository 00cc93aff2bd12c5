#include "content/relink.h"
#include "content/url.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/local_naming.h"
#include "content/local_path_guard.h"
#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace ks {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const std::string kQ = "\xC2\xBF"; // "¿" in a local name

// The rule pairs stored sites rely on; the walk itself is the parser's.
constexpr const char* kRules = "[Link Tags]\n"
                               "A|HREF\nFRAME|SRC\nSCRIPT|SRC\nLINK|HREF\nIMG|SRC\n"
                               "BODY|BACKGROUND\nTD|BACKGROUND\nTABLE|BACKGROUND\nBGSOUND|SRC\nEMBED|SRC\n";

class RelinkPageTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TempDir rules;
        WriteBytes(rules.path() / "parser.ini", kRules);
        ASSERT_TRUE(LoadParserRules(rules.file("parser.ini")));
    }

    // A stored site: the files a crawl of host and other left below the
    // destination, with the rename list it built while naming them.
    void SetUp() override
    {
        for (const char* address : { "http://host/a/b/p.htm", "http://host/a/c/q.htm", "http://host/q.htm",
                 "http://other/x/y.htm", "http://host/img/bg.gif", "http://host/a/b/img/pic.gif",
                 "http://host/css/t.css", "http://host/a/news/" }) {
            Store(address, "");
        }
        Store("http://host/list.php?id=3", "text/html");
        Store("http://host/a/b/gen.asp", "text/html");
    }

    void Store(const std::string& address, const std::string& contentType)
    {
        WriteBytes(LocalFileOf(dest(), "", address, true, m_renames, contentType), "stored");
    }

    // The destination folder lies one level down, so a file beside it is
    // still inside the test's own temporary folder.
    std::string dest() const { return m_root.file("site") + "/"; }
    std::string file(const std::string& relative) const { return m_root.file("site/" + relative); }

    // Writes page as the stored copy of address and relinks it.
    std::string Relink(const std::string& address, const std::string& page, const std::string& type = "text/html")
    {
        const std::string pageFile = LocalFileOf(dest(), "", address, true, m_renames);
        WriteBytes(pageFile, page);
        RelinkPage(dest(), pageFile, type, m_renames, address);
        return ReadBytes(pageFile);
    }

    TempDir m_root;
    TRenameList m_renames;
};

TEST_F(RelinkPageTest, RewritesEachLinkOfAPage)
{
    struct Case {
        const char* name;
        std::string written;
        std::string relinked;
    };
    const Case cases[] = {
        { "AbsoluteSiblingFolder", R"~(<a href="http://host/a/c/q.htm">)~", R"~(<a href="../c/q.htm">)~" },
        { "SiteRelativeUpTwo", R"~(<a href="/q.htm">)~", R"~(<a href="../../q.htm">)~" },
        { "OtherHost", R"~(<a href="http://other/x/y.htm">)~", R"~(<a href="../../../other/x/y.htm">)~" },
        { "FragmentCarriedOver", R"~(<a href="http://host/a/c/q.htm#sec">)~", R"~(<a href="../c/q.htm#sec">)~" },
        { "FragmentOnSameFolderPage", R"~(<a href="p.htm#top">)~", R"~(<a href="p.htm#top">)~" },
        { "QueryNameEncoded", R"~(<a href="/list.php?id=3">)~", R"~(<a href="../../list.php%C2%BFid=3.html">)~" },
        { "RenameListHonoured", R"~(<a href="gen.asp">)~", R"~(<a href="gen.asp.html">)~" },
        { "FolderAddress", R"~(<a href="../news/">)~", R"~(<a href="../news/news.html">)~" },
        { "NotStoredBecomesAbsolute", R"~(<a href="missing.htm">)~", R"~(<a href="http://host/a/b/missing.htm">)~" },
        { "NotStoredAbsoluteNormalised", R"~(<a href="http://host/x%20y.htm">)~",
            R"~(<a href="http://host/x y.htm">)~" },
        { "MissingTargetKeepsFragment", R"~(<a href="http://other/z.htm#k">)~",
            R"~(<a href="http://other/z.htm#k">)~" },
        { "AnchorKept", R"~(<a href="#top">)~", R"~(<a href="#top">)~" },
        { "MailtoKept", R"~(<a href="MAILTO:me@host">)~", R"~(<a href="MAILTO:me@host">)~" },
        { "UnresolvableKept", R"~(<a href="ftp:///nothing">)~", R"~(<a href="ftp:///nothing">)~" },
        { "ExistingUpLinkKept", R"~(<a href="../c/q.htm">)~", R"~(<a href="../c/q.htm">)~" },
        { "ExistingUpLinkBackslashesKept", R"~(<a href="..\c\q.htm">)~", R"~(<a href="..\c\q.htm">)~" },
        { "BackslashLinkRewrittenLikeSlashes", R"~(<a href="\q.htm">)~", R"~(<a href="../../q.htm">)~" },
        { "SameLinkAfterBackslashesNotTouched", R"~(<img src="img\pic.gif">)~", R"~(<img src="img\pic.gif">)~" },
        { "SpacesAroundReplacedToo", R"~(<a href="  http://host/q.htm ">)~", R"~(<a href="../../q.htm">)~" },
        { "InlineStyle", R"~(<td style="background:url(/img/bg.gif)">)~",
            R"~(<td style="background:url(../../img/bg.gif)">)~" },
        { "ScriptString", "<script>go('http://host/a/c/q.htm');</script>", "<script>go('../c/q.htm');</script>" },
        { "EventHandler", R"~(<a onclick="w('/q.htm')" href="q.htm">)~",
            R"~(<a onclick="w('../../q.htm')" href="http://host/a/b/q.htm">)~" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Relink("http://host/a/b/p.htm", c.written + "\r\n"), c.relinked + "\r\n") << c.name;
    }

    // The same rows again and again, in a page far larger than what its new
    // text is written out in at once: each row comes out as on its own.
    std::string page;
    std::string relinked;
    for (std::size_t row = 0; page.size() < 3 * 1024 * 1024; ++row) {
        const Case& c = cases[row % std::size(cases)];
        const std::string text = "<p>" + std::string(row % 97, 'w') + "</p>\r\n";
        page += c.written + text;
        relinked += c.relinked + text;
    }
    EXPECT_TRUE(Relink("http://host/a/b/p.htm", page) == relinked) << "a page of " << page.size() << " bytes";
}

// Addresses too long to follow are not stored, but their links still lead
// to the site online: "/deep/..." left as written would lead to
// file:///deep/... in a stored copy.
TEST_F(RelinkPageTest, LinksTooLongToFollowLeadOnline)
{
    const std::string deep = "/deep/" + std::string(kMaxResolvedUrlLength, 'd') + ".htm";
    const struct {
        const char* name;
        std::string written;
        std::string relinked;
    } cases[] = {
        { "RootRelative", "<a href=\"" + deep + "\">", "<a href=\"http://host" + deep + "\">" },
        { "Relative", "<a href=\"" + deep.substr(1) + "\">", "<a href=\"http://host/a/b" + deep + "\">" },
        { "AbsoluteKept", "<a href=\"http://host" + deep + "\">", "<a href=\"http://host" + deep + "\">" },
        { "WithAReference", "<a href=\"" + deep + "?a=1&amp;b=2\">",
            "<a href=\"http://host" + deep + "?a=1&amp;b=2\">" },
        { "ScriptLinkUntouched", "<a href=\"javascript:" + std::string(2000, 'x') + "\">",
            "<a href=\"javascript:" + std::string(2000, 'x') + "\">" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Relink("http://host/a/b/p.htm", c.written + "\r\n"), c.relinked + "\r\n") << c.name;
}

TEST_F(RelinkPageTest, LinksItWritesLeadToTheStoredFiles)
{
    const std::string page = Relink(
        "http://host/a/b/p.htm", "<a href=\"/list.php?id=3#r\">L</a><a href=\"http://other/x/y.htm\">O</a>\r\n");
    EXPECT_EQ(page, "<a href=\"../../list.php%C2%BFid=3.html#r\">L</a><a href=\"../../../other/x/y.htm\">O</a>\r\n");
    EXPECT_TRUE(FileExists(file("host/list.php" + kQ + "id=3.html")));
    for (const std::string link : { "../../list.php%C2%BFid=3.html", "../../../other/x/y.htm" }) {
        EXPECT_TRUE(FileExists(LexicallyNormal(file("host/a/b/") + PercentDecode(link)))) << link;
    }
}

TEST_F(RelinkPageTest, RelinkingTwiceChangesNothingMore)
{
    const std::string written = "<a href=\"/list.php?id=3\">1</a>\r\n<a href=\"http://other/x/y.htm#z\">2</a>\r\n"
                                "<a href=\"http://host/a/c/q.htm\">3</a>\r\n<a href=\"/nowhere.htm\">4</a>\r\n";
    const std::string once = Relink("http://host/a/b/p.htm", written);
    EXPECT_EQ(Relink("http://host/a/b/p.htm", once), once);
}

TEST_F(RelinkPageTest, BlankValueDoesNotEndTheWalk)
{
    EXPECT_EQ(Relink("http://host/a/b/p.htm", "<a href=\"   \">x</a><img src=\"/img/bg.gif\">"),
        "<a href=\"   \">x</a><img src=\"../../img/bg.gif\">\r\n");
}

TEST_F(RelinkPageTest, BaseElementDecidesTheBase)
{
    EXPECT_EQ(Relink("http://host/a/b/p.htm", "<base href=\"http://host/a/c/\"><a href=\"q.htm\">"),
        "<base href=\"http://host/a/c/\"><a href=\"q.htm\">\r\n");
}

TEST_F(RelinkPageTest, StyleSheetLinks)
{
    EXPECT_EQ(Relink("http://host/css/s.css",
                  "@import \"t.css\";\nbody { background: url(/img/bg.gif) }\nh1 { background: url('/img/no.gif') }\n",
                  "text/css"),
        "@import \"t.css\";\r\nbody { background: url(../img/bg.gif) }\r\n"
        "h1 { background: url('http://host/img/no.gif') }\r\n");
}

TEST_F(RelinkPageTest, OtherContentTypesAreOnlyRewrittenWithCrLf)
{
    EXPECT_EQ(Relink("http://host/a/b/p.htm", "<a href=\"/q.htm\">\nx", "text/plain"), "<a href=\"/q.htm\">\r\nx\r\n");
}

TEST_F(RelinkPageTest, MissingPageRaisesTheFileError)
{
    EXPECT_THROW(RelinkPage(dest(), file("host/none.htm"), "text/html", m_renames, "http://host/none.htm"), TFileError);
}

TEST_F(RelinkPageTest, UpLinkOutsideTheDestinationIsNotTakenAsStored)
{
    // A file beside the destination folder must not count as a stored copy.
    WriteBytes(m_root.path() / "outside.htm", "x");
    EXPECT_EQ(
        RelinkedLink(dest(), "http://host/a/b/", "../../../../outside.htm", m_renames), "http://host/outside.htm");
}

TEST_F(RelinkPageTest, PassFollowsNamesAddedToTheRenameList)
{
    const std::string pageFile = file("host/a/b/p.htm");
    TStoredFiles pass;
    WriteBytes(pageFile, "<a href=\"/gen.php\">");
    RelinkPage(dest(), pageFile, "text/html", m_renames, "http://host/a/b/p.htm", pass);
    EXPECT_EQ(ReadBytes(pageFile), "<a href=\"http://host/gen.php\">\r\n");

    // Stored during the pass under a name its content type gave it.
    Store("http://host/gen.php", "text/html");
    WriteBytes(pageFile, "<a href=\"/gen.php\">");
    RelinkPage(dest(), pageFile, "text/html", m_renames, "http://host/a/b/p.htm", pass);
    EXPECT_EQ(ReadBytes(pageFile), "<a href=\"../../gen.php.html\">\r\n");
}

TEST_F(RelinkPageTest, PassTakesTheFilesItWasToldOfAsStored)
{
    // A pass that found its pages on disk before it began tells its table;
    // a link to such a page then leads to the stored copy without a look.
    const std::string pageFile = file("host/a/b/p.htm");
    const std::string noted = file("host/a/b/new.htm");
    WriteBytes(noted, "stored");
    TStoredFiles pass;
    pass.NoteExisting(noted);
    EXPECT_TRUE(pass.Exists(noted));
    WriteBytes(pageFile, "<a href=\"new.htm\"><a href=\"gone.htm\">");
    RelinkPage(dest(), pageFile, "text/html", m_renames, "http://host/a/b/p.htm", pass);
    EXPECT_EQ(ReadBytes(pageFile), "<a href=\"new.htm\"><a href=\"http://host/a/b/gone.htm\">\r\n");
}

// What a relinking asked of the disk is noted; asked again later, the
// answers show whether relinking the same text now would give the same page.
TEST_F(RelinkPageTest, ProbeLogHoldsUntilAnAnswerChanges)
{
    const std::string page = "<a href=\"/a/c/q.htm\"><a href=\"late.htm\"><img src=\"IMG/pic.gif\">";
    TProbeStrings strings;
    TProbeLog log(strings);
    TStoredFiles early;
    early.SetLog(&log);
    const std::string relinked = RelinkText(page, dest(), "text/html", m_renames, "http://host/a/b/p.htm", early);
    early.SetLog(nullptr);
    log.Close();
    EXPECT_EQ(relinked, "<a href=\"../c/q.htm\"><a href=\"http://host/a/b/late.htm\"><img src=\"img/pic.gif\">");
    TRenameList renames = m_renames;
    const auto holds = [&] {
        TStoredFiles now;
        return log.StillHolds(now, renames);
    };
    EXPECT_TRUE(holds());
    renames.Add("http://host/other.htm", "other.htm.html"); // a name for an address it does not link to
    EXPECT_TRUE(holds());
    renames.Add("http://host/a/b/late.htm", "late.htm.html");
    EXPECT_FALSE(holds()) << "a link's target was named since";
    renames = m_renames;

    Store("http://host/a/b/late.htm", ""); // a target stored since
    EXPECT_FALSE(holds());
    std::filesystem::remove(file("host/a/b/late.htm"));
    EXPECT_TRUE(holds());
    // The link to IMG/pic.gif found img/pic.gif; a twin that sorts first
    // would be the one it leads to now.
    Store("http://host/a/b/Img/pic.gif", "");
    EXPECT_FALSE(holds());
}

TEST_F(RelinkPageTest, CallsBackBetweenLinks)
{
    const std::string pageFile = file("host/a/b/p.htm");
    WriteBytes(pageFile, "<a href=\"a.htm\"><a href=\"b.htm\"><img src=\"c.gif\">");
    int calls = 0;
    RelinkPage(dest(), pageFile, "text/html", m_renames, "http://host/a/b/p.htm", [&] { ++calls; });
    EXPECT_EQ(calls, 3);
}

} // namespace
} // namespace ks

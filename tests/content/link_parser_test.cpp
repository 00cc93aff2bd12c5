/*
 * Tests for the link parser, TKSParser. It scans HTML pages, script files, style sheets and Flash
 * movie bytes for links, and the tests also cover its plausibility checks, in-place rewriting,
 * BASE handling and page-level link lists. A parser is built from a document and a rule table. One
 * of its Next*Link members is called until it returns an empty string. After each call the public
 * fields (LastLink, 1-based LinkPos, CurrentTag, CurrentAttribute, AttributeLink, ScanPos)
 * describe that link. Walk is the shared driver and ExpectLinks compares its records against
 * tables. The page-level functions read a process-wide rule table, so LoadDeliveredRules must run
 * before them.
 */
#include "content/file_utils.h"
#include "content/link_parser.h"

#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace ks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A small rule table of the tests' own, so the walk's cases do not change
// when the delivered rule file grows.
const TParserRules& TestRules()
{
    // The table is built on the first call only, and every later call shares it; C++ makes this
    // function-local static initialization thread-safe. Lines under "[Link Tags]" are
    // TAG|ATTRIBUTE pairs whose values are taken as links. Lines under "[Potential Link Tags]"
    // only yield values that look like addresses, as the PARAM cases show.
    static const TParserRules rules(ParseParserRules("[Link Tags]\n"
                                                     "A|HREF\n"
                                                     "IMG|SRC\n"
                                                     "IMG|LOWSRC\n"
                                                     "FRAME|SRC\n"
                                                     "SCRIPT|SRC\n"
                                                     "LINK|HREF\n"
                                                     "BODY|BACKGROUND\n"
                                                     "META|URL\n"
                                                     "[Potential Link Tags]\n"
                                                     "PARAM|VALUE\n"));
    // The reference stays valid for the rest of the program because it names a function-local
    // static.
    return rules;
}

std::string DataFolder()
{
    // A set but empty variable counts as unset, because `*env` is checked as well as `env`.
    const char* env = std::getenv("KESTROW_DATA_DIR");
    // The trailing "/" lets callers append a bare file name such as "parser.ini".
    return std::string(env && *env ? env : KESTROW_DATA_DIR_FOR_TESTS) + "/";
}

// What a walk reports for one link.
struct Found {
    std::string link;
    // This is 1-based: the link starts at Document[pos - 1], which Walk checks for every link.
    std::int64_t pos = 0;
    // CurrentTag and CurrentAttribute are copied as they stand when the link is returned. For a
    // script string or a first handler link the attribute is empty in the tables below.
    std::string tag;
    std::string attribute;
    bool attributeLink = false; // stood in an attribute's value
};

// ExpectLinks skips comparing a field whose expected value is null, so kAny leaves a tag or
// attribute unchecked.
constexpr const char* kAny = nullptr;

struct Expected {
    // The link and pos fields are always compared. The tag may also be null and is then skipped.
    const char* link;
    std::int64_t pos;
    const char* tag;
    const char* attribute; // kAny: not checked
};

using NextLink = std::string (TKSParser::*)();

// Walks the whole document and records every link with the parser's state.
// Every link must stand in Document at LinkPos, and the walk must end.
std::vector<Found> Walk(TKSParser& parser, NextLink next = &TKSParser::NextPageLink)
{
    // The guard caps the walk at 100000 links, so a parser that never returns empty fails here
    // instead of hanging the test.
    std::vector<Found> found;
    for (int guard = 0; guard < 100000; ++guard) {
        // Calls through the member pointer, so one driver serves the page, script, style and Flash
        // walks alike.
        const std::string link = (parser.*next)();
        // An empty string ends the walk, which is why no walk can report an empty value as a link.
        if (link.empty())
            return found;
        EXPECT_EQ(link, parser.LastLink);
        EXPECT_GE(parser.LinkPos, 1);
        // EXPECT_GE does not stop the function, so this guard keeps LinkPos - 1 from wrapping to a
        // huge size_t in substr. For "<img src=a.gif>", LinkPos is 10 and substr(9, 5) is "a.gif".
        if (parser.LinkPos >= 1) {
            EXPECT_EQ(parser.Document.substr(static_cast<std::size_t>(parser.LinkPos - 1), link.size()), link);
        }
        // Takes a snapshot now, because the next call overwrites these fields.
        found.push_back({ link, parser.LinkPos, parser.CurrentTag, parser.CurrentAttribute, parser.AttributeLink });
    }
    // This is a non-fatal failure: the links gathered so far are still returned for comparison.
    ADD_FAILURE() << "the walk did not end";
    return found;
}

std::vector<Found> WalkPage(const std::string& document, NextLink next = &TKSParser::NextPageLink)
{
    // A fresh parser starts at the document's beginning with the test's own rules.
    TKSParser parser(document, TestRules());
    return Walk(parser, next);
}

void ExpectLinks(const std::vector<Found>& found, const std::vector<Expected>& expected)
{
    // ASSERT_EQ leaves this helper on a count mismatch, so the loop below never indexes past
    // either vector. The first found link helps identify which case went wrong.
    ASSERT_EQ(found.size(), expected.size()) << "first link: " << (found.empty() ? "" : found[0].link);
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Numbers the links from 1, so a failure says which link of the case differs.
        SCOPED_TRACE("link " + std::to_string(i + 1));
        EXPECT_EQ(found[i].link, expected[i].link);
        EXPECT_EQ(found[i].pos, expected[i].pos);
        if (expected[i].tag) {
            EXPECT_EQ(found[i].tag, expected[i].tag);
        }
        if (expected[i].attribute) {
            EXPECT_EQ(found[i].attribute, expected[i].attribute);
        }
    }
}

struct WalkCase {
    const char* name;
    std::string document;
    std::vector<Expected> links;
};

// ---------------------------------------------------------------------------
// Pages

TEST(LinkParserPage, FindsEachLinkWithItsPositionTagAndAttribute)
{
    // Positions are 1-based offsets of the link's first character. In "<img src=\"my pic.gif\">",
    // '<' is 1, '=' is 9 and the opening quote is 10, so "my pic.gif" starts at 11. Style-element
    // rows use kAny for the attribute, leaving it unchecked.
    const WalkCase cases[] = {
        { "quoted value with a space is one link", "<img src=\"my pic.gif\">", { { "my pic.gif", 11, "img", "src" } } },
        { "unquoted value ends at >", "<img src=a.gif>", { { "a.gif", 10, "img", "src" } } },
        { "tag closed after its name is not scanned", "<a>href=x.htm</a>", {} },
        { "two link attributes in one tag, in order", "<img src=\"a.gif\" lowsrc=\"b.gif\">",
            { { "a.gif", 11, "img", "src" }, { "b.gif", 26, "img", "lowsrc" } } },
        { "names compare without case, written case kept", "<IMG SRC=\"Pics/A.GIF\">",
            { { "Pics/A.GIF", 11, "IMG", "SRC" } } },
        { "blanks around =", "<A HREF = \"y.htm\" >", { { "y.htm", 12, "A", "HREF" } } },
        { "unterminated quote runs to the end", "<a href=\"x.htm", { { "x.htm", 10, "a", "href" } } },
        { "unterminated tag name", "<a", {} },
        { "a tag without rules is read only for its inline style",
            "<div href=\"x.htm\" style=\"background:url(d/y.gif)\">", { { "d/y.gif", 41, "div", "style" } } },
        { "a < inside a tag starts the next tag", "<a title=x<img src=b.gif>", { { "b.gif", 20, "img", "src" } } },
        { "empty value is no link", "<a href=\"\">x</a><a href=>y</a><a href=z.htm>",
            { { "z.htm", 39, "a", "href" } } },
        { "script string with a page address", "<script>var u='pages/next.htm';</script>",
            { { "pages/next.htm", 16, "script", "" } } },
        { "script code such as window.location is no link", "<script>x = 'window.location';</script>", {} },
        { "document.write keeps a closing > attached", "<script>document.write('<a href=page.htm>');</script>",
            { { "page.htm>", 33, "script", "" } } },
        { "/script inside a string ends the script", "<script>s='</script>'; t='a/b.htm';</script><a href=c.htm>",
            { { "c.htm", 53, "a", "href" } } },
        { "script src then the element body",
            "<script src=\"js/app.js\" type=\"text/javascript\">var p=\"img/x.gif\";</script>",
            { { "js/app.js", 14, "script", "src" }, { "img/x.gif", 55, "script", "" } } },
        { "style element: url() bare and quoted",
            "<style>body{background:url(img/a.gif)} h1{background:url(\"b.gif\")}</style>",
            { { "img/a.gif", 28, "style", kAny }, { "b.gif", 59, "style", kAny } } },
        { "url(#id) ends the style element",
            "<style>p{background:url(a.gif)} q{x:url(#id)} r{background:url(c.gif)}</style>",
            { { "a.gif", 25, "style", kAny } } },
        { "@import with a /styles/ path", "<style>@import \"/styles/site.css\"; b{background:url(a.gif)}</style>",
            { { "/styles/site.css", 17, "style", kAny }, { "a.gif", 53, "style", kAny } } },
        { "/style in a comment ends the element",
            "<style>a{background:url(a.gif)} /* /style */ b{background:url(b.gif)}</style>",
            { { "a.gif", 25, "style", kAny } } },
        { "onclick with a quoted page, ) ends the handler",
            "<a onclick=\"go('win/page.htm'); other('x.htm')\" href=y.htm>",
            { { "win/page.htm", 17, "a", "" }, { "y.htm", 54, "a", "href" } } },
        { "handler names compare without case", "<img onMouseOver=\"swap('img/b.gif')\" src=a.gif>",
            { { "img/b.gif", 25, "img", "" }, { "a.gif", 42, "img", "src" } } },
        { "handler link keeps the attribute before it", "<img src=a.gif onmouseout=\"swap('img/b.gif')\">",
            { { "a.gif", 10, "img", "src" }, { "img/b.gif", 34, "img", "src" } } },
        { "javascript: value yields the quoted address", "<a href=\"javascript:openWin('pop/up.htm')\">",
            { { "pop/up.htm", 30, "a", "href" } } },
        { "javascript: without an address is no link", "<a href=\"javascript:void(0)\">x</a>", {} },
        { "inline style of a link tag", "<body style=\"background: url(img/bg.gif)\">",
            { { "img/bg.gif", 30, "body", "style" } } },
        { "style url in single quotes names the file inside them", "<body style=\"background:url('q.gif') no-repeat\">",
            { { "q.gif", 30, "body", "style" } } },
        { "style url with one stray quote is taken whole", "<body style=\"background:url('q.gif)\">",
            { { "'q.gif", 29, "body", "style" } } },
        { "refresh target in META", "<meta http-equiv=\"refresh\" content=\"5; url=next.htm\">",
            { { "next.htm", 44, "meta", "url" } } },
        { "potential rule: a plain word is no link", "<param name=movie value=\"intro\">", {} },
        { "potential rule: an address is a link", "<param name=movie value=\"movies/intro.swf\">",
            { { "movies/intro.swf", 26, "param", "value" } } },
        { "links inside comments are found", "<!-- <a href=\"old.htm\"> -->", { { "old.htm", 15, "a", "href" } } },
        { "text without any <", "just text href=x.htm src=\"a.gif\"", {} },
        { "frame src", "<frameset><frame src=\"left.htm\" name=l><frame src=right.htm></frameset>",
            { { "left.htm", 23, "frame", "src" }, { "right.htm", 51, "frame", "src" } } },
    };
    for (const WalkCase& c : cases) {
        // Adds the case name to every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        ExpectLinks(WalkPage(c.document), c.links);
    }
}

// Markup of today's sites, walked with the delivered rules: each link as it
// stands in the page (the walk checks its position), and whether it stands
// in an attribute value (so its character references are decoded).
TEST(LinkParserPage, ModernMarkupWithTheDeliveredRules)
{
    // These are the rules shipped in the data folder, not TestRules. The srcset, data-src and
    // image-set cases depend on what that file lists.
    const TParserRules rules(ParseParserRules(LoadTextFile(DataFolder() + "parser.ini")));
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> links;
    } const cases[] = {
        { "srcset candidates keep their descriptors", R"html(<img src="a.gif" srcset="b2.gif 2x, b3.gif 3x">)html",
            { "a.gif", "b2.gif", "b3.gif" } },
        { "srcset with widths, blanks and a comma-ended address",
            "<img srcset=\"\n s.png  480w,\n l.png 1080w \" sizes=x><img srcset='c.png, d.png 2x'>",
            { "s.png", "l.png", "c.png", "d.png" } },
        { "picture sources and preload image sets",
            R"html(<picture><source srcset="p.webp 1x" type="image/webp"><img src="p.jpg"></picture>)html"
            R"html(<link rel=preload as=image imagesrcset="h1.png 1x, h2.png 2x">)html",
            { "p.webp", "p.jpg", "h1.png", "h2.png" } },
        { "lazy pictures", R"html(<img data-src="l.jpg" data-srcset="l1.jpg 1x, l2.jpg 2x" data-original="o.jpg">)html",
            { "l.jpg", "l1.jpg", "l2.jpg", "o.jpg" } },
        { "several url() in one style attribute, blanks inside",
            R"html(<div style="background: url( a.png ), url('b.png'); mask: url(c.png)">)html",
            { "a.png", "b.png", "c.png" } },
        { "image-set in a style attribute",
            R"html(<div style='background-image: image-set("i1.png" 1x, url(i2.png) 2x)'>)html",
            { "i1.png", "i2.png" } },
        { "image-set and url( x ) in a style element",
            "<style>a{b:image-set('s1.png' 1x, 's2.png' 2x)} c{d:url( s3.png )}</style><a href=n.htm>",
            { "s1.png", "s2.png", "s3.png", "n.htm" } },
        { "refresh without blanks, any case, quotes optional",
            R"html(<meta http-equiv="Refresh" content="0;URL=r1.htm"><META HTTP-EQUIV=refresh CONTENT="5; url='r2.htm'">)html",
            { "r1.htm", "r2.htm" } },
        { "markup inside a title is text", "<title><img src=x.gif></title><a href=after.htm>", { "after.htm" } },
        { "character references stay as written", R"html(<a href="git-web&#45;&#45;browse.html">)html",
            { "git-web&#45;&#45;browse.html" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own parser, so no state carries over between documents.
        TKSParser parser(c.document, rules);
        std::vector<std::string> links;
        // Walk still checks each link's position, even though only the texts are compared below.
        for (const Found& found : Walk(parser)) {
            links.push_back(found.link);
            // A style element's links are CSS, not attribute values.
            EXPECT_EQ(found.attributeLink, found.tag != "style") << found.link;
        }
        // Compares the order as well as the set of links.
        EXPECT_EQ(links, c.links);
    }
}

TEST(LinkParserPage, WithoutRulesOnlyScriptsAndStylesYieldLinks)
{
    // A default-constructed table holds no tag rules, so neither A|HREF nor IMG|SRC applies.
    const TParserRules noRules;
    TKSParser parser("<a href=x.htm><img src=a.gif><script>var a='b/c.htm';</script>"
                     "<style>p{background:url(d.gif)}</style>",
        noRules);
    // Of the four elements, only the script string and the style url() yield links when no rules
    // exist.
    const std::vector<Found> found = Walk(parser);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].link, "b/c.htm");
    EXPECT_EQ(found[1].link, "d.gif");
}

TEST(LinkParserPage, TheFirstRuleOfATagDecidesHowItsValuesAreTaken)
{
    // PARAM's first rule is a potential one, so even its NAME values must look
    // like addresses; IMG's first rule is an ordinary one, so even ALT is taken
    // as it stands.
    const TParserRules rules(ParseParserRules("[Potential Link Tags]\nPARAM|VALUE\n"
                                              "[Link Tags]\nPARAM|NAME\nIMG|SRC\n"
                                              "[Potential Link Tags]\nIMG|ALT\n"));
    // Trace: in the first PARAM, "movie" and "intro" do not look like addresses, so neither
    // counts. The second PARAM's "dir/x.swf" does. IMG's first rule is ordinary, so "hello" is
    // taken as it stands, followed by "a.gif".
    TKSParser parser("<param name=movie value=intro><param name=dir/x.swf>"
                     "<img alt=hello src=a.gif>",
        rules);
    const std::vector<Found> found = Walk(parser);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].link, "dir/x.swf");
    EXPECT_EQ(found[1].link, "hello");
    EXPECT_EQ(found[2].link, "a.gif");
    // After the walk, RuleSection names the section of the rule behind the last link, IMG|SRC.
    EXPECT_EQ(parser.RuleSection, "[Link Tags]");
}

TEST(LinkParserPage, ClosingTagsAreSkippedAndForgetTheTagTheyClose)
{
    // Offsets: "<p>" covers 1 to 3, "<a href=a.htm>" covers 4 to 17, "A" is 18, "</a>" covers 19
    // to 22, and "<img" starts at 23.
    TKSParser parser("<p><a href=a.htm>A</a><img src=b.gif>", TestRules());
    EXPECT_EQ(parser.NextPageLink(), "a.htm");
    // At the first link, the tag before <a> is <p>, and TagStart is the 1-based offset of <a>'s
    // "<".
    EXPECT_EQ(parser.PreviousTag, "p");
    EXPECT_EQ(parser.TagStart, 4);
    EXPECT_EQ(parser.NextPageLink(), "b.gif");
    EXPECT_EQ(parser.CurrentTag, "img");
    EXPECT_EQ(parser.PreviousTag, ""); // "</a>" closed it
    EXPECT_EQ(parser.TagStart, 23);
}

TEST(LinkParserPage, LinkTextIsTheTextAfterTheTagOnOneLine)
{
    struct Case {
        const char* name;
        std::string document;
        std::string text;
    };
    // Per this table, CR, LF and tab are dropped rather than replaced, and outer blanks are
    // trimmed. "\n  Next\r\n\tpage  " gives "Nextpage", while "Next\n  page" keeps its two spaces.
    // Text stops at the next "<".
    const Case cases[] = {
        { "spans lines", "<a href=x.htm>\n  Next\r\n\tpage  </a>", "Nextpage" },
        { "line break between words", "<a href=x.htm>Next\n  page</a>", "Next  page" },
        { "up to the next tag", "<a href=x.htm>Go <b>now</b></a>", "Go" },
        { "blank before a tag", "<a href=x.htm>  <img src=y.gif></a>", "" },
        { "runs to the end", "<a href=\"x.htm\">tail text", "tail text" },
        { "inside a script", "<script>var u='a/b.htm';</script>after", "" },
        { "several links in one tag share it", "<img src=a.gif lowsrc=b.gif>Pic", "Pic" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKSParser parser(c.document, TestRules());
        // The sentinel tells "no link was found" apart from "the last link's text was empty".
        // After the loop, text holds the text of the last link only.
        std::string text = "(no link)";
        for (std::string link = parser.NextPageLink(); !link.empty(); link = parser.NextPageLink())
            text = parser.LinkText();
        EXPECT_EQ(text, c.text);
    }
}

TEST(LinkParserPage, LinkTextIsEmptyForACommentAfterAScript)
{
    // The fields are set by hand to stand for a comment tag found at offset 1. Each LinkText call
    // then reads only this state and the document.
    TKSParser parser("<!-- a comment -->", TestRules());
    parser.TagStart = 1;
    parser.CurrentTag = "!--";
    parser.PreviousTag = "SCRIPT";
    // With a script as the previous tag, a comment yields no text.
    EXPECT_EQ(parser.LinkText(), "");
    parser.PreviousTag = "p";
    // With another previous tag, text is read after the comment's ">", but none follows it here.
    EXPECT_EQ(parser.LinkText(), ""); // no text between ">" and the end
    TKSParser other("<!-- x -->Visible<p>", TestRules());
    other.TagStart = 1;
    other.CurrentTag = "!--";
    other.PreviousTag = "p";
    // In the second document, the text after "-->" runs up to the next "<", giving "Visible".
    EXPECT_EQ(other.LinkText(), "Visible");
}

// ---------------------------------------------------------------------------
// Scripts, style sheets, Flash movies

// The bytes of a literal, zero bytes included.
template <std::size_t N> std::string Bytes(const char (&literal)[N])
{
    // N - 1 drops the literal's terminating zero. Passing the length keeps embedded zero bytes,
    // where a const char* constructor would stop at the first one.
    return std::string(literal, N - 1);
}

TEST(LinkParserFiles, ScriptStyleAndFlashWalks)
{
    struct Case {
        const char* name;
        NextLink next;
        std::string document;
        std::vector<std::string> links;
    };
    // Script and style walks take strings and url()/@import values that look like files. The Flash
    // walk takes the zero-terminated strings between zero bytes. As the last four rows show, it
    // skips the bytes before the first zero and any tail with no closing zero.
    const Case cases[] = {
        { "script: strings that name files", &TKSParser::NextScriptLink,
            "var a = \"img/a.gif\"; var b = 'page.htm'; x.src = \"pic.jpg\"; var c = 'a.css';",
            { "img/a.gif", "page.htm", "pic.jpg" } },
        { "script: markup written by the script", &TKSParser::NextScriptLink,
            "document.write('<img width=1 src=img/c.gif border=0>');", { "img/c.gif" } },
        { "script: code and type names are no links", &TKSParser::NextScriptLink,
            "x = 'window.location'; t = 'text/javascript'; u = 'document.all.gif'; v = 'x.htm.'", {} },
        { "script: /script does not end a script file", &TKSParser::NextScriptLink,
            "w('<\\/script>'); w('</script>'); var a = 'p/q.htm';", { "p/q.htm" } },
        { "style sheet: import, url forms", &TKSParser::NextStyleLink,
            "@import url(\"a.css\"); @import 'b/c.css'; p{background:url(img/x.gif)} "
            "q{background:url('y/z.png')}",
            { "a.css", "b/c.css", "img/x.gif", "y/z.png" } },
        { "style sheet: a failing value does not end a sheet", &TKSParser::NextStyleLink,
            "a{x:url(#id)} b{background:url(b.gif)} c{x:url(data:x)} d{background:url(d/e.png)}",
            { "b.gif", "d/e.png" } },
        { "style sheet: /style in a path is skipped", &TKSParser::NextStyleLink,
            "a{background:url(x/y.gif)} /* /style */ b{background:url(q/r.gif)}", { "x/y.gif", "q/r.gif" } },
        { "flash: constant strings", &TKSParser::NextFlashLink,
            Bytes("FWS\x06\0_root\0http://h/d/next.htm\0\0getURL\0loadMovie('m/intro.swf')\0notes.txt\0"),
            { "http://h/d/next.htm", "m/intro.swf", "notes.txt" } },
        { "flash: the string before the first zero byte is not read", &TKSParser::NextFlashLink,
            Bytes("a/b.htm\0c/d.htm\0"), { "c/d.htm" } },
        { "flash: a last string without its zero byte is not read", &TKSParser::NextFlashLink,
            Bytes("\0a/b.htm\0c/d.htm"), { "a/b.htm" } },
        { "flash: ends on a trailing zero byte", &TKSParser::NextFlashLink, Bytes("\0\0\0"), {} },
        { "flash: no zero byte at all", &TKSParser::NextFlashLink, "CWS compressed body", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> links;
        // WalkPage uses TestRules, but the same member-pointer driver runs each walk kind.
        for (const Found& f : WalkPage(c.document, c.next))
            links.push_back(f.link);
        EXPECT_EQ(links, c.links);
    }
}

TEST(LinkParserFiles, FlashWalkEndsWithScanPosBelowOne)
{
    TKSParser parser(Bytes("\0x/y.htm\0"), TestRules());
    // The string begins right after the zero byte at offset 1, so LinkPos is 2.
    EXPECT_EQ(parser.NextFlashLink(), "x/y.htm");
    EXPECT_EQ(parser.LinkPos, 2);
    EXPECT_EQ(parser.NextFlashLink(), "");
    // The walk marks its end with a ScanPos at or below zero, and the next call keeps returning
    // empty.
    EXPECT_LE(parser.ScanPos, 0);
    EXPECT_EQ(parser.NextFlashLink(), "");
}

// ---------------------------------------------------------------------------
// Plausibility tests

TEST(LinkParserTests, LooksLikeLink)
{
    struct Case {
        const char* text;
        bool link;
    };
    // Per these rows, a "/" or a short text after the last dot makes a link. Blanks, ";", an empty
    // "()", a "//" without "://", a scheme such as "mailto:" or "c:", "<", a trailing backslash,
    // and MIME-type or script-version texts each reject one.
    const Case cases[] = {
        { "a.gif", true },
        { "a.js", false }, // 4 characters
        { "img/a", true },
        { "page.html", true },
        { "window.location", false }, // 8 characters after the dot, no "/"
        { "style.top", true }, // a short "extension" passes
        { "x.color", false },
        { "dir/window.location", true },
        { "my file.htm", false },
        { "a;b.htm", false },
        { "go().htm", false },
        { "go(x).htm", true },
        { "//host/x.gif", false }, // "//" without "://"
        { "http://host/x", true },
        { "mailto:a@b.com", false },
        { "c:/x/y.gif", false },
        { "a/<b.gif", false },
        { "dir\\file\\", false },
        { "dir\\file.gif", true },
        { "TEXT/CSS", false },
        { "x/text/javascript/y", false },
        { "JavaScript1.1", false },
        { "", false },
    };
    // Streams the text into the failure message, since the loop has no SCOPED_TRACE.
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeLink(c.text), c.link) << c.text;
}

TEST(LinkParserTests, LooksLikeFileLink)
{
    struct Case {
        const char* text;
        bool link;
    };
    // This check is stricter than LooksLikeLink. In these rows it accepts only the
    // htm/html/gif/jpg/swf endings, and rejects object-path names such as "document.all", braces,
    // a trailing dot, and an extension followed by more host text unless a "://" precedes it.
    const Case cases[] = {
        { "a.htm", true },
        { "A.HTML", true },
        { "p/x.GIF", true },
        { "x.jpg", true },
        { "m.swf", true },
        { "a.png", false },
        { "a.css", false },
        { "img.src.gif", false },
        { "document.all.htm", false },
        { "window.top.htm", false },
        { "Mozilla/4.0 .gif", false },
        { "ShockwaveFlash.swf", false },
        { "{a}.htm", false },
        { "x.htm.", false },
        { "www.x.htm.com", false },
        { "http://www.x.htm.com", true },
        { "/dir.htm/", false },
        { "/dir.htm", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeFileLink(c.text), c.link) << c.text;
}

// ---------------------------------------------------------------------------
// Rewriting links in place

// Walks document, replacing every link by make(link), and checks the walk
// finds the same links as an untouched walk, each at its shifted position,
// and that the result is the document with each link replaced where it stood.
void ExpectReplacingKeepsTheWalk(
    const std::string& document, NextLink next, const std::function<std::string(const std::string&)>& make)
{
    // The untouched walk gives each link's original position, which the rewriting walk must match
    // once shifted.
    const std::vector<Found> original = WalkPage(document, next);
    TKSParser parser(document, TestRules());
    // shift is the running size change from all earlier replacements. Replacing "a.gif" at 11 with
    // "q" gives a shift of -4, so a link originally at 26 must now be found at 22.
    std::int64_t shift = 0;
    std::string expected;
    // copied is the 0-based index just past the last link already copied from the original
    // document.
    std::size_t copied = 0;
    for (const Found& f : original) {
        const std::string link = (parser.*next)();
        // The rewriting walk must return the same texts in the same order as the untouched walk.
        ASSERT_EQ(link, f.link);
        ASSERT_EQ(parser.LinkPos, f.pos + shift) << link;
        const std::string replacement = make(link);
        parser.ReplaceLink(replacement);
        // After a replacement, LastLink holds the new text.
        ASSERT_EQ(parser.LastLink, replacement);
        shift += static_cast<std::int64_t>(replacement.size()) - static_cast<std::int64_t>(link.size());
        // Copies the untouched text between the previous link and this one, then the replacement,
        // so expected is built from the original document alone.
        expected += document.substr(copied, static_cast<std::size_t>(f.pos - 1) - copied) + replacement;
        copied = static_cast<std::size_t>(f.pos - 1) + link.size();
    }
    // The rewriting walk must end exactly where the untouched walk did.
    EXPECT_EQ((parser.*next)(), "");
    expected += document.substr(copied);
    EXPECT_EQ(parser.Document, expected);
}

std::string Fixture(const std::string& name)
{
    // Reads raw bytes, so the Flash fixture's zero bytes survive.
    return test::ReadBytes(std::filesystem::path(KESTROW_FIXTURES_DIR) / "parser_corpus" / name);
}

TEST(LinkParserReplace, LongerAndShorterTextsKeepTheWalkInStep)
{
    struct Case {
        const char* file;
        NextLink next;
    };
    const Case files[] = {
        { "news_page.html", &TKSParser::NextPageLink },
        { "frames.html", &TKSParser::NextPageLink },
        { "modern_page.html", &TKSParser::NextPageLink },
        { "site.css", &TKSParser::NextStyleLink },
        { "app.js", &TKSParser::NextScriptLink },
        { "movie.swf", &TKSParser::NextFlashLink },
    };
    // Each fixture is rewritten four ways: much longer, one character, a constant one-letter text,
    // and unchanged. The walk must stay in step when text grows, shrinks or keeps its size.
    const std::function<std::string(const std::string&)> makers[] = {
        [](const std::string& link) { return "../local/files/" + link + ".copy"; },
        [](const std::string& link) { return link.substr(0, 1); },
        [](const std::string&) { return std::string("q"); },
        [](const std::string& link) { return link; },
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.file);
        const std::string document = Fixture(c.file);
        // Requires at least one link, so the rewriting checks cannot pass without checking
        // anything.
        ASSERT_FALSE(WalkPage(document, c.next).empty());
        for (const auto& make : makers)
            ExpectReplacingKeepsTheWalk(document, c.next, make);
    }
}

TEST(LinkParserReplace, EdgeCasesOfTheWalkCases)
{
    // Every row of the page table, rewritten longer and shorter.
    const char* documents[] = {
        "<img src=\"a.gif\" lowsrc=\"b.gif\">",
        "<a onclick=\"go('win/page.htm'); other('x.htm')\" href=y.htm>",
        "<style>p{background:url(a.gif)} q{x:url(#id)} r{background:url(c.gif)}</style><a href=z.htm>",
        "<script>document.write('<a href=page.htm>');</script><img src=x.gif>",
        "<body style=\"background: url(img/bg.gif)\" background=b.gif>",
        "<a href=\"x.htm",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        // Rewrites each document with a longer link, then with an empty replacement, so later
        // links move both forward and back.
        ExpectReplacingKeepsTheWalk(
            document, &TKSParser::NextPageLink, [](const std::string& l) { return "http://mirror/" + l; });
        ExpectReplacingKeepsTheWalk(
            document, &TKSParser::NextPageLink, [](const std::string&) { return std::string(); });
    }
}

TEST(LinkParserReplace, AWalkThatEndedOnItsLinkStaysEnded)
{
    // The handler's token reaches the end of the text, so the walk is over
    // when the link is returned; a longer replacement must not restart it.
    TKSParser parser("<a onclick=x/a.htm", TestRules());
    ASSERT_EQ(parser.NextPageLink(), "x/a.htm");
    // ScanPos at or below zero shows the walk has already ended when the link is returned.
    ASSERT_LE(parser.ScanPos, 0);
    parser.ReplaceLink("http://mirror.example/some/long/path/x/a.htm");
    EXPECT_LE(parser.ScanPos, 0);
    EXPECT_EQ(parser.NextPageLink(), "");
    EXPECT_EQ(parser.Document, "<a onclick=http://mirror.example/some/long/path/x/a.htm");
}

TEST(LinkParserReplace, DoesNothingWhenTheLinkNoLongerStandsAtItsPlace)
{
    TKSParser parser("<a href=abc.htm>", TestRules());
    ASSERT_EQ(parser.NextPageLink(), "abc.htm");
    // Replacing a link with identical text leaves the document as it was.
    parser.ReplaceLink("abc.htm"); // same text
    EXPECT_EQ(parser.Document, "<a href=abc.htm>");
    parser.Document = "<a>"; // changed behind the parser's back
    // The text at LinkPos no longer matches LastLink, so the replacement is skipped.
    parser.ReplaceLink("new.htm");
    EXPECT_EQ(parser.Document, "<a>");
    TKSParser fresh("<a href=abc.htm>", TestRules());
    // Before any link is found, ReplaceLink changes nothing.
    fresh.ReplaceLink("x"); // no link yet
    EXPECT_EQ(fresh.Document, "<a href=abc.htm>");
}

TEST(LinkParserReplace, LinkTextFollowsTheChangedDocument)
{
    TKSParser parser("<a href=x.htm title=t href=y.htm>Text</a>", TestRules());
    ASSERT_EQ(parser.NextPageLink(), "x.htm");
    EXPECT_EQ(parser.LinkText(), "Text");
    parser.ReplaceLink("longer/x.htm");
    ASSERT_EQ(parser.NextPageLink(), "y.htm");
    // The text is still found after the lengthened first link, because LinkText reads the current
    // Document.
    EXPECT_EQ(parser.LinkText(), "Text");
    parser.ReplaceLink("y>z.htm"); // now the tag ends inside the link
    // The inserted ">" now ends the tag, so the text starts right after it, inside the replaced
    // link.
    EXPECT_EQ(parser.LinkText(), "z.htm>Text");
}

// ---------------------------------------------------------------------------
// The BASE element and page-level operations

// The page-level operations read the process-wide table.
void LoadDeliveredRules()
{
    // This fills the process-wide table that PageResourceLinks and PageHyperlinks read. On
    // failure, load.Message is shown.
    const TParserRulesLoad load = LoadParserRules(DataFolder() + "parser.ini", "support");
    ASSERT_TRUE(load.Loaded) << load.Message;
}

TEST(LinkParserBase, FindTagAttribute)
{
    struct Case {
        const char* name;
        std::string document;
        std::string value;
        std::int64_t tagStart;
        std::int64_t tagEnd;
    };
    // TagStart and TagEnd are 1-based offsets of the tag's "<" and ">", with TagEnd 0 when no ">"
    // follows. In the first row "<html>" takes 6 characters, so BASE's "<" is at 7. Its tag is 25
    // characters long, so ">" is at 31.
    const Case cases[] = {
        { "quoted", "<html><BASE HREF=\"http://h/d/\"><a href=x>", "http://h/d/", 7, 31 },
        { "unquoted", "<base href=http://h/d/ target=_top>", "http://h/d/", 1, 35 },
        { "single quotes", "<base href='http://h/d/'>", "http://h/d/", 1, 25 },
        { "first BASE tag only", "<p><base target=x><base href=http://h/e/>", "", 4, 18 },
        { "no BASE tag", "<a href=x.htm>", "", 1, 0 }, // TagStart: the last "<" looked at
        { "tag without >", "<base href=\"http://h/d/\"", "", 1, 0 },
        { "attribute after the tag", "<base target=x> href=\"y/\"", "", 1, 15 },
        { "no equals sign", "<base href \"x/\">", "", 1, 16 },
        { "plus in the value", "<base href=\"http://h/a+b/\">", "", 1, 27 },
        { "semicolon in the value", "<base href=\"http://h/a;b/\">", "", 1, 27 },
        { "script address", "<base href=\"javascript:go('http://h/j/')\">", "http://h/j/", 1, 42 },
        { "name must be followed by = blank or quote", "<base hrefx=\"a/\" href=\"b/\">", "b/", 1, 27 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKSParser parser(c.document, TestRules());
        // FindTagAttribute reads its tag name, attribute name and 1-based search start from these
        // fields, so they are set before the call.
        parser.CurrentTag = "BASE";
        parser.CurrentAttribute = "HREF";
        parser.TagSearchPos = 1;
        // Only the first BASE tag is read. Values containing "+" or ";" give an empty result, and
        // a javascript: value gives the quoted address inside it.
        EXPECT_EQ(parser.FindTagAttribute(), c.value);
        EXPECT_EQ(parser.TagStart, c.tagStart);
        EXPECT_EQ(parser.TagEnd, c.tagEnd);
    }
}

TEST(LinkParserBase, BaseUrlOf)
{
    struct Case {
        const char* name;
        std::string document;
        std::string base;
    };
    const Case cases[] = {
        { "no BASE", "<a href=x.htm>", "http://h/x/" },
        { "absolute BASE", "<base href=\"http://other/d/page.htm\">", "http://other/d/" },
        { "relative BASE", "<base href=\"../y/\">", "http://h/y/" },
        { "BASE with only a target", "<base target=_top>", "http://h/x/" },
        { "unresolvable BASE keeps the page's base", "<base href=\"http://h/" + std::string(1100, 'd') + "/\">",
            "http://h/x/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a usable BASE, the base is the page address up to its last "/". A relative BASE
        // resolves against the page, and an absolute one is cut to its directory. A BASE that
        // cannot be resolved, as with the 1100-character path, leaves the page's own base.
        EXPECT_EQ(BaseUrlOf(c.document, "http://h/x/p.htm"), c.base);
    }
}

TEST(LinkParserPageLists, ResourcesOfAPage)
{
    LoadDeliveredRules();
    // The function appends to the list, so an entry already present stays first.
    std::vector<std::string> list { "kept" };
    PageResourceLinks(Fixture("news_page.html"), "http://g.example/town/index.htm", list);
    EXPECT_THAT(list,
        ElementsAre("kept", "http://g.example/town/css/site.css", "http://g.example/favicon.ico",
            "http://g.example/town/feeds/news.xml", "http://g.example/town/js/jquery.min.js",
            "http://g.example/town/img/paper.gif",
            // BODY's onload handler: a handler link keeps
            // the attribute before it (BACKGROUND)
            "http://g.example/town/img/spinner.gif", "http://g.example/town/img/table_bg.gif",
            "http://g.example/town/img/cell.gif", "http://g.example/town/img/logo.gif",
            "http://g.example/town/img/nav_news.gif", "http://g.example/town/img/pier.jpg",
            "http://g.example/town/gallery/pier_big.htm", "http://g.example/town/media/waves.swf",
            "http://g.example/town/media/gulls.mid"));
}

TEST(LinkParserPageLists, HyperlinksWithTheirTexts)
{
    LoadDeliveredRules();
    std::vector<std::string> list;
    // Each entry is the resolved address, a tab, and the link's text.
    PageHyperlinks(Fixture("frames.html"), "http://shop.example/cat/index.html", list);
    EXPECT_THAT(list,
        ElementsAre("http://shop.example/cat/menu.htm\tMenu", "http://shop.example/cat/products/start.htm\tProducts"));
    list.clear();
    // Only x/y.htm is listed from this page, and its text "\n Y " is trimmed to "Y".
    PageHyperlinks("<a href=\"mailto:x@y.example\">Mail</a><a href=x/y.htm>\n Y </a>", "http://h/d/p.htm", list);
    EXPECT_THAT(list, ElementsAre("http://h/d/x/y.htm\tY"));
    list.clear();
    PageHyperlinks("var a = '<a href=x.htm>';", "http://h/d/code.js", list);
    EXPECT_THAT(list, IsEmpty()); // script links carry no tag
}

// ---------------------------------------------------------------------------
// Hostile input: every walk ends, and in time proportional to the input.

TEST(LinkParserHostile, EveryWalkEnds)
{
    // Builds unit repeated times, reserving space first so the long documents are built without
    // repeated reallocation.
    auto repeat = [](const std::string& unit, std::size_t times) {
        std::string text;
        text.reserve(unit.size() * times);
        for (std::size_t i = 0; i < times; ++i)
            text += unit;
        return text;
    };
    const std::size_t n = 20000;
    // Rewriting moves the rest of the document each time, so the rewriting
    // walks take a shorter text.
    const std::size_t rewritten = 2000;
    // Each document repeats a pattern that keeps a scan restarting or never closing: unclosed
    // tags, endless handlers, script and style openings, zero bytes, lone quotes. Any walk that
    // rescanned from its start on each link would take time quadratic in n.
    const std::string documents[] = {
        "<a a" + repeat("<a", n),
        "<a onclick=" + repeat(")onclick=", n),
        repeat("<script>x/script", n),
        "<a " + repeat("href=a.htm ", n),
        repeat("<", n),
        repeat("<a href=\"", n),
        repeat("<style>url(", n),
        repeat("<style>@import ", n),
        repeat("<base ", n),
        std::string(n, '\0'),
        repeat(std::string("\0a.htm", 6), n),
        repeat("'", n),
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 20));
        // Every walk kind runs on every document, including kinds the document is not meant for.
        for (NextLink next : { &TKSParser::NextPageLink, &TKSParser::NextScriptLink, &TKSParser::NextStyleLink,
                 &TKSParser::NextFlashLink }) {
            TKSParser reader(document, TestRules());
            // These loops have no iteration guard, so a walk that never ends hangs the test
            // instead of failing it.
            for (std::string link = (reader.*next)(); !link.empty(); link = (reader.*next)())
                reader.LinkText();
            // Only the first 2000 bytes are rewritten, while reading covers the whole document.
            TKSParser writer(document.substr(0, rewritten), TestRules());
            for (std::string link = (writer.*next)(); !link.empty(); link = (writer.*next)()) {
                writer.LinkText();
                // Each replacement is one character longer than the link it replaces, so every
                // later part of the document moves.
                writer.ReplaceLink(link + "x");
            }
        }
        // The BASE search also runs over the whole hostile document with the same preset fields as
        // in FindTagAttribute.
        TKSParser parser(document, TestRules());
        parser.CurrentTag = "BASE";
        parser.CurrentAttribute = "HREF";
        parser.TagSearchPos = 1;
        parser.FindTagAttribute();
    }
}

} // namespace
} // namespace ks

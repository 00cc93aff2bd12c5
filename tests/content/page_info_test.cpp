/*
 * Tests the information block written into saved HTML pages. AddPageInfoBlockAt first drops any
 * earlier block found between the open and close markers. It then inserts the text
 * PageInfoBlockText builds right after the ">" of the first "<body" tag that remains, and inserts
 * nothing when no such tag remains. PageInfoPlaceIn and WriteWithPageInfo give the same page as
 * pieces through a callback, leaving the text untouched. Captions are built in unless a
 * TPageInfoCaptions is passed, and the address and title are HTML-escaped.
 */
#include "content/page_info.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// A fixed insertion time keeps the time text in the block, and so the expected strings, the same
// on every run.
const TDateTime kInsertedAt = EncodeDateTime(2026, 3, 7, 9, 5, 4);

// Takes the page by value and returns the changed copy; an empty lastModified leaves its bullet
// out.
std::string Insert(std::string page, std::string_view address = "http://host/a.htm", std::string_view title = "Title",
    std::string_view lastModified = "")
{
    AddPageInfoBlockAt(
        page, address, title, "Kestrow 7.0.0.1", "https://kestrow.org/", lastModified, "12 KB", kInsertedAt);
    return page;
}

std::size_t Count(const std::string& text, std::string_view what)
{
    std::size_t n = 0;
    // Searching again from at + 1 also counts overlapping matches.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(PageInfoBlock, IsInsertedRightAfterTheBodyTagWithItsExactLines)
{
    // The tag's attributes and letter case stay. The block goes after the ">" with three CRLFs
    // before the open marker, and the close marker is followed by two more.
    const std::string page = Insert("<html><BODY bgcolor=\"white\">Hi</BODY></html>");
    const std::string expected = std::string("<html><BODY bgcolor=\"white\">")
        + "\r\n\r\n\r\n<!--Kestrow Page Info-->\r\n"
          "<style>\r\n"
          "A.applink:hover {border: 2px dotted "
          "#DCE6F4;padding:2px;background-color:#ffff00;color:green;text-decoration:none}\r\n"
          "A.applink       {border: 2px dotted "
          "#DCE6F4;padding:2px;color:#2F5BFF;background:transparent;text-decoration:none}\r\n"
          "A.info          {color:#2F5BFF;background:transparent;text-decoration:none}\r\n"
          "A.info:hover    {color:green;background:transparent;text-decoration:underline}\r\n"
          "</style>\r\n"
          "<div style='BORDER: 1px solid #DCE6F4; MARGIN-TOP: 20px; MARGIN-BOTTOM: 20px; MARGIN-LEFT: 5px; "
          "MARGIN-RIGHT: 5px; "
          "PADDING: 5px; BACKGROUND-COLOR: #eef8ff;line-height:180%; COLOR: #000000; font-family: Verdana; font-size: "
          "9pt; "
          "width=100%; FILTER: progid:DXImageTransform.Microsoft.Gradient(GradientType=0, StartColorStr=\"#FFFFFFFF\", "
          "EndColorStr=\"#F2F5FAFF\");'>\r\n"
          "这页保存是用 <a class=\"applink\" href=\"https://kestrow.org/\"><b>Kestrow 7.0.0.1</b></a> 在  03/07/26 "
          "09:05:04.<br>\r\n"
          "<b>地址:</b> <a class=\"info\" href=\"http://host/a.htm\">http://host/a.htm</a><br>\r\n"
          "<b>标题:</b> Title &nbsp;&bull;&nbsp; <b>大小:</b> 12 KB<br></div>\r\n"
          "<!--/Kestrow Page Info-->\r\n\r\n"
          "Hi</BODY></html>";
    EXPECT_EQ(page, expected);
}

TEST(PageInfoBlock, LastModifiedAddsAThirdBulletOnlyWhenKnown)
{
    // With a last-modified text, a third bullet and caption follow the size; without it, the line
    // holds only the bullet between title and size.
    EXPECT_NE(Insert("<body>x", "http://h/", "T", "Tue, 01 Mar 2022")
                  .find("12 KB &nbsp;&bull;&nbsp; <b>最后修改:</b> Tue, 01 Mar 2022<br></div>"),
        std::string::npos);
    EXPECT_EQ(Count(Insert("<body>x"), "&bull;"), 1u);
}

// A front end in another language gives its captions; the block is the
// same but for them.
TEST(PageInfoBlock, CaptionsGivenReplaceTheBuiltInOnes)
{
    TPageInfoCaptions english;
    english.savedWith = "This page was saved with ";
    english.at = " on  ";
    english.address = "Address:";
    english.title = "Title:";
    english.size = "Size:";
    english.lastModified = "Last modified:";
    std::string page = "<body>x";
    // The captions struct replaces only the caption texts; the rest of the block is the same as
    // with the built-in captions.
    AddPageInfoBlockAt(page, "http://h/", "T", "Kestrow 7.0.0.1", "https://kestrow.org/", "Tue, 01 Mar 2022", "1 KB",
        kInsertedAt, english);
    EXPECT_NE(page.find("This page was saved with <a class=\"applink\" href=\"https://kestrow.org/\"><b>Kestrow "
                        "7.0.0.1</b></a> on  03/07/26 09:05:04.<br>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<b>Address:</b> <a class=\"info\""), std::string::npos);
    EXPECT_NE(page.find("<b>Title:</b> T &nbsp;&bull;&nbsp; <b>Size:</b> 1 KB &nbsp;&bull;&nbsp; <b>Last modified:</b> "
                        "Tue, 01 Mar 2022<br></div>"),
        std::string::npos);
    std::string again = page;
    // Without captions the built-in ones come back, and the old block is still found by its
    // markers, which do not depend on the language.
    AddPageInfoBlockAt(again, "http://h/", "T", "K", "https://kestrow.org/", "", "1 KB", kInsertedAt);
    EXPECT_EQ(Count(again, "<!--Kestrow Page Info-->"), 1u) << "a block in another language is replaced as well";
    EXPECT_NE(again.find("这页保存是用 "), std::string::npos);
}

TEST(PageInfoBlock, InsertingTwiceLeavesOneBlock)
{
    std::string page = Insert("<body>text");
    AddPageInfoBlockAt(
        page, "http://host/b.htm", "Second", "Kestrow 7.0.0.1", "https://kestrow.org/", "", "1 KB", kInsertedAt);
    // The first block is removed before the second goes in, so its title "Title" is gone.
    EXPECT_EQ(Count(page, kPageInfoOpenMarker), 1u);
    EXPECT_NE(page.find("Second"), std::string::npos);
    EXPECT_EQ(page.find("Title"), std::string::npos);
}

TEST(PageInfoBlock, PageWithoutBodyGetsNoBlockButLosesAnOldOne)
{
    std::string page = Insert("<body>x");
    // "<body>" is six characters; once it is replaced, noBody is "<html>" followed by the old
    // block onward.
    page.replace(0, 6, "<div>"); // the body tag is gone, the old block stays in the text
    std::string noBody = "<html>" + page.substr(page.find(kPageInfoOpenMarker));
    AddPageInfoBlockAt(noBody, "http://h/", "T", "K", "https://kestrow.org/", "", "1", kInsertedAt);
    EXPECT_EQ(noBody.find("Kestrow Page Info"), std::string::npos);

    // "<bodyx" is not a body tag, so the page comes back unchanged.
    EXPECT_EQ(Insert("<html><bodyx"), "<html><bodyx");
}

TEST(PageInfoBlock, HandEditedMarkersKeepTheOldBlockAndAddASecond)
{
    std::string page = Insert("<body>x");
    const std::size_t close = page.find(kPageInfoCloseMarker);
    // With the close marker gone, the open marker alone is not a block, so it stays, and a second
    // block is added after the body tag.
    page.erase(close, kPageInfoCloseMarker.size());
    page = Insert(page);
    EXPECT_EQ(Count(page, kPageInfoOpenMarker), 2u);
}

// The earlier block goes first and the new one follows the first "<body"
// of what is left, whole or joined across the gap; written in pieces from
// the text as it stands, the page comes out as when changed in memory.
TEST(PageInfoBlock, GoesAfterTheBodyTagOfTheTextWithoutTheEarlierBlock)
{
    const std::string open(kPageInfoOpenMarker);
    const std::string close(kPageInfoCloseMarker);
    // Built once with the arguments Insert uses, so it can be spliced into each expected page.
    const std::string block = PageInfoBlockText(
        "http://host/a.htm", "Title", "Kestrow 7.0.0.1", "https://kestrow.org/", "", "12 KB", kInsertedAt);
    // The rows show three things. A tag split by the earlier block, or closed inside it, is joined
    // once the block is gone. A close marker before the open one means there is no block. A
    // "<body" with no later ">" gets no block.
    struct Case {
        const char* name;
        std::string page;
        std::string expected;
    } const cases[] = {
        { "no earlier block", "<body>x", "<body>" + block + "x" },
        { "earlier block after the body tag", "<body>" + open + "old" + close + "x", "<body>" + block + "x" },
        { "body tag split by the earlier block", "<bo" + open + "old" + close + "dy>x", "<body>" + block + "x" },
        { "its closing bracket inside the earlier block", "<body" + open + "a>b" + close + " id=1>x",
            "<body id=1>" + block + "x" },
        { "a body tag only inside the earlier block", open + "<body>" + close + "text", "text" },
        { "closing marker first: nothing is a block", close + "<body>" + open, close + "<body>" + block + open },
        { "earlier block far after the body tag", "<body>y" + open + "z" + close, "<body>" + block + "y" },
        { "no closing bracket after the tag", "<body" + open + close, "<body" },
        { "its closing bracket right before the earlier block", "<BODY>" + open + close + "x", "<BODY>" + block + "x" },
    };
    // Each row checks both routes. Insert changes the page in memory, while PageInfoPlaceIn finds
    // the place in the unchanged text and WriteWithPageInfo hands out the pieces around it.
    for (const Case& c : cases) {
        EXPECT_EQ(Insert(c.page), c.expected) << c.name;
        std::string pieces;
        WriteWithPageInfo(
            c.page, PageInfoPlaceIn(c.page), block, [&pieces](std::string_view piece) { pieces += piece; });
        EXPECT_EQ(pieces, c.expected) << c.name;
    }
}

TEST(PageInfoBlock, AddressAndTitleFromTheWebCannotBreakOutOfTheMarkup)
{
    // Quotes, "<" and ">" from the address and title go into the markup as entities.
    const std::string page = Insert("<body>", "http://h/a\"><script>x()</script>", "<img src=x onerror=y()> &amp; B");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // An "&amp;" already in the title is not escaped again, while the title's "<" and ">" are.
    EXPECT_NE(page.find("href=\"http://h/a&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\""), std::string::npos);
    // An entity already in the title shows as the page showed it.
    EXPECT_NE(page.find("&lt;img src=x onerror=y()&gt; &amp; B"), std::string::npos);
}

TEST(PageInfoBlock, RemoveLeavesTextWithoutBothMarkersAlone)
{
    // With only the open marker present, nothing is removed.
    std::string onlyOpen = "a" + std::string(kPageInfoOpenMarker) + "b";
    const std::string before = onlyOpen;
    RemovePageInfoBlock(onlyOpen);
    EXPECT_EQ(onlyOpen, before);

    // A closing marker before the opening one is not a block of ours.
    std::string reversed = "a" + std::string(kPageInfoCloseMarker) + "b" + std::string(kPageInfoOpenMarker) + "c";
    const std::string reversedBefore = reversed;
    RemovePageInfoBlock(reversed);
    EXPECT_EQ(reversed, reversedBefore);

    // Removal takes everything from the open marker through the close marker, so "a" and "b" join.
    std::string whole = "a" + std::string(kPageInfoOpenMarker) + "old" + std::string(kPageInfoCloseMarker) + "b";
    RemovePageInfoBlock(whole);
    EXPECT_EQ(whole, "ab");
}

} // namespace
} // namespace ks

/*
 * Tests how crawled addresses become local file names, folders and links, and that none of them
 * escapes the destination folder. The single-name helpers (SafeFileName, ServerPageExt,
 * DefaultFileName, ContentTypeExt, UpLevels) are checked one at a time. LocalFileOf is then
 * checked; it joins the destination, the host and folders (when the full path is kept) and the
 * guarded name. A TRenameList passed by reference is shared state: a call whose content type
 * changes the name adds an entry, and later calls made without a content type read that entry
 * back. LocalLinkTo builds the percent-encoded relative link from a page's folder, and one test
 * resolves each link back to the file that LocalFileOf gives.
 */
#include "content/local_naming.h"

#include "content/local_path_guard.h"
#include "content/rename_list.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace ks {
namespace {

// UTF-8 forms of the marks local names use for "?", "/" in a query and "%3A".
const std::string kQ = "\xC2\xBF";
const std::string kExcl = "\xC2\xA1";
const std::string kBar = "\xC2\xA6";

// The destination ends with "/", so expected files are appended to it directly, and the part below
// it is file.substr(kDest.size()).
constexpr std::string_view kDest = "/sites/proj/";

// One row of a string-to-string table; name is streamed into each failing expectation so the row
// that failed can be told apart.
struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// --- The single-name rules ---------------------------------------------------

TEST(SafeFileName, ReplacesWhatAFileNameCannotHold)
{
    // A "?" becomes kQ and each "/" after it becomes kExcl, so "list.php?u=/x/y?z" keeps no slash,
    // while "a/b\\c" has no query and keeps both separators. "%3a" in either case becomes kBar,
    // but a bare ":" is one of the characters replaced by "_", and "//" collapses to a single "_".
    const TextCase cases[] = {
        { "PlainNameKept", "index.htm", "index.htm" },
        { "QueryMarksAndSlashesAfterIt", "list.php?u=/x/y?z",
            "list.php" + kQ + "u=" + kExcl + "x" + kExcl + "y" + kQ + "z" },
        { "EncodedSpace", "a%20b.htm", "a b.htm" },
        { "AmpEntityAnyCase", "a.php?x=1&AMP;y=2", "a.php" + kQ + "x=1&y=2" },
        { "EncodedColonAnyCase", "a%3ab%3A.htm", "a" + kBar + "b" + kBar + ".htm" },
        { "ForbiddenCharacters", "a|b*c:d\"e<f>g", "a_b_c_d_e_f_g" },
        { "DoubleSlashBecomesOneUnderscore", "a//b", "a_b" },
        { "SlashAndBackslashOutsideQueryStay", "a/b\\c", "a/b\\c" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(SafeFileName(c.input), c.expected) << c.name;
}

TEST(ServerPageExt, AppendsHtmOnlyToServerPageExtensionsInExactCase)
{
    // Only the listed lowercase extensions get ".htm": "page.ASP" and "page.php" stay, and ".asp"
    // is left alone because its only dot is its first character, so it has no base name.
    const TextCase cases[] = {
        { "Asp", "page.asp", "page.asp.htm" },
        { "Aspx", "page.aspx", "page.aspx.htm" },
        { "Mspx", "a.mspx", "a.mspx.htm" },
        { "Phtml", "a.phtml", "a.phtml.htm" },
        { "Shtml", "a.shtml", "a.shtml.htm" },
        { "Sml", "a.sml", "a.sml.htm" },
        { "UpperCaseIsNotServerPage", "page.ASP", "page.ASP" },
        { "DotAtStartOnly", ".asp", ".asp" },
        { "OtherExtension", "page.php", "page.php" },
        { "NoDot", "asp", "asp" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ServerPageExt(c.input), c.expected) << c.name;
}

TEST(DefaultFileName, NamesFolderAddressesAfterTheirLastFolderOrTheHost)
{
    const TextCase cases[] = {
        { "FolderAddress", "http://host/a/news/", "news.html" },
        { "OneFolder", "http://host/news/", "news.html" },
        { "SiteRootFromHost", "http://www.aaa.bbb/", "www.aaa.html" },
        { "HostWithoutDots", "http://localhost/", "html" },
        { "FolderWinsOverHost", "http://www.aaa.bbb/x/y/", "y.html" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(DefaultFileName(c.input), c.expected) << c.name;
}

TEST(ContentTypeExt, GivesTheExtensionThatFitsTheContentType)
{
    // ext is handed in already split from fileName, and the result depends on it: with ".php" for
    // "list.php?id=3" the ".html" goes after the whole query.
    struct Case {
        const char* name;
        const char* contentType;
        const char* fileName;
        const char* ext;
        const char* expected;
    };
    // An extension the type already maps to is kept but takes the mapping's case ("INDEX.HTM"
    // gives "INDEX.htm"). Scripts and unknown types keep their name. The type string is matched
    // case-sensitively, so "Text/HTML" counts as unknown and "page.asp" gets no added ending at
    // all.
    const Case cases[] = {
        { "ServerPageAsHtml", "text/html", "page.asp", ".asp", "page.asp.html" },
        { "HtmKept", "text/html", "index.htm", ".htm", "index.htm" },
        { "HtmCaseFollowsMapping", "text/html", "INDEX.HTM", ".HTM", "INDEX.htm" },
        { "QueryGetsExtension", "text/html", "list.php?id=3", ".php", "list.php?id=3.html" },
        { "QueryAfterMatchingExt", "text/html", "a.htm?x=1", ".htm", "a.htm?x=1.htm" },
        { "NoExtension", "text/html", "page", "", "page.html" },
        { "ScriptsNeverChange", "text/html", "a.JS", ".JS", "a.JS" },
        { "JavascriptType", "application/x-javascript", "gen.php", ".php", "gen.php.js" },
        { "Css", "text/css", "style.php", ".php", "style.php.css" },
        { "Gif", "image/gif", "img.cgi", ".cgi", "img.cgi.gif" },
        { "ProgressiveJpeg", "image/pjpeg", "a.jpeg", ".jpeg", "a.jpeg.jpg" },
        { "Flash", "application/x-shockwave-flash", "movie", "", "movie.swf" },
        { "UnknownTypeKeepsName", "application/zip", "a.zip", ".zip", "a.zip" },
        { "UnknownTypeNoExt", "application/zip", "download", "", "download" },
        { "ContentTypeComparedExactly", "Text/HTML", "page.asp", ".asp", "page.asp" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentTypeExt(c.contentType, c.fileName, c.ext), c.expected) << c.name;
}

TEST(UpLevels, OneClimbPerFolderLevel)
{
    // One "../" is given per separator, and "\\" counts as a separator as well as "/", so "a\\b/"
    // gives two.
    EXPECT_EQ(UpLevels(""), "");
    EXPECT_EQ(UpLevels("a/"), "../");
    EXPECT_EQ(UpLevels("a/b/c/"), "../../../");
    EXPECT_EQ(UpLevels("a\\b/"), "../../");
}

// --- Local files ---------------------------------------------------------------

struct FileCase {
    const char* name;
    std::string address;
    // True nests the file under its host and folders; false puts the bare name straight into
    // kDest.
    bool saveFullPath;
    std::string contentType;
    std::string expectedFile; // below kDest
    std::string expectedRename; // rename list entry's name, empty for none
};

// Parameterised on FileCase; its rows come from the Layouts instantiation below.
class LocalFileOfTest : public testing::TestWithParam<FileCase> { };

TEST_P(LocalFileOfTest, StoresTheAddressWhereTheLayoutSays)
{
    const FileCase& c = GetParam();
    TRenameList renames;
    // The empty second argument is where the containment tests pass UrlBase(address). The content
    // type decides whether an extension is added and a rename recorded.
    const std::string file = LocalFileOf(kDest, "", c.address, c.saveFullPath, renames, c.contentType);
    EXPECT_EQ(file, std::string(kDest) + c.expectedFile);
    if (c.expectedRename.empty()) {
        EXPECT_EQ(renames.Count(), 0);
    } else {
        ASSERT_EQ(renames.Count(), 1);
        // The list is keyed without the fragment; when there is no "#", find gives npos and substr
        // keeps the whole address.
        EXPECT_EQ(renames.LocalNameOf(c.address.substr(0, c.address.find('#'))), c.expectedRename);
    }
}

// The first two rows store the site root in the same file, but only the one given a content type
// records its name in the list. A server page outside the mapping still gets ".htm" and a rename.
// "%23" in a query is decoded after the fragment is cut off, so it stays in the name as "#". The
// lambda turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(Layouts, LocalFileOfTest,
    testing::Values(FileCase { "SiteRootNamedAfterHost", "http://www.aaa.bbb/", true, "text/html",
                        "www.aaa.bbb/www.aaa.html", "www.aaa.html" },
        FileCase { "SiteRootWithoutContentType", "http://www.aaa.bbb/", true, "", "www.aaa.bbb/www.aaa.html", "" },
        FileCase { "FolderAddress", "http://host/a/b/", true, "", "host/a/b/b.html", "" },
        FileCase { "PlainPage", "http://host/a/page.htm", true, "text/html", "host/a/page.htm", "" },
        FileCase { "QueryNameGetsMarkAndExtension", "http://host/list.php?id=3", true, "text/html",
            "host/list.php" + kQ + "id=3.html", "list.php" + kQ + "id=3.html" },
        FileCase {
            "ServerPageAsHtml", "http://host/page.asp", true, "text/html", "host/page.asp.html", "page.asp.html" },
        FileCase { "ServerPageOutsideMapping", "http://host/page.aspx", true, "application/x-thing",
            "host/page.aspx.htm", "page.aspx.htm" },
        FileCase { "EncodedSpaceInName", "http://host/a%20b.htm", true, "", "host/a b.htm", "" },
        FileCase { "ColonInName", "http://host/a:b.htm", true, "", "host/a_b.htm", "" },
        FileCase { "ColonInFolder", "http://host/x:y/a.htm", true, "", "host/x_y/a.htm", "" },
        FileCase { "FlatLayout", "http://host/a/b/c.gif", false, "image/gif", "c.gif", "" },
        FileCase { "FlatLayoutQuery", "http://host/a/s.php?x=/y", false, "", "s.php" + kQ + "x=" + kExcl + "y", "" },
        FileCase {
            "FragmentIsNotPartOfTheName", "http://host/a/page.htm#sec", true, "text/html", "host/a/page.htm", "" },
        FileCase { "FragmentAfterQuery", "http://host/list.php?id=3#top", true, "text/html",
            "host/list.php" + kQ + "id=3.html", "list.php" + kQ + "id=3.html" },
        FileCase { "EncodedHashInQueryStaysInName", "http://host/t.php?tag=%23x", true, "",
            "host/t.php" + kQ + "tag=#x", "" }),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(LocalFileOf, FlatLayoutPutsSameNamedFilesOfTwoFoldersIntoOne)
{
    TRenameList renames;
    // Without folders only the last name counts, so both addresses give one and the same file.
    EXPECT_EQ(LocalFileOf(kDest, "", "http://host/a/x.gif", false, renames, ""),
        LocalFileOf(kDest, "", "http://host/b/x.gif", false, renames, ""));
}

TEST(LocalFileOf, RenameListKeepsAGivenNameAcrossRuns)
{
    TRenameList renames;
    // The content type adds ".html" and records the new name. In the next call the host folder
    // follows the address as written ("HOST"), while the name comes from the list, whose lookup
    // ignores case.
    const std::string first = LocalFileOf(kDest, "", "http://host/list.php?id=3", true, renames, "text/html");
    // A later run asks without a content type and with the address in other
    // letter case: the list gives the same file.
    EXPECT_EQ(LocalFileOf(kDest, "", "http://HOST/list.php?id=3", true, renames),
        "/sites/proj/HOST/list.php" + kQ + "id=3.html");
    EXPECT_EQ(LocalFileOf(kDest, "", "http://host/list.php?id=3", true, renames), first);
    // Without the list the name lacks the extension the content type gave it.
    EXPECT_NE(LocalFileOf(kDest, "", "http://host/list.php?id=3", true, TRenameList {}), first);
}

TEST(LocalFileOf, BackslashDestinationIsReadAsSlashes)
{
    TRenameList renames;
    // Backslashes in the destination become "/", and a "/" is put between the destination and the
    // host because "C:\\sites\\p" has no trailing separator.
    EXPECT_EQ(LocalFileOf("C:\\sites\\p", "", "http://host/a.htm", true, renames, ""), "C:/sites/p/host/a.htm");
    // A page's folder ends in "/", so a link's text can be appended to it directly.
    EXPECT_EQ(LocalFolderOf("/sites/p", "http://host/a/b.htm"), "/sites/p/host/a/");
}

// --- Links ---------------------------------------------------------------------

struct LinkCase {
    const char* name;
    std::string target;
    // Address of the linking page; links are made relative to its folder.
    std::string base;
    std::string expected;
};

class LocalLinkToTest : public testing::TestWithParam<LinkCase> { };

TEST_P(LocalLinkToTest, LeadsFromThePageToTheStoredCopy)
{
    const LinkCase& c = GetParam();
    TRenameList renames;
    // Preloaded so the RenamedName rows find a name no rule would produce; the space in it shows
    // up as %20.
    renames.Add("http://host/gen.php?p=1", "generated page.html");
    EXPECT_EQ(LocalLinkTo(c.target, c.base, renames), c.expected);
}

// Links climb one "../" per folder of the base page, plus one more out of its host folder when the
// target is on another host (base folder host/a/b/ gives three). Folder addresses end in their
// default name. Names are percent-encoded after the local name is made: a space becomes %20, "%"
// becomes %25, a "#" inside the name becomes %23, and the mark bytes become their escapes. A
// fragment is appended unencoded after the name.
INSTANTIATE_TEST_SUITE_P(Links, LocalLinkToTest,
    testing::Values(LinkCase { "SameFolder", "http://host/a/b/q.htm", "http://host/a/b/p.htm", "q.htm" },
        LinkCase { "SiblingFolder", "http://host/a/c/q.htm", "http://host/a/b/p.htm", "../c/q.htm" },
        LinkCase { "UpToRoot", "http://host/q.htm", "http://host/a/b/p.htm", "../../q.htm" },
        LinkCase { "DownFromRoot", "http://host/a/b/q.htm", "http://host/", "a/b/q.htm" },
        LinkCase { "OtherHost", "http://other/x/y.htm", "http://host/a/b/p.htm", "../../../other/x/y.htm" },
        LinkCase { "OtherHostFromRoot", "http://other/", "http://host/", "../other/html" },
        LinkCase { "FolderCaseMatters", "http://host/A/c/q.htm", "http://host/a/b/p.htm", "../../A/c/q.htm" },
        LinkCase { "FolderAddress", "http://host/a/news/", "http://host/a/b/p.htm", "../news/news.html" },
        LinkCase { "FragmentCarriedOver", "http://host/a/page.htm#sec", "http://host/a/p.htm", "page.htm#sec" },
        LinkCase { "FragmentOnFolderAddress", "http://host/a/#top", "http://host/", "a/a.html#top" },
        LinkCase { "FragmentAcrossHosts", "http://other/p.htm#x", "http://host/a/", "../../other/p.htm#x" },
        LinkCase { "QueryNameEncoded", "http://host/list.php?id=3", "http://host/", "list.php%C2%BFid=3" },
        LinkCase { "QuerySlashEncoded", "http://host/s.php?u=/x", "http://host/", "s.php%C2%BFu=%C2%A1x" },
        LinkCase { "SpaceEncoded", "http://host/my docs/a b.htm", "http://host/", "my%20docs/a%20b.htm" },
        LinkCase { "PercentAndHashInNameEncoded", "http://host/100%25/t.php?tag=%23x", "http://host/",
            "100%25/t.php%C2%BFtag=%23x" },
        LinkCase { "RenamedName", "http://host/gen.php?p=1", "http://host/a/", "../generated%20page.html" },
        LinkCase {
            "RenamedNameLookupIgnoresCase", "http://HOST/GEN.php?p=1", "http://HOST/", "generated%20page.html" }),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(LocalLinkTo, ContentTypeRecordsTheChangedNameOnce)
{
    // This overload takes a content type and, like LocalFileOf, records a changed name in the
    // list.
    TRenameList renames;
    EXPECT_EQ(
        LocalLinkTo("http://host/list.php?id=3", "http://host/", "text/html", renames), "list.php%C2%BFid=3.html");
    // A second identical call adds no duplicate entry.
    EXPECT_EQ(
        LocalLinkTo("http://host/list.php?id=3", "http://host/", "text/html", renames), "list.php%C2%BFid=3.html");
    // A name the content type leaves unchanged is not recorded, so Count stays at 1.
    EXPECT_EQ(LocalLinkTo("http://host/plain.htm", "http://host/", "text/html", renames), "plain.htm");
    ASSERT_EQ(renames.Count(), 1);
    EXPECT_EQ(renames.Address(0), "http://host/list.php?id=3");
    EXPECT_EQ(renames.LocalName(0), "list.php" + kQ + "id=3.html");
}

// Every link must lead, from the folder of the linking page, to exactly the
// file LocalFileOf stores its target in: decode the link as a browser reading
// a file: address would, and compare paths.
TEST(LocalLinkTo, ResolvesFromThePagesFolderToTheTargetsFile)
{
    // The pairs mix spaces, encoded "%" and "#", colons and bars, doubled slashes, encoded dots,
    // slashes and backslashes, and non-ASCII names; the naming and the encoding must treat each of
    // these alike.
    const std::pair<const char*, const char*> pairs[] = {
        { "http://host/a/b/p.htm", "http://host/a/c/q.htm" },
        { "http://host/a/b/p.htm", "http://host/q.htm" },
        { "http://host/", "http://other/x/y/z.htm#frag" },
        { "http://host/a/b/p.htm", "http://other/" },
        { "http://host/a b/p.htm", "http://host/list.php?id=3&u=/x%3Ay" },
        { "http://host/a/p.htm", "http://host/50%25 off/t.php?tag=%23x#real" },
        { "http://host/x:y/p.htm", "http://host/x:y/z|w.htm" },
        { "http://host/a//b/p.htm", "http://host/a//c/q.htm" },
        { "http://host/%2e%2e/%2e%2e/p.htm", "http://host/a/%2e%2e/q.htm" },
        { "http://host/a%2Fb/p.htm", "http://host/..%5C..%5Cq.htm" },
        { "http://host/ümlaut/p.htm", "http://other/日本/q.htm" },
    };
    // Shared across pairs so that LocalFileOf, which is given no content type, reads the names
    // LocalLinkTo recorded; without it the query target's file would lack ".html".
    TRenameList renames;
    for (const auto& [page, target] : pairs) {
        std::string link = LocalLinkTo(target, UrlBase(page), "text/html", renames);
        // The fragment plays no part in the file path; npos keeps the whole link.
        link = link.substr(0, link.find('#'));
        // Decoding undoes the link's escapes, and normalising resolves each "../" against the
        // page's folder. For example, "/sites/proj/host/a/b/" plus "../c/q.htm" reaches
        // "/sites/proj/host/a/c/q.htm".
        const std::string reached = LexicallyNormal(LocalFolderOf(kDest, page) + PercentDecode(link));
        EXPECT_EQ(reached, LexicallyNormal(LocalFileOf(kDest, "", target, true, renames)))
            << page << " -> " << target << " via " << link;
    }
}

// --- Containment ---------------------------------------------------------------

// Addresses come from crawled pages: none may name a file outside the
// destination folder, whatever it hides in escapes, hosts or the rename list.
TEST(LocalFileOf, NoAddressLeavesTheDestinationFolder)
{
    // Escaped and bare dots, slashes and backslashes, empty names, hosts made of dots, climbs
    // inside queries and fragments, an encoded NUL and file addresses.
    const char* hostile[] = {
        "http://host/../../etc/passwd",
        "http://host/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
        "http://host/%2E%2E/x.htm",
        "http://host/a/.%2e/.%2e/.%2e/.%2e/x.htm",
        "http://host/a%2F..%2F..%2F..%2Fx.htm",
        "http://host/..%2F..%2F..%2Fx.htm",
        "http://host/..%5C..%5C..%5Cx.htm",
        "http://host/a%5C..%5C..%5C..%5C/x.htm",
        "http://host/%2e%2e",
        "http://host/a/%2e%2e",
        "http://host/%2e",
        "http://host/...",
        "http://host//etc/passwd",
        "http://host///",
        "http://host/x.htm?a=/../../../y",
        "http://host/?/../../../y",
        "http://host/x.php?a=%2F..%2F..%2Fy",
        "http://../x.htm",
        "http://../",
        "http://./",
        "http://host/%2e%2e/",
        "http://host/..%00/x.htm",
        "http://host/a/..#/../../x",
        "http://host/legit/../../x.htm",
        "file:///etc/passwd",
        "file:///../../x",
    };
    // An empty type, a mapped type and an unmapped one cover calls with and without a recorded
    // rename.
    const std::string contentTypes[] = { "", "text/html", "application/octet-stream" };
    for (const char* address : hostile) {
        for (const bool fullPath : { true, false }) {
            for (const std::string& type : contentTypes) {
                // A fresh list per call keeps one case's entries from feeding the next.
                TRenameList renames;
                const std::string file = LocalFileOf(kDest, UrlBase(address), address, fullPath, renames, type);
                EXPECT_TRUE(IsInsideFolder(file, kDest)) << address << " -> " << file;
                // Names such as "%2e" or "///" must not reduce to the folder itself, which would
                // leave no file name to write to.
                EXPECT_NE(LexicallyNormal(file), LexicallyNormal(kDest)) << address << " names the folder itself";
            }
        }
        // LocalFolderOf takes no layout or type, so it is checked once per address.
        EXPECT_TRUE(IsInsideFolder(LocalFolderOf(kDest, address), kDest)) << address;
    }
}

TEST(LocalFileOf, RenameListNamesAreGuardedToo)
{
    // renamelist.txt lies in the destination folder, where a crawled file of
    // the same name can replace it.
    TRenameList renames;
    // SetText reads one tab-separated address and name per CRLF line. Each name here aims at a
    // parent folder, an absolute path or a backslash climb.
    renames.SetText("http://host/a.htm\t../../../home/x/.bashrc\r\n"
                    "http://host/b.htm\t..\r\n"
                    "http://host/c.htm\t/etc/passwd\r\n"
                    "http://host/d.htm\t..\\..\\x\r\n");
    for (const char* address : { "http://host/a.htm", "http://host/b.htm", "http://host/c.htm", "http://host/d.htm" }) {
        for (const bool fullPath : { true, false }) {
            // No content type is given, so the name comes only from the list.
            const std::string file = LocalFileOf(kDest, "", address, fullPath, renames);
            EXPECT_TRUE(IsInsideFolder(file, kDest)) << address << " -> " << file;
            EXPECT_NE(LexicallyNormal(file), LexicallyNormal(kDest));
        }
    }
}

// --- Names every common file system takes -------------------------------------

// What FAT, exFAT and NTFS refuse in a name (besides "/").
bool ForbiddenOnCommonFileSystems(char c)
{
    // The cast keeps bytes of 0x80 and above, as found in UTF-8 names, from reading as negative
    // and being taken for control characters.
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("\"*:<>?\\|").find(c) != std::string_view::npos;
}

// True when the segment ends, in any letter case, with the part ending or with the part ending
// followed by the side ending. The side ending alone does not count, matching UnreservedSegment.
bool EndsLikeAPartOrSideFile(std::string_view segment)
{
    const std::string part(kPartFileSuffix);
    const std::string side = part + std::string(kSideFileSuffix);
    auto endsText = [](std::string_view text, std::string_view end) {
        return text.size() >= end.size() && SameText(text.substr(text.size() - end.size()), end);
    };
    return endsText(segment, part) || endsText(segment, side);
}

// A body is received beside its file under the file's name + the part
// ending: no address may be stored under such a name, and no name may hold a
// character a USB stick's file system refuses.
TEST(LocalFileOf, NamesAreTakenByFatAndNeverThoseOfPartFiles)
{
    // The endings themselves must pass, or the files received beside stored ones could not be
    // created.
    for (const char c : std::string(kPartFileSuffix) + std::string(kSideFileSuffix))
        EXPECT_FALSE(ForbiddenOnCommonFileSystems(c)) << "part and side endings: " << c;

    const std::string part(kPartFileSuffix);
    const std::string side(kSideFileSuffix);
    // The part ending is placed on a file, a folder, the host and a query, in upper and mixed
    // case. These sit alongside encoded forbidden characters and control bytes.
    const std::string addresses[] = {
        "http://host/a.htm" + part,
        "http://host/A.HTM.KPART",
        "http://host/a.htm" + part + side,
        "http://host/a.htm.Kpart" + side,
        "http://host/dir" + part + "/a.htm",
        "http://host/dir" + part + side + "/",
        "http://host" + part + "/a.htm",
        "http://host/list.php?x=a.htm" + part,
        "http://host/a.htm" + part + "?x=1",
        "http://host/a%3Ab%7Cc%2Ad%22e%3Cf%3Eg.htm",
        "http://host/ctl%01%1F%09x.htm",
        "http://host/dir%0D%0A/x.htm",
        "http://host/a.php?q=what?&r=a/b|c",
        "http://host/back%5Cslash.htm",
    };
    const std::string contentTypes[] = { "", "text/html" };
    for (const std::string& address : addresses) {
        for (const bool fullPath : { true, false }) {
            for (const std::string& type : contentTypes) {
                TRenameList renames;
                const std::string file = LocalFileOf(kDest, UrlBase(address), address, fullPath, renames, type);
                // ASSERT ends the test here, since the substr below means nothing without the
                // prefix.
                ASSERT_TRUE(file.starts_with(kDest)) << file;
                const std::string below = file.substr(kDest.size());
                std::size_t start = 0;
                // Using <= visits the text after the last "/" too, and min turns npos into the
                // size. For "host/a.htm" the segments are "host" and "a.htm"; then start passes
                // the size and the loop ends. A trailing "/" yields an empty last segment, which
                // passes both checks.
                while (start <= below.size()) {
                    const std::size_t end = std::min(below.find('/', start), below.size());
                    const std::string segment = below.substr(start, end - start);
                    EXPECT_FALSE(EndsLikeAPartOrSideFile(segment)) << address << " -> " << file;
                    for (const char c : segment)
                        EXPECT_FALSE(ForbiddenOnCommonFileSystems(c))
                            << address << " -> " << file << " holds byte " << int(static_cast<unsigned char>(c));
                    start = end + 1;
                }
            }
        }
    }
}

TEST(UnreservedSegment, OnlyPartAndSideEndingsChange)
{
    const std::string part(kPartFileSuffix);
    const std::string side(kSideFileSuffix);
    // An underscore is appended only when the segment ends with the part ending, alone or followed
    // by the side ending, in any case. The side ending alone, the part ending in mid-name and
    // names shorter than the ending all stay as they are.
    const TextCase cases[] = {
        { "PartEnding", "a.htm" + part, "a.htm" + part + "_" },
        { "PartEndingUpperCase", "a.htm.KPART", "a.htm.KPART_" },
        { "SideEnding", "a.htm" + part + side, "a.htm" + part + side + "_" },
        { "PartEndingAlone", part, part + "_" },
        { "SideEndingWithoutPart", "a.htm" + side, "a.htm" + side },
        { "PartInTheMiddle", "a" + part + ".htm", "a" + part + ".htm" },
        { "PlainName", "a.htm", "a.htm" },
        { "Empty", "", "" },
        { "ShorterThanTheEnding", "pa", "pa" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(UnreservedSegment(c.input), c.expected) << c.name;
}

TEST(LocalPathGuard, NeutralisesSegmentsThatCouldClimbOrJump)
{
    // A segment made only of dots becomes as many underscores, so it can name neither the folder
    // nor its parent. Dots inside a name are kept, and "/", "\\" and NUL become "_".
    const TextCase segments[] = {
        { "DotDot", "..", "__" },
        { "Dot", ".", "_" },
        { "ManyDots", "....", "____" },
        { "DotsInNameKept", "..a..", "..a.." },
        { "Slash", "a/b", "a_b" },
        { "Backslash", "..\\x", ".._x" },
        { "Nul", std::string("a\0b", 3), "a_b" },
    };
    for (const TextCase& c : segments)
        EXPECT_EQ(SafePathSegment(c.input), c.expected) << c.name;
    // Splits on both slashes, drops the leading slash and empty segments, guards each segment and
    // keeps the trailing "/".
    EXPECT_EQ(SafeFolderPath("/a//../b\\c/"), "a/__/b/c/");
    // An empty folder path gets no "/" added.
    EXPECT_EQ(SafeFolderPath(""), "");
}

TEST(LocalPathGuard, InsideFolderIsDecidedOnWholeSegments)
{
    // Paths are normalised first, so "/d/x/../y" is read as "/d/y". "/dx/y" shares the text "/d"
    // but not the segment, backslashes climb like slashes, and an empty folder accepts any
    // relative path that does not climb out.
    EXPECT_TRUE(IsInsideFolder("/d/x/../y", "/d/"));
    EXPECT_TRUE(IsInsideFolder("/d/y", "/d"));
    EXPECT_FALSE(IsInsideFolder("/d/../e", "/d/"));
    EXPECT_FALSE(IsInsideFolder("/dx/y", "/d/"));
    EXPECT_FALSE(IsInsideFolder("/d\\..\\..\\e", "/d/"));
    EXPECT_TRUE(IsInsideFolder("host/a", ""));
    EXPECT_FALSE(IsInsideFolder("host/../../a", ""));
}

// --- Rename list ---------------------------------------------------------------

TEST(RenameList, KeepsOneSortedEntryPerLineAndFindsAddressesInAnyCase)
{
    TRenameList renames;
    renames.Add("http://host/b.php", "b.php.html");
    renames.Add("http://host/a.php?x=1", "a.php" + kQ + "x=1.html");
    // Add and lookup ignore case, so this matches the first entry and Count stays 2.
    renames.Add("http://HOST/b.php", "b.php.html"); // the same entry in other case
    ASSERT_EQ(renames.Count(), 2);
    // Text sorts entries by address, "a" before "b", with a tab between address and name and a
    // CRLF after each line.
    EXPECT_EQ(renames.Text(), "http://host/a.php?x=1\ta.php" + kQ + "x=1.html\r\nhttp://host/b.php\tb.php.html\r\n");
    EXPECT_EQ(renames.LocalNameOf("HTTP://HOST/B.PHP"), "b.php.html");
    // Only whole addresses match: neither a prefix nor a longer address with a query finds the
    // entry.
    EXPECT_EQ(renames.LocalNameOf("http://host/b.ph"), "");
    EXPECT_EQ(renames.LocalNameOf("http://host/b.php?y"), "");

    TRenameList loaded;
    // SetText takes bare LF, skips the empty line and reads a last line that has no ending; its
    // entries come out sorted like the added ones.
    loaded.SetText("http://host/b.php\tb.php.html\n\nhttp://host/a.php?x=1\ta.php" + kQ + "x=1.html");
    EXPECT_EQ(loaded.Text(), renames.Text());
}

} // namespace
} // namespace ks

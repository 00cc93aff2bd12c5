// The page saver against a loopback site: which files a page needs, the
// records and names they get, the relinked links, the page-information
// block, a cancelled save and the page-saver project around it.
#include "engine/page_saver/page_saver.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/local_naming.h"
#include "content/page_info.h"
#include "content/relink.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/app/app_context.h"
#include "engine/page_saver/page_saver_project.h"
#include "engine/project/project.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

namespace ks {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The start page: a stylesheet, a script, a picture with srcset, a lazy picture whose src is a
// data: placeholder, two frames, and an ordinary link that must not be followed.
constexpr const char* kIndex = R"(<html><head><title>Home</title>
<link rel="stylesheet" href="css/main.css">
<script src="js/app.js"></script>
</head><body>
<img src="img/shared.png" srcset="img/small.png 1x, img/big.png 2x">
<img class="lazy" data-src="img/lazy.png" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">
<iframe src="frames/one.htm"></iframe><iframe src="frames/two.htm"></iframe>
<a href="other.htm">other</a>
</body></html>
)";

// Serves the page with two frames, a shared picture, an @import chain, a
// srcset picture and a lazy picture.
void ServeFramesSite(test::TestHttpServer& server)
{
    server.Serve("/index.htm", { .body = kIndex });
    // The frames reach the shared picture as ../img/shared.png and as /img/shared.png, so both
    // must resolve to one address and a single fetch.
    server.Serve("/frames/one.htm",
        { .body
            = R"html(<html><body><img src="../img/shared.png"><p style="background:url(../img/bg1.png)">1</p></body></html>)html" });
    server.Serve(
        "/frames/two.htm", { .body = R"(<html><body><img src="/img/shared.png"><img src="two.png"></body></html>)" });
    // main.css imports base.css, which imports deep/fonts.css, which names font.woff: a chain
    // three sheets deep whose links resolve against each sheet's own address.
    server.Serve("/css/main.css",
        { .body = R"(@import url("base.css"); body { background: url(../img/body.png) })", .contentType = "text/css" });
    server.Serve(
        "/css/base.css", { .body = R"(@import "deep/fonts.css"; h1 { color: red })", .contentType = "text/css" });
    server.Serve("/css/deep/fonts.css",
        { .body = R"(@font-face { font-family: x; src: url(font.woff) })", .contentType = "text/css" });
    server.Serve("/js/app.js", { .body = "var x = 1;", .contentType = "application/javascript" });
    // Each picture is 2000 bytes and the font 3000; the records report these sizes.
    for (const char* picture : { "/img/shared.png", "/img/small.png", "/img/big.png", "/img/lazy.png", "/img/body.png",
             "/img/bg1.png", "/frames/two.png" })
        server.Serve(picture, { .body = test::Body(2000), .contentType = "image/png" });
    server.Serve("/css/deep/font.woff", { .body = test::Body(3000), .contentType = "font/woff" });
}

int CountOf(const std::string& text, std::string_view needle)
{
    int count = 0;
    // Restarts one character past each hit, so overlapping matches are counted too.
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

class PageSaverTest : public testing::Test {
protected:
    // Loading the parser rules must succeed, or the test stops before it starts.
    void SetUp() override { ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini")); }
    // Saved files go under Pages/ in the sites folder; the list file goes under the General
    // category of the projects folder.
    std::string Folder() const { return world.SitesFolder() + "Pages/"; }
    std::string ListFile() const { return world.ProjectsFolder() + "General/Pages.dwn"; }
    TPageSaverSetup Setup() const
    {
        TPageSaverSetup setup;
        setup.folder = Folder();
        setup.listFile = ListFile();
        // The page-information block is on, so tests can count its open marker; nameAndVersion and
        // homeAddress are what it is given.
        setup.insertPageInfo = true;
        setup.nameAndVersion = "Kestrow 7.0.0.1";
        setup.homeAddress = "https://kestrow.org/";
        return setup;
    }
    std::string Local(const std::string& path) const
    {
        const std::string address = server.Url(path);
        // Where an address lands on disk, computed with an empty rename list: only right for
        // addresses the saver did not rename.
        return LocalFileOf(Folder(), UrlBase(address), address, true, TRenameList {});
    }
    // Links of the stored pages that lead nowhere on disk; a data: address
    // holds its content and leads nowhere by design.
    std::vector<std::string> BrokenLinks() const
    {
        std::vector<std::string> broken;
        // Entries name the link with " -> " and its target; those pointing at data: are dropped.
        for (const std::string& link : test::BrokenOfflineLinks(Folder()))
            if (link.find(" -> data:") == std::string::npos)
                broken.push_back(link);
        return broken;
    }
    std::vector<std::string> Addresses(const TPageSaver& saver) const
    {
        std::vector<std::string> addresses;
        for (const TSavedFileRecord& record : saver.SavedFiles().Records())
            addresses.push_back(record.address);
        return addresses;
    }
    // Every file below the folder but the rename list.
    std::set<std::string> FilesOnDisk() const
    {
        std::set<std::string> files;
        // renamelist.txt is bookkeeping, not a saved file, so it is left out of the comparison
        // with FilesOfList.
        for (const std::string& file : FilesMatching(Folder(), "*", true))
            if (!EndsText(file, "renamelist.txt"))
                files.insert(file);
        return files;
    }
    // The local file of every record of the list file on disk.
    std::set<std::string> FilesOfList() const
    {
        TSavedFilesList list;
        list.SetText(LoadRawFile(ListFile()));
        TRenameList renames;
        // The rename list is read when present, so renamed files map to their real names; each
        // record's content type also shapes the local name.
        if (FileExists(Folder() + "renamelist.txt"))
            renames.SetText(LoadRawFile(Folder() + "renamelist.txt"));
        std::set<std::string> files;
        for (const TSavedFileRecord& record : list.Records())
            files.insert(
                LocalFileOf(Folder(), UrlBase(record.address), record.address, true, renames, record.contentType));
        return files;
    }

    test::TempApp world;
    test::TestHttpServer server;
};

TEST_F(PageSaverTest, SavesThePageItsFramesAndEveryResourceOnceInOrder)
{
    ServeFramesSite(server);
    TPageSaver saver(Setup());
    ASSERT_EQ(saver.SavePage({ server.Url("/index.htm"), "Home", {} }), TPageSaveOutcome::Saved);
    saver.Finish();

    // Expected order: the page, its two frames, then the page's sheets along the import chain, the
    // script and the pictures in document order, then what the sheets named (body.png, font.woff),
    // then what each frame adds (bg1.png, two.png). shared.png appears once, though three
    // documents use it.
    const std::vector<std::string> expected {
        server.Url("/index.htm"),
        server.Url("/frames/one.htm"),
        server.Url("/frames/two.htm"),
        server.Url("/css/main.css"),
        server.Url("/css/base.css"),
        server.Url("/css/deep/fonts.css"),
        server.Url("/js/app.js"),
        server.Url("/img/shared.png"),
        server.Url("/img/small.png"),
        server.Url("/img/big.png"),
        server.Url("/img/lazy.png"),
        server.Url("/img/body.png"),
        server.Url("/css/deep/font.woff"),
        server.Url("/img/bg1.png"),
        server.Url("/frames/two.png"),
    };
    ASSERT_THAT(Addresses(saver), ElementsAreArray(expected));
    // Each address was fetched once, the shared picture and the sheets too.
    EXPECT_EQ(server.RequestsFor("/img/shared.png").size(), 1u);
    EXPECT_EQ(server.RequestsFor("/css/main.css").size(), 1u);
    // An ordinary link is not followed: other.htm is never requested.
    EXPECT_THAT(server.RequestsFor("/other.htm"), IsEmpty());

    const TSavedFileRecord& page = saver.SavedFiles().Records()[0];
    EXPECT_EQ(page.status, "200 OK");
    EXPECT_EQ(page.contentType, "text/html");
    EXPECT_EQ(page.description, "Home");
    // Only the page itself carries a description; the frames and the resources get an empty one.
    EXPECT_EQ(saver.SavedFiles().Records()[1].description, "");
    // Record 7 is shared.png, whose 2000 bytes read as "2 KB"; record 6 is app.js, whose 10 bytes
    // of "var x = 1;" read as "10 Bytes".
    EXPECT_EQ(saver.SavedFiles().Records()[7].contentType, "image/png");
    EXPECT_EQ(saver.SavedFiles().Records()[7].size, "2 KB");
    EXPECT_EQ(saver.SavedFiles().Records()[6].size, "10 Bytes");

    // The lists on disk are the saver's, and name exactly the files saved.
    EXPECT_EQ(LoadRawFile(ListFile()), saver.SavedFiles().Text());
    EXPECT_EQ(FilesOfList(), FilesOnDisk());

    const std::string index = LoadTextFile(Local("/index.htm"));
    // Local files mirror the server's paths, so relinked links keep their relative form; the data:
    // address is left as it was.
    for (const char* link : { R"(href="css/main.css")", R"(src="js/app.js")", R"(src="img/shared.png")",
             R"(srcset="img/small.png 1x, img/big.png 2x")", R"(data-src="img/lazy.png")", R"(src="frames/one.htm")",
             R"(src="data:image/gif;base64,R0lGODlhAQABAAAAACw=")" })
        EXPECT_THAT(index, HasSubstr(link));
    // Not saved, so its link points at the server address rather than at a local file.
    EXPECT_THAT(index, HasSubstr("href=\"" + server.Url("/other.htm") + "\""));
    // Frame two named the picture from the root; stored under frames/, its link becomes
    // ../img/shared.png.
    EXPECT_THAT(LoadTextFile(Local("/frames/two.htm")), HasSubstr(R"(src="../img/shared.png")"));
    EXPECT_THAT(BrokenLinks(), IsEmpty());

    // The page a save started from gets one block, its frames none; a
    // second pass does not add another.
    saver.Finish();
    const std::string again = LoadTextFile(Local("/index.htm"));
    EXPECT_EQ(CountOf(again, kPageInfoOpenMarker), 1);
    EXPECT_THAT(LoadTextFile(Local("/frames/one.htm")), Not(HasSubstr(std::string(kPageInfoOpenMarker))));
}

TEST_F(PageSaverTest, TheShownDocumentIsStoredInsteadOfTheServedOne)
{
    ServeFramesSite(server);
    TPageSaver saver(Setup());
    // The shown document names only lazy.png, so the served index and its other resources are
    // never fetched.
    const std::string shown = R"(<html><head><title>Built</title></head><body><img src="img/lazy.png"></body></html>)";
    ASSERT_EQ(saver.SavePage({ server.Url("/index.htm"), "Built", shown }), TPageSaveOutcome::Saved);
    saver.Finish();
    EXPECT_THAT(server.RequestsFor("/index.htm"), IsEmpty());
    EXPECT_THAT(Addresses(saver), ElementsAreArray({ server.Url("/index.htm"), server.Url("/img/lazy.png") }));
    EXPECT_THAT(LoadTextFile(Local("/index.htm")), HasSubstr(R"(<img src="img/lazy.png">)"));
}

// The browser hands over a page served in GBK as UTF-8 text that still
// declares GBK: the stored copy declares UTF-8, once.
TEST_F(PageSaverTest, AShownPageDeclaresTheUtf8ItIsStoredIn)
{
    const std::string text = "\xe4\xb8\xad\xe6\x96\x87"; // 中文 in UTF-8
    server.Serve("/gbk.htm",
        { .body = "<html><head><meta charset=gb2312></head><body>\xd6\xd0\xce\xc4</body></html>",
            .contentType = "text/html; charset=gb2312" });
    // Four shapes: a charset meta rewritten in place, an http-equiv meta replaced by the short
    // form, a head without a charset getting one first (the > inside a quoted attribute must not
    // end the tag early), and a page with no head getting it right after <html>.
    const struct {
        std::string shown;
        std::string expected;
    } rows[] {
        { "<html><head><meta charset=\"gb2312\"><title>t</title></head><body>" + text + "</body></html>",
            "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>" + text + "</body></html>" },
        { "<html><head><META HTTP-EQUIV='Content-Type' content='text/html; charset=GBK'></head><body>" + text
                + "</body></html>",
            "<html><head><meta charset=\"utf-8\"></head><body>" + text + "</body></html>" },
        { "<html><head><meta name=\"keywords\" content=\"a>b\"><title>t</title></head><body>" + text + "</body></html>",
            "<html><head><meta charset=\"utf-8\"><meta name=\"keywords\" content=\"a>b\"><title>t</title></head><body>"
                + text + "</body></html>" },
        { "<!DOCTYPE html><html><body><header>" + text + "</header></body></html>",
            "<!DOCTYPE html><html><meta charset=\"utf-8\"><body><header>" + text + "</header></body></html>" },
    };
    for (const auto& row : rows) {
        TPageSaverSetup setup = Setup();
        // The block is off, so the stored text can be compared whole.
        setup.insertPageInfo = false;
        TPageSaver saver(setup);
        ASSERT_EQ(saver.SavePage({ server.Url("/gbk.htm"), "GBK", row.shown }), TPageSaveOutcome::Saved);
        saver.Finish();
        // The relink pass ends the last line.
        EXPECT_EQ(LoadRawFile(Local("/gbk.htm")), row.expected + "\r\n") << row.shown;
    }
}

TEST_F(PageSaverTest, TheBrowsersCookiesAndAgentGoToTheirOwnHostOnly)
{
    server.Serve("/members.htm", { .body = R"(<html><body><img src="pic.png"></body></html>)" });
    server.Serve("/pic.png", { .body = "png", .contentType = "image/png" });
    TPageSaverSetup setup = Setup();
    setup.userAgent = "Mozilla/5.0 Test";
    // Only sid should reach the server: other belongs to example.com, and safe differs from sid
    // only in its first flag, which keeps it from this plain http server.
    setup.cookies = { { "sid", "42", "127.0.0.1", "/", false, true },
        { "other", "1", "example.com", "/", false, false }, { "safe", "2", "127.0.0.1", "/", true, true } };
    TPageSaver saver(setup);
    ASSERT_EQ(saver.SavePage({ server.Url("/members.htm"), "M", {} }), TPageSaveOutcome::Saved);
    // The picture is a second request to the same host: it must carry the same cookie and agent.
    for (const std::string path : { "/members.htm", "/pic.png" }) {
        const std::vector<test::RecordedRequest> requests = server.RequestsFor(path);
        ASSERT_EQ(requests.size(), 1u) << path;
        EXPECT_EQ(requests[0].Header("Cookie"), "sid=42") << path;
        EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/5.0 Test") << path;
    }
}

// A user behind a proxy saves pages through it, with its login, as a
// crawl's transfers go: the page and its picture are asked of the proxy
// (the site's own host cannot even be resolved here).
TEST_F(PageSaverTest, PagesAreSavedThroughTheUsersProxy)
{
    test::TestHttpServer proxy;
    proxy.Serve("/news.htm", { .body = R"(<html><body><img src="pic.png"></body></html>)" });
    proxy.Serve("/pic.png", { .body = "png", .contentType = "image/png" });
    TPageSaverSetup setup = Setup();
    setup.connection.proxyServer = "127.0.0.1";
    setup.connection.proxyPort = proxy.Port();
    setup.connection.proxyUser = "me";
    setup.connection.proxyPassword = "secret";
    TPageSaver saver(setup);
    // site.invalid uses a name reserved never to resolve, so the page can only come through the
    // proxy.
    ASSERT_EQ(saver.SavePage({ "http://site.invalid/news.htm", "News", {} }), TPageSaveOutcome::Saved);
    const std::vector<test::RecordedRequest> requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Through a proxy the targets are whole addresses, not paths, in the order page then picture.
    EXPECT_EQ(requests[0].target, "http://site.invalid/news.htm");
    EXPECT_EQ(requests[1].target, "http://site.invalid/pic.png");
    for (const test::RecordedRequest& request : requests)
        EXPECT_EQ(request.Header("Proxy-Authorization"), "Basic bWU6c2VjcmV0") << request.target; // me:secret
}

TEST_F(PageSaverTest, AFileOverTheSizeLimitIsLeftOut)
{
    server.Serve("/big.htm", { .body = R"(<html><body><img src="huge.png"><img src="small.png"></body></html>)" });
    server.Serve("/huge.png", { .body = test::Body(5000), .contentType = "image/png" });
    server.Serve("/small.png", { .body = test::Body(100), .contentType = "image/png" });
    TPageSaverSetup setup = Setup();
    // With 1000 bytes as the limit, huge.png at 5000 is left out and small.png at 100 is kept, and
    // the list still names exactly the files on disk.
    setup.maxFileSize = 1000;
    TPageSaver saver(setup);
    ASSERT_EQ(saver.SavePage({ server.Url("/big.htm"), "Big", {} }), TPageSaveOutcome::Saved);
    EXPECT_THAT(Addresses(saver), ElementsAreArray({ server.Url("/big.htm"), server.Url("/small.png") }));
    EXPECT_EQ(FilesOfList(), FilesOnDisk());
}

TEST_F(PageSaverTest, APageThatCannotBeFetchedStoresNothing)
{
    TPageSaver saver(Setup());
    // /missing.htm is not served, so the fetch fails: the outcome is Failed, with no record and no
    // file.
    EXPECT_EQ(saver.SavePage({ server.Url("/missing.htm"), "Gone", {} }), TPageSaveOutcome::Failed);
    EXPECT_TRUE(saver.SavedFiles().Empty());
    EXPECT_THAT(FilesOnDisk(), IsEmpty());
}

TEST_F(PageSaverTest, ACancelledSaveLeavesListsThatMatchTheFiles)
{
    server.Serve(
        "/slow.htm", { .body = R"(<html><body><img src="a.png"><img src="slow.png"><img src="c.png"></body></html>)" });
    server.Serve("/a.png", { .body = "a", .contentType = "image/png" });
    server.Serve("/c.png", { .body = "c", .contentType = "image/png" });
    // slow.png trickles out 100 bytes every 100 ms: its 4000 bytes take about 4 seconds, long
    // enough for the canceller to see it named and abort mid-transfer.
    server.Serve("/slow.png",
        { .body = test::Body(4000),
            .contentType = "image/png",
            .chunkSize = 100,
            .chunkDelay = std::chrono::milliseconds(100) });
    // The saver writes into the project's list file, so the project and the list stay in step.
    TPageSaverProject project(PageSaverProjectPath("Pages"), Folder());
    TPageSaverSetup setup = Setup();
    setup.listFile = project.ListFile();
    TPageSaver saver(setup);
    std::atomic<bool> done { false };
    std::thread canceller([&] {
        // Polls every 5 ms for slow.png in the status text; done ends the wait if the save returns
        // first, so the join below cannot hang.
        while (!done && saver.Progress().statusText.find("slow.png") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        saver.Abort();
    });
    const TPageSaveOutcome outcome = saver.SavePage({ server.Url("/slow.htm"), "Slow", {} });
    done = true;
    canceller.join();
    // As the dialog does: a page whose own file was stored joins the project.
    if (PageStored(outcome))
        project.AddSavedPage(server.Url("/slow.htm"), saver.RenameList());
    saver.Finish();

    EXPECT_EQ(outcome, TPageSaveOutcome::Interrupted);
    // a.png finished before the abort; slow.png was cut off and c.png never started, so neither is
    // listed or on disk.
    EXPECT_THAT(Addresses(saver), ElementsAreArray({ server.Url("/slow.htm"), server.Url("/a.png") }));
    EXPECT_EQ(FilesOfList(), FilesOnDisk());
    EXPECT_THAT(BrokenLinks(), IsEmpty());
    // The page itself was stored and listed: the new project gets its file
    // and lists exactly the pages the list holds as saved pages.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(project.FileName());
    ASSERT_NE(task, nullptr);
    std::vector<std::string> projectAddresses { task->URL };
    projectAddresses.insert(projectAddresses.end(), task->URLs.begin(), task->URLs.end());
    std::vector<std::string> listedPages;
    // Pages are told apart from resources by a non-empty description, as record 1 of the first
    // test showed.
    for (const TSavedFileRecord& record : saver.SavedFiles().Records())
        if (!record.description.empty())
            listedPages.push_back(record.address);
    EXPECT_EQ(projectAddresses, listedPages);
    // What was saved is relinked.
    EXPECT_THAT(LoadTextFile(Local("/slow.htm")), HasSubstr(R"(src="a.png")"));
}

TEST_F(PageSaverTest, APageCancelledBeforeItIsStoredStoresNothing)
{
    server.Serve("/page.htm", { .body = "<html><body>x</body></html>" });
    TPageSaver saver(Setup());
    // Aborted before the call: the save ends as Cancelled, not Interrupted, and PageStored is
    // false for it.
    saver.Abort();
    const TPageSaveOutcome outcome = saver.SavePage({ server.Url("/page.htm"), "Page", {} });
    EXPECT_EQ(outcome, TPageSaveOutcome::Cancelled);
    EXPECT_FALSE(PageStored(outcome));
    EXPECT_TRUE(saver.SavedFiles().Empty());
    EXPECT_THAT(FilesOnDisk(), IsEmpty());
}

TEST_F(PageSaverTest, AnEmptyOrRelativeFolderIsRefused)
{
    // Each of these is empty or relative; only an absolute folder such as the one from Setup() is
    // accepted.
    for (const std::string folder : { "", "Pages", "Pages/", "./Pages", "../Pages" }) {
        TPageSaverSetup setup = Setup();
        setup.folder = folder;
        EXPECT_THROW(TPageSaver { setup }, std::invalid_argument) << '"' << folder << '"';
    }
    EXPECT_NO_THROW(TPageSaver { Setup() });
}

TEST_F(PageSaverTest, ARedirectedPagesLinksBelongToTheAddressItWasServedFrom)
{
    // /dir answers with a redirect to /dir/; img.gif must resolve against /dir/, and /img.gif is
    // served with other bytes, so a wrong resolve would show.
    server.Serve("/dir", { .location = server.Url("/dir/") });
    server.Serve("/dir/", { .body = R"(<html><body><img src="img.gif"><a href="next.htm">n</a></body></html>)" });
    server.Serve("/dir/img.gif", { .body = "GIF89a", .contentType = "image/gif" });
    server.Serve("/img.gif", { .body = "wrong", .contentType = "image/gif" });
    TPageSaver saver(Setup());
    ASSERT_EQ(saver.SavePage({ server.Url("/dir"), "Dir", {} }), TPageSaveOutcome::Saved);
    saver.Finish();

    EXPECT_THAT(server.RequestsFor("/img.gif"), IsEmpty());
    // The served-from address comes first, then the address asked for, then the picture.
    EXPECT_THAT(
        Addresses(saver), ElementsAreArray({ server.Url("/dir/"), server.Url("/dir"), server.Url("/dir/img.gif") }));
    EXPECT_EQ(FilesOfList(), FilesOnDisk());
    EXPECT_THAT(BrokenLinks(), IsEmpty());
    // The page lies where the address it was served from is stored, relinked
    // there; its own address leads on to it.
    const std::string page = LoadTextFile(Local("/dir/"));
    // img.gif keeps its relative form because the page is stored where /dir/ is.
    EXPECT_THAT(page, HasSubstr(R"(src="img.gif")"));
    // next.htm is not saved, so it becomes an absolute link resolved against /dir/.
    EXPECT_THAT(page, HasSubstr("href=\"" + server.Url("/dir/next.htm") + "\""));
    EXPECT_EQ(CountOf(page, kPageInfoOpenMarker), 1);
    TRenameList renames;
    // The address asked for is stored under kSavedPageType as a stub carrying kRedirectStubMark,
    // leading on to the page.
    const std::string own = LocalFileOf(
        Folder(), UrlBase(server.Url("/dir")), server.Url("/dir"), true, renames, std::string(kSavedPageType));
    EXPECT_THAT(LoadTextFile(own), HasSubstr(std::string(kRedirectStubMark)));
    EXPECT_EQ(LoadRawFile(Local("/dir/img.gif")), "GIF89a");
}

TEST_F(PageSaverTest, AnEarlierRenameListAndSavedFilesListAreExtended)
{
    server.Serve("/list.php?id=3", { .body = "<html><body>3</body></html>" });
    server.Serve("/page.htm", { .body = R"(<html><body><iframe src="list.php?id=3"></iframe></body></html>)" });
    // A rename list and a list file from an earlier save of another host; LoadLists reads them
    // before the new save appends to them.
    SaveTextFile(Folder() + "renamelist.txt", "http://old.host/a.php?x=1\ta.php¿x=1.html\r\n");
    SaveTextFile(ListFile(), "200 OK\ttext/html\thttp://old.host/a.php?x=1\tOld\t1 KB\t01/02/2026 10:00:00\r\n");
    TPageSaver saver(Setup());
    saver.LoadLists();
    ASSERT_EQ(saver.SavePage({ server.Url("/page.htm"), "Page", {} }), TPageSaveOutcome::Saved);
    saver.Finish();
    const std::string renames = LoadRawFile(Folder() + "renamelist.txt");
    EXPECT_THAT(renames, HasSubstr("http://old.host/a.php?x=1\ta.php¿x=1.html\r\n"));
    // The new entry maps list.php?id=3 to a local name with ¿ in place of ?.
    EXPECT_THAT(renames, HasSubstr(server.Url("/list.php?id=3") + "\tlist.php¿id=3.html\r\n"));
    // The old record stays first, then the page and its frame.
    EXPECT_THAT(Addresses(saver),
        ElementsAreArray(
            { std::string("http://old.host/a.php?x=1"), server.Url("/page.htm"), server.Url("/list.php?id=3") }));
    // In the link the ¿ is percent-encoded as its UTF-8 bytes, %C2%BF.
    EXPECT_THAT(LoadTextFile(Local("/page.htm")), HasSubstr("src=\"list.php%C2%BFid=3.html\""));
}

TEST_F(PageSaverTest, SavingTheSamePageTwiceListsItOnce)
{
    ServeFramesSite(server);
    TPageSaverProject project(PageSaverProjectPath("Pages"), Folder());
    TPageSaverSetup setup = Setup();
    setup.listFile = project.ListFile();
    // Two runs, with the lists reloaded each time: still 15 records, the same as one save of the
    // frames site, one page in the project and one block in the page.
    for (int run = 0; run < 2; ++run) {
        TPageSaver saver(setup);
        saver.LoadLists();
        ASSERT_EQ(saver.SavePage({ server.Url("/index.htm"), "Home", {} }), TPageSaveOutcome::Saved);
        project.AddSavedPage(server.Url("/index.htm"), saver.RenameList());
        saver.Finish();
        EXPECT_EQ(saver.SavedFiles().Count(), 15);
    }
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(project.FileName());
    ASSERT_NE(task, nullptr);
    // The project is marked as a page-saver project and keeps the page as its one address, so URLs
    // holds no duplicate.
    EXPECT_TRUE(task->IsPageSaverProject);
    EXPECT_EQ(task->URL, server.Url("/index.htm"));
    EXPECT_THAT(task->URLs, IsEmpty());
    EXPECT_EQ(task->Destination, Folder());
    EXPECT_EQ(CountOf(LoadTextFile(Local("/index.htm")), kPageInfoOpenMarker), 1);
}

// A damaged project file is never written over by the project the saver
// makes in its place: it is kept beside, as it was.
TEST_F(PageSaverTest, ADamagedProjectFileIsKeptAside)
{
    ServeFramesSite(server);
    const std::string path = PageSaverProjectPath("Pages");
    // 600 NUL bytes: a file that cannot be read as a project.
    const std::string damaged = std::string(600, '\0');
    test::WriteBytes(path, damaged);
    TPageSaverProject project(path, Folder());
    TPageSaverSetup setup = Setup();
    setup.listFile = project.ListFile();
    TPageSaver saver(setup);
    saver.LoadLists();
    ASSERT_EQ(saver.SavePage({ server.Url("/index.htm"), "Home", {} }), TPageSaveOutcome::Saved);
    project.AddSavedPage(server.Url("/index.htm"), saver.RenameList());
    saver.Finish();
    // The damaged bytes are moved beside the path as .damaged, unchanged, and the path now loads
    // as the new project.
    EXPECT_EQ(test::ReadBytes(path + ".damaged"), damaged);
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->URL, server.Url("/index.htm"));
}

TEST_F(PageSaverTest, NewProjectNamesCountUpPastTakenNames)
{
    // A free name is kept; once the sites folder News exists the name becomes News(1), and once a
    // project file News(1) exists, News(2): the count starts at 1 here.
    EXPECT_EQ(SuggestPageSaverProjectName("News", ""), "News");
    ASSERT_TRUE(ForceFolders(world.SitesFolder() + "News"));
    EXPECT_EQ(SuggestPageSaverProjectName("News", ""), "News(1)");
    SaveTextFile(PageSaverProjectPath("News(1)"), "[Project]\r\n");
    EXPECT_EQ(SuggestPageSaverProjectName("News", ""), "News(2)");
    // The characters /, : and ? are removed; with no name the address gives example_docs, and with
    // neither the result is empty.
    EXPECT_EQ(SuggestPageSaverProjectName("a/b:c?", ""), "abc");
    EXPECT_EQ(SuggestPageSaverProjectName("", "http://www.example.com/docs/x.htm"), "example_docs");
    EXPECT_EQ(SuggestPageSaverProjectName("", ""), "");
    EXPECT_EQ(PageSaverSiteFolder("News(1)"), world.SitesFolder() + "News(1)/");
}

} // namespace
} // namespace ks

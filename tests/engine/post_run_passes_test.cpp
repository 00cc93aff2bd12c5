// The passes over a project's stored pages after a run: relinking and the
// page-information block, read from the project's own files.
#include "engine/run/post_run_passes.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/page_info.h"
#include "content/relink.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/recording_observer.h"
#include "tests/support/temp_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::Not;

// Records what a pass reports to the engine's observer while it lives.
class RecordingProgress : public test::RecordingObserver {
public:
    void PassBegin(const std::string& caption) override { captions.push_back(caption); }
    void PassMaximum(int value) override { maximum = value; }
    void PassPosition(int position, const std::string& text) override
    {
        positions.push_back(position);
        texts.push_back(text);
        if (cancelAfter > 0 && position >= cancelAfter)
            cancelled = true;
    }
    bool PassCancelled() override { return cancelled; }
    void PassEnd() override { ++ends; }

    std::vector<std::string> captions;
    std::vector<int> positions;
    std::vector<std::string> texts;
    int maximum = -1;
    int ends = 0;
    int cancelAfter = 0;
    bool cancelled = false;
};

// A record of the queue file with separator sep.
std::string Record(
    char sep, TItemState state, const std::string& fileType, const std::string& contentType, const std::string& title)
{
    const std::string fields[]
        = { std::to_string(StoredNumber(state)), "200 OK", fileType, contentType, "0", "", "", "1", title, "100", "" };
    std::string record;
    for (const std::string& field : fields)
        record += field + sep;
    return record;
}

// A stored site of four items whose queue file was written by hand, with the
// field separator of older files or today's.
class StoredProject : public testing::TestWithParam<char> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/old.kprj";
        project.URL = "http://old.test/";
        project.Destination = world.Path("old") + "/";
        project.SaveProject();
        path = project.FileName;
        home = project.LocalFileOfAddress("http://old.test/", {});
        a = project.LocalFileOfAddress("http://old.test/a.htm", {});
        b = project.LocalFileOfAddress("http://old.test/b.htm", {});
        pic = project.LocalFileOfAddress("http://old.test/pic.gif", {});
        SaveTextFile(home, "<html><body><a href=\"http://old.test/a.htm\">a</a><img src=\"pic.gif\"></body></html>");
        SaveTextFile(a, "<html><body><a href=\"http://old.test/\">home</a></body></html>");
        SaveTextFile(b, "<html><body><a href=\"http://old.test/a.htm\">a</a></body></html>");
        SaveTextFile(pic, "GIF89a");

        const char sep = GetParam();
        std::string queue;
        queue += "http://old.test/\r\n" + Record(sep, TItemState::Parsed, "HTML", "text/html", "Home") + "\r\n";
        queue += "http://old.test/a.htm\r\n" + Record(sep, TItemState::Parsed, "HTML", "text/html", "A") + "\r\n";
        queue += "http://old.test/b.htm\r\n" + Record(sep, TItemState::Saved, "HTML", "text/html", "B") + "\r\n";
        queue += "http://old.test/pic.gif\r\n" + Record(sep, TItemState::Saved, "Images", "image/gif", "") + "\r\n";
        SaveTextFile(project.GetDownloadStatePath(), queue);
    }

    test::TempApp world;
    std::string path, home, a, b, pic;
};

INSTANTIATE_TEST_SUITE_P(Separators, StoredProject, testing::Values(kTabSeparator, kOldSeparator),
    [](const testing::TestParamInfo<char>& info) { return info.param == kTabSeparator ? "Tab" : "OldSeparator"; });

TEST_P(StoredProject, RelinkRewritesParsedPagesOnly)
{
    const std::string bBefore = LoadTextFile(b);
    RecordingProgress progress;
    RelinkProject(path);

    EXPECT_THAT(LoadTextFile(home), HasSubstr("href=\"a.htm\""));
    EXPECT_THAT(LoadTextFile(home), HasSubstr("src=\"pic.gif\""));
    EXPECT_THAT(LoadTextFile(a), Not(HasSubstr("http://old.test/")));
    EXPECT_EQ(LoadTextFile(b), bBefore); // saved, never parsed: left alone

    EXPECT_EQ(progress.captions, std::vector<std::string> { "放弃方案: old" });
    EXPECT_EQ(progress.maximum, 2);
    EXPECT_EQ(progress.positions, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(progress.texts.front(), "放弃: " + home);
    EXPECT_EQ(progress.ends, 1);
}

TEST_P(StoredProject, PageInformationGoesIntoSavedPagesWithATitle)
{
    InsertPageInfoPass(path);
    for (const std::string& page : { home, a, b })
        EXPECT_THAT(LoadTextFile(page), HasSubstr(std::string(kPageInfoCloseMarker))) << page;
    EXPECT_EQ(LoadTextFile(pic), "GIF89a\r\n");
    EXPECT_THAT(LoadTextFile(home), HasSubstr("<b>标题:</b> Home"));
}

TEST_P(StoredProject, CancelledRelinkStopsAfterTheCurrentPage)
{
    RecordingProgress progress;
    progress.cancelAfter = 1;
    RelinkProject(path);
    EXPECT_EQ(progress.positions, std::vector<int> { 1 });
    EXPECT_THAT(LoadTextFile(a), HasSubstr("http://old.test/"));
}

// A page that goes missing after the pass listed it (any page it cannot
// read or write) is skipped, and the log names its file.
TEST_P(StoredProject, APageThatCannotBeReadIsLogged)
{
    struct RemovingProgress : RecordingProgress {
        std::string victim;
        void PassMaximum(int value) override
        {
            RecordingProgress::PassMaximum(value);
            std::filesystem::remove(victim);
        }
    } progress;
    progress.victim = a;
    RelinkProject(path);

    EXPECT_TRUE(progress.Logged(TLogLevel::Warning, a));
    // The walk went on to its end: the page after it was still done.
    EXPECT_EQ(progress.positions, (std::vector<int> { 1, 2 }));
    EXPECT_THAT(LoadTextFile(home), HasSubstr("src=\"pic.gif\""));
}

// Every stored file below folder, by its path relative to folder.
std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& file : FilesMatching(folder, "*", true))
        files[file.substr(folder.size())] = LoadRawFile(file);
    return files;
}

// The moment of insertion is the one part of a page-information block that
// two passes cannot agree on.
std::string WithoutInsertionTime(const std::string& text)
{
    static const std::regex time(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.<br>)");
    return std::regex_replace(text, time, "TIME.<br>");
}

// A site large enough for the pages to be shared among threads: parsed
// pages and style sheets linking to each other and to pictures, pages only
// saved, pages without a title, and a missing page.
class LargeStoredProject : public testing::Test {
protected:
    static constexpr int kPages = 150;

    void SetUp() override { ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini")); }

    // The same stored site in a project of its own; the project file's path.
    std::string MakeProject(const std::string& name)
    {
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
        project.URL = "http://big.test/";
        project.Destination = world.Path(name) + "/";
        project.SaveProject();
        std::string queue;
        auto add = [&](const std::string& address, const std::string& body, TItemState state,
                       const std::string& fileType, const std::string& contentType, const std::string& title) {
            if (!body.empty())
                SaveTextFile(project.LocalFileOfAddress(address, {}), body);
            queue += address + "\r\n" + Record(kTabSeparator, state, fileType, contentType, title) + "\r\n";
        };
        for (int i = 0; i < kPages; ++i) {
            const std::string folder = "http://big.test/s" + std::to_string(i % 4) + "/";
            const std::string body = "<html><head><title>P" + std::to_string(i) + "</title>"
                + "<link rel=stylesheet href=\"/css/site.css\"></head><body bgcolor=white>" + "<a href=\"../s"
                + std::to_string((i + 1) % 4) + "/p" + std::to_string((i + 1) % kPages) + ".htm\">next</a>"
                + "<a href=\"/s0/p" + std::to_string(i / 2) + ".htm#top\">half</a>"
                + "<a href=\"http://big.test/missing" + std::to_string(i) + ".htm\">gone</a>"
                + "<a href=\"http://other.test/x.htm\">away</a><img src=\"/img/pic.gif\">\n</body></html>\n";
            const TItemState state = i % 5 == 0 ? TItemState::Saved : TItemState::Parsed;
            add(folder + "p" + std::to_string(i) + ".htm", body, state, "HTML", "text/html",
                i % 7 == 0 ? "" : "Page " + std::to_string(i));
        }
        add("http://big.test/css/site.css", "body { background: url(\"../img/pic.gif\") }\n", TItemState::Parsed,
            "HTML", "text/css", "");
        add("http://big.test/img/pic.gif", "GIF89a", TItemState::Saved, "Images", "image/gif", "");
        add("http://big.test/s9/never.htm", "", TItemState::Parsed, "HTML", "text/html", "Never stored");
        SaveTextFile(project.GetDownloadStatePath(), queue);
        return project.FileName;
    }

    test::TempApp world;
};

TEST_F(LargeStoredProject, OneWalkLeavesThePagesAsTheTwoPassesDo)
{
    const std::string twoPasses = MakeProject("two");
    const std::string oneWalk = MakeProject("one");
    RelinkProject(twoPasses);
    InsertPageInfoPass(twoPasses);
    RecordingProgress progress;
    RelinkProjectWithPageInfo(oneWalk);

    const auto expected = FilesBelow(world.Path("two") + "/");
    const auto got = FilesBelow(world.Path("one") + "/");
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [file, text] : expected) {
        ASSERT_TRUE(got.contains(file)) << file;
        EXPECT_EQ(WithoutInsertionTime(got.at(file)), WithoutInsertionTime(text)) << file;
    }
    // The walk did relink and insert: a parsed page links locally and has its block.
    const std::string page = got.at("big.test/s1/p1.htm");
    EXPECT_THAT(page, HasSubstr("href=\"../s2/p2.htm\""));
    EXPECT_THAT(page, HasSubstr("<b>标题:</b> Page 1"));

    EXPECT_EQ(progress.captions, std::vector<std::string> { "放弃方案: one" });
    // Every page but the saved ones without a title (every 35th), and the
    // style sheet; the page never stored is skipped.
    EXPECT_EQ(progress.maximum, kPages - (kPages + 34) / 35 + 1);
    // This thread reports the pages it did, counting those of the helpers.
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_LE(progress.positions.back(), progress.maximum);
    EXPECT_EQ(progress.ends, 1);
}

// A page larger than what the walk relinks in memory is relinked into a
// temporary file as its links are found and given its block from there: it
// comes out as the same page done in memory, whatever the walk does to it,
// and no temporary file stays.
TEST_F(LargeStoredProject, ALargePageComesOutAsTheSamePageDoneInMemory)
{
    const std::string folder = world.Path("walk") + "/big.test/";
    TRenameList names;
    const TPassText pass { world.Path("walk") + "/", names, "Kestrow 7", "https://kestrow.org/", {} };
    std::string rows;
    for (int i = 0; rows.size() < 300 * 1024; ++i)
        rows += "<a href=\"/s" + std::to_string(i % 4) + "/p" + std::to_string(i) + ".htm\">p" + std::to_string(i)
            + "</a> <img src=\"../img/pic.gif\">\n";
    const std::string earlier = std::string(kPageInfoOpenMarker) + "old" + std::string(kPageInfoCloseMarker);
    struct Case {
        const char* name;
        std::string text;
        bool relink;
        bool pageInfo;
        bool moved;
    } const cases[] = {
        { "relinked, with a block for an earlier one", "<html><body bgcolor=white>" + earlier + rows + "</body>", true,
            true, false },
        { "relinked only", "<body>" + rows, true, false, false },
        { "a block only", "<body>" + rows, false, true, false },
        { "no body tag", rows, true, true, false },
        { "a stub leading on", std::string(kRedirectStubMark) + "\n<body>" + rows, true, true, true },
        { "empty", "", true, true, false },
    };
    for (const Case& c : cases) {
        const std::string inMemory = folder + "memory.htm";
        const std::string throughFile = folder + "file.htm";
        SaveTextFile(inMemory, c.text);
        SaveTextFile(throughFile, c.text);
        auto page = [](const std::string& file) {
            return TPassPage { "http://big.test/s1/big.htm", file, "", "Big", "300 KB" };
        };
        TStoredFiles stored;
        EXPECT_EQ(WalkPageFile(page(inMemory), c.relink, c.pageInfo, pass, stored), c.moved) << c.name;
        EXPECT_EQ(WalkPageFile(page(throughFile), c.relink, c.pageInfo, pass, stored, 0), c.moved) << c.name;
        // The block, where there is one, is near the top.
        auto timeLeftOut = [](const std::string& text) {
            constexpr std::size_t kTop = 8 * 1024;
            return WithoutInsertionTime(text.substr(0, kTop)) + text.substr(std::min(kTop, text.size()));
        };
        const std::string expected = timeLeftOut(LoadRawFile(inMemory));
        EXPECT_TRUE(timeLeftOut(LoadRawFile(throughFile)) == expected) << c.name;
        if (c.relink && !c.text.empty()) {
            EXPECT_THAT(expected, HasSubstr("href=\"http://big.test/s3/p7.htm\"")) << c.name;
        }
        if (c.pageInfo && !c.moved && !c.text.empty()) {
            EXPECT_EQ(expected.find(std::string(kPageInfoOpenMarker)) != std::string::npos,
                c.text.find("<body") != std::string::npos)
                << c.name;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2)
            << c.name;
    }
}

// A page is never written over in place: a reader that opened it before the
// walk still reads the whole old page (a kill midway leaves the old page or
// the new one), and the new page keeps the old one's permissions.
TEST_F(LargeStoredProject, TheWalkReplacesEachPageWholeKeepingItsMode)
{
    const std::string path = MakeProject("whole");
    const std::string site = world.Path("whole") + "/";
    struct THeldPage {
        int fd = -1;
        ino_t inode = 0;
        std::string bytes;
    };
    std::map<std::string, THeldPage> held;
    for (const std::string& file : FilesMatching(site, "*", true)) {
        ::chmod(file.c_str(), 0640);
        struct stat info { };
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        held[file] = { ::open(file.c_str(), O_RDONLY | O_CLOEXEC), info.st_ino, LoadRawFile(file) };
        ASSERT_GE(held[file].fd, 0) << file;
    }
    RelinkProjectWithPageInfo(path);

    int rewritten = 0;
    for (auto& [file, page] : held) {
        std::string seen(page.bytes.size() + 1, '\0');
        const ssize_t got = ::pread(page.fd, seen.data(), seen.size(), 0);
        ::close(page.fd);
        EXPECT_EQ(seen.substr(0, got < 0 ? 0 : static_cast<std::size_t>(got)), page.bytes) << file;
        struct stat info { };
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << file;
        if (LoadRawFile(file) != page.bytes) {
            EXPECT_NE(info.st_ino, page.inode) << file;
            ++rewritten;
        }
    }
    EXPECT_GT(rewritten, LargeStoredProject::kPages / 2);
    // No temporary file is left beside a page.
    EXPECT_EQ(FilesMatching(site, "*", true).size(), held.size());
}

TEST_F(LargeStoredProject, CancelledWalkStopsAfterTheCurrentPage)
{
    const std::string path = MakeProject("stopped");
    RecordingProgress progress;
    progress.cancelAfter = 1;
    RelinkProjectWithPageInfo(path);
    // The helper thread ends with the page it holds; this thread reports once.
    EXPECT_EQ(progress.positions.size(), 1u);
    EXPECT_EQ(progress.ends, 1);
}

TEST(PostRunPasses, ProjectWithoutQueueFileIsLeftAlone)
{
    test::TempApp world;
    TKSTask project;
    project.FileName = world.ProjectsFolder() + "General/empty.kprj";
    project.URL = "http://old.test/";
    project.Destination = world.Path("empty") + "/";
    project.SaveProject();
    RecordingProgress progress;
    RelinkProject(project.FileName);
    InsertPageInfoPass(project.FileName);
    RelinkProjectWithPageInfo(project.FileName);
    RelinkProject(world.ProjectsFolder() + "General/missing.kprj");
    EXPECT_TRUE(progress.captions.empty());
    EXPECT_EQ(progress.ends, 0);
}

} // namespace
} // namespace ks

// kestrow-cli mirror --render as a user runs it: the built programs, a site
// whose pages and pictures are built by scripts on the loopback server, and
// a private world of folders and settings.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/text_utils.h"
#include "tests/render/script_site.h"
#include "tests/support/cli_process.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Each test runs the built kestrow-cli as a separate process against the script site on the
// fixture's loopback server. It stores the copy in a folder inside the private TempApp world.
class RenderedCrawl : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        test::ServeScriptSite(server);
        // The trailing slash keeps site usable both as the --dest folder and as the search root
        // for Stored().
        site = world.Path("copy") + "/";
    }

    std::vector<std::string> MirrorArguments(const std::string& start) const
    {
        return { "mirror", server.Url(start), "--dest", site, "--name", "copy", "--quiet" };
    }

    // The stored file whose path ends in tail ("built/n1.htm"); empty when none.
    std::string Stored(const std::string& tail) const
    {
        for (const std::string& file : FilesMatching(site, "*", true))
            if (EndsText(file, "/" + tail))
                return file;
        return {};
    }

    test::TempApp world;
    test::TestHttpServer server;
    std::string site;
};

TEST_F(RenderedCrawl, ScriptBuiltPagesAndPicturesAreStoredAndBrowseOfflineWithTheirText)
{
    std::vector<std::string> args = MirrorArguments("/site/index.htm");
    args.push_back("--render");
    const test::CliResult mirror = test::RunCli(args);
    ASSERT_EQ(mirror.exitCode, 0) << mirror.err;

    const std::string index = Stored("site/index.htm");
    ASSERT_FALSE(index.empty());
    const std::string start = LoadTextFile(index);
    EXPECT_THAT(start, HasSubstr("Rendered heading"));
    // A rendered page is stored as it shows, with its scripts removed.
    EXPECT_THAT(start, Not(HasSubstr("<script")));
    for (int n = 1; n <= test::kBuiltPages; ++n) {
        SCOPED_TRACE(n);
        EXPECT_THAT(start, HasSubstr(test::BuiltCaption(n)));
        const std::string page = Stored("built/n" + std::to_string(n) + ".htm");
        ASSERT_FALSE(page.empty());
        const std::string text = LoadTextFile(page);
        EXPECT_THAT(text, HasSubstr(test::BuiltText(n)));
        EXPECT_THAT(text, Not(HasSubstr("<script")));
        // The pictures are named only in script-built markup, so storing them shows the crawl
        // followed links found in the rendered page.
        EXPECT_FALSE(Stored("art/n" + std::to_string(n) + ".gif").empty());
    }
    // Every link in the copy must resolve to a stored file, and none may point back at the
    // loopback server.
    EXPECT_THAT(test::BrokenOfflineLinks(site), IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(site, server.Origin()), IsEmpty());

    // The project keeps the choice: a later run renders too.
    const test::CliResult status = test::RunCli({ "status", "copy" });
    // status reports a Rendering line only for a project that keeps the --render choice.
    EXPECT_THAT(status.out, HasSubstr("Rendering:"));
}

TEST_F(RenderedCrawl, WithoutRenderingPagesAreStoredAsFetched)
{
    const test::CliResult mirror = test::RunCli(MirrorArguments("/site/index.htm"));
    ASSERT_EQ(mirror.exitCode, 0) << mirror.err;
    const std::string index = Stored("site/index.htm");
    ASSERT_FALSE(index.empty());
    // The stored page is the raw shell, still holding its fetch call and no heading.
    EXPECT_THAT(LoadTextFile(index), HasSubstr("fetch('data/menu.json')"));
    EXPECT_THAT(LoadTextFile(index), Not(HasSubstr("Rendered heading")));
    EXPECT_TRUE(Stored("built/n1.htm").empty());
    EXPECT_TRUE(Stored("art/n1.gif").empty());
    // Without rendering, no script runs, so the JSON it would fetch is never requested.
    EXPECT_TRUE(server.RequestsFor("/site/data/menu.json").empty());
    const test::CliResult status = test::RunCli({ "status", "copy" });
    EXPECT_THAT(status.out, Not(HasSubstr("Rendering:")));
}

// The renderers are the children of kestrow-cli named kestrow-render.
std::vector<pid_t> RenderersOf(qint64 parent)
{
    // Reads /proc, so this works only on Linux.
    std::vector<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."
        const QByteArray line = stat.readAll();
        // The process name in parentheses may itself hold spaces or ')', so the fields are split
        // after the last ')'. Starting two bytes past it, field 0 is the state and field 1 the
        // parent pid.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.contains("(kestrow-render)") && fields.size() > 1 && fields[1].toLongLong() == parent)
            found.push_back(pid);
    }
    return found;
}

TEST_F(RenderedCrawl, AKilledRendererLeavesTheCrawlGoingWithThePageStoredAsFetched)
{
    QProcess cli;
    std::vector<std::string> args = MirrorArguments("/site/slow.htm");
    args.insert(args.end(), { "--render", "--max-time", "2" });
    cli.start(QString::fromStdString(test::CliProgram()), test::CliArguments(args));
    ASSERT_TRUE(cli.waitForStarted(10000));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // slow.gif is requested only once a renderer is loading slow.htm, so its request shows a
    // renderer holds the page. The wait is bounded at 60 seconds.
    while (server.RequestsFor("/site/slow.gif").empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(server.RequestsFor("/site/slow.gif").empty());
    const std::vector<pid_t> renderers = RenderersOf(cli.processId());
    ASSERT_FALSE(renderers.empty());
    // Every renderer of this run is killed while its page is still loading.
    for (const pid_t renderer : renderers)
        ::kill(renderer, SIGKILL);
    ASSERT_TRUE(cli.waitForFinished(120000));
    const std::string err = cli.readAllStandardError().toStdString();
    // The picture that never came is the one failure; the page itself is stored.
    EXPECT_EQ(cli.exitCode(), 3) << err;
    EXPECT_THAT(err, HasSubstr("1 item failed"));
    EXPECT_THAT(err, HasSubstr("slow.gif"));
    // The page itself is stored as fetched, and the error output gives the crash as the reason.
    EXPECT_THAT(err, HasSubstr("Stored as fetched, not rendered: the renderer crashed"));
    const std::string page = Stored("site/slow.htm");
    ASSERT_FALSE(page.empty());
    EXPECT_THAT(LoadTextFile(page), HasSubstr("Slow page as served"));
}

} // namespace
} // namespace ks

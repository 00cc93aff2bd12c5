// A copy to a USB stick: kestrow-cli mirrors a site into a FAT and an exFAT
// file system image (mounted through FUSE drivers, which need no kernel
// support) and the copy must browse offline like one made to the temporary
// folder. Skipped, with the reason, where the drivers or /dev/fuse are missing
// (Debian packages fusefat, dosfstools, exfat-fuse, exfatprogs; root for the
// loop device exFAT needs).
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/local_path_guard.h"
#include "content/text_utils.h"
#include "tests/support/cli_process.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::Page;
using testing::IsEmpty;

struct TCommandResult {
    int exitCode = -1;
    std::string out;
};

TCommandResult RunCommand(const std::string& program, const std::vector<std::string>& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program), test::CliArguments(args));
    if (!process.waitForStarted(10000))
        return { -1, program + " did not start" };
    process.waitForFinished(60000);
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return { code, process.readAll().toStdString() };
}

enum class TFatKind { Fat, ExFat };

// A file system image mounted on a folder for the test's life.
class TMountedImage {
public:
    TMountedImage(TFatKind kind, const std::string& folder)
        : m_image(folder + "/disk.img")
        , m_mount(folder + "/stick")
    {
        fs::create_directories(m_mount);
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_problem = "/dev/fuse cannot be opened here";
            return;
        }
        if (!Run("truncate", { "-s", "64M", m_image }))
            return;
        if (kind == TFatKind::Fat)
            MountFat();
        else
            MountExFat();
    }
    ~TMountedImage()
    {
        if (m_mounted)
            RunCommand("fusermount", { "-u", m_mount });
        if (!m_loop.empty())
            RunCommand("losetup", { "-d", m_loop });
    }
    TMountedImage(const TMountedImage&) = delete;
    TMountedImage& operator=(const TMountedImage&) = delete;

    // Empty when mounted; else why not.
    const std::string& problem() const { return m_problem; }
    const std::string& folder() const { return m_mount; }

private:
    bool Run(const std::string& program, const std::vector<std::string>& args)
    {
        const TCommandResult result = RunCommand(program, args);
        if (result.exitCode != 0)
            m_problem = program + " failed: " + result.out;
        return result.exitCode == 0;
    }

    void MountFat()
    {
        if (!Run("mkfs.vfat", { m_image }))
            return;
        m_mounted = Run("fusefat", { "-o", "rw+", m_image, m_mount });
    }

    void MountExFat()
    {
        if (!Run("mkfs.exfat", { m_image }))
            return;
        const TCommandResult loop = RunCommand("losetup", { "-f", "--show", m_image });
        if (loop.exitCode != 0) {
            m_problem = "losetup failed: " + loop.out;
            return;
        }
        m_loop = Trim(loop.out);
        m_mounted = Run("mount.exfat-fuse", { m_loop, m_mount });
    }

    std::string m_image;
    std::string m_mount;
    std::string m_loop;
    bool m_mounted = false;
    std::string m_problem;
};

// Relative path -> size of every file below folder; the reports and the
// launcher name the folder they lie in, so only their names count.
std::map<std::string, std::uintmax_t> StoredFiles(const std::string& folder)
{
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_regular_file() && !relative.starts_with("_Reports/"))
            files[relative] = relative == "Start.desktop" ? 0 : entry.file_size();
    }
    return files;
}

class CliFatCopy : public testing::TestWithParam<TFatKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        server.Serve("/s/index.htm",
            { .body = Page("Home",
                  "<a href=\"a.htm\">a</a> <a href=\"sub/\">sub</a> <img src=\"pic.gif\"> "
                  "<a href=\"big.bin\">big</a> <a href=\"odd%3Cname%3E.htm\">odd</a>") });
        server.Serve("/s/a.htm", { .body = Page("A", "<a href=\"index.htm\">home</a>") });
        server.Serve("/s/sub/", { .body = Page("Sub", "<a href=\"../a.htm\">a</a>") });
        server.Serve("/s/pic.gif", { .body = "GIF89a", .contentType = "image/gif" });
        server.Serve("/s/odd%3Cname%3E.htm", { .body = Page("Odd", "<a href=\"index.htm\">home</a>") });
        // Above the size kept without a name until whole: named from the first byte.
        server.Serve(
            "/s/big.bin", { .body = std::string(9 * 1024 * 1024, 'b'), .contentType = "application/octet-stream" });
    }

    test::TempApp world;
    test::TestHttpServer server;
};

TEST_P(CliFatCopy, BrowsesOfflineLikeACopyToTheHomeFolder)
{
    const TMountedImage stick(GetParam(), world.Path("media"));
    if (!stick.problem().empty())
        GTEST_SKIP() << "no FAT image here: " << stick.problem();

    const std::string home = world.Path("home-copy") + "/";
    const test::CliResult reference
        = test::RunCli({ "mirror", server.Url("/s/index.htm"), "--dest", home, "--name", "home-copy", "--quiet" });
    ASSERT_EQ(reference.exitCode, 0) << reference.err;

    const std::string site = stick.folder() + "/site/";
    const test::CliResult copy
        = test::RunCli({ "mirror", server.Url("/s/index.htm"), "--dest", site, "--name", "stick-copy", "--quiet" });
    ASSERT_EQ(copy.exitCode, 0) << copy.err;

    EXPECT_EQ(StoredFiles(site), StoredFiles(home));
    EXPECT_THAT(test::BrokenOfflineLinks(site), IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(site, server.Origin()), IsEmpty());
    const auto stored = StoredFiles(site);
    EXPECT_EQ(
        std::count_if(stored.begin(), stored.end(),
            [](const auto& file) { return file.first.ends_with("/s/big.bin") && file.second == 9u * 1024 * 1024; }),
        1);
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                  [](const auto& file) { return file.first.ends_with(std::string(kPartFileSuffix)); }),
        0);

    // A second run over the copy (update) replaces stored files in place.
    const test::CliResult update = test::RunCli({ "run", "stick-copy", "--method", "update", "--quiet" });
    ASSERT_EQ(update.exitCode, 0) << update.err;
    EXPECT_EQ(StoredFiles(site), StoredFiles(home));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CliFatCopy, testing::Values(TFatKind::Fat, TFatKind::ExFat),
    [](const testing::TestParamInfo<TFatKind>& info) { return info.param == TFatKind::Fat ? "Fat" : "ExFat"; });

} // namespace
} // namespace ks

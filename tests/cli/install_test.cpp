// Where a built or installed kestrow-cli finds its delivered data when no
// KESTROW_DATA_DIR points at it: installed beside the program, or the
// checkout the build was configured from.
#include "content/file_utils.h"
#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace ks {
namespace {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramResult RunProgram(const QString& program, const QStringList& args, const fs::path& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KESTROW_DATA_DIR"));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / ".config").string()));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    ProgramResult run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        run.err = program.toStdString() + " did not run: " + process.errorString().toStdString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

const fs::path kBuildDir = KESTROW_BUILD_DIR;

TEST(CliInstall, InstalledProgramUsesTheDataInstalledBesideIt)
{
    test::TempDir prefix;
    const ProgramResult install = RunProgram(QStringLiteral("cmake"),
        { QStringLiteral("--install"), QString::fromStdString(kBuildDir.string()), QStringLiteral("--prefix"),
            QString::fromStdString(prefix.path().string()) },
        prefix.path());
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const fs::path templates = prefix.path() / "share" / "kestrow" / "Templates";
    ASSERT_TRUE(fs::exists(prefix.path() / "share" / "kestrow" / "ftypes.ini"));
    // What the system reads beside the programs: manual pages and the
    // copyright file where it looks for them, not among the program's data.
    const fs::path share = prefix.path() / "share";
    for (const fs::path& file :
        { share / "man/man1/kestrow-cli.1.gz", share / "doc/kestrow/copyright", share / "doc/kestrow/changelog.gz" })
        EXPECT_TRUE(fs::exists(file)) << file;
    for (const char* folder : { "man", "doc" })
        EXPECT_FALSE(fs::exists(share / "kestrow" / folder)) << folder;
    // The renderer that kestrow-cli starts for --render goes beside it.
    if (fs::exists(kBuildDir / "render" / "kestrow-render")) {
        EXPECT_TRUE(fs::exists(prefix.path() / "bin" / "kestrow-render"));
    }
    // The desktop program's launcher, file types, icons, description for
    // software centres and manual page, when it is built.
    if (fs::exists(prefix.path() / "bin" / "kestrow")) {
        for (const char* file :
            { "applications/kestrow.desktop", "mime/packages/kestrow.xml", "icons/hicolor/scalable/apps/kestrow.svg",
                "metainfo/org.kestrow.Kestrow.metainfo.xml", "man/man1/kestrow.1.gz" })
            EXPECT_TRUE(fs::exists(share / file)) << file;
    }

    // A template folder removed from the installed copy only: the program
    // reads the installed data, not the checkout's.
    fs::remove_all(templates / "[2]当前目录");
    const ProgramResult list = RunProgram(QString::fromStdString((prefix.path() / "bin" / "kestrow-cli").string()),
        { QStringLiteral("list"), QStringLiteral("--templates") }, prefix.path());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("整个网站  - 完整站点"));
    EXPECT_THAT(list.out, Not(HasSubstr("当前目录")));
}

TEST(CliInstall, ProgramBuiltOutsideTheCheckoutFindsTheCheckoutsData)
{
    test::TempDir folder;
    const fs::path program = folder.path() / "bin" / "kestrow-cli";
    fs::create_directories(program.parent_path());
    fs::copy_file(kBuildDir / "cli" / "kestrow-cli", program);
    const ProgramResult list = RunProgram(QString::fromStdString(program.string()),
        { QStringLiteral("list"), QStringLiteral("--templates") }, folder.path());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("当前目录  - 这个目录和子目录"));
}

} // namespace
} // namespace ks

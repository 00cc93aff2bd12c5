// The launcher, file types and icon are written for the user once per
// program version.
#include "ui/main_window/desktop_integration.h"

#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"

#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

KS_TEST_CORE_APPLICATION("desktop_integration_test");

// Returns an empty string when the file cannot be opened, so a missing file simply fails the
// contains checks.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(DesktopIntegration, WrittenOnTheFirstStartOfANewVersionOnly)
{
    test::TempApp world;
    // The temp world's home plus .local/share, the data root the files are written under.
    const QString home = QString::fromStdString(world.Home() + ".local/share");
    // The program path holds a blank and quotes, to check how the Exec line quotes it.
    const TDesktopFiles files { QStringLiteral(KESTROW_DATA_DIR_FOR_TESTS "/"), QStringLiteral("/opt/my \"k\"/kestrow"),
        home };
    // An older stored version makes this call count as the first start of a new version.
    App().SetVersion("6.9.0.0");

    // True means the files were written. The stored version then becomes ProductVersion.
    ASSERT_TRUE(RegisterFileTypes(App(), files));
    EXPECT_EQ(App().Version(), ProductVersion());
    const QString launcher = ReadText(home + QStringLiteral("/applications/kestrow.desktop"));
    // The path is wrapped in quotes, its inner quotes are backslash-escaped, and %u follows.
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nExec=\"/opt/my \\\"k\\\"/kestrow\" %u\n")))
        << launcher.toStdString();
    EXPECT_TRUE(launcher.contains(QStringLiteral("MimeType=application/kestrow;")));
    // A copier of sites, not a web browser: it never offers itself as the
    // desktop's handler of web links.
    EXPECT_TRUE(launcher.contains(QStringLiteral("Categories=Network;FileTransfer;")));
    for (const char* claim : { "WebBrowser", "x-scheme-handler" })
        EXPECT_FALSE(launcher.contains(QString::fromLatin1(claim))) << claim;
    EXPECT_TRUE(ReadText(home + QStringLiteral("/mime/packages/kestrow.xml")).contains(QStringLiteral("*.kprj")));
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/icons/hicolor/scalable/apps/kestrow.svg")));

    // Removing the launcher shows that the second call writes nothing, since the stored version
    // already equals ProductVersion.
    QFile::remove(home + QStringLiteral("/applications/kestrow.desktop"));
    EXPECT_FALSE(RegisterFileTypes(App(), files)) << "same version: nothing is written again";
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/applications/kestrow.desktop")));
}

} // namespace
} // namespace ks

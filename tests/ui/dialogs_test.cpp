// The progress window of long passes, the delete-project dialog and the
// About dialog.
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/delete_project_dialog.h"
#include "ui/dialogs/progress_dialog.h"

#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("dialogs_test");

TEST(ProgressDialog, PercentTextRoundsAndNeverDividesByZero)
{
    // The text reads "position/maximum : n% 完成", and 30 of 120 gives 25%.
    EXPECT_EQ(TdlgProgress::PercentTextOf(30, 120), QStringLiteral("30/120 : 25% 完成"));
    EXPECT_EQ(TdlgProgress::PercentTextOf(1, 3), QStringLiteral("1/3 : 33% 完成"));
    EXPECT_EQ(TdlgProgress::PercentTextOf(2, 3), QStringLiteral("2/3 : 67% 完成"));
    // Both counts zero give 0% instead of a division by zero.
    EXPECT_EQ(TdlgProgress::PercentTextOf(0, 0), QStringLiteral("0/0 : 0% 完成"));
}

TEST(ProgressDialog, ShowsThePassAndCancels)
{
    TdlgProgress progress;
    // The dialog's default title, before SetTitle.
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("进程"));
    progress.SetTitle(QStringLiteral("放弃方案: site"));
    progress.SetMaximum(4);
    progress.SetText(QStringLiteral("放弃: /sites/site/host/a.htm"));
    progress.SetPosition(1);
    EXPECT_EQ(progress.Title(), QStringLiteral("放弃方案: site"));
    EXPECT_EQ(progress.Text(), QStringLiteral("放弃: /sites/site/host/a.htm"));
    // Position 1 of maximum 4 gives 25%.
    EXPECT_EQ(progress.PercentText(), QStringLiteral("1/4 : 25% 完成"));

    QSignalSpy cancelled(&progress, &TdlgProgress::cancelled);
    const QList<QPushButton*> buttons = progress.findChildren<QPushButton*>();
    // The dialog holds exactly one push button, so that button is the cancel one.
    ASSERT_EQ(buttons.size(), 1);
    buttons.front()->click();
    EXPECT_EQ(cancelled.count(), 1);
}

TEST(AboutDialog, ShowsVersionAndTheLogoOnlyWhenThereIsOne)
{
    test::TempDir media;
    // An empty media folder, passed ending in "/" like the delivered one below, means no logo.
    TdlgAbout without(QStringLiteral("7.0.0.1"), QString::fromStdString(media.path().string() + "/"));
    EXPECT_FALSE(without.HasLogo());
    EXPECT_EQ(without.windowTitle(), QStringLiteral("关于"));
    bool versionShown = false;
    // Looks through every label for the version line.
    for (const QLabel* label : without.findChildren<QLabel*>())
        versionShown = versionShown || label->text() == QStringLiteral("版本: 7.0.0.1");
    EXPECT_TRUE(versionShown);

    TdlgAbout with(QStringLiteral("7.0.0.1"), QStringLiteral(KESTROW_DATA_DIR_FOR_TESTS "/Media/"));
    EXPECT_TRUE(with.HasLogo());
}

TEST(DeleteProjectDialog, TheFolderIsUsableOnlyWhileItIsToGo)
{
    test::TempDir site;
    test::WriteBytes(site.path() / "www.example.com/index.html", "<html></html>");
    TdlgDeleteProject dialog;
    dialog.SetFolder(QString::fromStdString(site.path().string()));
    auto* folderBox = dialog.findChild<QCheckBox*>(QStringLiteral("cbDeleteFolder"));
    auto* projectBox = dialog.findChild<QCheckBox*>(QStringLiteral("cbDeleteProject"));
    auto* combo = dialog.findChild<QComboBox*>();
    auto* tree = dialog.findChild<QTreeView*>();
    // Defaults: the project box is checked, the folder box is not, and the combo and tree stay
    // disabled while the folder is not chosen.
    EXPECT_TRUE(projectBox->isChecked());
    EXPECT_FALSE(folderBox->isChecked());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(tree->isEnabled());

    // Offering the folder makes its box usable. Checking the box enables the combo and tree, and
    // the combo's tooltip shows the folder.
    dialog.OfferFolder(true, false);
    folderBox->click();
    EXPECT_TRUE(dialog.DeleteFolder());
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(tree->isEnabled());
    EXPECT_EQ(combo->toolTip(), QString::fromStdString(site.path().string()));

    // Withdrawing the offer disables the box and shows the given reason as its tooltip.
    // DeleteFolder then answers false even though the box was checked.
    dialog.OfferFolder(false, true, QStringLiteral("其它方案也使用这个文件夹"));
    EXPECT_FALSE(folderBox->isEnabled());
    EXPECT_FALSE(dialog.DeleteFolder()) << "a folder not offered never goes";
    EXPECT_EQ(folderBox->toolTip(), QStringLiteral("其它方案也使用这个文件夹"));
    // Unchecking the project box makes DeleteProject false.
    projectBox->click();
    EXPECT_FALSE(dialog.DeleteProject());
}

} // namespace
} // namespace ks

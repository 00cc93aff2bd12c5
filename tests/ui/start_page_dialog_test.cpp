// The start-page dialog's interactive choice, stored in the project file and
// applied in the site folder.
#include "ui/dialogs/start_page_dialog.h"

#include "engine/project/project.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("start_page_dialog_test");

// Writes a project whose stored start page is a chosen page with autorun off, and makes its site
// folder so the dialog has a place to write Start.htm and autorun.inf.
std::unique_ptr<TKSTask> SavedProject(const test::TempApp& world)
{
    auto task = std::make_unique<TKSTask>();
    task->FileName = world.ProjectsFolder() + "General/site.kprj";
    task->URL = "http://www.example.com/";
    task->Destination = world.SitesFolder() + "site/";
    task->StartPageType = TStartPageType::Selected;
    task->SelectedStartPage = "www.example.com/old.htm";
    task->CreateAutorun = false;
    // Saved to disk first, so that what LoadProject later reads back can be compared with this
    // starting state.
    task->SaveProject();
    std::filesystem::create_directories(task->Destination);
    return task;
}

TEST(StartPageDialog, ShowsTheStoredChoice)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world);
    TdlgProjectStartPage dialog(*task);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置方案起始页"));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("rbSelected"))->isChecked());
    auto* page = dialog.findChild<QLineEdit*>(QStringLiteral("edSelectedPage"));
    EXPECT_EQ(page->text(), QStringLiteral("www.example.com/old.htm"));
    EXPECT_TRUE(page->isEnabled());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("cbCreateAutorun"))->isChecked());
    // Switching away from the selected-page radio must disable the page edit.
    dialog.findChild<QRadioButton*>(QStringLiteral("rbFirstSaved"))->setChecked(true);
    EXPECT_FALSE(page->isEnabled()) << "the page edit is for the chosen page only";
}

TEST(StartPageDialog, NextStoresTheChoiceAndWritesTheContentsPage)
{
    // One radio choice with its typed page and autorun box, and what the reloaded project and the
    // site folder must then hold.
    struct Choice {
        const char* radio;
        QString page;
        bool autorun;
        TStartPageType type;
        std::string selected;
        bool contentsPage;
    };
    const std::vector<Choice> choices {
        { "rbSimpleContents", {}, true, TStartPageType::SimpleContents, "", true },
        { "rbSelected", QStringLiteral("www.example.com/about us.htm"), false, TStartPageType::Selected,
            "www.example.com/about us.htm", false },
        { "rbFirstSaved", QStringLiteral("ignored.htm"), false, TStartPageType::FirstSaved, "", false },
        { "rbFramedContents", {}, false, TStartPageType::FramedContents, "", false },
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.radio);
        // A new TempApp and project for each choice, so a Start.htm or autorun.inf left by one
        // choice cannot satisfy the next.
        test::TempApp world;
        const std::unique_ptr<TKSTask> task = SavedProject(world);
        TdlgProjectStartPage dialog(*task);
        dialog.findChild<QRadioButton*>(QString::fromLatin1(c.radio))->setChecked(true);
        // An empty page leaves the edit showing the stored old.htm.
        if (!c.page.isEmpty())
            dialog.findChild<QLineEdit*>(QStringLiteral("edSelectedPage"))->setText(c.page);
        dialog.findChild<QCheckBox*>(QStringLiteral("cbCreateAutorun"))->setChecked(c.autorun);
        dialog.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);

        // Read back from the project file, so the choice must have been saved and not only kept in
        // memory; with first-saved the typed page is expected to be dropped and an empty selected
        // page stored.
        const std::unique_ptr<TKSTask> stored = TKSTask::LoadProject(task->FileName);
        EXPECT_EQ(stored->StartPageType, c.type);
        EXPECT_EQ(stored->SelectedStartPage, c.selected);
        EXPECT_EQ(stored->CreateAutorun, c.autorun);
        const std::string contents = task->Destination + "Start.htm";
        EXPECT_EQ(std::filesystem::exists(contents), c.contentsPage);
        if (c.contentsPage) {
            // The expected title ends with site, the name shared by the project file and its site
            // folder.
            EXPECT_NE(test::ReadBytes(contents).find("<title>Kestrow 方案起始页 - site</title>"), std::string::npos);
        }
        EXPECT_EQ(std::filesystem::exists(task->Destination + "autorun.inf"), c.autorun);
    }
}

TEST(StartPageDialog, APageOutsideTheSiteFolderIsRefused)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world);
    TdlgProjectStartPage dialog(*task);
    // A relative path that climbs out of the site folder.
    dialog.findChild<QLineEdit*>(QStringLiteral("edSelectedPage"))->setText(QStringLiteral("../../.bashrc"));
    QString told;
    test::DialogAnswers answers;
    answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
    dialog.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    EXPECT_EQ(told, QString::fromUtf8(TdlgProjectStartPage::kPageOutsideText));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refused page must not reach the file, so the stored choice is still old.htm.
    EXPECT_EQ(TKSTask::LoadProject(task->FileName)->SelectedStartPage, "www.example.com/old.htm");
}

} // namespace
} // namespace ks

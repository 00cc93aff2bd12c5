// The project editor's summary page: the summary is shown as text, no
// script of the page (or one smuggled in through a start address) runs,
// nothing it names is fetched, and it draws inside the editor's own window.
#include "ui/project_editor/summary_page.h"

#include "engine/project/project.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"
#include "tests/support/widget_application.h"
#include "ui/project_editor/edit_task_dialog.h"
#include "ui/project_editor/project_page.h"
#include "ui/project_editor/summary_html.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("summary_page_test");

TEST(SummaryPage, ShowsMarkupFromAddressesAsText)
{
    TEditorSummary summary;
    summary.name = QStringLiteral("site");
    summary.startLinks = { QStringLiteral("http://h.test/?<script>document.title='x'</script>") };
    TSummaryPage page;
    page.ShowHtml(SummaryHtml(summary));
    const QString text = page.ShownText();
    EXPECT_TRUE(text.contains(QStringLiteral("http://h.test/?<script>document.title='x'</script>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("方案名:")));
    EXPECT_NE(page.View()->documentTitle(), QStringLiteral("x"));
}

// A page that tries to script itself and to fetch a picture, a style sheet
// and a frame from a live server: nothing runs, no request arrives.
TEST(SummaryPage, RunsNoScriptAndFetchesNothing)
{
    test::TestHttpServer server;
    const QString origin = QString::fromStdString(server.Origin());
    TSummaryPage page;
    page.resize(600, 400);
    page.ShowHtml(QStringLiteral("<html><head><title>before</title><link rel=stylesheet href=\"%1/s.css\"></head>"
                                 "<body><script>document.title = 'after';</script>body"
                                 "<img src=\"%1/p.gif\"><iframe src=\"%1/f.htm\"></iframe></body></html>")
                      .arg(origin));
    page.show();
    QTest::qWait(200);
    EXPECT_EQ(page.View()->documentTitle(), QStringLiteral("before"));
    EXPECT_FALSE(page.ShownText().contains(QStringLiteral("document.title"))) << page.ShownText().toStdString();
    EXPECT_TRUE(server.Requests().empty()) << server.Requests().front().target;
}

// The summary is drawn in the dialog like the other pages: the window is
// not made anew (which turned it black, or moved it to the screen's corner).
TEST(SummaryPage, DrawsInsideTheEditor)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = App().ProjectsFolder() + "General/.kprj";
    task.Destination = App().MyWebsitesFolder();
    TdlgEditTask dialog;
    dialog.Load(task, { TProjectEditMode::NewProject, {} });
    dialog.show();
    dialog.FirstShow();
    dialog.Project().startLinks->setPlainText(QStringLiteral("http://h.test/docs/"));
    dialog.move(120, 80);
    QCoreApplication::processEvents();
    const QWindow* window = dialog.windowHandle();
    ASSERT_TRUE(window);
    const QPoint place = dialog.pos();

    dialog.ShowPage(TdlgEditTask::SummaryPage);
    QCoreApplication::processEvents();
    auto* summary = dialog.findChild<TSummaryPage*>();
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->View()->window(), &dialog);
    EXPECT_EQ(dialog.windowHandle(), window) << "the same native window";
    EXPECT_EQ(dialog.pos(), place);
    EXPECT_TRUE(summary->ShownText().contains(QStringLiteral("http://h.test/docs/")))
        << summary->ShownText().toStdString();
    EXPECT_TRUE(summary->ShownText().contains(dialog.Project().name->text()));
}

} // namespace
} // namespace ks

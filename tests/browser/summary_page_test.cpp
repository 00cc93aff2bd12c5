// The project editor's summary page in a real browser engine: the summary
// is shown as text, and neither a script of the page nor one smuggled in
// through a start address runs.
#include "tests/support/browser_test_main.h"
#include "ui/project_editor/summary_html.h"
#include "ui/project_editor/summary_page.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace ks {
namespace {

// The page's text once it has loaded html.
QString ShownText(TSummaryPage& page, const QString& html, QString* title = nullptr)
{
    page.resize(600, 400);
    page.ShowHtml(html);
    page.show();
    QWebEngineView* view = page.View();
    if (!view)
        return {};
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    if (!loaded.wait(60000))
        return {};
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString& result) {
        text = result;
        done = true;
    });
    QSignalSpy never(view, &QWebEngineView::titleChanged);
    for (int i = 0; i < 100 && !done; ++i)
        never.wait(50);
    if (title)
        *title = view->title();
    return text;
}

TEST(SummaryPage, RunsNoScript)
{
    TSummaryPage page;
    QString title;
    ShownText(page,
        QStringLiteral("<html><head><title>before</title></head><body>"
                       "<script>document.title = 'after';</script>body</body></html>"),
        &title);
    ASSERT_NE(page.View(), nullptr);
    EXPECT_FALSE(page.View()->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_EQ(title, QStringLiteral("before"));
}

TEST(SummaryPage, ShowsMarkupFromAddressesAsText)
{
    TEditorSummary summary;
    summary.name = QStringLiteral("site");
    summary.startLinks = { QStringLiteral("http://h.test/?<script>document.title='x'</script>") };
    TSummaryPage page;
    QString title;
    const QString text = ShownText(page, SummaryHtml(summary), &title);
    EXPECT_TRUE(text.contains(QStringLiteral("http://h.test/?<script>document.title='x'</script>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("方案名:")));
    EXPECT_NE(title, QStringLiteral("x"));
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()

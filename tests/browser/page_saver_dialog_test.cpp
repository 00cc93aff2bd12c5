// The page-saver project dialog in a real browser engine against a loopback
// site: a new project saved from its thumbnails, a page kept as shown after
// its scripts ran, a page added to the project later, a thumbnail that never
// loads, and the saved copy browsed offline without one request leaving
// the disk.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/saved_files_list.h"
#include "engine/app/app_context.h"
#include "engine/page_saver/page_saver_project.h"
#include "engine/project/project.h"
#include "tests/support/browser_test_main.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"
#include "ui/page_saver/page_saver_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A picture a browser can decode: one pixel.
std::string OnePixelPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=")
        .toStdString();
}

void ServeSite(test::TestHttpServer& server)
{
    server.Serve("/index.htm", { .body = R"html(<html><head><title>News</title>
<link rel="stylesheet" href="css/main.css"></head><body>
<img src="img/shared.png" srcset="img/small.png 1x, img/big.png 2x">
<img data-src="img/lazy.png" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">
<iframe src="frames/one.htm"></iframe><iframe src="frames/two.htm"></iframe>
</body></html>)html" });
    server.Serve("/frames/one.htm", { .body = R"html(<html><body><img src="../img/shared.png"></body></html>)html" });
    server.Serve("/frames/two.htm", { .body = R"html(<html><body><img src="/img/shared.png"></body></html>)html" });
    server.Serve("/css/main.css",
        { .body = R"css(@import url("base.css"); body { background: url(../img/body.png) })css",
            .contentType = "text/css" });
    server.Serve("/css/base.css", { .body = "h1 { color: red }", .contentType = "text/css" });
    for (const char* picture :
        { "/img/shared.png", "/img/small.png", "/img/big.png", "/img/lazy.png", "/img/body.png" })
        server.Serve(picture, { .body = OnePixelPng(), .contentType = "image/png" });
    server.Serve("/built.htm", { .body = R"html(<html><head><title>Built</title></head><body>
<script>document.body.insertAdjacentHTML('beforeend', '<p id=built>made by a script</p>');</script></body></html>)html" });
    server.Serve("/stuck.htm", { .body = "<html></html>", .neverAnswers = true });
    // A page whose scripts would act again when opened from disk.
    server.Serve("/acting.htm", { .body = R"html(<html><head><title>Acting</title>
<meta http-equiv="refresh" content="30;url=http://127.0.0.1:9/gone"></head>
<body onload="window.open('http://127.0.0.1:9/popup')"><a id=link href="javascript:fetch('http://127.0.0.1:9/')">x</a>
<script>document.body.insertAdjacentHTML('beforeend', '<p id=made>made by a script</p>');</script></body></html>)html" });
}

// Runs the dialog until it has done every page and stays open to show
// what it could not save.
void RunDialogUntilItShowsFailures(TdlgPageSaverProject& dialog)
{
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    if (dialog.actSave->isEnabled())
        dialog.actSave->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.btnCancel->text() == QStringLiteral("关闭"); }, 120000));
    EXPECT_TRUE(finished.isEmpty()) << "the dialog stays until the user closes it";
    EXPECT_TRUE(dialog.isVisible());
}

// Runs the dialog as the window does, until it closes by itself.
int RunDialog(TdlgPageSaverProject& dialog, const std::function<void()>& beforeSave = {})
{
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    if (beforeSave)
        beforeSave();
    if (dialog.actSave->isEnabled())
        dialog.actSave->trigger();
    EXPECT_TRUE(finished.wait(120000));
    return finished.isEmpty() ? -1 : finished.front().front().toInt();
}

// Records every request a page makes that does not read a local file.
class NetworkRecorder : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().scheme() != QLatin1String("file")
            && info.requestUrl().scheme() != QLatin1String("data")) {
            std::lock_guard lock(mutex);
            requests.push_back(info.requestUrl().toString());
            info.block(true);
        }
    }
    std::mutex mutex;
    QStringList requests;
};

class PageSaverDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        ServeSite(server);
    }
    TPageSaverRequest Request(QStringList addresses, const QString& title)
    {
        TPageSaverRequest request;
        request.addresses = std::move(addresses);
        request.title = title;
        request.insertPageInfo = true;
        request.nameAndVersion = QStringLiteral("Kestrow 7.0.0.1");
        request.homeAddress = QStringLiteral("https://kestrow.org/");
        return request;
    }
    QString Url(const char* path) const { return Q(server.Url(path)); }

    test::TempApp world;
    test::TestHttpServer server;
    QWebEngineProfile profile;
};

TEST_F(PageSaverDialogTest, ANewProjectIsSavedAndBrowsesOffline)
{
    TdlgPageSaverProject dialog(Request({ Url("/index.htm") }, QStringLiteral("News")), &profile);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建网页保存方案"));
    EXPECT_EQ(dialog.edProjectName->text(), QStringLiteral("News"));
    EXPECT_EQ(dialog.edSaveTo->text(), Q(world.SitesFolder() + "News/"));
    ASSERT_EQ(RunDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.SavedAddresses(), QStringList { Url("/index.htm") });

    const std::string projectFile = world.ProjectsFolder() + App().LastCategory() + "/News.kprj";
    EXPECT_EQ(dialog.ProjectFile(), Q(projectFile));
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->IsPageSaverProject);
    EXPECT_EQ(task->URL, server.Url("/index.htm"));
    EXPECT_EQ(task->Destination, world.SitesFolder() + "News/");
    TSavedFilesList list;
    list.SetText(LoadRawFile(ChangeFileExt(projectFile, ".dwn")));
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list.Records().front().description, "News");

    // A fresh browser that may not reach the network shows the copy.
    NetworkRecorder recorder;
    QWebEngineProfile offline;
    offline.setUrlRequestInterceptor(&recorder);
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&offline, &view));
    view.resize(800, 600);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    const std::string index = task->LocalFileOfAddress(server.Url("/index.htm"), "text/html");
    server.ClearRequests();
    view.load(QUrl::fromLocalFile(Q(index)));
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(loaded.front().front().toBool());
    EXPECT_EQ(view.title(), QStringLiteral("News"));
    // Both frames came from the disk and show their picture.
    QSignalSpy answered(&view, &QWebEngineView::titleChanged);
    view.page()->runJavaScript(QStringLiteral("document.title = Array.from(document.querySelectorAll('iframe'))"
                                              ".map(f => f.contentDocument.images[0].naturalWidth > 0 ? 'ok' : 'no')"
                                              ".join(',')"));
    ASSERT_TRUE(answered.wait(30000));
    EXPECT_EQ(view.title(), QStringLiteral("ok,ok"));
    std::lock_guard lock(recorder.mutex);
    EXPECT_THAT(recorder.requests, IsEmpty());
    EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST_F(PageSaverDialogTest, APageIsKeptAsShownAndAddedToTheProjectLater)
{
    {
        TdlgPageSaverProject dialog(Request({ Url("/index.htm") }, QStringLiteral("Pages")), &profile);
        ASSERT_EQ(RunDialog(dialog), QDialog::Accepted);
    }
    const std::string projectFile = world.ProjectsFolder() + App().LastCategory() + "/Pages.kprj";
    TPageSaverRequest request = Request({ Url("/built.htm") }, QString());
    request.projectFile = Q(projectFile);
    TdlgPageSaverProject dialog(request, &profile);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("添加到页面保存方案"));
    // The choice is made before the save starts by itself.
    dialog.cbSaveAsShown->setChecked(true);
    ASSERT_EQ(RunDialog(dialog), QDialog::Accepted);
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->URL, server.Url("/index.htm"));
    EXPECT_EQ(task->URLs, std::vector<std::string> { server.Url("/built.htm") });
    const std::string built = LoadTextFile(task->LocalFileOfAddress(server.Url("/built.htm"), "text/html"));
    EXPECT_THAT(built, HasSubstr("<p id=\"built\">made by a script</p>"));
    TSavedFilesList list;
    list.SetText(LoadRawFile(ChangeFileExt(projectFile, ".dwn")));
    EXPECT_EQ(list.Count(), 11) << "the earlier records stay";
}

TEST_F(PageSaverDialogTest, AThumbnailThatNeverLoadsFailsAndTheOthersAreSaved)
{
    TdlgPageSaverProject dialog(Request({ Url("/stuck.htm"), Url("/built.htm") }, QStringLiteral("Mixed")), &profile);
    // Long enough for the other page to load on a slow, busy machine.
    dialog.SetThumbTimeout(15000);
    RunDialogUntilItShowsFailures(dialog);
    EXPECT_EQ(dialog.FailedAddresses(), QStringList { Url("/stuck.htm") });
    ASSERT_EQ(dialog.FailureReasons().size(), 1) << dialog.FailureReasons().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog.FailureReasons().front(), QStringLiteral("没有保存：页面在 15 秒内没有载入完"));
    EXPECT_EQ(dialog.SavedAddresses(), QStringList { Url("/built.htm") });
    ASSERT_EQ(dialog.lbURLs->count(), 1) << "the failed page stays listed with its reason";
    EXPECT_THAT(dialog.lbURLs->item(0)->text().toStdString(), HasSubstr("15 秒"));
    // Both pages were listed in the project before the first was fetched,
    // so the one that failed can be saved again from it.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(dialog.ProjectFile().toStdString());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->URL, server.Url("/stuck.htm"));
    EXPECT_EQ(task->URLs, std::vector<std::string> { server.Url("/built.htm") });
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.btnCancel->click();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted) << "a page was saved";
}

// Whatever the mode, a file of this machine or a page that cannot be
// reached is listed with its reason, and nothing of it is stored; a page
// kept as shown keeps what its scripts built and no script that would act
// again from disk.
TEST_F(PageSaverDialogTest, PagesNotSavedAreListedWithTheirReasonAndSavedPagesDoNothingByThemselves)
{
    std::string unreachable;
    {
        test::TestHttpServer gone;
        unreachable = gone.Url("/page.htm");
    }
    for (const bool asShown : { false, true }) {
        SCOPED_TRACE(asShown);
        const QString name = asShown ? QStringLiteral("Shown") : QStringLiteral("Served");
        TdlgPageSaverProject dialog(
            Request({ QStringLiteral("file:///etc/hostname"), Q(unreachable), Url("/acting.htm") }, name), &profile);
        dialog.cbSaveAsShown->setChecked(asShown);
        RunDialogUntilItShowsFailures(dialog);
        EXPECT_EQ(dialog.FailedAddresses(), (QStringList { QStringLiteral("file:///etc/hostname"), Q(unreachable) }));
        EXPECT_EQ(dialog.FailureReasons(),
            (QStringList { QStringLiteral("没有保存：只保存网页 (http, https)"),
                QStringLiteral("没有保存：页面无法载入（服务器没有回答，或者拒绝了它）") }));
        EXPECT_EQ(dialog.SavedAddresses(), QStringList { Url("/acting.htm") });
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(dialog.ProjectFile().toStdString());
        ASSERT_NE(task, nullptr);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(task->Destination))
            EXPECT_THAT(entry.path().string(), Not(HasSubstr("hostname")));
        const std::string page = LoadTextFile(task->LocalFileOfAddress(server.Url("/acting.htm"), "text/html"));
        if (asShown) {
            EXPECT_THAT(page, HasSubstr("made by a script"));
            for (const char* acting : { "<script", "onload", "javascript:", "refresh" })
                EXPECT_THAT(page, Not(HasSubstr(acting))) << acting;
        }
        dialog.btnCancel->click();
    }
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()

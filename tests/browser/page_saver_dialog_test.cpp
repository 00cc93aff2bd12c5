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
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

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
    dialog.SetThumbTimeout(4000);
    ASSERT_EQ(RunDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.FailedAddresses(), QStringList { Url("/stuck.htm") });
    EXPECT_EQ(dialog.SavedAddresses(), QStringList { Url("/built.htm") });
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(dialog.ProjectFile().toStdString());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->URL, server.Url("/built.htm"));
    EXPECT_THAT(task->URLs, IsEmpty());
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()

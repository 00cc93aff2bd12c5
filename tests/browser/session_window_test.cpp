// Crawling a members' site from the desktop program as a user does it: log
// in on the site's form in a browser tab of the real window, save the web
// from that tab, and the project's run stores the members' pages with the
// tab's login, keeps the session beside the project (owner-only) and
// leaves the logout link alone.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "platform/owner_only_file.h"
#include "tests/support/browser_test_main.h"
#include "tests/support/cli_process.h"
#include "tests/support/core_application.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/login_site.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWebEnginePage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::Not;

// Turns a UTF-8 std::string into a QString, so that server addresses and wizard paths can go into
// Qt calls.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// True when any cookie in the tab's list has exactly this name. Value and domain are ignored, so
// this only shows that the site has handed the session cookie to the tab.
bool HoldsCookie(const std::vector<TBrowserCookie>& cookies, const std::string& name)
{
    return std::any_of(cookies.begin(), cookies.end(), [&](const TBrowserCookie& c) { return c.name == name; });
}

// runJavaScript returns at once, so this blocks until the engine calls back. The script's result
// is thrown away, and the assertion fails if WaitFor gives up before the callback has run.
void RunScript(QWebEnginePage& page, const QString& script)
{
    bool done = false;
    page.runJavaScript(script, [&](const QVariant&) { done = true; });
    ASSERT_TRUE(test::WaitFor([&] { return done; }));
}

TEST(SessionWindow, AProjectMadeFromALoggedInTabCopiesTheMembersPages)
{
    test::TempApp world;
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    test::UseUnpacedCliSettings();
    App().Settings().showSummaryOnCompletion.Set(false);
    test::TestHttpServer server;
    test::LoginSite site(server);
    TFormKestrow window;
    window.show();
    // The start-up opens the start page: the user's address comes after it.
    ASSERT_TRUE(test::WaitFor([] { return App().StartupDone(); }, std::chrono::seconds(30)));
    TframeBrowser& browser = window.Browser();
    // The user logs in on the site's form.
    browser.Navigate(Q(server.Url("/login")), true);
    // The waits build on each other: first the tab's address changes, then the server must have
    // logged the request, then the title proves the form page really loaded. The title and address
    // are printed on failure to show where the tab stopped.
    ASSERT_TRUE(test::WaitFor([&] { return browser.CurrentUrl().endsWith(QStringLiteral("/login")); }));
    ASSERT_TRUE(test::WaitFor([&] { return !server.RequestsFor("/login").empty(); }, std::chrono::seconds(20)))
        << "the tab did not ask the site";
    ASSERT_TRUE(
        test::WaitFor([&] { return browser.CurrentTitle() == QStringLiteral("Log in"); }, std::chrono::seconds(20)))
        << browser.CurrentTitle().toStdString() << " " << browser.CurrentUrl().toStdString();
    // The form is filled and submitted inside the page itself. The login therefore goes through
    // the tab's own engine, and the session cookie ends up in that tab's cookie store.
    RunScript(*browser.CurrentPage(),
        QStringLiteral("document.getElementById('user').value = 'member';"
                       "document.getElementById('password').value = 'secret';"
                       "document.getElementById('login').submit();"));
    // The Members title shows that the login was accepted. The following sid check makes sure the
    // cookie the crawl must carry is visible through Browser().Cookies().
    ASSERT_TRUE(test::WaitFor([&] { return browser.CurrentTitle() == QStringLiteral("Members"); }))
        << browser.CurrentUrl().toStdString();
    ASSERT_TRUE(test::WaitFor([&] { return HoldsCookie(browser.Cookies(), "sid"); }));

    // Save web from that tab, to run now.
    const std::string destination = world.Path("club") + "/";
    // The answer is queued before the wizard can open. It names the project club, sets the
    // destination, and presses run-now. Remaining() dropping to zero later proves the wizard
    // appeared and took the answer.
    test::DialogAnswers answers;
    answers.Then([&](QWidget* wizard) {
        wizard->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("club"));
        wizard->findChild<QLineEdit*>(QStringLiteral("edtDestination"))->setText(Q(destination));
        wizard->findChild<QAbstractButton*>(QStringLiteral("btnRunNow"))->click();
    });
    // The spy exists before the template is chosen, so a runFinished that fires quickly is still
    // caught.
    QSignalSpy finished(&window.Bridge(), &TEngineBridge::runFinished);
    emit window.saveWebTemplateChosen(
        Q(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Templates/[1-]整个网站/[1]完整站点.ktpl"));
    ASSERT_EQ(answers.Remaining(), 0) << "the wizard opened";
    ASSERT_TRUE(finished.wait(90000)) << "the run did not end";

    const std::string projectFile = world.ProjectsFolder() + "General/club.kprj";
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    ASSERT_TRUE(task);
    // The download state is loaded before any items are looked up by address.
    task->LoadDownloadState();
    for (const std::string& path : test::LoginSite::MemberPaths()) {
        // The queue lock is held for each lookup in turn and released at the end of each pass.
        TKSTask::TQueueLock lock(*task);
        const std::unique_ptr<TKSQItem> item = task->LoadItem(task->IndexOfUrl(server.Url(path)));
        ASSERT_TRUE(item) << path;
        EXPECT_TRUE(IsFinishedState(item->State)) << path << ": " << item->ResultText;
        EXPECT_TRUE(FileExists(item->LocalFile())) << path;
        // Only page c has its contents read. Its text shows that a member's page, not the login
        // form, was saved.
        if (path == "/members/c.htm") {
            EXPECT_THAT(LoadTextFile(item->LocalFile()), HasSubstr("Members' page c."));
        }
    }
    // The logout link is checked two ways: the site never saw a logout, and the server recorded no
    // request for it.
    EXPECT_FALSE(site.LoggedOut());
    EXPECT_TRUE(server.RequestsFor("/logout").empty());

    ASSERT_TRUE(CarriesSession(projectFile));
    EXPECT_TRUE(IsOwnerOnly(CookieFileOf(projectFile)));
    const std::string session = LoadTextFile(CookieFileOf(projectFile));
    EXPECT_THAT(session, HasSubstr("#HttpOnly_127.0.0.1\t"));
    EXPECT_THAT(LoadTextFile(projectFile), Not(HasSubstr("sid")));
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()

// The tabbed browser for scripts/screenshots: tabs over a few stored pages
// (browser_tabs), a page whose pop-up was stopped (browser_popups), a page
// in design mode (browser_design) and a project's summary report
// (report_in_browser), and a copied site's page opened offline as the
// pages list opens it (offline_page). Pages come from a temporary folder; the report is
// the one the program writes for a prepared project.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "outputs/reports/project_report.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/interface_language.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace ks {

namespace {

// Creates missing parent folders first, since pages go into subfolders of a fresh temporary
// folder. The text is written in binary mode, byte for byte.
void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps the event loop turning for ms milliseconds, in slices of up to 20 ms, so pages keep
// loading and painting while the caller waits.
void Pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Turns the event loop until done() holds or ms milliseconds pass (15 s by default). It checks
// done() once more at the end, so a condition met on the last pass still counts; the result says
// whether it held.
bool Until(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The title is used as both the document title and the heading. Both arguments are inserted as
// given, so body may carry markup and script.
std::string Page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title
        + "</title><style>body{font-family:sans-serif;margin:24px;color:#222}h1{color:#2a5d8f}"
          "a{color:#1a56a0}</style></head><body><h1>"
        + title + "</h1>" + body + "</body></html>";
}

// The browser in a window with its address and search boxes above it.
struct TBrowserWindow {
    // Declared before browser, so it is built first. setCentralWidget later makes the parentless
    // browser the window's child, and the window deletes it when it is destroyed.
    QMainWindow window;
    TframeBrowser* browser = new TframeBrowser(BrowserIniPath());

    TBrowserWindow()
    {
        window.setWindowTitle(QStringLiteral("Kestrow"));
        window.setGeometry(20, 20, 1000, 700);
        // Toolbar texts go through the main window's translation context, so they appear in the
        // language in use, as in the program's window.
        auto* bar = window.addToolBar(QCoreApplication::translate("ks::TFormKestrow", "网页"));
        bar->addAction(QCoreApplication::translate("ks::TFormKestrow", "后退"));
        bar->addAction(QCoreApplication::translate("ks::TFormKestrow", "前进"));
        bar->addWidget(browser->Toolbar().AddressBox());
        bar->addAction(QCoreApplication::translate("ks::TFormKestrow", "转到"));
        bar->addSeparator();
        bar->addWidget(browser->Toolbar().SearchBox());
        bar->addAction(QCoreApplication::translate("ks::TFormKestrow", "搜索"));
        window.setCentralWidget(browser);
        // As the window does: the report pages speak the language in use.
        browser->SetReportLanguage(LanguageCodeInUse());
        window.show();
    }

    // Navigates to the local file and waits up to the default 15 s for loadFinished; a load that
    // never finishes just returns after the wait. The connection is removed because its lambda
    // refers to a local that goes away on return.
    void Open(const std::string& path, bool newTab)
    {
        bool loaded = false;
        const auto done = QObject::connect(browser, &TframeBrowser::loadFinished, [&loaded] { loaded = true; });
        browser->Navigate(QUrl::fromLocalFile(QString::fromStdString(path)).toString(), newTab);
        Until([&loaded] { return loaded; });
        QObject::disconnect(done);
    }

    int Save(const QString& out)
    {
        // Waits 800 ms for late painting, then grabs the window's frame area, title bar included,
        // from the primary screen. Returns 0 when the picture was written and 1 otherwise.
        Pause(800);
        const QRect area = window.frameGeometry();
        const QPixmap picture
            = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        return picture.save(out) ? 0 : 1;
    }
};

// Opens three pages, the last two in new tabs, so the tab whose title is too long shows cut short.
// index.html ends as the current tab, with the search box filled and the bottom strip on its links
// list.
int ShowTabs(const std::string& folder, const QString& out)
{
    TBrowserWindow shown;
    const std::string links = "<p>A copy of the site, stored on disk and browsed offline.</p><ul>"
                              "<li><a href='guide.html'>Installation guide</a></li>"
                              "<li><a href='news.html'>版本 7.0 发布</a></li>"
                              "<li><a href='faq.html'>Frequently asked questions</a></li></ul>";
    WriteFile(folder + "/index.html", Page("Example — Home", links));
    WriteFile(folder + "/guide.html", Page("Installation guide", "<p>Unpack, run, done.</p>"));
    WriteFile(folder + "/long.html",
        Page("A page whose title is far too long to fit on its tab", "<p>The tab shows 37 characters and dots.</p>"));
    shown.Open(folder + "/guide.html", false);
    shown.Open(folder + "/long.html", true);
    shown.Open(folder + "/index.html", true);
    shown.browser->Toolbar().SetSearchText(QStringLiteral("fish & chips"));
    shown.browser->Strip().Show(TBrowserBottomStrip::Links);
    return shown.Save(out);
}

// The page's script opens two windows as it loads. The wait lasts until the strip lists at least
// two stopped pop-ups, or until 15 s pass.
int ShowPopups(const std::string& folder, const QString& out)
{
    TBrowserWindow shown;
    WriteFile(folder + "/offers.html",
        Page("Special offers",
            "<p>This page opens two windows by itself; both were stopped and are listed below. "
            "Double-click one to open it, or hold Shift to let a page's window through.</p>"
            "<script>window.open('ad-1.html');window.open('http://ads.example.com/banner?id=42');</script>"));
    shown.Open(folder + "/offers.html", false);
    Until([&] { return shown.browser->Strip().StoppedPopupList().size() >= 2; });
    return shown.Save(out);
}

int ShowDesign(const std::string& folder, const QString& out)
{
    TBrowserWindow shown;
    WriteFile(folder + "/about.html",
        Page("关于我们",
            "<p>We make <b>Kestrow</b>, a program that copies web sites for reading offline.</p>"
            "<ul><li>Edit any stored page in place</li><li>Bold, lists, links and colours</li></ul>"
            "<p style='background:#ffff00'>This paragraph was highlighted in design mode.</p>"));
    shown.Open(folder + "/about.html", false);
    // Design mode is turned on after Open returns, so it applies to the page already loaded.
    shown.browser->SetDesignMode(true);
    return shown.Save(out);
}

// Saves a project with fixed counters (128 pages, 121 saved, 7 errors) and shows its summary in
// the browser. loadFinished is connected before ShowProjectSummary, so a report that loads at once
// is not missed.
int ShowReport(const QString& out)
{
    TBrowserWindow shown;
    TKSTask task;
    task.FileName = App().ProjectsFolder() + "General/example_docs.kprj";
    task.URL = "http://www.example.com/docs/";
    task.Destination = App().MyWebsitesFolder() + "example_docs/";
    task.TotalPages = 128;
    task.PagesSaved = 121;
    task.PageErrors = 7;
    task.SaveProject();
    bool loaded = false;
    QObject::connect(shown.browser, &TframeBrowser::loadFinished, [&loaded] { loaded = true; });
    ShowProjectSummary(&task, true, *shown.browser);
    Until([&loaded] { return loaded; });
    return shown.Save(out);
}

// A copied site opened as the pages list opens a stored page: through its
// copy's own origin, with its style sheet, picture and script-built line.
int ShowOfflinePage(const QString& out)
{
    TBrowserWindow shown;
    // A page of a real copy instead: KESTROW_SHOT_STORED_SITE names the
    // copy's folder, KESTROW_SHOT_STORED_PAGE the page.
    if (const QString stored = qEnvironmentVariable("KESTROW_SHOT_STORED_PAGE"); !stored.isEmpty()) {
        // The project file holds only a Destination key set to the stored site's folder. That key
        // is what ties the page opened next to a copy.
        WriteFile(App().ProjectsFolder() + "stored.kprj",
            "[Project]\r\nDestination=" + qEnvironmentVariable("KESTROW_SHOT_STORED_SITE").toStdString() + "\r\n");
        shown.Open(stored.toStdString(), false);
        return shown.Save(out);
    }
    const std::string folder = App().MyWebsitesFolder() + "example_manual/";
    // The project file names this folder as its destination, so the page written below lies inside
    // a project's copy.
    WriteFile(App().ProjectsFolder() + "example_manual.kprj", "[Project]\r\nDestination=" + folder + "\r\n");
    WriteFile(folder + "www.example.com/manual/style.css",
        "body{font-family:serif;margin:0;background:#f4f1ea;color:#333}"
        "header{background:#2b4c6f;color:#fff;padding:14px 28px;font:bold 22px sans-serif}"
        "main{padding:8px 28px}h1{color:#2b4c6f;border-bottom:2px solid #c9a227}"
        "#built{background:#e6f0d8;border-left:4px solid #5a8f29;padding:6px 10px}");
    // A 360 by 90 banner: a blue block with a gold band over its bottom 30 pixels and the title
    // centred in the top 60. It is saved where the page's img element points.
    QImage picture(360, 90, QImage::Format_RGB32);
    picture.fill(QColor(0x2b, 0x4c, 0x6f));
    QPainter painter(&picture);
    painter.fillRect(0, 60, 360, 30, QColor(0xc9, 0xa2, 0x27));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("sans-serif"), 18, QFont::Bold));
    painter.drawText(QRect(0, 0, 360, 60), Qt::AlignCenter, QStringLiteral("Example Manual"));
    painter.end();
    // QImage::save does not create folders, so the img folder is made first.
    std::filesystem::create_directories(folder + "www.example.com/manual/img");
    picture.save(QString::fromStdString(folder + "www.example.com/manual/img/banner.png"));
    // The style sheet and picture are linked by relative addresses, and one line is written by
    // document.write. Each of the three appears only when loaded from the copy's folder with
    // scripts running.
    WriteFile(folder + "www.example.com/manual/index.htm",
        "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Example Manual — Introduction</title>"
        "<link rel='stylesheet' href='style.css'></head><body><header>Example Manual 7.0</header><main>"
        "<h1>1. Introduction</h1><p><img src='img/banner.png' alt='banner'></p>"
        "<p>This page is a stored copy, opened offline from the project's pages list. "
        "Its style sheet, its picture and its script come from the copy's own folder.</p>"
        "<script>document.write(\"<p id='built'>This line was written by the page's script.</p>\")</script>"
        "<p><a href='install.htm'>2. Installation</a></p></main></body></html>");
    shown.Open(folder + "www.example.com/manual/index.htm", false);
    return shown.Save(out);
}

} // namespace

// name: browser_tabs, browser_popups, browser_design, report_in_browser or offline_page;
// -1 for any other name.
int ShowBrowserView(const QString& name, const QString& out)
{
    // This replaces any flags already set. It only takes effect if set before the browser engine
    // starts, which is why it comes first here.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // The temporary folder and everything written into it are removed when this function returns,
    // after the picture is saved.
    QTemporaryDir pages;
    // Tabs, pop-ups and design views write their pages under this folder; ShowReport and
    // ShowOfflinePage ignore it and write under the app's folders.
    const std::string folder = pages.path().toStdString() + "/www.example.com";
    if (name == QStringLiteral("browser_tabs"))
        return ShowTabs(folder, out);
    if (name == QStringLiteral("browser_popups"))
        return ShowPopups(folder, out);
    if (name == QStringLiteral("browser_design"))
        return ShowDesign(folder, out);
    if (name == QStringLiteral("report_in_browser"))
        return ShowReport(out);
    if (name == QStringLiteral("offline_page"))
        return ShowOfflinePage(out);
    // -1 lets the caller go on to its other view names.
    return -1;
}

} // namespace ks

// Under AddressSanitizer: the browser engine (an uninstrumented system
// library whose allocations still pass through the sanitizer's operator
// new/delete) frees some objects through a base of another size, reported as
// new-delete-type-mismatch when a page is released. Not the program's fault;
// every other check stays on.
extern "C" const char* __asan_default_options()
{
    // The sanitizer reads these defaults at startup; options given at run time in ASAN_OPTIONS are
    // applied on top of them.
    return "new_delete_type_mismatch=0";
}

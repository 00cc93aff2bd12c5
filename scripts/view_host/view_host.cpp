// kestrow-view-host: shows one view of the desktop program on its own, over a
// prepared projects folder in a private home folder, and saves a picture of
// it: what scripts/screenshots draws for views the main window does not host
// yet. Not installed; not the program.
//
//   kestrow-view-host --screenshot-view projects --out projects.png
//
// Views: projects (the tree with categories, an active and running project,
// a listed one, and the context menu), schedule, start_page, delete, options,
// wizard_new_project, downloading (the progress graph and the connections a
// minute into a crawl), graph_rescaled (the progress graph after its axes
// grew), pages (a project's stored pages), explorer (the queue explorer over
// a project's queue, with its pop-up menu open), editor_<page> (the project
// editor on each page) and file_types (the file-type group dialog).
#include "engine/app/app_context.h"
#include "engine/app/project_delete.h"
#include "engine/crawl/connection_snapshot.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "platform/app_folders.h"
#include "ui/browser/copy_scheme.h"
#include "ui/common/project_stats.h"
#include "ui/dialogs/delete_project_dialog.h"
#include "ui/dialogs/new_project_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/schedule_dialog.h"
#include "ui/dialogs/start_page_dialog.h"
#include "ui/main_window/interface_language.h"
#include "ui/project_editor/edit_task_dialog.h"
#include "ui/project_editor/file_type_dialog.h"
#include "ui/project_editor/filter_page.h"
#include "ui/project_editor/project_page.h"
#include "ui/project_pages/project_pages_frame.h"
#include "ui/projects/form_tasks.h"
#include "ui/queue_explorer/form_explore.h"
#include "ui/run_views/connections_frame.h"
#include "ui/run_views/progress_graph.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace ks {
// browser_views.cpp: the tabbed browser's views; -1 for a name it does not know.
int ShowBrowserView(const QString& name, const QString& out);
// view_host_saver.cpp: the save list, page links and page saver views.
int ShowSaverView(const QString& name, const QString& out);
} // namespace ks

namespace {

using namespace ks;

// Parent folders are made first, then the text is written byte for byte; an empty text makes an
// empty file.
void Write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Saves a project file at relative under the projects folder, with its site folder named by the
// last part of relative (General/example_docs gives example_docs/). It tracks the project as
// active and puts three files in the site folder. With a schedule, the project is saved as
// scheduled with a fixed next run. Returns the project file's path.
std::string MakeProject(const std::string& relative, const std::string& schedule = {})
{
    TKSTask task;
    task.FileName = App().ProjectsFolder() + relative + ".kprj";
    task.URL = "http://www.example.com/";
    task.Destination = App().MyWebsitesFolder() + std::filesystem::path(relative).filename().string() + "/";
    task.StartPageType = TStartPageType::SimpleContents;
    task.PagesSaved = 12;
    if (!schedule.empty()) {
        task.Schedule = schedule;
        task.Status = TProjectStatus::Scheduled;
        task.NextRun = EncodeDateTime(2030, 5, 17, 8, 0, 0);
    }
    task.SaveProject();
    App().TrackActiveProject(task);
    Write(task.Destination + "www.example.com/index.html", "<html></html>");
    Write(task.Destination + "www.example.com/docs/guide.html", "<html></html>");
    Write(task.Destination + "www.example.com/images/logo.png", "");
    return task.FileName;
}

// The three projects the views single out: the one shown running, the scheduled one, and another
// that the projects view selects.
struct Projects {
    std::string running;
    std::string listed;
    std::string other;
};

// Makes projects in three categories plus a nested Work/Archive, and an empty 新闻 folder, so the
// tree shows categories with and without projects. Of the seven projects, only three paths are
// kept.
Projects MakeProjects()
{
    Projects made;
    made.running = MakeProject("General/example_docs");
    made.other = MakeProject("General/kestrow_org");
    made.listed = MakeProject("General/news_site", "Weekly every Mon, Fri at 08:00:00");
    MakeProject("General/博客");
    MakeProject("文档站点/manual");
    MakeProject("Work/intranet");
    MakeProject("Work/Archive/old_site");
    std::filesystem::create_directories(App().ProjectsFolder() + "新闻");
    return made;
}

// Must run before TKSApp is built: HOME, the XDG folders and QSettings all point into the
// temporary folder, so the app's folders and settings come from there. Documents is made because
// the new home folder starts empty.
void SetUpHome(const QTemporaryDir& dir)
{
    const std::string base = dir.path().toStdString();
    std::filesystem::create_directories(base + "/home/Documents");
    ::setenv("HOME", (base + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    ::setenv("KESTROW_NO_KEYCHAIN", "1", 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(base + "/config"));
}

// Turns the event loop for ms milliseconds so layout, painting and timers run before a grab.
void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The screen under the given windows, as one picture.
bool Save(const QList<QWidget*>& windows, const QString& file)
{
    // A null QRect united with a frame gives that frame, so the area grows to cover every window.
    // For example, a panel plus a menu popping out to its right gives one wider rectangle.
    QRect area;
    for (const QWidget* window : windows)
        area = area.united(window->frameGeometry());
    QScreen* screen = QGuiApplication::primaryScreen();
    // The screen is grabbed rather than each widget, so frames and pop-ups lying over the windows
    // are in the picture.
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return picture.save(file);
}

// The side bar's projects panel as the main window shows it.
QWidget* ProjectsPanel(TFormTasks*& view, TKSEngine& engine)
{
    // The panel has no parent and goes to the caller. The tree view is handed back through the
    // reference so the caller can drive it.
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setWindowTitle(QStringLiteral("Kestrow"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* caption = new QLabel(QCoreApplication::translate("ks::TFormKestrow", "方案"), panel);
    caption->setContentsMargins(6, 3, 6, 3);
    caption->setStyleSheet(QStringLiteral("background: palette(mid); color: palette(bright-text); font-weight: bold;"));
    layout->addWidget(caption);
    view = new TFormTasks(engine, panel);
    layout->addWidget(view, 1);
    return panel;
}

int ShowProjects(const Projects& made, TKSEngine& engine, const QString& out)
{
    App().SetLastTask(made.running);
    TFormTasks* view = nullptr;
    std::unique_ptr<QWidget> panel(ProjectsPanel(view, engine));
    panel->setGeometry(20, 20, 280, 330);
    panel->show();
    Wait(200);
    // The running project stays the active one while another is selected.
    App().ActiveTask()->Status = TProjectStatus::Downloading;
    // These steps come after the panel is shown and has waited 200 ms.
    view->SetRunningProject(QString::fromStdString(made.running));
    view->Tree()->expandAll();
    view->SelectPath(QString::fromStdString(made.other));
    // The menu opens 40 pixels right of the selected row's centre; the row's viewport coordinates
    // are turned into screen ones.
    const QRect row = view->Tree()->visualRect(view->Tree()->currentIndex());
    // Commands are updated before the menu pops up, so its items match the selected project.
    view->UpdateCommands();
    view->ContextMenu()->popup(view->Tree()->viewport()->mapToGlobal(row.center() + QPoint(40, 0)));
    Wait(400);
    // Both the panel and the menu are grabbed, so the picture includes the part of the menu that
    // reaches past the panel.
    const bool saved = Save({ panel.get(), view->ContextMenu() }, out);
    view->ContextMenu()->hide();
    return saved ? 0 : 1;
}

// Places the dialog at 40,40, shows it without running its own event loop, and waits 600 ms before
// the grab. Returns 0 when the picture was written and 1 otherwise.
int ShowDialog(QDialog& dialog, const QString& out)
{
    dialog.move(40, 40);
    dialog.show();
    Wait(600);
    return Save({ &dialog }, out) ? 0 : 1;
}

// An empty address makes an idle connection with no status line. A size of 0 with bytes received
// is how slot 2 below shows a file of unknown size.
TConnectionSnapshot Worker(int slot, const std::string& address, std::int64_t received, std::int64_t size)
{
    TConnectionSnapshot worker;
    worker.slot = slot;
    worker.busy = !address.empty();
    worker.address = address;
    worker.statusText = worker.busy ? "HTTP/1.1 200 OK" : "";
    worker.bytesReceived = received;
    worker.contentLength = size;
    return worker;
}

// The Downloading panel a minute into a crawl: its samples and five
// connections, one of them idle and one fetching a file of unknown size.
int ShowDownloading(const QString& out)
{
    // The setting is five connections, one for each snapshot below.
    App().Settings().connections.Set(5);
    const std::vector<TConnectionSnapshot> workers {
        Worker(0, "http://www.example.com/docs/guide/installation.html", 18432, 24576),
        Worker(1, "http://www.example.com/images/screenshot-large.png", 102400, 409600),
        Worker(2, "http://www.example.com/news/archive.php?year=2025", 6144, 0),
        Worker(3, "http://www.example.com/downloads/manual.pdf", 1843200, 2048000),
        Worker(4, "", 0, 0),
    };
    QSplitter splitter(Qt::Vertical);
    splitter.setWindowTitle(QStringLiteral("Kestrow"));
    auto* graph = new TframeProgressGraph(&splitter);
    // The lambda holds its own copy of the snapshots and returns them each time the view asks.
    auto* connections = new TframeConnections([workers] { return workers; }, &splitter);
    splitter.addWidget(graph);
    splitter.addWidget(connections);
    splitter.setGeometry(20, 20, 760, 560);
    splitter.setSizes({ 320, 240 });
    // A crawl that gathers speed over its first minute.
    TProjectCounters counters;
    double kilobytes = 0;
    for (int second = 1; second <= 64; ++second) {
        // Each second adds 1.6 KB more than the one before, plus a sine wobble of up to 12 KB. For
        // example, second 1 adds 15 + 1.6 + 12·sin(0.4), about 21.3 KB.
        kilobytes += 15.0 + 1.6 * second + 12.0 * std::sin(second / 2.5);
        counters.pagesSaved = second * 2;
        // Integer division gives no errors for seconds 1 to 19, then 1, 2 and 3 from seconds 20,
        // 40 and 60.
        counters.pageErrors = second / 20;
        counters.totalPages = second * 3 + 40;
        counters.resourcesSaved = second * 3;
        counters.resourceErrors = second / 30;
        counters.totalResources = second * 4 + 60;
        counters.totalBytes = static_cast<std::int64_t>(kilobytes * 1024);
        // All 64 samples go in before the splitter is shown, so the graph's first paint already
        // holds them.
        graph->Sample(counters, second, true);
    }
    splitter.show();
    Wait(300);
    // Refresh is called once the view is shown and laid out, and the grab waits another 300 ms for
    // it to paint.
    connections->Refresh();
    Wait(300);
    return Save({ &splitter }, out) ? 0 : 1;
}

// The progress graph after its axes grew during a run: a slow first half
// minute, then a burst ten times as fast. Each sample is painted before the
// next, as in the window, so what a rescale leaves behind would show.
int ShowGraphRescaled(const QString& out)
{
    TframeProgressGraph graph;
    graph.setWindowTitle(QStringLiteral("Kestrow"));
    graph.setGeometry(20, 20, 760, 320);
    graph.show();
    Wait(300);
    TProjectCounters counters;
    double kilobytes = 0;
    for (int second = 1; second <= 45; ++second) {
        // Seconds 1 to 30 add 2.1 to 5 KB each. From second 31 the step jumps to 290 KB and grows
        // by 40 a second, reaching 850 KB at second 45, so the byte axis has to grow.
        kilobytes += second <= 30 ? 2.0 + 0.1 * second : 250.0 + 40.0 * (second - 30);
        counters.pagesSaved = second;
        counters.totalPages = second + 12;
        counters.resourcesSaved = 2 * second;
        counters.totalResources = 2 * second + 20;
        counters.totalBytes = static_cast<std::int64_t>(kilobytes * 1024);
        graph.Sample(counters, second, true);
        // Waiting after each sample lets it paint before the next one; 45 samples take about 2.7
        // s.
        Wait(60);
    }
    Wait(300);
    return Save({ &graph }, out) ? 0 : 1;
}

// A project whose queue file lists pages stored on disk, and a few items
// the list leaves out (media, a page not stored).
std::string MakePagesProject()
{
    TKSTask task;
    task.FileName = App().ProjectsFolder() + "General/example_docs.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = App().MyWebsitesFolder() + "example_docs/";
    task.SaveProject();
    const std::vector<std::pair<std::string, std::string>> pages {
        { "http://www.example.com/", "Example — Home" },
        { "http://www.example.com/docs/", "Documentation" },
        { "http://www.example.com/docs/guide/installation.html", "Installation guide" },
        { "http://www.example.com/docs/guide/first-project.html", "Your first project" },
        { "http://www.example.com/docs/reference/settings.html", "Settings reference" },
        { "http://www.example.com/news/archive.php?year=2025", "News archive 2025" },
        { "http://www.example.com/news/2025/12/release.html", "版本 7.0 发布" },
        { "http://www.example.com/about.html", "关于我们" },
        { "http://www.example.com/contact.html", "" },
        { "http://www.example.com/faq.html", "Frequently asked questions" },
    };
    std::string queue;
    for (const auto& [address, title] : pages) {
        // Each entry is two lines ending in CRLF: the address, then a tab-separated record. A
        // stored file is written where the task places that address, so the list finds each page
        // on disk.
        queue += address + "\r\n10\tHTTP/1.1 200 OK\tHTML\ttext/html\t1\t\t\t1\t" + title + "\t5120\t\t\r\n";
        Write(task.LocalFileOfAddress(address, "text/html"), "<html></html>");
    }
    // No file is written for these two. later.html's record has an empty status and a size of 0.
    queue += "http://www.example.com/images/logo.png\r\n5\tHTTP/1.1 200 OK\tImages\timage/png\t1\t\t\t1\t\t900\t\t\r\n";
    queue += "http://www.example.com/later.html\r\n0\t\tHTML\t\t1\t\t\t1\t\t0\t\t\r\n";
    Write(task.GetDownloadStatePath(), queue);
    return task.FileName;
}

int ShowPages(const QString& out)
{
    TframeProjectPages pages;
    pages.setWindowTitle(QStringLiteral("Kestrow"));
    pages.setGeometry(20, 20, 300, 360);
    pages.FillForProject(QString::fromStdString(MakePagesProject()));
    pages.show();
    // Row 2 is made current, so a row inside the list shows selected.
    pages.setCurrentIndex(pages.model()->index(2, 0));
    Wait(400);
    return Save({ &pages }, out) ? 0 : 1;
}

// The wizard for a web page, with the first delivered template.
int ShowNewProjectWizard(const QString& out)
{
    const std::vector<std::string> templates = App().Templates();
    // Takes what follows the first equals sign of the first entry. An entry without one gives npos
    // + 1, which is 0, so the whole entry is used. With no templates the wizard gets an empty
    // name.
    const std::string templateFile
        = templates.empty() ? std::string() : templates.front().substr(templates.front().find('=') + 1);
    TdlgNewProject dialog(QStringLiteral("http://www.example.com/docs/index.html"), QStringLiteral("Docs"),
        QString::fromStdString(templateFile));
    return ShowDialog(dialog, out);
}

// The active project's queue in every state and mark, some rows selected
// and the pop-up menu open on its marking sub-menu.
int ShowExplorer(const QString& out)
{
    TKSTask task;
    task.FileName = App().ProjectsFolder() + "General/example_docs.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = App().MyWebsitesFolder() + "example_docs/";
    task.SaveProject();
    struct Item {
        const char* address;
        const char* record; // from the state to the title; size and frame flag follow
    };
    const Item items[] = {
        { "http://www.example.com/",
            "10\tHTTP/1.1 200 OK\tHTML\ttext/html\t0\t\tSat, 01 Nov 2026 10:00:00 GMT\t1\tExample — Home" },
        { "http://www.example.com/docs/",
            "10\tHTTP/1.1 200 OK\tHTML\ttext/html\t1\thttp://www.example.com/\t\t1\t文档" },
        { "http://www.example.com/images/logo.png",
            "5\tHTTP/1.1 200 OK\tImages\timage/png\t1\thttp://www.example.com/\tMon, 03 Nov 2026 08:12:00 GMT\t1\t" },
        { "http://www.example.com/docs/guide/installation.html",
            "1\t\tHTML\t\t2\thttp://www.example.com/docs/\t\t1\tInstallation guide" },
        { "http://www.example.com/docs/old-page.html",
            "3\tHTTP/1.1 404 Not Found\tHTML\ttext/html\t2\thttp://www.example.com/docs/\t\t1\tOld page" },
        { "http://www.example.com/style/site.css",
            "10\tHTTP/1.1 200 OK\tStyles\ttext/css\t1\thttp://www.example.com/\t\t2\t" },
        { "http://www.example.com/news/2025/12/release.html",
            "0\t\tHTML\t\t2\thttp://www.example.com/\t\t1\t版本 7.0 发布" },
        { "http://www.example.com/downloads/manual.pdf",
            "0\tTransfer Incomplete (524288 "
            "bytes)\tDocuments\tapplication/pdf\t2\thttp://www.example.com/docs/\t\t1\tManual" },
        { "http://www.example.com/videos/intro.mp4", "0\t\tVideo\t\t2\thttp://www.example.com/\t\t0\tIntroduction" },
        { "http://www.example.com/about.html",
            "10\tHTTP/1.1 200 OK\tHTML\ttext/html\t1\thttp://www.example.com/\t\t1\t关于我们" },
        { "http://www.example.com/contact.html", "3\tConnection refused\tHTML\t\t1\thttp://www.example.com/\t\t1\t" },
        { "http://www.example.com/images/banner.jpg",
            "5\tHTTP/1.1 200 OK\tImages\timage/jpeg\t1\thttp://www.example.com/\t\t1\t" },
    };
    std::string queue;
    // Sizes run size*3 % 70001 + 512 from 900: 900, 3212, 10148, 30956 and so on, so rows show
    // different sizes.
    int size = 900;
    for (const Item& item : items) {
        // Each record gets its size and two final tabs, giving lines of the same shape as those
        // MakePagesProject writes.
        queue += std::string(item.address) + "\r\n" + item.record + "\t" + std::to_string(size) + "\t\t\r\n";
        size = size * 3 % 70001 + 512;
    }
    Write(task.GetDownloadStatePath(), queue);
    App().LoadActiveTask(task.FileName);

    // The explorer is built after the queue file is written and the project loaded as active.
    // Reload is called once the explorer is shown.
    TFormExplore explorer;
    explorer.setGeometry(20, 20, 980, 420);
    explorer.show();
    explorer.Reload();
    // Rows 4 and 10 are added to the selection as whole rows; the menu then opens over row 10's
    // fourth column.
    for (const int row : { 4, 10 })
        explorer.List().selectionModel()->select(
            explorer.List().model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Wait(300);
    const QRect row = explorer.List().visualRect(explorer.List().model()->index(10, 3));
    explorer.UpdateMenu();
    explorer.Menu().popup(explorer.List().viewport()->mapToGlobal(row.center()));
    Wait(300);
    // The sub-menu is found by object name. It is made the menu's active action and popped up at
    // the right edge of its entry, so both menus show open.
    auto* download = explorer.Menu().findChild<QMenu*>(QStringLiteral("pmiDownload"));
    explorer.Menu().setActiveAction(download->menuAction());
    download->popup(explorer.Menu().mapToGlobal(explorer.Menu().actionGeometry(download->menuAction()).topRight()));
    Wait(400);
    // The explorer and both menus are grabbed together, since the menus may reach past the
    // explorer's frame.
    const bool saved = Save({ &explorer, &explorer.Menu(), download }, out);
    explorer.Menu().hide();
    return saved ? 0 : 1;
}

// The project editor on one of its pages ("editor_<page>"), over a project
// with a login, filters, notes and a schedule; "file_types" is the file-type
// group dialog its file-type page opens.
int ShowEditor(const Projects& made, const QString& name, const QString& out)
{
    // file_types has no editor_ prefix and is checked first. The dialog shows group 1 of the
    // file-type lists; at() throws if fewer than two groups exist.
    if (name == QStringLiteral("file_types")) {
        TdlgEditFileType dialog(QString::fromStdString(App().FileTypesPath()));
        const TFileTypeLists lists = App().FileTypeLists();
        dialog.SetGroup(
            QString::fromStdString(lists.FileTypeNames.at(1)), QString::fromStdString(lists.FileTypeExtensions.at(1)));
        return ShowDialog(dialog, out);
    }
    const std::vector<std::pair<const char*, TdlgEditTask::TPage>> pages {
        { "editor_project", TdlgEditTask::ProjectPage }, { "editor_method", TdlgEditTask::MethodPage },
        { "editor_file_types", TdlgEditTask::FileTypesPage }, { "editor_links", TdlgEditTask::LinksPage },
        { "editor_url_filters", TdlgEditTask::UrlFiltersPage }, { "editor_include", TdlgEditTask::IncludePage },
        { "editor_exclude", TdlgEditTask::ExcludePage }, { "editor_notes", TdlgEditTask::NotesPage },
        { "editor_schedule", TdlgEditTask::SchedulePage }, { "editor_summary", TdlgEditTask::SummaryPage }
    };
    const auto page = std::find_if(
        pages.begin(), pages.end(), [&name](const auto& p) { return name == QString::fromLatin1(p.first); });
    // An editor_ name not in the table returns 2, the same code as an unknown view.
    if (page == pages.end())
        return 2;
    // The scheduled project is changed in memory before the dialog loads it, so each page has
    // something to show: addresses, a login, notes, file types, depth and filters.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(made.listed);
    task->URLs = { "http://www.example.com/news/", "http://www.example.com/sport/?q=<b>" };
    task->UserName = "ann";
    task->Password = "secret";
    task->Description = "每周的新闻网站";
    task->Keywords = "新闻, 体育";
    task->Template.FileTypes = { ".gif", ".jpg", ".png", ".mp3" };
    task->Template.Depth = 3;
    task->Template.IncludeFilters = { "[AL]news", "[LT]体育" };
    task->Template.ExcludeFilters = { "[PL]logout", "[ML]/ads/" };
    TdlgEditTask dialog;
    dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
    dialog.FirstShow();
    dialog.Include().Edit()->setText(QStringLiteral("news"));
    // Shown first and then turned to the page, as a user does.
    dialog.move(40, 40);
    dialog.show();
    Wait(300);
    dialog.ShowPage(page->second);
    Wait(600);
    return Save({ &dialog }, out) ? 0 : 1;
}

int ShowView(const QString& name, const QString& out)
{
    // Saver and browser views are tried first and answer -1 for names they do not know. Those
    // views, and explorer, downloading, graph_rescaled and pages, are settled before the engine
    // and the sample projects are made.
    if (const int shown = ShowSaverView(name, out); shown >= 0)
        return shown;
    if (name == QStringLiteral("explorer"))
        return ShowExplorer(out);
    if (name == QStringLiteral("downloading"))
        return ShowDownloading(out);
    if (name == QStringLiteral("graph_rescaled"))
        return ShowGraphRescaled(out);
    if (name == QStringLiteral("pages"))
        return ShowPages(out);
    if (const int browser = ShowBrowserView(name, out); browser >= 0)
        return browser;
    // The engine and the seven sample projects are made here for the views below that need them.
    TKSEngine engine;
    const Projects made = MakeProjects();
    if (name == QStringLiteral("projects"))
        return ShowProjects(made, engine, out);
    if (name == QStringLiteral("schedule")) {
        TdlgSchedule dialog;
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(made.listed);
        dialog.SetSchedule(task->Schedule, task->NextRun);
        return ShowDialog(dialog, out);
    }
    if (name == QStringLiteral("start_page")) {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(made.running);
        TdlgProjectStartPage dialog(*task);
        return ShowDialog(dialog, out);
    }
    if (name == QStringLiteral("delete")) {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(made.running);
        const TSiteFolderCheck check = CheckSiteFolder(task->FileName, task->Destination);
        TdlgDeleteProject dialog;
        dialog.setWindowTitle(QString::fromUtf8(kDeleteProjectCaption) + QString::fromStdString(task->ProjectName()));
        dialog.SetFolder(QString::fromStdString(task->Destination).chopped(1));
        dialog.OfferFolder(check.offered, check.preTicked, QString::fromStdString(check.reason));
        // The folder tree with what the site folder holds, opened.
        dialog.show();
        // The tree is expanded in three passes 200 ms apart, so folders that appear only after an
        // earlier pass are opened too.
        for (int pass = 0; pass < 3; ++pass) {
            Wait(200);
            dialog.findChild<QTreeView*>()->expandAll();
        }
        return ShowDialog(dialog, out);
    }
    if (name == QStringLiteral("wizard_new_project"))
        return ShowNewProjectWizard(out);
    if (name == QStringLiteral("options")) {
        TdlgOptions dialog;
        return ShowDialog(dialog, out);
    }
    if (name.startsWith(QStringLiteral("editor_")) || name == QStringLiteral("file_types"))
        return ShowEditor(made, name, out);
    // An unknown name is reported on standard error and returns 2, which main passes on as the
    // exit code.
    std::cerr << "unknown view: " << name.toStdString() << "\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // The browser engine shares its drawing context with the widgets (the
    // browser views).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ks::RegisterCopyScheme();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        { QStringLiteral("screenshot-view"), QStringLiteral("The view to show."), QStringLiteral("name") });
    parser.addOption({ QStringLiteral("out"), QStringLiteral("The picture to write."), QStringLiteral("file") });
    parser.addHelpOption();
    parser.process(application);
    // Both options are required. showHelp prints the help and ends the process with code 2.
    if (!parser.isSet(QStringLiteral("screenshot-view")) || !parser.isSet(QStringLiteral("out")))
        parser.showHelp(2);
    // home lives until main returns, so the private home folder lasts for the whole view and is
    // removed afterwards.
    QTemporaryDir home;
    SetUpHome(home);
    // Built after SetUpHome, so the app takes its folders and settings from the temporary home.
    TKSApp app;
    // The language the program itself would start in (the system's here).
    UseLanguageFile(StartLanguageFile(QString::fromStdString(app.Language()),
        QString::fromStdString(DataFolder()) + QStringLiteral("Languages"), QLocale::system().uiLanguages()));
    // The view's result is the exit code: 0 when the picture was saved, 1 when it was not, and 2
    // for an unknown name, as the functions here return.
    return ShowView(parser.value(QStringLiteral("screenshot-view")), parser.value(QStringLiteral("out")));
}

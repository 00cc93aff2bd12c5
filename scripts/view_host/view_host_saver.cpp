// kestrow-view-host's save-list views: the save list with gathered pages
// (save_list), a page's links (page_links) and the page saver at work on
// the slow loopback site the screenshots script serves (page_saver; its
// address in KESTROW_SHOT_SITE).
#include "content/link_parser.h"
#include "platform/app_folders.h"
#include "ui/page_saver/page_saver_dialog.h"
#include "ui/save_list/page_links_frame.h"
#include "ui/save_list/save_list_model.h"
#include "ui/save_list/url_list_form.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ks {
namespace {

// Waits while still running the event loop, so layout, painting and network replies go on during
// the wait. Each processEvents round spends at most 20 ms, so the wait can overrun ms by about
// that much, and an ms of zero or less returns at once.
void Pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Grabs the screen area under the window from the primary screen and saves it to file, with the
// format picked from the file's suffix. It returns false when saving fails.
bool Picture(const QWidget& window, const QString& file)
{
    // The frame geometry includes the title bar and border, so the picture shows the window as it
    // appears on the desktop.
    const QRect area = window.frameGeometry();
    // Window id 0 grabs from the whole screen, so anything lying over that area also appears in
    // the picture.
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
}

// The save list in a panel as the main window shows it, with its buttons.
int ShowSaveList(const QString& out)
{
    QFrame panel;
    panel.setWindowTitle(QStringLiteral("Kestrow"));
    panel.setFrameShape(QFrame::StyledPanel);
    // The caption is looked up in the main window's translation context; with no translation
    // loaded, the Chinese source text is shown as written.
    auto* caption = new QLabel(QCoreApplication::translate("ks::TFormKestrow", "保存列表"), &panel);
    caption->setMargin(4);
    caption->setStyleSheet(QStringLiteral("background: palette(mid); color: palette(bright-text); font-weight: bold;"));
    auto* list = new TformURLList(&panel);
    list->SetColumns(true, true);
    const std::vector<TSaveListRow> rows {
        { QStringLiteral("Example — Home"), QStringLiteral("http://www.example.com/") },
        { QStringLiteral("Installation guide"), QStringLiteral("http://www.example.com/docs/guide/installation.html") },
        { QStringLiteral("版本 7.0 发布"), QStringLiteral("http://www.example.com/news/2025/12/release.html") },
        { QStringLiteral("关于我们"), QStringLiteral("http://www.example.com/about.html") },
        { QStringLiteral("Frequently asked questions"), QStringLiteral("http://www.example.com/faq.html") },
    };
    list->Model().AddMany(rows);
    auto* buttons = new QHBoxLayout;
    // The labels use the same context as the caption; no signals are connected, so the buttons are
    // only there to be pictured.
    for (const char* text : { "添加列表到新页面保存方案...", "添加列表到新方案...", "添加列表到当前方案..." })
        buttons->addWidget(new QPushButton(QCoreApplication::translate("ks::TFormKestrow", text), &panel));
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(caption);
    // The stretch factor of 1 gives the list all the height left over by the caption and the
    // buttons.
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    panel.setGeometry(20, 20, 620, 360);
    panel.show();
    // The pause lets the window be mapped and painted before the grab.
    Pause(400);
    return Picture(panel, out) ? 0 : 1;
}

int ShowPageLinks(const QString& out)
{
    TframePageLinks links;
    links.setWindowTitle(QStringLiteral("Kestrow"));
    // Each row gives the element name, the link as written in the page and its text. The rows
    // cover a FRAME with no text and relative, parent, root and query links.
    links.ShowLinks(QStringLiteral("http://www.example.com/docs/index.html"), QStringLiteral("Documentation"),
        { { QStringLiteral("FRAME"), QStringLiteral("menu.html"), QStringLiteral("") },
            { QStringLiteral("A"), QStringLiteral("guide/installation.html"), QStringLiteral("Installation guide") },
            { QStringLiteral("A"), QStringLiteral("guide/first-project.html"), QStringLiteral("Your first project") },
            { QStringLiteral("A"), QStringLiteral("../downloads/manual.pdf"), QStringLiteral("手册 (PDF)") },
            { QStringLiteral("A"), QStringLiteral("../downloads/kestrow-7.0.zip"), QStringLiteral("下载") },
            { QStringLiteral("A"), QStringLiteral("/images/screenshot-large.png"), QStringLiteral("Screenshot") },
            { QStringLiteral("A"), QStringLiteral("../news/archive.php?year=2025"), QStringLiteral("News archive") } });
    links.setGeometry(20, 20, 1000, 260);
    links.show();
    Pause(400);
    return Picture(links, out) ? 0 : 1;
}

// Pages of the slow site being saved: thumbnails loading, one page saving.
int ShowPageSaver(const QString& out)
{
    (void)LoadParserRules(DataFolder() + "parser.ini");
    // The default address is used only when the variable is unset.
    const QString site = qEnvironmentVariable("KESTROW_SHOT_SITE", QStringLiteral("http://127.0.0.1:18098"));
    TPageSaverRequest request;
    // This makes twelve addresses, such as site + "/p3.htm" for page 3.
    for (int page = 1; page <= 12; ++page)
        request.addresses.push_back(site + QStringLiteral("/p%1.htm").arg(page));
    request.title = QStringLiteral("Page 1");
    request.insertPageInfo = true;
    request.nameAndVersion = QStringLiteral("Kestrow 7.0.0.1");
    request.homeAddress = QStringLiteral("https://kestrow.org/");
    // With no parent, the dialog is its own top-level window.
    TdlgPageSaverProject dialog(request, nullptr);
    dialog.move(20, 20);
    dialog.show();
    Pause(300);
    dialog.actSave->trigger();
    // The picture is taken at a fixed time after the save starts, so what it shows depends on how
    // fast the site answers.
    Pause(2600);
    const bool saved = Picture(dialog, out);
    // Rejecting closes the dialog before it is destroyed; the exit code comes only from the
    // picture.
    dialog.reject();
    return saved ? 0 : 1;
}

} // namespace

// The picture's exit code, or -1 when name is not one of these views.
int ShowSaverView(const QString& name, const QString& out)
{
    // Names are compared exactly, so a differently cased name such as "Save_List" falls through to
    // -1.
    if (name == QStringLiteral("save_list"))
        return ShowSaveList(out);
    if (name == QStringLiteral("page_links"))
        return ShowPageLinks(out);
    if (name == QStringLiteral("page_saver"))
        return ShowPageSaver(out);
    return -1;
}

} // namespace ks

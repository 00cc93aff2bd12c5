// The frame's commands on the current page: editing, finding, design mode,
// printing, pasted and dropped content.
#include "ui/browser/frame_browser.h"

#include "content/link_parser.h"
#include "ui/browser/browser_rules.h"
#include "ui/browser/browser_tab.h"
#include "ui/browser/design_tools.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace ks {

namespace {

// A project file is the window's to import, wherever it is dropped.
bool IsProjectFileDrop(const QMimeData& data)
{
    // Only the first dropped URL is checked, and the .kprj ending matches in any case, for example
    // Site.KPRJ.
    return data.hasUrls() && !data.urls().isEmpty() && data.urls().front().isLocalFile()
        && data.urls().front().path().endsWith(QLatin1String(".kprj"), Qt::CaseInsensitive);
}

void Trigger(QWebEnginePage* page, QWebEnginePage::WebAction action)
{
    // Without a current tab each command below does nothing.
    if (page)
        page->triggerAction(action);
}

} // namespace

void TframeBrowser::Back()
{
    Trigger(CurrentPage(), QWebEnginePage::Back);
}

void TframeBrowser::Forward()
{
    Trigger(CurrentPage(), QWebEnginePage::Forward);
}

void TframeBrowser::Stop()
{
    Trigger(CurrentPage(), QWebEnginePage::Stop);
}

void TframeBrowser::Reload()
{
    Trigger(CurrentPage(), QWebEnginePage::Reload);
}

void TframeBrowser::Cut()
{
    Trigger(CurrentPage(), QWebEnginePage::Cut);
}

void TframeBrowser::Copy()
{
    Trigger(CurrentPage(), QWebEnginePage::Copy);
}

void TframeBrowser::Paste()
{
    Trigger(CurrentPage(), QWebEnginePage::Paste);
}

void TframeBrowser::SelectAll()
{
    Trigger(CurrentPage(), QWebEnginePage::SelectAll);
}

// The next occurrence after the selection; a beep when there is none.
void TframeBrowser::FindText(const QString& text)
{
    QWebEnginePage* page = CurrentPage();
    // Without a tab or text nothing is searched and there is no beep.
    if (!page || text.isEmpty())
        return;
    // The search runs asynchronously; the callback beeps only when the text has no match on the
    // page.
    page->findText(text, {}, [](const QWebEngineFindTextResult& result) {
        if (result.numberOfMatches() == 0)
            QApplication::beep();
    });
}

void TframeBrowser::HighlightText(const QString& text)
{
    if (QWebEnginePage* page = CurrentPage())
        ks::HighlightText(*page, text);
}

void TframeBrowser::SetDesignMode(bool on)
{
    TWBTabSheet* tab = CurrentTab();
    if (!tab)
        return;
    // The page's editing state and the tab's design toolbar are switched together, and the window
    // is told so its design-mode command shows the new state.
    ks::SetDesignMode(*tab->Page(), on);
    tab->SetDesignTools(on);
    emit commandStatesChanged();
}

bool TframeBrowser::DesignMode() const
{
    const TWBTabSheet* tab = CurrentTab();
    return tab && tab->DesignMode();
}

void TframeBrowser::ViewSource()
{
    const QString url = CurrentUrl();
    if (url.isEmpty())
        return;
    // The source opens in a new tab; with no tab there is nothing to show and nothing opens.
    Navigate(QStringLiteral("view-source:") + url, true);
}

void TframeBrowser::Print()
{
    QWebEngineView* view = CurrentView();
    if (!view)
        return;
    // The dialog edits the shared printer; the page is printed only when it is accepted.
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        view->print(&Printer());
}

// The preview draws the page as it would print, waiting for each rendering.
void TframeBrowser::PrintPreview()
{
    QWebEngineView* view = CurrentView();
    if (!view)
        return;
    QPrintPreviewDialog preview(&Printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter* printer) {
        // view->print works asynchronously, but the preview reads the pages once this slot
        // returns; the nested loop waits for printFinished, so each redraw of the preview is
        // finished before it returns.
        QEventLoop waiting;
        const auto done = connect(view, &QWebEngineView::printFinished, &waiting, &QEventLoop::quit);
        view->print(printer);
        waiting.exec();
        disconnect(done);
    });
    preview.exec();
}

void TframeBrowser::PageSetup()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void TframeBrowser::PasteHtml()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasHtml()) {
        QMessageBox::information(this, QApplication::applicationDisplayName(),
            tr("剪贴板中没有 HTML。请在网页浏览器中选中并复制网页的一部分，然后再试。"));
        return;
    }
    const QString html = data->html();
    // HTML copied by a Windows program comes with its seven-line header;
    // other HTML is the page itself.
    const bool withHeader = html.startsWith(QLatin1String("Version:"), Qt::CaseInsensitive);
    const QString page = withHeader ? PageFromClipboardHtml(html) : html;
    // An empty page after the header is stripped shows nothing and no message.
    if (page.isEmpty())
        return;
    TWBTabSheet* tab = CurrentTab();
    // With no tab, one is opened on a blank page for the HTML to go in.
    if (!tab) {
        Navigate(QStringLiteral("about:blank"), true);
        tab = CurrentTab();
    }
    // With the header, the copied page's source address is the base, so relative links and
    // pictures in the pasted part resolve against the site it came from.
    const QUrl base = withHeader ? QUrl(ClipboardHtmlSource(html)) : QUrl(QStringLiteral("about:blank"));
    tab->View()->setHtml(page, base);
}

bool TframeBrowser::OpenDropped(const QMimeData& data)
{
    // A project file is left for the window to import: returning false leaves the drop unaccepted.
    if (IsProjectFileDrop(data))
        return false;
    if (data.hasUrls()) {
        // Every dropped URL opens in its own tab; a local file keeps its readable form, any other
        // address goes fully encoded.
        for (const QUrl& url : data.urls())
            Navigate(url.isLocalFile() ? url.toString() : url.toString(QUrl::FullyEncoded), true);
        return !data.urls().isEmpty();
    }
    if (data.hasHtml()) {
        std::vector<std::string> links;
        const QString html = data.html();
        // Each link line holds the address before its first tab character; only that part is
        // opened, one tab per link.
        PageHyperlinks(html.toStdString(), ClipboardHtmlSource(html).toStdString(), links);
        for (const std::string& line : links)
            Navigate(QString::fromStdString(line).section(QLatin1Char('\t'), 0, 0), true);
        return !links.empty();
    }
    if (data.hasText()) {
        const QUrl url = DroppedAddress(data.text());
        // Text that gives no valid address takes nothing, so the drop is not accepted.
        if (!url.isValid() || url.isEmpty())
            return false;
        Navigate(url.toString(QUrl::FullyEncoded), true);
        return true;
    }
    return false;
}

void TframeBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData& data = *event->mimeData();
    // Ignoring a project file lets the drag go on to the window, which imports it.
    if (IsProjectFileDrop(data))
        event->ignore();
    else if (data.hasUrls() || data.hasHtml() || data.hasText())
        event->acceptProposedAction();
}

void TframeBrowser::dropEvent(QDropEvent* event)
{
    if (OpenDropped(*event->mimeData()))
        event->acceptProposedAction();
}

} // namespace ks

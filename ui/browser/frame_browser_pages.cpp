// What the frame does with the news of its pages: titles, progress, new
// windows, Ctrl+clicks, script errors, and the strip's views.
#include "ui/browser/frame_browser.h"

#include "platform/app_folders.h"
#include "ui/browser/browser_profile.h"
#include "ui/browser/browser_rules.h"
#include "ui/browser/browser_status_bar.h"
#include "ui/browser/browser_tab.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/copy_scheme.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QTabWidget>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ks {

namespace {

QString TextOfFile(const QString& path)
{
    // A file that cannot be opened gives empty text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are read as Latin-1 instead, so any file gives some text.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

void TframeBrowser::ConnectTab(TWBTabSheet& tab)
{
    QWebEngineView* view = tab.View();
    TTabPage* page = tab.Page();
    // Closed tabs are deleted later, so signals can still arrive for them; the guard turns null
    // once the tab is gone and every handler then returns.
    QPointer<TWBTabSheet> guard(&tab);
    connect(view, &QWebEngineView::titleChanged, this, [this, guard] {
        if (guard)
            OnTitle(*guard);
    });
    connect(view, &QWebEngineView::loadStarted, this, [this, guard] {
        if (guard)
            OnProgress(*guard, 0);
    });
    connect(view, &QWebEngineView::loadProgress, this, [this, guard](int percent) {
        if (guard)
            OnProgress(*guard, percent);
    });
    connect(view, &QWebEngineView::loadFinished, this, [this, guard](bool ok) {
        if (!guard)
            return;
        // -1 is passed to OnProgress once loading ends, whether it succeeded or not; only the
        // current tab then refreshes its size, strip and the window.
        OnProgress(*guard, -1);
        if (!IsCurrent(*guard))
            return;
        UpdatePageSize();
        RefreshStripView();
        emit loadFinished(ok);
    });
    connect(view, &QWebEngineView::urlChanged, this, [this, guard](const QUrl& url) {
        if (!guard || !IsCurrent(*guard))
            return;
        // about: addresses, such as the blank page behind a local source view, leave the address
        // box as it was.
        if (url.scheme() != QLatin1String("about"))
            m_toolbar->SetAddressText(url.toString());
        emit currentPageChanged();
    });
    connect(page, &QWebEnginePage::linkHovered, this, [this, guard](const QString& url) {
        if (guard && IsCurrent(*guard))
            m_status->SetStatusText(url);
    });
    // The opener's URL is read when the request comes, so the pop-up stopper judges the page that
    // asked, not the one the tab first loaded.
    connect(page, &QWebEnginePage::newWindowRequested, this,
        [this, page](QWebEngineNewWindowRequest& request) { OnNewWindow(request.requestedUrl(), page->url()); });
    connect(page, &TTabPage::scriptError, m_strip, &TBrowserBottomStrip::AddScriptError);
    // Collected links are kept in click order, duplicates included.
    connect(&page->Bridge(), &TPageBridge::ctrlClicked, this, [this](const QString& text, const QString& url) {
        m_collected.append({ text, url });
        emit linkCollected(text, url);
    });
    // Back and Forward enabling changes only reach the window for the current tab.
    for (const QWebEnginePage::WebAction action : { QWebEnginePage::Back, QWebEnginePage::Forward })
        connect(page->action(action), &QAction::changed, this, [this, guard] {
            if (guard && IsCurrent(*guard))
                emit commandStatesChanged();
        });
}

void TframeBrowser::OnTitle(TWBTabSheet& tab)
{
    const int index = m_tabs->indexOf(&tab);
    // A tab already removed from the tab widget, but not yet deleted, has index -1 and is skipped.
    if (index < 0)
        return;
    const QString title = tab.Title();
    m_tabs->setTabText(index, RetitledCaption(m_tabs->tabText(index), title));
    m_tabs->setTabToolTip(index, TabHint(title, tab.Address()));
    if (IsCurrent(tab)) {
        emit titleChanged(title);
        emit currentPageChanged();
    }
}

void TframeBrowser::OnProgress(TWBTabSheet& tab, int percent)
{
    const int index = m_tabs->indexOf(&tab);
    if (index < 0)
        return;
    // The tab's caption shows its own progress; the status line shows it only for the current tab.
    m_tabs->setTabText(index, WithProgress(m_tabs->tabText(index), percent));
    if (IsCurrent(tab))
        m_status->SetProgress(percent);
}

// The pop-up stopper: a page never opens a window of its own; what it asks
// for is listed, or opens in a tab when the user holds Shift, the stopper
// is off or the page is one of the exempt sites.
void TframeBrowser::OnNewWindow(const QUrl& url, const QUrl& opener)
{
    const QString address = url.toString();
    // The exemption is the asking page's own, and never a copied page's,
    // whatever its folder is called.
    const bool exempt = !opener.isLocalFile() && IsPopupExemptPage(opener.toString());
    // Holding Shift, an exempt opener or a switched-off stopper each let the window through;
    // otherwise it is listed in the strip and the window is told.
    if (!ShiftDown() && !exempt && m_options.stopPopups) {
        m_strip->AddStoppedPopup(address);
        // The beep sounds only when the pop-up sound option is on and popup.wav exists in the
        // Media folder of the data folder.
        if (m_options.popupSound && QFileInfo::exists(QString::fromStdString(DataFolder() + "Media/popup.wav")))
            QApplication::beep();
        emit popupStopped(address);
        return;
    }
    // Let-through windows open in a tab, which becomes current unless the tab options keep the
    // current tab on top; the address is loaded as is, with no copy rewriting.
    auto* tab = AddTab(!m_tabOptions.keepCurrentTabOnTop);
    LoadInTab(*tab, address);
}

void TframeBrowser::RefreshStripView()
{
    TWBTabSheet* tab = CurrentTab();
    if (!tab)
        return;
    // Only the source and links views depend on the page; the other views need no refresh.
    switch (m_strip->Current()) {
    case TBrowserBottomStrip::Source:
        ShowSource(*tab);
        break;
    case TBrowserBottomStrip::Links:
        if (m_strip->HasLinksPane())
            break; // the pane reads the page when it is shown
        // Links are read asynchronously; the QPointer keeps the answer from reaching a strip
        // deleted in the meantime.
        ReadPageLinks(*tab->Page(), [strip = QPointer<TBrowserBottomStrip>(m_strip)](const QList<TPageLink>& links) {
            if (strip)
                strip->SetLinks(links);
        });
        break;
    default:
        break;
    }
}

QString TframeBrowser::StoredFileOf(const QUrl& url) const
{
    const TCopySchemeHandler* copies = m_profile ? CopySchemeHandler(*m_profile) : nullptr;
    // Empty before the first tab (no profile) and for any address that is not a copy's.
    return copies && IsCopyAddress(url) ? copies->SiteFolders().LocalFileOf(url) : QString();
}

// A blank page shows the file its tab names; a page from disk its file;
// any other page the document the browser holds.
void TframeBrowser::ShowSource(TWBTabSheet& tab)
{
    const QUrl shown = tab.View()->url();
    const QUrl named = QUrl::fromUserInput(tab.Address());
    if ((shown.isEmpty() || shown.scheme() == QLatin1String("about")) && named.isLocalFile()) {
        m_strip->SetSource(TextOfFile(named.toLocalFile()));
    } else if (shown.isLocalFile()) {
        m_strip->SetSource(TextOfFile(shown.toLocalFile()));
    } else if (const QString stored = StoredFileOf(shown); !stored.isEmpty()) {
        m_strip->SetSource(TextOfFile(stored));
    } else {
        // Any other page shows the engine's current document, returned asynchronously.
        tab.Page()->toHtml([strip = QPointer<TBrowserBottomStrip>(m_strip)](const QString& html) {
            if (strip)
                strip->SetSource(html);
        });
    }
}

void TframeBrowser::UpdatePageSize()
{
    // The size is read asynchronously, and only for the current page; with no tab the status line
    // keeps its last size.
    if (QWebEnginePage* page = CurrentPage())
        ReadPageSize(*page, [status = QPointer<TframeBrowserStatusBar>(m_status)](qint64 bytes) {
            if (status)
                status->SetPageSize(bytes);
        });
}

void TframeBrowser::ApplyOptions(QWebEnginePage& page) const
{
    QWebEngineSettings* settings = page.settings();
    // Images and scripts are per-page settings, so they are applied to each page, at creation in
    // AddTab and again when the options change.
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, m_options.images);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, m_options.scripts);
}

void TframeBrowser::SetLoadingOptions(const TLoadingOptions& options)
{
    m_options = options;
    // The options are written to the browser ini at once, so they persist without a separate save.
    WriteLoadingOptions(m_browserIni, options);
    // Video and sound rules live in the profile; before the first tab they are only stored, and
    // EnsureProfile applies them.
    if (m_profile)
        BrowserRules(*m_profile)->SetMedia(options.video, options.sounds);
    for (int index = 0; index < m_tabs->count(); ++index)
        ApplyOptions(*Tab(index)->Page());
}

void TframeBrowser::SetWorkOffline(bool offline)
{
    m_offline = offline;
    // Before the first tab the state is only stored; EnsureProfile passes it to the new profile.
    if (m_profile)
        BrowserRules(*m_profile)->SetOffline(offline);
    emit commandStatesChanged();
}

} // namespace ks

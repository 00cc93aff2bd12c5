// The frame, its tabs and navigation.
#include "ui/browser/frame_browser.h"
#include "ui/browser/browser_cookies.h"

#include "ui/browser/browser_profile.h"
#include "ui/browser/browser_rules.h"
#include "ui/browser/browser_status_bar.h"
#include "ui/browser/browser_tab.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/copy_scheme.h"
#include "ui/browser/copy_site_finder.h"
#include "ui/browser/user_input_clock.h"
#include "ui/browser/welcome_page.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QTabBar>
#include <QTabWidget>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ks {

namespace {

constexpr double kTextZooms[] = { 0.7, 0.85, 1.0, 1.2, 1.5 };

} // namespace

// m_options is read from m_browserIni inside this list, so it relies on m_browserIni being
// declared before m_options in the header; the keyboard is the default source of the Shift state
// that Open and OnNewWindow read.
TframeBrowser::TframeBrowser(std::string browserIni, QWidget* parent)
    : QWidget(parent)
    , m_browserIni(std::move(browserIni))
    , m_options(ReadLoadingOptions(m_browserIni))
    , m_tabOptions(ReadTabOptions())
    , m_startPage(WelcomeAddress().toString())
    , m_tabs(new QTabWidget(this))
    , m_strip(new TBrowserBottomStrip(this))
    , m_status(new TframeBrowserStatusBar(this))
    , m_toolbar(new TframeBrowserToolbar(m_browserIni, this))
    , m_modifiers([] { return QGuiApplication::queryKeyboardModifiers(); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the tabs get stretch, so the strip and the status line keep their own heights below
    // them.
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_strip);
    layout->addWidget(m_status);
    m_tabs->setDocumentMode(true);
    m_tabs->setMovable(true);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideNone);
    setAcceptDrops(true);
    WatchUserInput();
    connect(m_tabs, &QTabWidget::currentChanged, this, &TframeBrowser::OnCurrentChanged);
    // The tab bar reports index -1 for a double-click on its empty part; only a click on a real
    // tab closes it.
    connect(m_tabs, &QTabWidget::tabBarDoubleClicked, this, [this](int index) {
        if (index >= 0)
            CloseTab(index);
    });
    m_tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tab under the cursor is made current first, so the window's commands in the menu act on
    // the tab that was right-clicked; with no menu set, or after it was deleted (m_tabMenu is a
    // QPointer), nothing pops up.
    connect(m_tabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = m_tabs->tabBar()->tabAt(at);
        if (index >= 0)
            m_tabs->setCurrentIndex(index);
        if (m_tabMenu)
            m_tabMenu->popup(m_tabs->tabBar()->mapToGlobal(at));
    });
    connect(m_strip, &TBrowserBottomStrip::viewChanged, this, &TframeBrowser::RefreshStripView);
    // Pop-ups let through from the strip and links opened from it go to the current tab unless the
    // tab options or a held Shift ask for a new one.
    connect(m_strip, &TBrowserBottomStrip::popupOpened, this, [this](const QString& url) { Navigate(url, false); });
    connect(m_strip, &TBrowserBottomStrip::linkOpened, this, [this](const QString& url) { Navigate(url, false); });
    connect(m_toolbar, &TframeBrowserToolbar::navigateRequested, this,
        [this](const QString& address, bool newTab) { NavigateTyped(address, newTab); });
    // The zoom chosen in the status line applies only to the current page; with no tab it is
    // dropped.
    connect(m_status, &TframeBrowserStatusBar::zoomChosen, this, [this](double zoom) {
        if (QWebEnginePage* page = CurrentPage())
            SetBodyZoom(*page, zoom);
    });
}

TframeBrowser::~TframeBrowser()
{
    // Pages go before their profile, telling this frame nothing on their way.
    m_tabs->disconnect(this);
    for (int index = 0; index < m_tabs->count(); ++index) {
        Tab(index)->View()->disconnect(this);
        Tab(index)->Page()->disconnect(this);
    }
    // The tabs are deleted here, before the members and children that go with the frame, and
    // m_tabs is then null, so CurrentTab returns null to anything that still asks.
    delete m_tabs;
    m_tabs = nullptr;
}

QWebEngineProfile& TframeBrowser::EnsureProfile()
{
    // The profile is made lazily by the first AddTab, so the browser engine starts with the first
    // tab.
    if (!m_profile) {
        m_profile = NewBrowserProfile(this);
        // Every new window a page asks for comes here first, to the pop-up stopper.
        m_profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        // Offline and media states set before the first tab were only stored; they reach the
        // profile's rules here.
        BrowserRules(*m_profile)->SetOffline(m_offline);
        BrowserRules(*m_profile)->SetMedia(m_options.video, m_options.sounds);
        TCopySchemeHandler& copies = *CopySchemeHandler(*m_profile);
        copies.SiteFolders().SetFinder(&ProjectFolderHolding);
        copies.SetWelcomePage(&TWelcomePage::Html);
        // The cookie jar is made once, together with the profile, so Cookies stays empty until
        // then.
        m_cookies = new TBrowserCookieJar(m_profile, this);
    }
    return *m_profile;
}

std::vector<TBrowserCookie> TframeBrowser::Cookies() const
{
    return m_cookies ? m_cookies->Cookies() : std::vector<TBrowserCookie> {};
}

QString TframeBrowser::CurrentLocation() const
{
    return CurrentUrl();
}

void TframeBrowser::Navigate(const QString& url)
{
    Navigate(url, false);
}

namespace {

// Without a display (the offscreen platform of a headless session) the
// browser engine cannot draw: the frame then only remembers where it was
// sent instead of starting it.
bool EngineCanRun()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

void TframeBrowser::Navigate(const QString& address, bool newTab)
{
    Open(address, newTab, true);
}

void TframeBrowser::NavigateTyped(const QString& address, bool newTab)
{
    Open(address, newTab, false);
}

void TframeBrowser::Open(const QString& address, bool newTab, bool copiesAsCopies)
{
    // Surrounding blanks are dropped; an empty or all-blank address loads about:blank.
    const QString target = address.trimmed().isEmpty() ? QStringLiteral("about:blank") : address.trimmed();
    if (EngineCanRun()) {
        TWBTabSheet* tab = CurrentTab();
        // Any one of these is enough for a new tab: the caller asks, the tab options always ask,
        // there is no tab yet, or Shift is held.
        if (newTab || m_tabOptions.openInNewTab || !tab || ShiftDown())
            tab = AddTab(true);
        LoadInTab(*tab, target, copiesAsCopies);
    } else {
        // Without an engine no tab is made; only the address is kept, and CurrentUrl returns it
        // while there is no tab.
        m_location = DroppedAddress(target).toString();
    }
    emit navigationRequested();
}

void TframeBrowser::LoadInTab(TWBTabSheet& tab, const QString& address, bool copiesAsCopies)
{
    // The requested address is stored at once, so CurrentUrl and the source view have it before
    // the engine reports a URL of its own.
    tab.SetAddress(address);
    QWebEngineView& view = *tab.View();
    view.stop();
    QUrl url = DroppedAddress(address);
    // A stored page the program opens shows as its copy shows it, with its
    // own pictures and style sheets; a file address the user typed stays
    // one, and so does a report page (it reads the report texts beside it),
    // asked to speak the program's language.
    if (IsTrustedLocalPage(url)) {
        if (!m_reportLanguage.isEmpty()) {
            // Any lang item already in the address is removed first, so a page opened again keeps
            // exactly one; for example ?lang=de becomes ?lang=en.
            QUrlQuery query(url);
            query.removeAllQueryItems(QStringLiteral("lang"));
            query.addQueryItem(QStringLiteral("lang"), m_reportLanguage);
            url.setQuery(query);
        }
    } else if (copiesAsCopies && url.isLocalFile() && !OpensAsSource(url)) {
        // m_profile is set here because every tab is made by AddTab, which calls EnsureProfile
        // first; the tab then names the copy's address rather than the file.
        url = BrowserAddressOf(*m_profile, url.toLocalFile());
        tab.SetAddress(url.toString());
    }
    if (OpensAsSource(url)) {
        // A style sheet or script is shown as text, never run as a page.
        if (url.isLocalFile()) {
            // A local style sheet or script never reaches the engine: the view shows a blank page,
            // and ShowSource, seeing a blank page whose tab names a file, reads that file into the
            // strip.
            view.load(QUrl(QStringLiteral("about:blank")));
            if (IsCurrent(tab))
                m_strip->Show(TBrowserBottomStrip::Source);
            ShowSource(tab);
        } else {
            // A remote style sheet or script is shown by the engine's own source view of its fully
            // encoded address.
            view.load(QUrl(QStringLiteral("view-source:") + url.toString(QUrl::FullyEncoded)));
        }
        // Source loads leave the toolbar's address box as it was.
        return;
    }
    view.load(url);
    if (IsCurrent(tab))
        m_toolbar->SetAddressText(tab.Address());
}

QString TframeBrowser::CurrentUrl() const
{
    const TWBTabSheet* tab = CurrentTab();
    // With no tab (always the case where the engine cannot run) the last stored address stands in
    // for the page's.
    if (!tab)
        return m_location;
    const QUrl url = tab->View()->url();
    // Before the engine has committed a URL the view's URL is empty, so the address the tab was
    // sent to is used.
    return url.isEmpty() ? tab->Address() : url.toString();
}

QString TframeBrowser::CurrentTitle() const
{
    const TWBTabSheet* tab = CurrentTab();
    return tab ? tab->Title() : QString();
}

QWebEnginePage* TframeBrowser::CurrentPage() const
{
    const TWBTabSheet* tab = CurrentTab();
    return tab ? tab->View()->page() : nullptr;
}

QWebEngineView* TframeBrowser::CurrentView() const
{
    const TWBTabSheet* tab = CurrentTab();
    return tab ? tab->View() : nullptr;
}

void TframeBrowser::ReadCurrentPageLinks(const std::function<void(const QList<TPageLink>&)>& done) const
{
    if (QWebEnginePage* page = CurrentPage())
        ReadPageLinks(*page, done);
    else
        done({});
}

int TframeBrowser::TabCount() const
{
    return m_tabs->count();
}

int TframeBrowser::CurrentIndex() const
{
    return m_tabs->currentIndex();
}

TWBTabSheet* TframeBrowser::Tab(int index) const
{
    return qobject_cast<TWBTabSheet*>(m_tabs->widget(index));
}

TWBTabSheet* TframeBrowser::CurrentTab() const
{
    // m_tabs is null once the destructor has run, so this returns null rather than touching
    // deleted tabs.
    return m_tabs ? qobject_cast<TWBTabSheet*>(m_tabs->currentWidget()) : nullptr;
}

QString TframeBrowser::TabCaptionAt(int index) const
{
    return m_tabs->tabText(index);
}

bool TframeBrowser::IsCurrent(const TWBTabSheet& tab) const
{
    return CurrentTab() == &tab;
}

void TframeBrowser::NewTab(const QString& address)
{
    Navigate(address, true);
}

TWBTabSheet* TframeBrowser::AddTab(bool activate)
{
    auto* tab = new TWBTabSheet(EnsureProfile());
    ApplyOptions(*tab->Page());
    ConnectTab(*tab);
    // Each page gets the loading options and its signal links before the tab is added, so its
    // first signals are already handled; the caption stands until OnTitle replaces it.
    const int index = m_tabs->addTab(tab, QStringLiteral("Web Link"));
    // The first tab always becomes current, even when the caller did not ask to activate it.
    if (activate || m_tabs->count() == 1)
        m_tabs->setCurrentIndex(index);
    return tab;
}

void TframeBrowser::CloseTab(int index)
{
    TWBTabSheet* tab = Tab(index);
    if (!tab)
        return;
    // Painting is held off so removing the tab and choosing the next current one show as one
    // change.
    setUpdatesEnabled(false);
    m_tabs->removeTab(index);
    // The tab to the left becomes current: closing index 2 of four tabs selects index 1; closing
    // index 0 selects the tab that moved into index 0.
    if (m_tabs->count() > 0)
        m_tabs->setCurrentIndex(std::max(0, index - 1));
    // The tab is deleted only once control is back in the event loop, since this can run from a
    // signal of its own tab bar; the QPointer guards in ConnectTab then see it gone.
    tab->deleteLater();
    setUpdatesEnabled(true);
    // Closing the last tab opens the start page, so after a close the frame is not left without
    // tabs while the engine can run.
    if (m_tabs->count() == 0)
        Navigate(m_startPage, true);
}

void TframeBrowser::CloseCurrentTab()
{
    CloseTab(m_tabs->currentIndex());
}

void TframeBrowser::CloseAllTabs()
{
    // The loop runs once per tab counted at the start; a loop on count() would not end, because
    // closing the last tab opens the start page in a new one.
    for (int times = m_tabs->count(); times > 0; --times)
        CloseCurrentTab();
}

void TframeBrowser::NextTab()
{
    // Wraps around: with three tabs, from index 2 the next is (2 + 1) % 3 = 0; a single tab stays
    // where it is.
    if (m_tabs->count() > 1)
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
}

void TframeBrowser::PreviousTab()
{
    if (m_tabs->count() > 1)
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + m_tabs->count() - 1) % m_tabs->count());
}

void TframeBrowser::SetCurrentIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

void TframeBrowser::OnCurrentChanged()
{
    // Painting is held off while the toolbar, status line and strip are updated for the new tab.
    setUpdatesEnabled(false);
    TWBTabSheet* tab = CurrentTab();
    m_toolbar->SetAddressText(tab ? tab->Location() : QString());
    // The progress shown was the previous tab's; it restarts at 0 for the new one.
    m_status->SetProgress(0);
    RefreshStripView();
    setUpdatesEnabled(true);
    if (tab) {
        UpdatePageSize();
        emit titleChanged(tab->Title());
    }
    emit currentPageChanged();
    emit commandStatesChanged();
}

void TframeBrowser::SetTabOptions(const TTabOptions& options)
{
    m_tabOptions = options;
    WriteTabOptions(options);
}

void TframeBrowser::SetTextSize(int size)
{
    // Sizes outside 0 … 4 are clamped, so 7 gives 4 and the zoom 1.5; only the current view is
    // zoomed, other tabs keep theirs.
    m_textSize = std::clamp(size, 0, 4);
    if (QWebEngineView* view = CurrentView())
        view->setZoomFactor(kTextZooms[m_textSize]);
}

int TframeBrowser::TextSize() const
{
    const QWebEngineView* view = CurrentView();
    if (!view)
        return m_textSize;
    // The current view's zoom is matched back to a size; a zoom that is none of the five (for
    // example 1.1) falls back to the last size set.
    for (int size = 0; size < 5; ++size)
        if (qFuzzyCompare(view->zoomFactor(), kTextZooms[size]))
            return size;
    return m_textSize;
}

bool TframeBrowser::ShiftDown() const
{
    // An empty source, set through SetModifiersSource, counts as Shift not held.
    return m_modifiers && (m_modifiers() & Qt::ShiftModifier);
}

QPrinter& TframeBrowser::Printer()
{
    // One printer is made on first use and shared by Print, PrintPreview and PageSetup, so choices
    // made in one carry over to the others.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

} // namespace ks

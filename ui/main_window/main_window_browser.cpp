// The tabbed browser in the main window: its boxes on the web and search
// toolbars, the window's browse, edit and file commands wired to it, and
// the run summary shown in it.
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "outputs/reports/project_report.h"
#include "platform/app_folders.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/browser/browser_rules.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/interface_language.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/program_start_page.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>

#include <filesystem>

namespace ks {

namespace {

// The action's toolbar button also drops its menu down.
void AttachMenu(QToolBar& bar, QAction& action, QMenu& menu)
{
    // The button is found through the bar. MenuButtonPopup makes a click run the action while its
    // arrow opens the menu. If the action has no button on the bar, the cast gives null and only
    // the menu is set.
    action.setMenu(&menu);
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(&action)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

// A menu file is changed in the user's copy, made from the delivered one first.
void OpenMenuFileForEditing(const QString& name)
{
    // The user's copy lives under the user configuration folder and is made from the data folder's
    // copy only when it is absent, so earlier edits are kept.
    const std::string user = UserConfigFolder() + name.toStdString();
    // The error_code overloads report failure through error instead of throwing. The file is
    // opened whether or not the copy took place.
    std::error_code error;
    if (!std::filesystem::exists(user, error)) {
        std::filesystem::create_directories(UserConfigFolder(), error);
        std::filesystem::copy_file(DataFolder() + name.toStdString(), user, error);
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(user)));
}

} // namespace

void TFormKestrow::HostBrowser()
{
    // The browser is created without a parent; SetView moves it into the browser panel in place of
    // its note.
    m_browser = new TframeBrowser(BrowserIniPath());
    m_panels->SetView(TPanel::Browser, m_browser);
    m_browser->SetStartPage(ProgramStartPage());
    m_browser->SetReportLanguage(LanguageCodeInUse());
    m_browser->SetTabMenu(m_bars.tabStrip);
    TframeBrowserToolbar& toolbar = m_browser->Toolbar();
    // The address and search boxes go in just before the Go and Search buttons on their toolbars.
    m_bars.web->insertWidget(m_actions->actBrowserGo, toolbar.AddressBox());
    m_bars.search->insertWidget(m_actions->actSearch, toolbar.SearchBox());
    AttachMenu(*m_bars.web, *m_actions->actBrowserGo, *toolbar.GoMenu());
    AttachMenu(*m_bars.search, *m_actions->actSearch, *toolbar.SearchMenu());
    connect(&toolbar, &TframeBrowserToolbar::customiseRequested, this, &OpenMenuFileForEditing);
    // The browser's commands are registered only after its toolbar boxes are in place.
    RegisterView(TView::Browser);
    ConnectBrowserCommands();
    ConnectBrowserOptions();
    connect(m_browser, &TframeBrowser::commandStatesChanged, this, &TFormKestrow::SyncBrowserStates);
    // A report or summary asked for where the browser is hidden (the
    // now-downloading page) brings the browser forward.
    connect(m_browser, &TframeBrowser::navigationRequested, this, [this] {
        // Downloading is the only page whose content hides the browser, so a navigation request
        // from that page switches to the projects page.
        if (!ContentOf(m_panels->Navigation().Page()).browser)
            m_panels->Navigation().SetPage(TNavPage::Projects);
    });
    connect(m_browser, &TframeBrowser::currentPageChanged, this, &TFormKestrow::SyncBrowserStates);
    connect(toolbar.SearchBox(), &QComboBox::editTextChanged, this, &TFormKestrow::SyncBrowserStates);
    connect(toolbar.AddressBox(), &QComboBox::editTextChanged, this, &TFormKestrow::SyncBrowserStates);
    // The window's caption follows the page: its own name, then the title.
    connect(m_browser, &TframeBrowser::titleChanged, this, [this](const QString& title) {
        // The window's own name is the text before the first " - ". For example, "Kestrow - Old"
        // with the title "New" becomes "Kestrow - New", and an empty title leaves "Kestrow".
        const QString own = windowTitle().section(QLatin1String(" - "), 0, 0);
        setWindowTitle(title.isEmpty() ? own : own + QLatin1String(" - ") + title);
    });
    // One call sets the command states before any of the signals above has fired.
    SyncBrowserStates();
    // The summary of a finished run, when the settings ask for it.
    connect(m_bridge.get(), &TEngineBridge::runFinished, this,
        [this](const QString& projectFile, TRunOutcome, const QString&, bool showSummary) {
            if (!showSummary)
                return;
            // The summary is built from the project loaded from its file again. When loading gives
            // null, nothing is shown.
            if (const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile.toStdString()))
                ShowProjectSummary(task.get(), false, *m_browser);
        });
}

void TFormKestrow::ConnectBrowserCommands()
{
    const TMainActions& a = *m_actions;
    TframeBrowser* b = m_browser;
    TframeBrowserToolbar* toolbar = &b->Toolbar();
    // Every connection has the window as context, so it is dropped when the window is destroyed.
    const auto on = [this](QAction* action, auto&& run) { connect(action, &QAction::triggered, this, run); };
    on(a.actNewBrowserTab, [b] { b->NewTab(); });
    on(a.actCloseTab, [b] { b->CloseCurrentTab(); });
    on(a.actCloseAllTabs, [b] { b->CloseAllTabs(); });
    on(a.actNextTab, [b] { b->NextTab(); });
    on(a.actPreviousTab, [b] { b->PreviousTab(); });
    on(a.actBrowserBack, [b] { b->Back(); });
    on(a.actBrowserForward, [b] { b->Forward(); });
    on(a.actBrowserStop, [b] { b->Stop(); });
    on(a.actBrowserRefresh, [b] { b->Reload(); });
    on(a.actBrowserHome, [b] { b->Navigate(b->StartPage(), false); });
    on(a.actBrowserGo, [toolbar] { toolbar->Go(false); });
    on(a.actSearch, [toolbar] { toolbar->Search(); });
    on(a.actGoogleSearch, [b] { b->Navigate(QString::fromStdString(HomeAddress()) + QLatin1String("search/"), true); });
    on(a.actFindOnPage, [b, toolbar] { b->FindText(toolbar->SearchText()); });
    on(a.actSearchHighlight, [b, toolbar] { b->HighlightText(toolbar->SearchText()); });
    on(a.actBrowserCut, [b] { b->Cut(); });
    on(a.actBrowserCopy, [b] { b->Copy(); });
    on(a.actBrowserPaste, [b] { b->Paste(); });
    on(a.actSelectAll, [b] { b->SelectAll(); });
    on(a.actPasteHTML, [b] { b->PasteHtml(); });
    on(a.actDesignMode, [b](bool checked) { b->SetDesignMode(checked); });
    on(a.actBrowserViewSource, [b] { b->ViewSource(); });
    on(a.actBrowserWorkOffline, [b](bool checked) { b->SetWorkOffline(checked); });
    on(a.actPrint, [b] { b->Print(); });
    on(a.actPrintPreview, [b] { b->PrintPreview(); });
    on(a.actPageSetup, [b] { b->PageSetup(); });
    on(a.actOnlineHelp, [b] { b->Navigate(QString::fromStdString(HomeAddress()) + QLatin1String("help/"), false); });
    // Only web addresses go to the desktop's browser.
    on(a.actBrowseURLInDefaultBrowser, [toolbar] {
        // In strict mode, address text that does not parse as a URL gives an invalid QUrl.
        // OpensInDefaultBrowser then decides whether the desktop's browser gets it.
        const QUrl url(toolbar->AddressText(), QUrl::StrictMode);
        if (OpensInDefaultBrowser(url))
            QDesktopServices::openUrl(url);
    });
    // The levels 0 to 4 are the same numbers SyncBrowserStates compares TextSize() with to check
    // one size command.
    const std::pair<QAction*, int> sizes[] = { { a.actTextSizeSmallest, 0 }, { a.actTextSizeSmaller, 1 },
        { a.actTextSizeMedium, 2 }, { a.actTextSizeLarger, 3 }, { a.actTextSizeLargest, 4 } };
    for (const auto& [action, size] : sizes)
        on(action, [b, size] { b->SetTextSize(size); });
}

void TFormKestrow::ConnectBrowserOptions()
{
    const TMainActions& a = *m_actions;
    TframeBrowser* b = m_browser;
    // Each command is paired with a pointer to its flag in TLoadingOptions. The action starts from
    // the browser's value, and each toggle copies the whole options, changes that one flag and
    // writes them back, so the other flags are kept.
    const std::pair<QAction*, bool TLoadingOptions::*> flags[] = {
        { a.actLoadImages, &TLoadingOptions::images },
        { a.actPlaySounds, &TLoadingOptions::sounds },
        { a.actPlayVideos, &TLoadingOptions::video },
        { a.actRunScripts, &TLoadingOptions::scripts },
        { a.actStopPopups, &TLoadingOptions::stopPopups },
        { a.actPopupSound, &TLoadingOptions::popupSound },
    };
    for (const auto& [action, member] : flags) {
        action->setChecked(b->LoadingOptions().*member);
        connect(action, &QAction::triggered, this, [b, member](bool checked) {
            TLoadingOptions options = b->LoadingOptions();
            options.*member = checked;
            b->SetLoadingOptions(options);
        });
    }
    // The two tab options follow the same read, change one field and write back pattern.
    a.actOpenInNewTab->setChecked(b->TabOptions().openInNewTab);
    a.actKeepTabOnTop->setChecked(b->TabOptions().keepCurrentTabOnTop);
    connect(a.actOpenInNewTab, &QAction::triggered, this, [b](bool checked) {
        TTabOptions options = b->TabOptions();
        options.openInNewTab = checked;
        b->SetTabOptions(options);
    });
    connect(a.actKeepTabOnTop, &QAction::triggered, this, [b](bool checked) {
        TTabOptions options = b->TabOptions();
        options.keepCurrentTabOnTop = checked;
        b->SetTabOptions(options);
    });
}

void TFormKestrow::SyncBrowserStates()
{
    const TMainActions& a = *m_actions;
    QWebEnginePage* page = m_browser->CurrentPage();
    // Back and Forward are enabled only when there is a current page and that page's own action is
    // enabled.
    a.actBrowserBack->setEnabled(page && page->action(QWebEnginePage::Back)->isEnabled());
    a.actBrowserForward->setEnabled(page && page->action(QWebEnginePage::Forward)->isEnabled());
    a.actDesignMode->setChecked(m_browser->DesignMode());
    a.actBrowserWorkOffline->setChecked(m_browser->WorkOffline());
    // Find and highlight need search text to work on.
    const bool searchText = !m_browser->Toolbar().SearchText().isEmpty();
    a.actFindOnPage->setEnabled(searchText);
    a.actSearchHighlight->setEnabled(searchText);
    const QString address = m_browser->Toolbar().AddressText();
    a.actBrowserGo->setToolTip(tr("转到 \"%1\"").arg(address));
    // Exactly one text-size command is checked, the one whose level equals the browser's current
    // size.
    a.actTextSizeSmallest->setChecked(m_browser->TextSize() == 0);
    a.actTextSizeSmaller->setChecked(m_browser->TextSize() == 1);
    a.actTextSizeMedium->setChecked(m_browser->TextSize() == 2);
    a.actTextSizeLarger->setChecked(m_browser->TextSize() == 3);
    a.actTextSizeLargest->setChecked(m_browser->TextSize() == 4);
}

} // namespace ks

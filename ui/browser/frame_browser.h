// ui/browser/frame_browser.h — TframeBrowser, the program's tabbed browser:
// one web view per tab, the strip under them (source, links, stopped
// pop-ups, script errors), the status line, and the toolbar's boxes. It is
// the window's TReportBrowser, shows copied sites under the rules of
// browser_profile.h, stops pop-ups (Shift lets one through), collects links
// clicked with Ctrl, and edits pages in design mode.
//
//   TframeBrowser browser;
//   browser.SetStartPage(QStringLiteral("about:blank"));
//   browser.Navigate(QStringLiteral("http://127.0.0.1:8080/"), true);
//   connect(&browser, &TframeBrowser::linkCollected, saveList, …);
//   browser.CurrentPage()->profile()->cookieStore() …
//
// The browser engine starts with the first tab, not with the frame.
#pragma once

#include "content/cookie_header.h"
#include "outputs/reports/report_browser.h"
#include "ui/browser/bottom_strip.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/page_scripts.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;
class QMimeData;
class QPageSetupDialog;
class QPrinter;
class QTabWidget;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace ks {

class TBrowserCookieJar;
class TframeBrowserStatusBar;
class TframeBrowserToolbar;
class TWBTabSheet;

class TframeBrowser : public QWidget, public TReportBrowser {
    Q_OBJECT
public:
    // browserIni: the loading options and histories (BrowserIniPath()).
    explicit TframeBrowser(std::string browserIni, QWidget* parent = nullptr);
    ~TframeBrowser() override;

    // TReportBrowser: the current tab's address; Navigate opens in the
    // current tab (a new one when there is none or the options ask).
    QString CurrentLocation() const override;
    void Navigate(const QString& url) override;
    void Navigate(const QString& address, bool newTab);
    // The stored file a copy's address shows (empty for any other address).
    QString StoredFileOf(const QUrl& url) const;
    // An address the user typed: a file address stays one (a stored page
    // the program opens is shown through its copy's own origin).
    void NavigateTyped(const QString& address, bool newTab);

    // What other views read of the current page (empty or null without a tab).
    QString CurrentUrl() const;
    QString CurrentTitle() const;
    QWebEnginePage* CurrentPage() const;
    QWebEngineView* CurrentView() const;
    // The profile every tab's page uses (cookies, user agent); null before the first tab.
    QWebEngineProfile* Profile() const { return m_profile; }
    // The cookies the profile holds (a login made in a tab); empty before the first tab.
    std::vector<TBrowserCookie> Cookies() const;
    void ReadCurrentPageLinks(const std::function<void(const QList<TPageLink>&)>& done) const;
    // Links collected with Ctrl+click, in order.
    const QList<TPageLink>& CollectedLinks() const { return m_collected; }

    // Tabs.
    int TabCount() const;
    int CurrentIndex() const;
    TWBTabSheet* Tab(int index) const;
    TWBTabSheet* CurrentTab() const;
    QString TabCaptionAt(int index) const;
    void NewTab(const QString& address = QString());
    void CloseTab(int index);
    void CloseCurrentTab();
    void CloseAllTabs();
    void NextTab();
    void PreviousTab();
    void SetCurrentIndex(int index);
    void SetStartPage(const QString& address) { m_startPage = address; }
    // The language the program's own report pages are asked to speak
    // ("en"; "" for their built-in texts).
    void SetReportLanguage(const QString& code) { m_reportLanguage = code; }
    QString StartPage() const { return m_startPage; }

    // Options.
    const TLoadingOptions& LoadingOptions() const { return m_options; }
    void SetLoadingOptions(const TLoadingOptions& options);
    const TTabOptions& TabOptions() const { return m_tabOptions; }
    void SetTabOptions(const TTabOptions& options);
    void SetWorkOffline(bool offline);
    bool WorkOffline() const { return m_offline; }
    // 0 (smallest) … 4 (largest); 2 as made.
    void SetTextSize(int size);
    int TextSize() const;

    // Commands on the current page.
    void Back();
    void Forward();
    void Stop();
    void Reload();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void FindText(const QString& text);
    void HighlightText(const QString& text);
    void SetDesignMode(bool on);
    bool DesignMode() const;
    void ViewSource();
    void Print();
    void PrintPreview();
    void PageSetup();
    // The clipboard's HTML as a page in the current tab; a message when there is none.
    void PasteHtml();
    // Dropped addresses and HTML open in new tabs; true when anything was taken.
    bool OpenDropped(const QMimeData& data);

    TBrowserBottomStrip& Strip() const { return *m_strip; }
    TframeBrowserStatusBar& StatusBar() const { return *m_status; }
    TframeBrowserToolbar& Toolbar() const { return *m_toolbar; }
    // The context menu of the tab strip (the window's commands).
    void SetTabMenu(QMenu* menu) { m_tabMenu = menu; }
    // Where Shift is read from when a page asks for a new window; the
    // keyboard by default.
    void SetModifiersSource(std::function<Qt::KeyboardModifiers()> source) { m_modifiers = std::move(source); }

signals:
    // The program or the user sent the browser somewhere: the window shows it.
    void navigationRequested();
    // The current tab changed, or its page did (address or title).
    void currentPageChanged();
    void titleChanged(const QString& title);
    void loadFinished(bool ok);
    void linkCollected(const QString& text, const QString& url);
    void popupStopped(const QString& url);
    // Back, forward, design mode, offline: the states the window's commands show.
    void commandStatesChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWebEngineProfile& EnsureProfile();
    TWBTabSheet* AddTab(bool activate);
    void ConnectTab(TWBTabSheet& tab);
    void Open(const QString& address, bool newTab, bool copiesAsCopies);
    void LoadInTab(TWBTabSheet& tab, const QString& address, bool copiesAsCopies = false);
    void OnCurrentChanged();
    void OnNewWindow(const QUrl& url, const QUrl& opener);
    void OnProgress(TWBTabSheet& tab, int percent);
    void OnTitle(TWBTabSheet& tab);
    void RefreshStripView();
    void ShowSource(TWBTabSheet& tab);
    void UpdatePageSize();
    void ApplyOptions(QWebEnginePage& page) const;
    bool ShiftDown() const;
    bool IsCurrent(const TWBTabSheet& tab) const;
    QPrinter& Printer();

    std::string m_browserIni;
    TLoadingOptions m_options;
    TTabOptions m_tabOptions;
    bool m_offline = false;
    int m_textSize = 2;
    QString m_startPage;
    QString m_reportLanguage;
    // The address last sent to where no browser engine can run (a session
    // without a display): what CurrentLocation shows there.
    QString m_location;
    QWebEngineProfile* m_profile = nullptr;
    TBrowserCookieJar* m_cookies = nullptr; // follows m_profile's cookie store from its start
    QTabWidget* m_tabs;
    TBrowserBottomStrip* m_strip;
    TframeBrowserStatusBar* m_status;
    TframeBrowserToolbar* m_toolbar;
    QPointer<QMenu> m_tabMenu;
    QList<TPageLink> m_collected;
    std::function<Qt::KeyboardModifiers()> m_modifiers;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace ks

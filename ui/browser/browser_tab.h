// ui/browser/browser_tab.h — TWBTabSheet, one tab of the browser: its web
// view on a page of the browser's profile, the address last sent to it, and
// the design-mode bar while its page is being edited. TTabPage is that page:
// it reports script errors and takes a Ctrl+click on a link for the
// collection instead of following it.
//
//   auto* tab = new TWBTabSheet(*profile);
//   tab->SetAddress(url);
//   tab->View()->load(QUrl(url));
#pragma once

#include "ui/browser/browser_profile.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;
class QWebEngineProfile;
class QWebEngineView;

namespace ks {

class TPageBridge;
class TframeBrowserDesignmodeTools;

class TTabPage : public TTrustingPage {
    Q_OBJECT
public:
    TTabPage(QWebEngineProfile* profile, QObject* parent);
    TPageBridge& Bridge() const { return *m_bridge; }

signals:
    void scriptError(const QString& url, int line, const QString& message);

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    TPageBridge* m_bridge;
};

class TWBTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TWBTabSheet(QWebEngineProfile& profile, QWidget* parent = nullptr);
    ~TWBTabSheet() override;

    QWebEngineView* View() const { return m_view; }
    TTabPage* Page() const { return m_page; }
    // The text last sent to the tab (for a style sheet or script, the
    // address whose source it shows).
    QString Address() const { return m_address; }
    void SetAddress(const QString& address) { m_address = address; }
    // What the address box shows for the tab: the page it shows now, or
    // the address it was sent to while it shows none (or a blank page
    // standing for a style sheet's source).
    QString Location() const;
    QString Title() const;

    bool DesignMode() const { return m_tools != nullptr; }
    // Shows or removes the design-mode bar; the page's mode is set by the caller.
    void SetDesignTools(bool on);
    TframeBrowserDesignmodeTools* DesignTools() const { return m_tools; }

private:
    QVBoxLayout* m_layout;
    QWebEngineView* m_view;
    TTabPage* m_page;
    TframeBrowserDesignmodeTools* m_tools = nullptr;
    QString m_address;
};

} // namespace ks

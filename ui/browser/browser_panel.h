// ui/browser/browser_panel.h — TBrowserPanel, a browser of one web view that
// shows a project's offline copy, an address, and the project reports (a
// TReportBrowser), under the same rules as the tabbed browser
// (frame_browser.h), which the main window hosts.
//
//   auto* browser = new TBrowserPanel;
//   panels.SetView(TPanel::Browser, browser);
//   browser->Navigate(QStringLiteral("file:///…/Start.htm"));
//   ShowProjectSummary(task, false, *browser);
//
// The browser engine starts with the first page, not with the window, so
// the window appears at once. Pages of a copied site are outside input: they
// may not read other local files, reach the network from a local page or
// open windows, whichever way the view got to them. Only the report viewer
// pages, which the program writes itself, read the text files beside them.
#pragma once

#include "outputs/reports/report_browser.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QStackedLayout;
class QWebEngineProfile;
class QWebEngineView;

namespace ks {

class TBrowserPanel : public QWidget, public TReportBrowser {
    Q_OBJECT
public:
    explicit TBrowserPanel(QWidget* parent = nullptr);
    ~TBrowserPanel() override;

    // TReportBrowser
    QString CurrentLocation() const override;
    void Navigate(const QString& url) override;

    // The page shown, once the engine runs; null before.
    QWebEngineView* View() const { return m_view; }

    // True for the program's own report viewer pages, as delivered.
    static bool IsReportPage(const QUrl& url);

signals:
    void loadFinished(bool ok);
    void titleChanged(const QString& title);

private:
    QWebEngineView& EnsureView();

    QStackedLayout* m_stack = nullptr;
    QWebEngineProfile* m_profile = nullptr; // child of this panel
    QWebEngineView* m_view = nullptr; // child of this panel
};

} // namespace ks

// ui/browser/bottom_strip.h — the strip under the browser's tabs: "Browse"
// (nothing under the page), "Source", "Links", "Stopped Popups" and
// "Script Errors", each showing its view under the page.
//
//   TBrowserBottomStrip strip;
//   strip.AddStoppedPopup(url);          // listed, selected, the strip shows it
//   strip.AddScriptError(url, 3, "x is not defined");
#pragma once

#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace ks {

struct TPageLink;

class TBrowserBottomStrip : public QWidget {
    Q_OBJECT
public:
    enum TView { Browse, Source, Links, StoppedPopups, ScriptErrors };

    explicit TBrowserBottomStrip(QWidget* parent = nullptr);

    TView Current() const;
    void Show(TView view);
    // The caption of the selected item.
    QString ViewName() const;

    void SetSource(const QString& text);
    void SetLinks(const QList<TPageLink>& links);
    void AddStoppedPopup(const QString& url);
    QStringList StoppedPopupList() const;
    void AddScriptError(const QString& url, int line, const QString& message);
    QString ScriptErrorText() const;

    // "Links" shows pane (the window's page-links pane, which reads the page
    // itself) in place of the strip's own list of resolved links.
    void SetLinksPane(QWidget* pane);
    bool HasLinksPane() const { return m_linksPane != nullptr; }

    // The pane above the strip's items; hidden while "Browse" is selected.
    QWidget* Pane() const;

signals:
    void viewChanged(TView view);
    // A stopped pop-up was double-clicked.
    void popupOpened(const QString& url);
    void linkOpened(const QString& url);

private:
    QTabBar* m_bar;
    QStackedWidget* m_pane;
    QPlainTextEdit* m_source;
    QTreeWidget* m_links;
    QWidget* m_linksPane = nullptr;
    QListWidget* m_popups;
    QPlainTextEdit* m_errors;
};

} // namespace ks

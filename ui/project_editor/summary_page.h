// ui/project_editor/summary_page.h — the editor's "汇总" page: the summary
// HTML (summary_html.h) shown by Qt's rich-text browser, which runs no
// scripts, loads nothing from the network or from files, and follows no
// link.
//
// Not a web engine view: one made while the dialog shows turns its window
// into a GL surface, and the window is made anew (black, or moved to the
// screen's corner without a window manager). The summary is a plain table.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace ks {

class TSummaryPage : public QWidget {
    Q_OBJECT

public:
    explicit TSummaryPage(QWidget* parent = nullptr);

    void ShowHtml(const QString& html);
    QString Html() const { return m_html; }
    // The text the page shows, as a reader sees it.
    QString ShownText() const;
    QTextBrowser* View() const { return m_view; }

private:
    QString m_html;
    QTextBrowser* m_view = nullptr;
};

} // namespace ks

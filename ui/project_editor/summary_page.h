// ui/project_editor/summary_page.h — the editor's "汇总" page: the summary
// HTML (summary_html.h) in an embedded browser that runs no scripts, loads
// nothing from the network or from files, and follows no link.
//
// The browser is made the first time the page is shown, so a dialog that
// never shows its summary starts no browser engine.
#pragma once

#include <QString>
#include <QWidget>

class QWebEngineView;

namespace ks {

class TSummaryPage : public QWidget {
    Q_OBJECT

public:
    explicit TSummaryPage(QWidget* parent = nullptr);
    ~TSummaryPage() override;

    void ShowHtml(const QString& html);
    QString Html() const { return m_html; }
    // The browser, once made.
    QWebEngineView* View() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnsureView();

    QString m_html;
    QWebEngineView* m_view = nullptr;
};

} // namespace ks

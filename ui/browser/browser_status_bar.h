// ui/browser/browser_status_bar.h — TframeBrowserStatusBar, the browser's
// status line: the page's status text, the loading progress, the page's
// size and the zoom menu.
//
//   statusBar->SetProgress(42);           // "42%"; below 1 hides the bar
//   statusBar->SetPageSize(1234);         // "Total Page Size:  1234 bytes"
#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QToolButton;

namespace ks {

class TframeBrowserStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TframeBrowserStatusBar(QWidget* parent = nullptr);

    void SetStatusText(const QString& text);
    QString StatusText() const;
    // 0 or less hides the progress bar.
    void SetProgress(int percent);
    void SetPageSize(qint64 bytes);
    QString PageSizeText() const;

signals:
    // A zoom item was chosen: 0.1 … 5.
    void zoomChosen(double zoom);

private:
    QLabel* m_status;
    QProgressBar* m_progress;
    QLabel* m_size;
    QToolButton* m_zoom;
};

} // namespace ks

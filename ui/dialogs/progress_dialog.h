// ui/dialogs/progress_dialog.h — TdlgProgress, the small window that shows a
// long pass over a project's pages (relinking, page information) and lets
// the user cancel it.
//
//   TdlgProgress progress(window);
//   progress.SetTitle("放弃方案: site");
//   progress.SetMaximum(120);
//   progress.SetPosition(30);   // "30/120 : 25% 完成"
//   connect(&progress, &TdlgProgress::cancelled, ...);
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ks {

class TdlgProgress : public QDialog {
    Q_OBJECT

public:
    explicit TdlgProgress(QWidget* owner = nullptr);

    void SetTitle(const QString& title);
    void SetText(const QString& text);
    // Set a positive maximum before the first position.
    void SetMaximum(int maximum);
    void SetPosition(int position);

    QString Title() const;
    QString Text() const { return m_text; }
    QString PercentText() const;

    // "n/maximum : p% 完成"; p rounded, 0 for a maximum of 0.
    static QString PercentTextOf(int position, int maximum);

signals:
    void cancelled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowText();

    QLabel* m_title = nullptr;
    QLabel* m_textLabel = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    QString m_text;
    int m_maximum = 0;
    int m_position = -1;
};

} // namespace ks

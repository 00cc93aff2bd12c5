/*
 * Builds a status line from a status label that takes the spare width and three permanent widgets:
 * a progress bar, a page-size label and a zoom button. The zoom button's menu holds fixed
 * percentages; choosing one sets the button's text and emits zoomChosen as a factor. The setters
 * only write into these widgets, and the text getters read them back.
 */
#include "ui/browser/browser_status_bar.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace ks {

TframeBrowserStatusBar::TframeBrowserStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , m_status(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_size(new QLabel(this))
    , m_zoom(new QToolButton(this))
{
    setSizeGripEnabled(false);
    m_status->setMinimumWidth(120);
    m_progress->setFixedWidth(150);
    m_progress->setRange(0, 100);
    m_progress->setFormat(QStringLiteral("%p%"));
    // Starts hidden; SetProgress shows it once a load reports progress above 0.
    m_progress->setVisible(false);
    m_size->setMinimumWidth(160);
    m_zoom->setText(QStringLiteral("100%"));
    m_zoom->setPopupMode(QToolButton::InstantPopup);
    m_zoom->setMinimumWidth(100);
    auto* menu = new QMenu(m_zoom);
    for (const int percent : { 10, 25, 50, 75, 100, 150, 200, 500 }) {
        const QString caption = QStringLiteral("%1%").arg(percent);
        // Each action captures its own caption and percent, so "150%" emits 1.5 and puts "150%" on
        // the button.
        connect(menu->addAction(caption), &QAction::triggered, this, [this, caption, percent] {
            m_zoom->setText(caption);
            emit zoomChosen(percent / 100.0);
        });
    }
    m_zoom->setMenu(menu);
    // Stretch 1 gives the status label all the width the permanent widgets leave free.
    addWidget(m_status, 1);
    addPermanentWidget(m_progress);
    addPermanentWidget(m_size);
    addPermanentWidget(m_zoom);
}

void TframeBrowserStatusBar::SetStatusText(const QString& text)
{
    m_status->setText(text);
}

QString TframeBrowserStatusBar::StatusText() const
{
    return m_status->text();
}

void TframeBrowserStatusBar::SetProgress(int percent)
{
    // Hidden at 0 or below. The value is clamped to 0 to 100, so 130 shows a full bar.
    m_progress->setVisible(percent > 0);
    m_progress->setValue(std::clamp(percent, 0, 100));
}

void TframeBrowserStatusBar::SetPageSize(qint64 bytes)
{
    m_size->setText(QStringLiteral("Total Page Size:  %1 bytes").arg(bytes));
}

QString TframeBrowserStatusBar::PageSizeText() const
{
    return m_size->text();
}

} // namespace ks

/*
 * Shows the progress of a long pass in a small tool window that stays on top. The owner pushes a
 * title, a text, a maximum and positions. The cancel button only emits cancelled, so stopping the
 * work is up to whoever listens. The full text is kept in m_text, and the label shows it elided to
 * the label's current width, redone at each resize.
 */
#include "ui/dialogs/progress_dialog.h"

#include "ui/common/project_stats.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ks {

TdlgProgress::TdlgProgress(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(tr("进程"));
    // About 90% opaque (230 / 255 ≈ 0.90).
    setWindowOpacity(230.0 / 255.0);
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_textLabel = new QLabel(this);
    m_textLabel->setMinimumWidth(1); // the path is shortened to fit, never widens the window
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_percent = new QLabel(this);
    auto* cancel = new QPushButton(tr("取消"), this);
    // The button only emits the signal: the dialog neither closes nor stops anything by itself.
    connect(cancel, &QPushButton::clicked, this, &TdlgProgress::cancelled);
    layout->addWidget(m_title);
    layout->addWidget(m_textLabel);
    layout->addWidget(m_bar);
    layout->addWidget(m_percent);
    layout->addWidget(cancel, 0, Qt::AlignRight);
}

void TdlgProgress::SetTitle(const QString& title)
{
    if (title != m_title->text())
        m_title->setText(title);
}

void TdlgProgress::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    ShowText();
}

void TdlgProgress::SetMaximum(int maximum)
{
    // Only the bar takes the new maximum at once; the percent label uses it from the next changed
    // position.
    m_maximum = maximum;
    m_bar->setMaximum(maximum);
}

void TdlgProgress::SetPosition(int position)
{
    // m_position starts at -1, so the first position, even 0, still writes the bar and the percent
    // text.
    if (position == m_position)
        return;
    m_position = position;
    m_bar->setValue(position);
    m_percent->setText(PercentTextOf(position, m_maximum));
}

QString TdlgProgress::Title() const
{
    return m_title->text();
}

QString TdlgProgress::PercentText() const
{
    return m_percent->text();
}

QString TdlgProgress::PercentTextOf(int position, int maximum)
{
    return QString::number(position) + QStringLiteral("/") + QString::number(maximum) + QStringLiteral(" : ")
        + QString::number(RoundedPercent(position, maximum)) + tr("% 完成");
}

void TdlgProgress::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ShowText();
}

// Long paths lose their middle, so both the folder and the file stay visible.
void TdlgProgress::ShowText()
{
    m_textLabel->setText(m_textLabel->fontMetrics().elidedText(m_text, Qt::ElideMiddle, m_textLabel->width()));
    // The tooltip always holds the full text, however much the label cut from it.
    m_textLabel->setToolTip(m_text);
}

} // namespace ks

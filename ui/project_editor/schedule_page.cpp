// The project editor's schedule page.
#include "ui/project_editor/schedule_page.h"

#include "content/page_info.h"
#include "engine/project/project.h"
#include "ui/dialogs/schedule_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ks {

TSchedulePage::TSchedulePage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(tr("计划: "), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("计划这个任务开始于:"), group), 0, 0, 1, 4);
    m_now = new QRadioButton(tr("现在"), group);
    m_now->setObjectName(QStringLiteral("rbNow"));
    m_at = new QRadioButton(tr("在:"), group);
    m_at->setObjectName(QStringLiteral("rbAt"));
    m_none = new QRadioButton(tr("不计划这个任务"), group);
    m_none->setObjectName(QStringLiteral("rbNoSchedule"));
    m_none->setChecked(true);
    m_nextRun = new QLineEdit(group);
    m_nextRun->setObjectName(QStringLiteral("edtNextRun"));
    m_nextRun->setReadOnly(true);
    m_edit = new QToolButton(group);
    m_edit->setObjectName(QStringLiteral("btnSchedule"));
    m_edit->setText(QStringLiteral("..."));
    m_scheduleText = new QLineEdit(group);
    m_scheduleText->setObjectName(QStringLiteral("edtScheduleText"));
    m_scheduleText->setReadOnly(true);
    grid->addWidget(m_now, 1, 0);
    grid->addWidget(m_at, 2, 0);
    grid->addWidget(m_nextRun, 2, 1);
    grid->addWidget(m_edit, 2, 2);
    grid->addWidget(new QLabel(tr("然后"), group), 3, 0, Qt::AlignRight);
    grid->addWidget(m_scheduleText, 3, 1, 1, 2);
    grid->addWidget(m_none, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    layout->addStretch();

    // A switch away from "现在" or "在:" also reports choiceChanged, because toggled fires for the
    // button that goes off as well as the one that comes on.
    connect(m_now, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            // Clearing the edits runs EditsChanged with empty text. "现在" is already checked at
            // that point, so it changes no button.
            m_nextRun->clear();
            m_scheduleText->clear();
        }
        emit choiceChanged();
    });
    // "在:" only reports its change; its edits are filled by EditSchedule or SetSchedule.
    connect(m_at, &QRadioButton::toggled, this, &TSchedulePage::choiceChanged);
    connect(m_edit, &QToolButton::clicked, this, &TSchedulePage::EditSchedule);
    connect(m_nextRun, &QLineEdit::textChanged, this, &TSchedulePage::EditsChanged);
    connect(m_scheduleText, &QLineEdit::textChanged, this, &TSchedulePage::EditsChanged);
}

void TSchedulePage::SetSchedule(const std::string& schedule, TDateTime nextRun)
{
    // kScheduleNow checks "现在", and the toggled handler then empties both edits. Any other
    // non-empty schedule text makes EditsChanged check "在:".
    if (schedule == kScheduleNow) {
        Choose(TScheduleChoice::Now);
    } else if (!schedule.empty()) {
        m_scheduleText->setText(QString::fromStdString(schedule));
        // A default TDateTime stands for no next run and is shown as an empty edit.
        m_nextRun->setText(nextRun == TDateTime {} ? QString() : QString::fromStdString(ShortDateTimeText(nextRun)));
    } else {
        // Clearing the texts can move "在:" to "不计划这个任务" through EditsChanged. Choose then makes
        // that choice certain even when "现在" was checked.
        m_scheduleText->clear();
        m_nextRun->clear();
        Choose(TScheduleChoice::None);
    }
}

void TSchedulePage::Choose(TScheduleChoice choice)
{
    (choice == TScheduleChoice::Now ? m_now : choice == TScheduleChoice::At ? m_at : m_none)->setChecked(true);
}

TScheduleChoice TSchedulePage::Choice() const
{
    // The three buttons share one parent, so at most one of them is checked.
    if (m_now->isChecked())
        return TScheduleChoice::Now;
    return m_at->isChecked() ? TScheduleChoice::At : TScheduleChoice::None;
}

QString TSchedulePage::NextRunText() const
{
    return m_nextRun->text();
}

QString TSchedulePage::ScheduleText() const
{
    return m_scheduleText->text();
}

void TSchedulePage::EditsChanged()
{
    // A schedule text chooses "在:"; without one "在:" gives way.
    if (!m_scheduleText->text().isEmpty())
        m_at->setChecked(true);
    else if (m_at->isChecked())
        m_none->setChecked(true);
}

// Opens the schedule dialog on the current texts. Nothing changes when the dialog is cancelled.
void TSchedulePage::EditSchedule()
{
    TdlgSchedule dialog(this);
    // When the shown next-run text does not parse (an empty edit, for example), the dialog gets a
    // default TDateTime.
    const auto next = ParseFileDate(m_nextRun->text().toStdString());
    dialog.SetSchedule(m_scheduleText->text().toStdString(), next.value_or(TDateTime {}));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TDateTime nextRun = dialog.NextRun();
    m_nextRun->setText(nextRun == TDateTime {} ? QString() : QString::fromStdString(ShortDateTimeText(nextRun)));
    // The schedule text is set last. Through EditsChanged it then checks "在:" when it is
    // non-empty, or turns a checked "在:" into "不计划这个任务" when it is empty.
    m_scheduleText->setText(QString::fromStdString(dialog.ScheduleText()));
}

} // namespace ks

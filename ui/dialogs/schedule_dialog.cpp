/*
 * Edits a project's schedule as a choice of kind with its fields, and turns it into a schedule
 * text and a next run. SetSchedule parses the text into the controls with m_loading set, so the
 * change handlers stay quiet while it fills them. After that, each edit of a field or choice goes
 * through Choose, which records the kind, marks the dialog changed and rebuilds the labels through
 * UpdateSchedule. UpdateSchedule reads FromControls, keeps m_text and m_nextRun and checks the
 * matching radio button. The getters return those only after a change, and otherwise the values
 * the dialog was opened with.
 */
#include "ui/dialogs/schedule_dialog.h"

#include "engine/core/engine_clock.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ks {

namespace {

// Serves both as the window title and as the caption of the refusal messages.
const char* const kCaption = QT_TRANSLATE_NOOP("ks::TdlgSchedule", "计划方案");

TDateTime ToDateTime(const QDate& date, const QTime& time)
{
    return EncodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QDate DateOf(TDateTime when)
{
    const TDateParts parts = DecodeDateTime(when);
    return QDate(parts.year, parts.month, parts.day);
}

QTime TimeOf(TDateTime when)
{
    const TDateParts parts = DecodeDateTime(when);
    return QTime(parts.hour, parts.minute, parts.second);
}

QTime TimeOf(const TScheduleTime& time)
{
    return QTime(time.hour, time.minute, time.second);
}

TScheduleTime ScheduleTimeOf(const QTime& time)
{
    return { time.hour(), time.minute(), time.second() };
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// D + two blanks + T, as the schedule texts write a moment.
QString MomentText(TDateTime when)
{
    return Text(ScheduleDateText(when)) + QStringLiteral("  ") + Text(ScheduleTimeText(when));
}

QTimeEdit* TimeEdit(const char* name, QWidget* parent)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // 24-hour display with seconds, matching the hour, minute and second that TScheduleTime
    // carries.
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QSpinBox* CountEdit(const char* name, int maximum, QWidget* parent)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Called with 23 for hours and 59 for minutes; both may sit at 0, which accept refuses for an
    // Every schedule.
    edit->setRange(0, maximum);
    return edit;
}

// The weekday boxes in the dialog's order, Monday first, as day numbers
// (Sunday = 0).
constexpr std::array<int, 7> kDayOrder { 1, 2, 3, 4, 5, 6, 0 };
// Captions and object names follow the dialog's order, Monday first, not the day numbers.
constexpr std::array<const char*, 7> kDayCaptions { QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期一"),
    QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期二"), QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期三"),
    QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期四"), QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期五"),
    QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期六"), QT_TRANSLATE_NOOP("ks::TdlgSchedule", "星期日") };
constexpr std::array<const char*, 7> kDayNames { "cbMonday", "cbTuesday", "cbWednesday", "cbThursday", "cbFriday",
    "cbSaturday", "cbSunday" };

} // namespace

TdlgSchedule::TdlgSchedule(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr(kCaption));
    BuildControls();
    ConnectChanges();
    // Fills the controls once at construction and records an empty text and a zero next run as the
    // opened values.
    SetSchedule({}, TDateTime {});
}

void TdlgSchedule::BuildControls()
{
    m_none = new QCheckBox(tr("不计划 "), this);
    m_none->setObjectName(QStringLiteral("cbNoSchedule"));
    m_kinds = new QButtonGroup(this);
    // Every kind button joins the one exclusive group, so checking one unchecks the others.
    const auto radio = [this](const char* caption, const char* name) {
        auto* button = new QRadioButton(QCoreApplication::translate("ks::TdlgSchedule", caption), this);
        button->setObjectName(QString::fromLatin1(name));
        m_kinds->addButton(button);
        return button;
    };
    m_once = radio(QT_TRANSLATE_NOOP("ks::TdlgSchedule", "在"), "rbOnce");
    m_every = radio(QT_TRANSLATE_NOOP("ks::TdlgSchedule", "每"), "rbEvery");
    m_daily = radio(QT_TRANSLATE_NOOP("ks::TdlgSchedule", "每天在"), "rbDaily");
    m_weekly = radio(QT_TRANSLATE_NOOP("ks::TdlgSchedule", "每周在"), "rbWeekly");
    m_onceDate = new QDateEdit(this);
    m_onceDate->setObjectName(QStringLiteral("dtOnceDate"));
    m_onceDate->setDisplayFormat(QStringLiteral("MM/dd/yy"));
    m_onceDate->setCalendarPopup(true);
    m_onceTime = TimeEdit("dtOnceTime", this);
    m_hours = CountEdit("seHours", 23, this);
    m_minutes = CountEdit("seMinutes", 59, this);
    m_dailyTime = TimeEdit("dtDailyTime", this);
    m_weeklyTime = TimeEdit("dtWeeklyTime", this);

    auto* grid = new QGridLayout;
    grid->addWidget(m_none, 0, 0, 1, 6);
    grid->addWidget(m_once, 1, 0);
    grid->addWidget(m_onceDate, 1, 1, 1, 2);
    grid->addWidget(m_onceTime, 1, 3, 1, 2);
    grid->addWidget(m_every, 2, 0);
    grid->addWidget(m_hours, 2, 1);
    grid->addWidget(new QLabel(tr("小时"), this), 2, 2);
    grid->addWidget(m_minutes, 2, 3);
    grid->addWidget(new QLabel(tr("分钟"), this), 2, 4);
    grid->addWidget(m_daily, 3, 0);
    grid->addWidget(m_dailyTime, 3, 1, 1, 2);
    grid->addWidget(m_weekly, 4, 0);
    grid->addWidget(m_weeklyTime, 4, 1, 1, 2);
    grid->addWidget(new QLabel(tr("在"), this), 4, 3);
    BuildWeekdays(grid, 5);
    grid->setColumnStretch(5, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    m_scheduleLabel = new QLabel(tr("计划:"), this);
    m_scheduleLabel->setObjectName(QStringLiteral("lblSchedule"));
    m_nextRunLabel = new QLabel(tr("下一步运行:"), this);
    m_nextRunLabel->setObjectName(QStringLiteral("lblNextRun"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TdlgSchedule::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TdlgSchedule::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(line);
    layout->addWidget(m_scheduleLabel);
    layout->addWidget(m_nextRunLabel);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgSchedule::BuildWeekdays(QGridLayout* grid, int row)
{
    auto* days = new QGridLayout;
    for (std::size_t i = 0; i < kDayOrder.size(); ++i) {
        auto* box = new QCheckBox(QCoreApplication::translate("ks::TdlgSchedule", kDayCaptions[i]), this);
        box->setObjectName(QString::fromLatin1(kDayNames[i]));
        // Indexed by day number: i runs Monday first, so the Sunday box (i = 6) lands in
        // m_days[0].
        m_days[static_cast<std::size_t>(kDayOrder[i])] = box;
        // Four boxes a row: Monday to Thursday on the first row, Friday to Sunday on the second.
        days->addWidget(box, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    grid->addLayout(days, row, 1, 1, 5);
}

// Every change of a choice picks its kind; the unscheduled box goes off
// with it, except that the interval edits do nothing while it is on.
void TdlgSchedule::ConnectChanges()
{
    // evenWhenUnscheduled is false only for the interval spin boxes, whose changes are dropped
    // while the unscheduled box is on.
    const auto onChange = [this](TScheduleKind kind, bool evenWhenUnscheduled = true) {
        return [this, kind, evenWhenUnscheduled] {
            // m_loading is set while SetSchedule and Choose write controls themselves, so those
            // writes never count as the user's edits.
            if (m_loading || (!evenWhenUnscheduled && m_none->isChecked()))
                return;
            Choose(kind);
        };
    };
    connect(m_onceDate, &QDateEdit::dateChanged, this, onChange(TScheduleKind::Once));
    connect(m_onceTime, &QTimeEdit::timeChanged, this, onChange(TScheduleKind::Once));
    connect(m_once, &QRadioButton::clicked, this, onChange(TScheduleKind::Once));
    connect(m_hours, &QSpinBox::valueChanged, this, onChange(TScheduleKind::Every, false));
    connect(m_minutes, &QSpinBox::valueChanged, this, onChange(TScheduleKind::Every, false));
    connect(m_every, &QRadioButton::clicked, this, onChange(TScheduleKind::Every));
    connect(m_dailyTime, &QTimeEdit::timeChanged, this, onChange(TScheduleKind::Daily));
    connect(m_daily, &QRadioButton::clicked, this, onChange(TScheduleKind::Daily));
    connect(m_weeklyTime, &QTimeEdit::timeChanged, this, onChange(TScheduleKind::Weekly));
    connect(m_weekly, &QRadioButton::clicked, this, onChange(TScheduleKind::Weekly));
    for (QCheckBox* day : m_days)
        connect(day, &QCheckBox::toggled, this, onChange(TScheduleKind::Weekly));
    connect(m_none, &QCheckBox::toggled, this, [this](bool unscheduled) {
        if (m_loading)
            return;
        m_changed = true;
        // Turning scheduling back on starts from the once choice, whatever kind was shown before.
        if (!unscheduled)
            m_kind = TScheduleKind::Once;
        UpdateSchedule();
    });
}

void TdlgSchedule::Choose(TScheduleKind kind)
{
    m_changed = true;
    m_kind = kind;
    // Without the guard, unchecking m_none would run its toggled handler, which sets m_kind to
    // Once and would overwrite the kind just chosen.
    m_loading = true;
    m_none->setChecked(false);
    m_loading = false;
    UpdateSchedule();
}

void TdlgSchedule::SetSchedule(const std::string& scheduleText, TDateTime nextRun)
{
    m_loading = true;
    // The once fields start at the engine's current moment; only a Once schedule replaces them
    // with its own date and time.
    const TDateTime now = EngineNow();
    m_onceDate->setDate(DateOf(now));
    m_onceTime->setTime(TimeOf(now));
    const std::optional<TSchedule> schedule = ParseScheduleText(scheduleText);
    // Text that does not parse leaves the dialog unscheduled.
    m_kind = schedule ? schedule->kind : TScheduleKind::None;
    // "Now" has no control of its own: it reads as once, at this moment.
    if (m_kind == TScheduleKind::Now)
        m_kind = TScheduleKind::Once;
    // m_loading keeps this from running the toggled handler, which would turn the kind into Once.
    m_none->setChecked(m_kind == TScheduleKind::None);
    if (schedule)
        ShowFields(*schedule);
    m_loading = false;
    // Cleared after the fields are filled, so loading never counts as a change and UpdateSchedule
    // shows the opened next run.
    m_changed = false;
    m_openedText = scheduleText;
    m_openedNextRun = nextRun;
    UpdateSchedule();
}

void TdlgSchedule::ShowFields(const TSchedule& schedule)
{
    switch (schedule.kind) {
    case TScheduleKind::Once:
        m_onceDate->setDate(DateOf(schedule.onceAt));
        m_onceTime->setTime(TimeOf(schedule.onceAt));
        break;
    case TScheduleKind::Every:
        m_hours->setValue(schedule.everyHours);
        m_minutes->setValue(schedule.everyMinutes);
        break;
    case TScheduleKind::Daily:
        m_dailyTime->setTime(TimeOf(schedule.at));
        break;
    case TScheduleKind::Weekly:
        m_weeklyTime->setTime(TimeOf(schedule.at));
        for (std::size_t day = 0; day < m_days.size(); ++day)
            m_days[day]->setChecked(schedule.weekdays[day]);
        break;
    default:
        break;
    }
}

TSchedule TdlgSchedule::FromControls() const
{
    TSchedule schedule;
    schedule.kind = m_kind;
    // Every field is read whatever the kind; at comes from the daily edit for Daily and from the
    // weekly edit otherwise.
    schedule.onceAt = ToDateTime(m_onceDate->date(), m_onceTime->time());
    schedule.everyHours = m_hours->value();
    schedule.everyMinutes = m_minutes->value();
    schedule.at = ScheduleTimeOf(m_kind == TScheduleKind::Daily ? m_dailyTime->time() : m_weeklyTime->time());
    for (std::size_t day = 0; day < m_days.size(); ++day)
        schedule.weekdays[day] = m_days[day]->isChecked();
    return schedule;
}

// The chosen days as the schedule text names them: "Mon, Fri".
QString TdlgSchedule::DaysText() const
{
    QStringList days;
    for (const int day : kDayOrder)
        if (m_days[static_cast<std::size_t>(day)]->isChecked()) {
            const std::string_view name = kWeekdayNames[static_cast<std::size_t>(day)];
            days << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        }
    return days.join(QStringLiteral(", "));
}

void TdlgSchedule::SetChoiceControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*> { m_once, m_every, m_daily, m_weekly, m_onceDate,
             m_onceTime, m_hours, m_minutes, m_dailyTime, m_weeklyTime })
        control->setEnabled(enabled);
    for (QCheckBox* day : m_days)
        day->setEnabled(enabled);
}

void TdlgSchedule::ShowUnscheduled()
{
    m_nextRun = TDateTime {};
    m_text.clear();
    m_nextRunLabel->clear();
    m_scheduleLabel->setText(tr("不预定"));
    // An exclusive group keeps one button checked, so exclusivity is lifted to uncheck them all
    // and then restored.
    m_kinds->setExclusive(false);
    for (QAbstractButton* button : m_kinds->buttons())
        button->setChecked(false);
    m_kinds->setExclusive(true);
}

void TdlgSchedule::UpdateSchedule()
{
    const bool unscheduled = m_none->isChecked();
    SetChoiceControlsEnabled(!unscheduled);
    // Returning the void call ends the update here, with every kind button cleared and both
    // results emptied.
    if (unscheduled || m_kind == TScheduleKind::None)
        return ShowUnscheduled();
    const TSchedule schedule = FromControls();
    // A weekly schedule without a day gets a zero next run and an empty next-run label; accept
    // refuses it.
    const bool noDay = m_kind == TScheduleKind::Weekly && DaysText().isEmpty();
    m_text = ks::ScheduleText(schedule);
    m_nextRun = noDay ? TDateTime {} : FirstRunOf(schedule, EngineNow());
    // Unchanged, the schedule keeps the next run it was opened with.
    const TDateTime shown = m_changed || m_openedNextRun.IsZero() ? m_nextRun : m_openedNextRun;
    switch (m_kind) {
    case TScheduleKind::Once:
        m_once->setChecked(true);
        m_scheduleLabel->setText(tr(" 运行一次在: ") + MomentText(schedule.onceAt));
        break;
    case TScheduleKind::Every:
        m_every->setChecked(true);
        // For example, 2 hours and 30 minutes reads " 运行每: 2小时30分钟".
        m_scheduleLabel->setText(tr(" 运行每: %1小时%2分钟").arg(m_hours->value()).arg(m_minutes->value()));
        break;
    case TScheduleKind::Daily:
        m_daily->setChecked(true);
        // The daily label takes its time from the next run shown, not from the time edit.
        m_scheduleLabel->setText(tr(" 运行每天在: ") + Text(ScheduleTimeText(shown)));
        break;
    // Weekly falls to this default branch.
    default:
        m_weekly->setChecked(true);
        m_scheduleLabel->setText(
            tr(" 运行每: ") + DaysText() + tr(" 运行每周在: ") + Text(ScheduleTimeText(schedule.at)));
        break;
    }
    m_nextRunLabel->setText(noDay ? QString() : tr(" 下一次运行: ") + MomentText(shown));
}

QString TdlgSchedule::ScheduleLabelText() const
{
    return m_scheduleLabel->text();
}

QString TdlgSchedule::NextRunLabelText() const
{
    return m_nextRunLabel->text();
}

std::string TdlgSchedule::ScheduleText() const
{
    // Unchanged, the text comes back exactly as it was opened, even if the controls would write it
    // differently.
    return m_changed ? m_text : m_openedText;
}

TDateTime TdlgSchedule::NextRun() const
{
    return m_changed ? m_nextRun : m_openedNextRun;
}

bool TdlgSchedule::Refuse(const char* text)
{
    // Always returns false after the warning; accept drops the value with a cast.
    QMessageBox::warning(this, tr(kCaption), QCoreApplication::translate("ks::TdlgSchedule", text));
    return false;
}

void TdlgSchedule::accept()
{
    // An unscheduled dialog is accepted as it stands, whatever the fields hold.
    if (!m_none->isChecked()) {
        if (m_kind == TScheduleKind::Weekly && DaysText().isEmpty())
            return static_cast<void>(Refuse(kWeeklyWithoutDayText));
        if (m_kind == TScheduleKind::Every && m_hours->value() == 0 && m_minutes->value() == 0)
            return static_cast<void>(Refuse(kZeroIntervalText));
    }
    QDialog::accept();
}

} // namespace ks

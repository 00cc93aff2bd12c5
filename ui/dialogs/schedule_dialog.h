// ui/dialogs/schedule_dialog.h — TdlgSchedule ("计划方案"): when a project runs:
// not at all, once at a moment, every so many hours and minutes, daily at a
// time, or weekly on chosen days at a time. Its two outputs are the
// schedule text the scheduler reads and the next run
// (engine/project/schedule_text.h writes and reads both).
//
//   TdlgSchedule dialog(window);
//   dialog.SetSchedule(task.Schedule, task.NextRun);   // opens showing it
//   if (dialog.exec() == QDialog::Accepted)
//       ApplyScheduleCommand(task, dialog.ScheduleText(), dialog.NextRun());
//
// OK without a change gives back the schedule and next run it was opened
// with. OK is refused (the dialog stays open) for a weekly schedule without
// a day and for an interval of 0 hours 0 minutes. "Now" is EngineNow(), so
// tests stand at a moment of their choosing.
#pragma once

#include "content/date_time.h"
#include "engine/project/schedule_text.h"

#include <QDialog>

#include <array>
#include <string>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace ks {

class TdlgSchedule : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kWeeklyWithoutDayText
        = QT_TRANSLATE_NOOP("ks::TdlgSchedule", "每周计划必须只少选定某一天");
    static constexpr const char* kZeroIntervalText
        = QT_TRANSLATE_NOOP("ks::TdlgSchedule", "计划间隔不能是 0 小时 0 分钟");

    explicit TdlgSchedule(QWidget* parent = nullptr);

    // The schedule the dialog opens with; unscheduled until called.
    void SetSchedule(const std::string& scheduleText, TDateTime nextRun);

    // Valid after OK.
    std::string ScheduleText() const;
    TDateTime NextRun() const;

    // What the labels at the bottom show now.
    QString ScheduleLabelText() const;
    QString NextRunLabelText() const;

    void accept() override;

private:
    void BuildControls();
    void BuildWeekdays(QGridLayout* grid, int row);
    void ConnectChanges();
    void Choose(TScheduleKind kind);
    void UpdateSchedule();
    void ShowUnscheduled();
    void ShowFields(const TSchedule& schedule);
    TSchedule FromControls() const;
    QString DaysText() const;
    void SetChoiceControlsEnabled(bool enabled);
    bool Refuse(const char* text);

    QCheckBox* m_none = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QRadioButton* m_once = nullptr;
    QRadioButton* m_every = nullptr;
    QRadioButton* m_daily = nullptr;
    QRadioButton* m_weekly = nullptr;
    QDateEdit* m_onceDate = nullptr;
    QTimeEdit* m_onceTime = nullptr;
    QSpinBox* m_hours = nullptr;
    QSpinBox* m_minutes = nullptr;
    QTimeEdit* m_dailyTime = nullptr;
    QTimeEdit* m_weeklyTime = nullptr;
    std::array<QCheckBox*, 7> m_days {}; // Sunday = 0
    QLabel* m_scheduleLabel = nullptr;
    QLabel* m_nextRunLabel = nullptr;

    TScheduleKind m_kind = TScheduleKind::None;
    bool m_loading = false;
    bool m_changed = false;
    std::string m_openedText;
    TDateTime m_openedNextRun {};
    std::string m_text;
    TDateTime m_nextRun {};
};

} // namespace ks

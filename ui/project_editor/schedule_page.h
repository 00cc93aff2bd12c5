// ui/project_editor/schedule_page.h — the editor's "计划" page: run now,
// at a scheduled time (chosen in the schedule dialog), or not at all.
//
//   TSchedulePage page;
//   page.SetSchedule("Daily at 10:00:00", nextRun);   // "在:" chosen
//   page.Choice() == TScheduleChoice::At
//   page.NextRunText() == "12/14/26 10:00:00"   // the short date form of the schedule texts
#pragma once

#include "content/date_time.h"
#include "ui/project_editor/summary_html.h"

#include <QWidget>

#include <string>

class QLineEdit;
class QRadioButton;
class QToolButton;

namespace ks {

class TSchedulePage : public QWidget {
    Q_OBJECT

public:
    explicit TSchedulePage(QWidget* parent = nullptr);

    // "Now" chooses "现在", another text "在:" with its next run, none "不计划这个任务".
    void SetSchedule(const std::string& schedule, TDateTime nextRun);
    void Choose(TScheduleChoice choice);
    TScheduleChoice Choice() const;
    QString NextRunText() const;
    QString ScheduleText() const;
    // Opens the schedule dialog; OK puts its next run and text into the edits.
    void EditSchedule();

signals:
    // The choice changed: "立即开始(&R)" is allowed unless "在:" is chosen.
    void choiceChanged();

private:
    void EditsChanged();

    QRadioButton* m_now = nullptr;
    QRadioButton* m_at = nullptr;
    QRadioButton* m_none = nullptr;
    QLineEdit* m_nextRun = nullptr;
    QLineEdit* m_scheduleText = nullptr;
    QToolButton* m_edit = nullptr;
};

} // namespace ks

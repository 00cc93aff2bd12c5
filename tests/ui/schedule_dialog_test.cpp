// The schedule dialog over the engine's schedule texts, standing on
// Wednesday 15 May 2024 at 09:00:00.
#include "ui/dialogs/schedule_dialog.h"

#include "engine/core/engine_clock.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/widget_application.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <functional>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("schedule_dialog_test");

// The fixed moment the fixture's clock reports; every expected next run below is worked out from
// it.
const TDateTime kWednesday9 = EncodeDateTime(2024, 5, 15, 9, 0, 0);

// Looks up a child widget by type and object name; a missing one is recorded as a non-fatal
// failure that carries the name, and the pointer is returned as found.
template <class Control> Control* Find(const TdlgSchedule& dialog, const char* name)
{
    auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// "不计划 " off: the choices open.
void Schedule(TdlgSchedule& dialog)
{
    Find<QCheckBox>(dialog, "cbNoSchedule")->setChecked(false);
}

// What the user does in the dialog, then OK.
struct ScheduleCase {
    const char* what;
    // The text and next run handed to SetSchedule before change runs; an empty text with a default
    // time opens the dialog unscheduled.
    std::string opened;
    TDateTime openedNextRun;
    std::function<void(TdlgSchedule&)> change;
    // What ScheduleText and NextRun must give after accept; the two label texts that follow are
    // checked before accept.
    std::string text;
    TDateTime nextRun;
    QString scheduleLabel;
    QString nextRunLabel;
};

class ScheduleDialogTest : public testing::Test {
protected:
    // Every test of the fixture sees the engine clock at kWednesday9 for as long as the fixture
    // lives.
    TEngineClockOverride clock { [] { return kWednesday9; } };
};

TEST_F(ScheduleDialogTest, FromAndToTheScheduleTexts)
{
    const std::vector<ScheduleCase> cases {
        { "opened unscheduled, OK at once", "", {}, [](TdlgSchedule&) {}, "", {}, QStringLiteral("不预定"), {} },
        { "every 30 h 90 min is 23 h 59 min", "", {},
            [](TdlgSchedule& d) {
                Schedule(d);
                Find<QRadioButton>(d, "rbEvery")->click();
                // Out-of-range hours and minutes are entered; the expected interval is 23 hours 59
                // minutes, so the next run is 09:00 plus 23:59, which is 08:59 on 16 May.
                Find<QSpinBox>(d, "seHours")->setValue(30);
                Find<QSpinBox>(d, "seMinutes")->setValue(90);
            },
            "Every 23Hours59Mins", EncodeDateTime(2024, 5, 16, 8, 59, 0), QStringLiteral(" 运行每: 23小时59分钟"),
            QStringLiteral(" 下一次运行: 05/16/24  08:59:00") },
        { "daily earlier than now: tomorrow", "", {},
            [](TdlgSchedule& d) {
                Schedule(d);
                Find<QRadioButton>(d, "rbDaily")->click();
                // 08:00 is already past at 09:00, so the expected next run moves to 16 May.
                Find<QTimeEdit>(d, "dtDailyTime")->setTime(QTime(8, 0));
            },
            "Daily at 08:00:00", EncodeDateTime(2024, 5, 16, 8, 0, 0), QStringLiteral(" 运行每天在: 08:00:00"),
            QStringLiteral(" 下一次运行: 05/16/24  08:00:00") },
        { "daily later than now: today", "", {},
            [](TdlgSchedule& d) {
                Schedule(d);
                Find<QRadioButton>(d, "rbDaily")->click();
                // 17:30 is still ahead of 09:00, so the run stays on 15 May.
                Find<QTimeEdit>(d, "dtDailyTime")->setTime(QTime(17, 30));
            },
            "Daily at 17:30:00", EncodeDateTime(2024, 5, 15, 17, 30, 0), QStringLiteral(" 运行每天在: 17:30:00"),
            QStringLiteral(" 下一次运行: 05/15/24  17:30:00") },
        { "weekly Monday and Friday", "", {},
            [](TdlgSchedule& d) {
                Schedule(d);
                // From Wednesday 15 May the next ticked day is Friday 17 May at 08:00; Monday 20
                // May comes later.
                Find<QRadioButton>(d, "rbWeekly")->click();
                Find<QTimeEdit>(d, "dtWeeklyTime")->setTime(QTime(8, 0));
                Find<QCheckBox>(d, "cbMonday")->setChecked(true);
                Find<QCheckBox>(d, "cbFriday")->setChecked(true);
            },
            "Weekly every Mon, Fri at 08:00:00", EncodeDateTime(2024, 5, 17, 8, 0, 0),
            QStringLiteral(" 运行每: Mon, Fri 运行每周在: 08:00:00"),
            QStringLiteral(" 下一次运行: 05/17/24  08:00:00") },
        { "once in the past is kept as it is", "", {},
            [](TdlgSchedule& d) {
                Schedule(d);
                Find<QRadioButton>(d, "rbOnce")->click();
                // 1 May is before now, yet the expected next run is that same past moment, not one
                // moved forward.
                Find<QDateEdit>(d, "dtOnceDate")->setDate(QDate(2024, 5, 1));
                Find<QTimeEdit>(d, "dtOnceTime")->setTime(QTime(7, 15, 0));
            },
            "Once at 05/01/24  07:15:00", EncodeDateTime(2024, 5, 1, 7, 15, 0),
            QStringLiteral(" 运行一次在: 05/01/24  07:15:00"), QStringLiteral(" 下一次运行: 05/01/24  07:15:00") },
        { "opened on a schedule, OK keeps it and its next run", "Every 1Hours30Mins",
            EncodeDateTime(2024, 5, 15, 10, 0, 0), [](TdlgSchedule&) {}, "Every 1Hours30Mins",
            EncodeDateTime(2024, 5, 15, 10, 0, 0), QStringLiteral(" 运行每: 1小时30分钟"),
            QStringLiteral(" 下一次运行: 05/15/24  10:00:00") },
        { "opened on a schedule, unscheduled", "Daily at 08:00:00", EncodeDateTime(2024, 5, 16, 8, 0, 0),
            [](TdlgSchedule& d) { Find<QCheckBox>(d, "cbNoSchedule")->setChecked(true); }, "", {},
            QStringLiteral("不预定"), {} },
    };
    // Each case gets a new dialog, so no control state carries over from the case before.
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.what);
        TdlgSchedule dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("计划方案"));
        // A dialog opened on a text and time and then accepted unchanged must hand that next run
        // back as given: 10:00, not 09:00 plus 1:30.
        dialog.SetSchedule(c.opened, c.openedNextRun);
        c.change(dialog);
        // The labels are read before accept, so they have to follow the controls as they change.
        EXPECT_EQ(dialog.ScheduleLabelText(), c.scheduleLabel);
        EXPECT_EQ(dialog.NextRunLabelText(), c.nextRunLabel);
        // ScheduleText and NextRun are read only after accept, the point at which the dialog forms
        // them.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ScheduleText(), c.text);
        EXPECT_EQ(dialog.NextRun(), c.nextRun);
    }
}

TEST_F(ScheduleDialogTest, OpensShowingTheProjectsSchedule)
{
    TdlgSchedule dialog;
    // 19 May 2024 is a Sunday, the next Tue or Sun at 06:45 as seen from Wednesday.
    dialog.SetSchedule("Weekly every Tue, Sun at 06:45:00", EncodeDateTime(2024, 5, 19, 6, 45, 0));
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbNoSchedule")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "rbWeekly")->isChecked());
    EXPECT_EQ(Find<QTimeEdit>(dialog, "dtWeeklyTime")->time(), QTime(6, 45));
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbTuesday")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbSunday")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbMonday")->isChecked());

    // Reopening the same dialog with an empty text must clear the earlier weekly choice and tick
    // the no-schedule box.
    dialog.SetSchedule("", {});
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbNoSchedule")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dialog, "rbOnce")->isEnabled()) << "the choices wait for the box to go off";
    Find<QCheckBox>(dialog, "cbNoSchedule")->setChecked(false);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "rbOnce")->isChecked()) << "unchecking selects once";
    // The once choice shows the clock's current moment, 15 May at 09:00, as its date and time.
    EXPECT_EQ(dialog.ScheduleLabelText(), QStringLiteral(" 运行一次在: 05/15/24  09:00:00"));
}

TEST_F(ScheduleDialogTest, WeeklyOnSundayFromASundayIsAWeekLater)
{
    // A second override for this test alone; the expectations below need it to take precedence
    // over the fixture's Wednesday clock while it lives.
    TEngineClockOverride sunday([] { return EncodeDateTime(2024, 5, 19, 12, 0, 0); });
    TdlgSchedule dialog;
    Schedule(dialog);
    Find<QRadioButton>(dialog, "rbWeekly")->click();
    Find<QTimeEdit>(dialog, "dtWeeklyTime")->setTime(QTime(8, 0));
    Find<QCheckBox>(dialog, "cbSunday")->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.ScheduleText(), "Weekly every Sun at 08:00:00");
    // Sunday 19 May at 12:00 with Sunday ticked gives 26 May, seven days on, not a run on the same
    // day.
    EXPECT_EQ(dialog.NextRun(), EncodeDateTime(2024, 5, 26, 8, 0, 0));
}

TEST_F(ScheduleDialogTest, RefusesAWeekWithoutADayAndAnEmptyInterval)
{
    // One choice the dialog must turn down at OK, and the text the message box must show for it.
    struct Refusal {
        const char* what;
        std::function<void(TdlgSchedule&)> choose;
        QString message;
    };
    const std::vector<Refusal> refusals {
        { "weekly without a day",
            [](TdlgSchedule& d) {
                Schedule(d);
                // No day box is ticked, because each case starts from a new dialog.
                Find<QRadioButton>(d, "rbWeekly")->click();
            },
            QStringLiteral("每周计划必须只少选定某一天") },
        { "every 0 hours 0 minutes",
            [](TdlgSchedule& d) {
                Schedule(d);
                // The hour and minute boxes keep their starting values, which the expected message
                // takes to be zero.
                Find<QRadioButton>(d, "rbEvery")->click();
            },
            QStringLiteral("计划间隔不能是 0 小时 0 分钟") },
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        TdlgSchedule dialog;
        r.choose(dialog);
        QString told;
        // The answer is queued before accept because the message box opens inside it; told
        // receives the box's text.
        test::DialogAnswers answers;
        answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_EQ(told, r.message);
        // Nothing left in the queue means the queued box was shown and answered.
        EXPECT_EQ(answers.Remaining(), 0);
    }
}

} // namespace
} // namespace ks

// engine/run/run_commands.h — the commands that run a project (Run, Pause,
// Restart, Smart recovery, Smart update, Schedule) and their states for a
// front end: enabled, caption and hint, as plain data.
//
// Every command works on the application's active project. Run only marks
// the project "Now": the scheduler starts it within about a second (or after
// the project that runs now). Pause stops a running project, or continues a
// stopped one at once. Recovery and update start at once.
//
//   RunCommand();                        // status 1, schedule "Now", saved
//   PauseCommand(engine);                // running → stopped (resumable)
//   TRunCommandStates s = RunCommandStates(App().ActiveTask().get());
//   s.run.enabled, s.run.caption == "继续运行" (a stopped project) or "运行"
//
// All on the main thread.
#pragma once

#include "content/date_time.h"

#include <string>

namespace ks {

class TKSTask;
class TRunHost;

struct TCommandState {
    bool enabled = false;
    std::string caption;
    std::string hint; // empty: the front end keeps its own
};

struct TRunCommandStates {
    TCommandState run;
    TCommandState pause;
    TCommandState restart;
    TCommandState smartRecovery;
    TCommandState smartUpdate;
    TCommandState schedule;
};

// The states for the active project (null: none); a page-saver project
// enables nothing.
TRunCommandStates RunCommandStates(const TKSTask* active);

// Run: resume when bytes were received already, else a new run; then marked
// "Now" and saved. Its Next Run is cleared so that it is due at once even
// when a repeating schedule had put it in the future. False when there is no
// active project.
bool RunCommand();
// Run and Restart for a project that is not the active one (it waits for
// the scheduler, after the project that runs now). Not for a running project.
void ScheduleRun(TKSTask& task);
void RestartProject(TKSTask& task);
// Pause: a running project is stopped (no summary); any other one continues
// at once as a resumed run.
bool PauseCommand(TRunHost& host);
// Restart: counters and queue cleared, saved, then Run.
bool RestartCommand();
// Smart recovery: failed items fetched again, at once.
bool SmartRecoveryCommand(TRunHost& host);
// Smart update: finished items fetched again when changed, at once.
bool SmartUpdateCommand(TRunHost& host);

// What the schedule command does with the schedule dialog's result for a
// project: status 1 with the text and Next Run (status 0 when the Next Run is
// 0: unscheduled), saved (which puts the project on or takes it off the
// active-projects list); the active project is reloaded when it is this one.
void ApplyScheduleCommand(TKSTask& project, const std::string& scheduleText, TDateTime nextRun);

} // namespace ks

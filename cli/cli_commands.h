// cli/cli_commands.h — the commands of kestrow-cli, each given the parsed
// options and returning the process's exit status.
//
//   mirror URL     a project for URL from a template (as a new project from
//                  an address is made in the desktop program), run at once
//   run PROJECT    one project run to its end by the chosen run method
//   list           the projects of the projects folder (or the templates)
//   status PROJECT a project's state and counters
//   schedule       the scheduler: due projects started one after another
//   report PROJECT the project's reports written, the summary printed
//   export PROJECT a Zip archive or an HTML Help file of the stored site
//
// The application context (TKSApp), the event loop and the progress
// reporter (the engine's observer, installed for the whole process) exist
// before a command runs; the commands that download make their own engine.
#pragma once

#include "cli/cli_options.h"

#include <memory>
#include <string>

namespace ks {
class TKSTask;
}

namespace ks::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitItemsFailed = 3;
inline constexpr int kExitInterrupted = 130;

class TProgressReporter;

int MirrorCommand(const TCliOptions& options, TProgressReporter& reporter);
int RunProjectCommand(const TCliOptions& options, TProgressReporter& reporter);
int ListCommand(const TCliOptions& options);
int StatusCommand(const TCliOptions& options);
int ScheduleCommand(const TCliOptions& options, TProgressReporter& reporter);
int ReportCommand(const TCliOptions& options);
int ExportCommand(const TCliOptions& options);

// Prints "kestrow-cli: message" and the hint to --help; returns kExitUsage.
int UsageError(const std::string& message, TCommand command);

// The project the command's one argument names, loaded; nothing after
// printing why, with the exit status in status.
std::unique_ptr<TKSTask> LoadNamedProject(const TCliOptions& options, int& status);

} // namespace ks::cli

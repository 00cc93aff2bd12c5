// cli/main.cpp — entry point of kestrow-cli, the headless front end: the
// command line is read, the application context and the link parser's rules
// are loaded as the desktop program loads them, and the command runs.
#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/interrupt.h"
#include "cli/progress_reporter.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "platform/app_folders.h"
#include "platform/process_memory.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ks::cli;

// Dispatches the parsed command to its handler and returns that handler's exit status;
// TCommand::None falls through to kExitUsage.
int RunCommand(const TCliOptions& options, TProgressReporter& reporter)
{
    switch (options.command) {
    case TCommand::Mirror:
        return MirrorCommand(options, reporter);
    case TCommand::Run:
        return RunProjectCommand(options, reporter);
    case TCommand::List:
        return ListCommand(options);
    case TCommand::Status:
        return StatusCommand(options);
    case TCommand::Schedule:
        return ScheduleCommand(options, reporter);
    case TCommand::Report:
        return ReportCommand(options);
    case TCommand::Export:
        return ExportCommand(options);
    case TCommand::None:
        break;
    }
    return kExitUsage;
}

// Installs the reporter as the engine's observer while it lives.
class TObserverScope {
public:
    // Clearing the observer on destruction keeps the engine from calling a reporter that is gone;
    // in main this scope is declared after the reporter and before the app, so the app is
    // destroyed while the reporter still observes.
    explicit TObserverScope(ks::TEngineObserver& observer) { ks::SetEngineObserver(&observer); }
    ~TObserverScope() { ks::SetEngineObserver(nullptr); }
    TObserverScope(const TObserverScope&) = delete;
    TObserverScope& operator=(const TObserverScope&) = delete;
};

} // namespace

int main(int argc, char* argv[])
{
    ks::ReturnLargeBlocksToSystem();
    // The command line is parsed, and usage errors, --version and --help are answered, before any
    // Qt or engine object is created.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const TParsedCommandLine parsed = ParseCommandLine(args);
    const TCliOptions& options = parsed.options;
    if (!parsed.error.empty())
        return UsageError(parsed.error, options.command);
    if (options.version) {
        std::printf("%s\n", ks::NameAndVersion().c_str());
        return kExitDone;
    }
    // Help that was asked for goes to stdout with kExitDone; a missing command prints the overview
    // to stderr and exits with kExitUsage.
    if (options.help || options.command == TCommand::None) {
        std::fputs(UsageText(options.command).c_str(), options.help ? stdout : stderr);
        return options.help ? kExitDone : kExitUsage;
    }

    QCoreApplication application(argc, argv);
    InstallInterruptHandlers();
    // Before the application context, whose start-up may log already.
    TProgressReporter reporter(options.quiet, options.verbose, ::isatty(STDERR_FILENO) == 1);
    TObserverScope observer(reporter);
    std::unique_ptr<ks::TKSApp> app;
    try {
        // The context is built inside try so that a failing start-up ends with kExitFailure; the
        // missing-file-types error is printed bare, and other errors carry the program's prefix.
        app = std::make_unique<ks::TKSApp>();
    } catch (const ks::TMissingFileTypesError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrow-cli: %s\n", e.what());
        return kExitFailure;
    }
    const ks::TParserRulesLoad rules = ks::LoadParserRules(ks::DataFolder() + "parser.ini", ks::SupportAddress());
    // Without the link parser's rules from the data folder's parser.ini no command runs; the
    // load's message is printed instead.
    if (!rules) {
        std::fprintf(stderr, "%s\n", rules.Message.c_str());
        return kExitFailure;
    }
    try {
        return RunCommand(options, reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrow-cli: %s\n", e.what());
        return kExitFailure;
    }
}

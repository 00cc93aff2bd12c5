#include "cli/cli_commands.h"

#include "cli/english_texts.h"
#include "cli/failure_summary.h"
#include "cli/interrupt.h"
#include "cli/progress_reporter.h"
#include "cli/project_lookup.h"
#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/new_project.h"
#include "engine/app/template_names.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/dispatcher.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "engine/project/start_page.h"
#include "engine/run/kestrow_engine.h"
#include "platform/http_cookie_jar.h"
#include "render/client/renderer_pool.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QString>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unistd.h>
#include <utility>

namespace ks::cli {

namespace {

// How often the main thread looks for a Ctrl+C: a signal handler may only
// set a flag, which nothing but a look tells the event loop about. Runs
// that end are told by the observer's RunFinished.
constexpr int kInterruptPollMs = 50;

// The engine settings a command line may change for one run. They are the
// desktop program's settings too, so they change for this process only.
class TSettingsOverride {
public:
    explicit TSettingsOverride(const TCliOptions& options)
    {
        if (options.connections)
            App().Settings().connections.SetForThisProcess(*options.connections);
        if (options.delayMs)
            App().Settings().downloadDelayMS.SetForThisProcess(*options.delayMs);
        if (options.parseBatch)
            App().Settings().parseBatch.SetForThisProcess(*options.parseBatch);
        if (options.lowSpeedLimit)
            App().Settings().lowSpeedLimit.SetForThisProcess(*options.lowSpeedLimit);
        if (options.transferTimeLimit)
            App().Settings().transferTimeLimit.SetForThisProcess(*options.transferTimeLimit);
        if (options.caFile)
            App().Settings().caFile.SetForThisProcess(*options.caFile);
    }
    TSettingsOverride(const TSettingsOverride&) = delete;
    TSettingsOverride& operator=(const TSettingsOverride&) = delete;
};

std::string ElapsedText(TDateTime elapsed)
{
    const auto seconds = static_cast<long long>(elapsed.days * kSecondsPerDay + 0.5);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

TRunMethod RunMethodOf(TRunMethodChoice choice, const TKSTask& task)
{
    switch (choice) {
    case TRunMethodChoice::New:
        return TRunMethod::New;
    case TRunMethodChoice::Resume:
        return TRunMethod::Resume;
    case TRunMethodChoice::Update:
        return TRunMethod::Update;
    case TRunMethodChoice::Recover:
        return TRunMethod::RecoverErrors;
    case TRunMethodChoice::Default:
        break;
    }
    // As the Run command chooses.
    return task.TotalBytes > 0 ? TRunMethod::Resume : TRunMethod::New;
}

std::string StartPageOf(TKSTask& task)
{
    if (task.StartPageType == TStartPageType::SimpleContents && FileExists(task.Destination + kContentsPageName))
        return task.Destination + kContentsPageName;
    if (task.StartPageType == TStartPageType::Selected && !task.SelectedStartPage.empty())
        return task.Destination + task.SelectedStartPage;
    return task.LocalStartPage();
}

// What a finished run prints; its exit status.
int ReportRunEnd(
    TKSTask& task, TProgressReporter& reporter, bool interrupted, int interruptStatus, const TRunFinished& finished)
{
    reporter.EndRun();
    if (finished.outcome == TRunOutcome::Failed && !finished.saved) {
        // The stop could not save the run: what is on disk is the last save
        // that succeeded.
        PrintError("the run was not saved: " + finished.reason);
        return kExitFailure;
    }
    // A run that failed (a full disk) stopped and saved itself: why, then
    // what it did and what failed, as for any run.
    const bool runFailed = finished.outcome == TRunOutcome::Failed;
    if (runFailed && !reporter.PrintedError(finished.reason))
        PrintError(finished.reason);
    const int failed = task.PageErrors + task.ResourceErrors;
    reporter.Note(std::string(interrupted || runFailed ? "Stopped: " : "Done: ") + IntToStr(task.PagesSaved)
        + " pages, " + IntToStr(task.ResourcesSaved) + " media, " + SizeText64(task.TotalBytes) + " in "
        + ElapsedText(task.ElapsedTime) + " -> " + task.Destination);
    if (interrupted || runFailed) {
        reporter.Note("The project is saved; continue with: kestrow-cli run \"" + task.FileName + "\" --method resume");
        return interrupted ? interruptStatus : kExitFailure;
    }
    const std::string startPage = StartPageOf(task);
    if (task.PagesSaved > 0 && FileExists(startPage))
        reporter.Note("Browse offline: " + startPage);
    if (failed > 0) {
        // Said even with --quiet: it is the outcome, not progress.
        std::fprintf(stderr,
            "kestrow-cli: %d item%s failed (retry them with: kestrow-cli run \"%s\" --method recover)\n", failed,
            failed == 1 ? "" : "s", task.FileName.c_str());
        // As stored: the run has saved its queue.
        if (const std::unique_ptr<TKSTask> stored = TKSTask::LoadProject(task.FileName))
            for (const std::string& line : FailureSummaryLines(*stored))
                std::fprintf(stderr, "%s\n", line.c_str());
        return kExitItemsFailed;
    }
    return kExitDone;
}

// Why the project's lock was not taken: another run holds it, or the lock
// file could not be written (a full disk must not read as a busy project).
std::string LockFailureText(const QLockFile& lock, const std::string& path)
{
    const int cause = errno;
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return "the project is being run by another kestrow-cli: " + path;
    case QLockFile::PermissionError:
        return "cannot write the project's lock file (permission denied): " + path + ".lock";
    default:
        return "cannot write the project's lock file ("
            + std::string(cause != 0 ? std::strerror(cause) : "unknown error") + "): " + path + ".lock";
    }
}

std::string DamagedProjectText(const std::string& path, const TProjectProblem& problem)
{
    return "damaged project file " + path + ": " + problem.Text() + " (the file and its queue are left as they are)";
}

// --cookies: the file becomes the project's session before the run loads it.
bool TakeSession(const std::string& projectFile, const TCliOptions& options, TProgressReporter& reporter)
{
    if (options.cookies.empty())
        return true;
    try {
        const std::size_t count = KeepSessionFrom(projectFile, options.cookies);
        reporter.Note(
            "Session: " + std::to_string(count) + " cookies kept for the project in " + CookieFileOf(projectFile));
        return true;
    } catch (const std::exception& error) {
        PrintError(error.what());
        return false;
    }
}

// --save-cookies: the cookies the run ended with.
bool SaveRunCookies(const TKSTask& task, const std::string& file, TProgressReporter& reporter)
{
    if (!task.RunCookies)
        return true;
    try {
        task.RunCookies->SaveOwnerOnly(file);
        reporter.Note("Cookies saved: " + file);
        return true;
    } catch (const std::exception& error) {
        PrintError(std::string("cannot save the cookies: ") + error.what());
        return false;
    }
}

// The renderer pool for projects that render their pages; null (and said)
// when the renderer program is not where it is looked for. Its processes
// start only when the first page is handed over.
std::shared_ptr<TPageRenderer> MakePageRenderer()
{
    const QString program = render::FindRendererProgram();
    if (program.isEmpty()) {
        PrintError("cannot render pages: the renderer program kestrow-render was not found beside kestrow-cli "
                   "(or where KESTROW_RENDER_PROGRAM says)");
        return nullptr;
    }
    return std::make_shared<render::TRendererPool>(render::TRendererOptions { .program = program });
}

// Runs the project of path by runMethod until it ends, is stopped by a
// signal, or fails to start.
int RunToEnd(const std::string& path, TRunMethodChoice method, const TCliOptions& options, TProgressReporter& reporter)
{
    // Checked before the engine starts: a damaged file must not be read with
    // defaults, run, and saved over itself and its queue.
    if (std::optional<TProjectProblem> problem; !TKSTask::LoadProject(path, problem) && problem) {
        PrintError(DamagedProjectText(path, *problem));
        return kExitFailure;
    }
    QLockFile lock(QString::fromStdString(path + ".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        PrintError(LockFailureText(lock, path));
        return kExitFailure;
    }
    if (!TakeSession(path, options, reporter))
        return kExitFailure;
    TSettingsOverride settings(options);
    TKSEngine engine(TKSEngine::TOptions { .scheduleStartDelayMs = 0, .startDueProjects = false });
    engine.Start();

    App().LoadActiveTask(path);
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    if (!task || task->FileName != path) {
        PrintError("cannot load the project " + path);
        return kExitFailure;
    }
    if (task->IsPageSaverProject) {
        PrintError("a page-saver project has nothing to download: " + path);
        return kExitFailure;
    }
    if (options.noVerify)
        task->VerifyCertificates = false; // stored by the run's first save
    task->KeepRunCookies = !options.saveCookies.empty();
    if (options.render)
        task->RenderPages = true; // stored by the run's first save
    if (task->RenderPages) {
        std::shared_ptr<TPageRenderer> renderer = MakePageRenderer();
        if (!renderer)
            return kExitFailure;
        engine.Dispatcher().SetPageRenderer(std::move(renderer));
    }
    task->RunMethod = RunMethodOf(method, *task);
    reporter.Note("Downloading " + task->ProjectName() + " (" + task->URL + ") into " + task->Destination);
    TRunFinished finished;
    reporter.SetRunHandlers({}, [&finished](const TRunFinished& run) {
        finished = run;
        QCoreApplication::exit();
    });
    struct TForgetHandlers {
        TProgressReporter& reporter;
        ~TForgetHandlers() { reporter.SetRunHandlers({}, {}); }
    } forget { reporter };
    try {
        engine.StartActiveProject();
    } catch (const std::exception& e) {
        PrintError(e.what());
        return kExitFailure;
    }

    bool interrupted = false;
    QTimer poll;
    poll.setInterval(kInterruptPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (engine.Stopping() || interrupted || !InterruptRequested())
            return; // a stop lets events run; its end is told by RunFinished
        interrupted = true;
        if (task->IsRunning())
            engine.Pause();
        else
            QCoreApplication::exit();
    });
    poll.start();
    QCoreApplication::exec();
    poll.stop();
    if (!options.saveCookies.empty() && !SaveRunCookies(*task, options.saveCookies, reporter))
        return kExitFailure;
    return ReportRunEnd(*task, reporter, interrupted, InterruptExitStatus(), finished);
}

} // namespace

int UsageError(const std::string& message, TCommand command)
{
    PrintError(message);
    const char* name = CommandName(command);
    std::fprintf(stderr, "Try 'kestrow-cli %s%s--help'.\n", name, *name ? " " : "");
    return kExitUsage;
}

// Loads the project the command names; nothing after printing why.
std::unique_ptr<TKSTask> LoadNamedProject(const TCliOptions& options, int& status)
{
    std::string error;
    const std::optional<std::string> path = FindProject(options.positional.front(), error);
    if (!path) {
        status = UsageError(error, options.command);
        return nullptr;
    }
    std::optional<TProjectProblem> problem;
    std::unique_ptr<TKSTask> task = TKSTask::LoadProject(*path, problem);
    if (!task) {
        PrintError(problem ? DamagedProjectText(*path, *problem) : "cannot load the project " + *path);
        status = kExitFailure;
    }
    return task;
}

// The message of a failed MakeNewProject in the command line's words.
std::string MirrorErrorText(const TNewProject& made, const std::string& address)
{
    switch (made.error) {
    case TNewProjectError::BadAddress:
        return BadAddressText(address);
    case TNewProjectError::UnknownTemplate:
    case TNewProjectError::AmbiguousTemplate:
        return made.message + " (see 'kestrow-cli list --templates')";
    case TNewProjectError::UnusableName:
        return "--name " + made.message;
    case TNewProjectError::NoNameFromAddress:
        return made.message + " (give --name)";
    case TNewProjectError::NameTaken:
        return made.message + "; run it with: kestrow-cli run \"" + made.task->FileName + "\"";
    default:
        return made.message;
    }
}

int MirrorCommand(const TCliOptions& options, TProgressReporter& reporter)
{
    TNewProjectOptions wanted;
    wanted.address = options.positional.front();
    wanted.templateName = options.templateName;
    wanted.name = options.name;
    wanted.depth = options.depth;
    wanted.destination = options.dest;
    const TNewProject made = MakeNewProject(wanted);
    if (made.error == TNewProjectError::NameTaken) {
        PrintError(MirrorErrorText(made, wanted.address));
        return kExitFailure;
    }
    if (made.error != TNewProjectError::None)
        return UsageError(MirrorErrorText(made, wanted.address), TCommand::Mirror);
    try {
        SaveToRunNow(*made.task);
    } catch (const std::exception& e) {
        PrintError(e.what());
        return kExitFailure;
    }
    return RunToEnd(made.task->FileName, TRunMethodChoice::New, options, reporter);
}

int RunProjectCommand(const TCliOptions& options, TProgressReporter& reporter)
{
    std::string error;
    const std::optional<std::string> path = FindProject(options.positional.front(), error);
    if (!path)
        return UsageError(error, TCommand::Run);
    return RunToEnd(*path, options.method, options, reporter);
}

int ListCommand(const TCliOptions& options)
{
    if (options.templates) {
        // The stored name, and the English one where it differs.
        for (const std::string& entry : App().Templates()) {
            const std::string stored = entry.substr(0, entry.find('='));
            const std::string english = EnglishTemplateName(stored);
            if (english == stored)
                std::printf("%s\n", stored.c_str());
            else
                std::printf("%s\t%s\n", english.c_str(), stored.c_str());
        }
        return kExitDone;
    }
    int status = kExitDone;
    for (const std::string& file : AllProjectFiles()) {
        std::optional<TProjectProblem> problem;
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(file, problem);
        if (problem) {
            std::fflush(stdout); // in order with the lines before it
            PrintError(DamagedProjectText(file, *problem));
            status = kExitFailure;
        }
        if (!task)
            continue;
        std::printf("%s\t%s\t%s\n", RelativeToProjects(file).c_str(), ProjectStatusWords(task->Status).c_str(),
            task->URL.c_str());
    }
    return status;
}

int StatusCommand(const TCliOptions& options)
{
    int status = kExitDone;
    const std::unique_ptr<TKSTask> task = LoadNamedProject(options, status);
    if (!task)
        return status;
    const auto line
        = [](const char* label, const std::string& value) { std::printf("%-13s%s\n", label, value.c_str()); };
    const auto date = [](TDateTime when) { return when.IsZero() ? std::string("-") : FormatFileDate(when); };
    line("Project:", RelativeToProjects(task->FileName));
    line("File:", task->FileName);
    line("Address:", task->URL);
    for (const std::string& address : task->URLs)
        if (address != task->URL)
            line("", address);
    line("Destination:", task->Destination);
    line("Certificate:",
        task->VerifyCertificates ? "verified" : "NOT verified (the project's own choice: Verify Certificates=0)");
    line("Session:",
        CarriesSession(task->FileName) ? "login cookies kept in " + CookieFileOf(task->FileName)
                + " (addresses that would log out are not fetched)"
                                       : std::string("none"));
    if (task->RenderPages)
        line("Rendering:", "each page rendered with its scripts before it is stored");
    line("Status:", ProjectStatusWords(task->Status) + " (" + IntToStr(StoredNumber(task->Status.load())) + ")");
    line("Schedule:", task->Schedule.empty() ? std::string("-") : task->Schedule);
    line("Next run:", date(task->NextRun));
    line("Last run:", date(task->LastRun));
    line("Pages:",
        IntToStr(task->PagesSaved) + " saved, " + IntToStr(task->PageErrors) + " failed, " + IntToStr(task->TotalPages)
            + " in all");
    line("Media:",
        IntToStr(task->ResourcesSaved) + " saved, " + IntToStr(task->ResourceErrors) + " failed, "
            + IntToStr(task->TotalResources) + " in all");
    const std::vector<std::string> failures = FailureSummaryLines(*task);
    if (!failures.empty()) {
        std::printf("Failures:\n");
        for (const std::string& failure : failures)
            std::printf("%s\n", failure.c_str());
    }
    line("Received:", SizeText64(task->TotalBytes));
    line("Elapsed:", ElapsedText(task->ElapsedTime));
    if (task->PagesSaved > 0)
        line("Start page:", StartPageOf(*task));
    return kExitDone;
}

int ScheduleCommand(const TCliOptions& options, TProgressReporter& reporter)
{
    TSettingsOverride settings(options);
    TKSEngine engine(TKSEngine::TOptions { .scheduleStartDelayMs = 0 });
    reporter.Note("Waiting for due projects (Ctrl+C ends).");

    std::shared_ptr<TKSTask> running; // the project whose run was announced
    reporter.SetRunHandlers(
        [&](const TRunStarted&) {
            running = App().ActiveTask();
            if (running)
                reporter.Note("Starting " + RelativeToProjects(running->FileName) + " (" + running->URL + ")");
        },
        [&](const TRunFinished& run) {
            if (running)
                ReportRunEnd(*running, reporter, false, 0, run);
            running.reset();
        });
    struct TForgetHandlers {
        TProgressReporter& reporter;
        ~TForgetHandlers() { reporter.SetRunHandlers({}, {}); }
    } forget { reporter };
    engine.Start();
    // A due project may render its pages; the pool costs nothing until one does.
    if (!render::FindRendererProgram().isEmpty())
        engine.Dispatcher().SetPageRenderer(MakePageRenderer());

    std::shared_ptr<TKSTask> interrupted; // the announced run a signal stopped
    QTimer poll;
    poll.setInterval(kInterruptPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (engine.Stopping() || !InterruptRequested())
            return;
        // The announced run is reported as stopped after the loop, not by
        // the handler.
        interrupted = std::exchange(running, nullptr);
        const std::shared_ptr<TKSTask> active = App().ActiveTask();
        if (active && active->IsRunning())
            engine.Pause();
        QCoreApplication::exit();
    });
    poll.start();
    QCoreApplication::exec();
    poll.stop();
    reporter.FinishLine();
    if (interrupted)
        ReportRunEnd(*interrupted, reporter, true, 0, TRunFinished {});
    return InterruptExitStatus();
}

} // namespace ks::cli

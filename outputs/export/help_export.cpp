/*
 * Writes an HTML Help project for a stored project and runs the external compiler over it.
 * WriteHelpProject reads the export queue, then saves into the export folder the ".hhp" (the
 * [OPTIONS] section from OptionsText followed by the [FILES] section from FilesSectionText), the
 * contents and index texts, and the legal-notice page. ExportToHtmlHelp resolves the compiler,
 * loads the project and writes the project files before calling RunCompiler. It then compares the
 * ".chm" modification time before and after the run to tell whether the compiler really produced
 * the file. A missing queue file yields an empty result rather than an error.
 */
#include "outputs/export/help_export.h"

#include "content/file_utils.h"
#include "content/html_escape.h"
#include "content/profile_file.h"
#include "engine/app/app_context.h"
#include "engine/core/main_thread.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "outputs/export/export_entries.h"
#include "outputs/export/export_files.h"
#include "outputs/export/help_contents.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QtGlobal>
#include <optional>

namespace ks {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDefaultCompiler = "chmcmd";
// A large site takes the compiler minutes; only a compiler that hangs
// reaches this.
constexpr qint64 kCompileTimeoutMs = 60LL * 60 * 1000;
// What the failure message keeps of the compiler's output: its end, where
// the reason stands.
constexpr qsizetype kOutputTailChars = 4000;

std::string OptionsText(const std::string& projectName, const std::string& defaultTopic)
{
    // Starts from an empty profile and writes every key into one [OPTIONS] section. The compiled,
    // contents and index names all derive from projectName: "site" gives site.chm, site.hhc and
    // site.hhk, matching the files WriteHelpProject saves beside the ".hhp".
    TProfileFile profile = TProfileFile::FromText({});
    const auto option
        = [&](std::string_view key, std::string_view value) { profile.WriteString("OPTIONS", key, value); };
    option("Auto Index", "Yes");
    option("Binary Index", "Yes");
    option("Compatibility", "1.1");
    option("Compiled file", projectName + ".chm");
    option("Contents file", projectName + ".hhc");
    option("Default topic", defaultTopic);
    option("Error log file", kHtmlHelpErrorLogName);
    option("Display compile progress", "Yes");
    option("Full-text search", "Yes");
    option("Index file", projectName + ".hhk");
    option("Language", "0x409 English (United States)");
    option("Title", projectName);
    return profile.Text();
}

// The queue's files, then the files they link to: the compiler runs without
// scanning pages for files of its own, which would take in any file a
// stored page's relative link reaches, outside the site folder too.
std::string FilesSectionText(const std::string& folder, const TExportQueue& queue, const std::string& projectName)
{
    // The queue's relative paths seed ExportEntries, and each returned path goes on its own CR LF
    // line. The legal notice is added last by name because WriteHelpProject writes that page into
    // the same folder.
    std::vector<std::string> start;
    for (const TExportFile& file : queue.files)
        start.push_back(file.relativePath);
    std::string text = "[FILES]";
    text.append(kCrLf);
    for (const std::string& file : ExportEntries(folder, start, ExportOwnFiles(projectName)))
        text.append(file).append(kCrLf);
    text.append(kLegalNoticeFileName).append(kCrLf);
    return text;
}

// Returns nullopt for a missing file, so the caller can tell "no .chm before the run" apart from a
// real timestamp.
std::optional<QDateTime> ModifiedTime(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

// The result of one compiler run. started is false when the program could not be launched, and
// output then holds Qt's error string. finished is true only for a normal exit. exitCode stays -1
// when the program never started or was killed on timeout.
struct TCompileRun {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Runs the compiler over hhp in folder and waits, letting events run.
TCompileRun RunCompiler(const std::string& compiler, const std::string& hhp, const std::string& folder)
{
    QProcess process;
    process.setProgram(QString::fromStdString(compiler));
    // The full path: a project name beginning with "-" must not read as an
    // option. The files to take are the listed ones, nothing the compiler
    // finds by itself.
    process.setArguments({ QStringLiteral("--no-html-scan"), QString::fromStdString(hhp) });
    // The compiler writes the ".chm" into its working folder.
    process.setWorkingDirectory(QString::fromStdString(folder));
    // With merged channels, stderr and stdout share one buffer, so the tail kept below includes
    // the error messages. Taking stdin from the null device keeps a compiler that asks for input
    // from waiting on it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    TCompileRun run;
    if (!process.waitForStarted()) {
        run.output = process.errorString().toStdString();
        return run;
    }
    run.started = true;
    QElapsedTimer clock;
    clock.start();
    // Waits in 50 ms slices so that ProcessPendingEvents keeps the main thread handling events.
    // The NotRunning check ends the loop when the process has stopped but waitForFinished did not
    // report it.
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        // On timeout the process is killed and waited for, and only its output tail is kept.
        // finished stays false, so ExportToHtmlHelp reports a failure with exit code -1.
        if (clock.elapsed() > kCompileTimeoutMs) {
            process.kill();
            process.waitForFinished();
            run.output = QString::fromLocal8Bit(process.readAll()).right(kOutputTailChars).toStdString();
            return run;
        }
        ProcessPendingEvents();
    }
    // A crash counts as not finished, whatever exitCode holds. The output is decoded from the
    // local 8-bit encoding and cut to its last 4000 characters.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll()).right(kOutputTailChars).toStdString();
    return run;
}

} // namespace

std::string LegalNoticePage()
{
    // Each inserted value is HTML-escaped before it goes into the page, including home, which
    // appears both as the link target and as the link text.
    const std::string product = HtmlEscape(ProductName());
    const std::string maker = HtmlEscape(kOrganization);
    const std::string home = HtmlEscape(HomeAddress());
    std::string page;
    page.append("<!DOCTYPE html>").append(kCrLf);
    page.append("<html><head><meta charset=\"utf-8\"><title>Legal Notice</title></head>").append(kCrLf);
    page.append("<body>").append(kCrLf);
    page.append("<h1>Legal Notice</h1>").append(kCrLf);
    page.append("<p>The pages in this collection were captured from their web sites with ")
        .append(product)
        .append(" for reading offline. Their content, names and marks belong to their authors and owners and "
                "remain subject to their copyright and terms of use. They are reproduced as they were found, "
                "without any warranty, and may be out of date.</p>")
        .append(kCrLf);
    page.append("<p>")
        .append(product)
        .append(" is made by ")
        .append(maker)
        .append(": <a href=\"")
        .append(home)
        .append("\">")
        .append(home)
        .append("</a></p>")
        .append(kCrLf);
    page.append("</body></html>").append(kCrLf);
    return page;
}

std::string WriteHelpProject(const std::string& queueFile, const std::string& destination, bool saveFullPath,
    bool isPageSaver, TRenameList& renameList, const std::string& projectName)
{
    // Returns empty in two cases: there is no queue file, or the queue read reports found as
    // false. In both cases nothing is created in the destination.
    if (!FileExists(queueFile))
        return {};
    const std::string folder = ExportFolder(destination);
    const TExportQueue queue = ReadExportQueue(queueFile, folder, saveFullPath, isPageSaver, renameList);
    if (!queue.found)
        return {};
    ForceFolders(folder);
    const std::string hhp = folder + projectName + ".hhp";
    // Any existing ".hhp" is removed before the new one is saved. A TFileError thrown while saving
    // reaches ExportToHtmlHelp, which turns it into the export's message.
    DeleteFileIfExists(hhp);
    SaveTextFileAtomic(
        hhp, OptionsText(projectName, queue.defaultTopic) + FilesSectionText(folder, queue, projectName));
    SaveTextFileAtomic(folder + projectName + ".hhc", HelpContentsText(queue.files));
    SaveTextFileAtomic(folder + projectName + ".hhk", HelpIndexText(queue.files));
    SaveTextFileAtomic(folder + std::string(kLegalNoticeFileName), LegalNoticePage());
    return hhp;
}

std::string HtmlHelpFilePath(const TKSTask& task)
{
    return ExportFolder(task.Destination) + task.ProjectName() + ".chm";
}

// Trims the setting, and an empty value means no compiler. A value containing "/" is a path,
// accepted only when it names an executable file, and is returned as an absolute path. Any other
// value is searched on the PATH: "chmcmd", for example, becomes its full path, or empty when it is
// not found.
std::string FindHtmlHelpCompiler(const std::string& setting)
{
    const QString program = QString::fromStdString(setting).trimmed();
    if (program.isEmpty())
        return {};
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath().toStdString() : std::string();
    }
    return QStandardPaths::findExecutable(program).toStdString();
}

TExportResult ExportToHtmlHelp(const std::string& projectFile)
{
    // Without an application context, the default program name is looked up instead of the
    // setting.
    const std::string compiler
        = FindHtmlHelpCompiler(HasApp() ? App().HtmlHelpCompiler() : std::string(kDefaultCompiler));
    if (compiler.empty())
        return { false, std::string(kHtmlHelpCompilerMissingText), {}, TExportFailure::HelpCompilerMissing };
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    if (!task)
        return { false, QT_TRANSLATE_NOOP("ks::EngineTexts", "找不到方案文件: ") + projectFile, {} };
    const std::string chm = HtmlHelpFilePath(*task);
    std::string hhp;
    try {
        hhp = WriteHelpProject(task->GetDownloadStatePath(), task->Destination, task->SaveFullPath,
            task->IsPageSaverProject, task->RenameList(), task->ProjectName());
    } catch (const TFileError& error) {
        return { false, error.what(), {} };
    }
    if (hhp.empty())
        return {}; // no queue file: nothing to export, nothing to say
    // Success also needs a ".chm" that exists after the run and either did not exist before it or
    // has a different modification time. This rejects a compiler that exits with 0 without writing
    // anything.
    const std::optional<QDateTime> before = ModifiedTime(chm);
    const TCompileRun run = RunCompiler(compiler, hhp, ExportFolder(task->Destination));
    const std::optional<QDateTime> after = ModifiedTime(chm);
    const bool written = after && (!before || *after != *before);
    if (run.finished && run.exitCode == 0 && written)
        return { true, {}, chm };
    // The message names the compiler and adds the exit code in parentheses only when the program
    // started (-1 after a timeout). The output tail follows on a new line.
    std::string message = QT_TRANSLATE_NOOP("ks::EngineTexts", "HTML 帮助文件编译失败: ") + compiler;
    if (run.started)
        message += " (" + std::to_string(run.exitCode) + ")";
    if (!run.output.empty())
        message += "\n" + run.output;
    return { false, std::move(message), {} };
}

TExportResult ExportToHtmlHelp(const TKSTask& task)
{
    return ExportToHtmlHelp(task.FileName);
}

} // namespace ks

/*
 * Packs a project's stored files into a Zip archive with libzip. ExportToZip loads the project,
 * places the archive in the folder above the site folder, collects the entries through
 * ZipEntriesOf and hands them to WriteZip. WriteZip opens a fresh archive and registers every file
 * as a source. The files are actually read and compressed inside zip_close, where OnZipProgress
 * and OnZipCancel share one TZipState to report progress and stop on request. Files whose
 * extension marks an already compressed format are stored without deflating.
 */
#include "outputs/export/zip_export.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/core/main_thread.h"
#include "engine/project/project.h"
#include "engine/project/start_page.h"
#include "outputs/export/export_entries.h"
#include "outputs/export/export_files.h"

#include <zip.h>

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <memory>

namespace ks {

namespace {

// Formats that deflate cannot make smaller: stored as they are.
constexpr std::array<std::string_view, 12> kCompressedExts
    = { ".jpg", ".jpeg", ".png", ".gif", ".zip", ".gz", ".mp3", ".mp4", ".swf", ".webp", ".woff2", ".pdf" };

// Shared by both callbacks during zip_close. progress points at the caller's callback, and stopped
// records its refusal so that OnZipCancel can then report it to libzip.
struct TZipState {
    const TZipProgress* progress = nullptr;
    bool stopped = false;
};

// Called by libzip at steps of about 1% of progress. An empty std::function is skipped, and a
// false return only sets stopped, leaving the abort to the cancel callback. Pending events run on
// every call.
void OnZipProgress(zip_t*, double fraction, void* data)
{
    auto* state = static_cast<TZipState*>(data);
    if (*state->progress && !(*state->progress)(fraction))
        state->stopped = true;
    ProcessPendingEvents();
}

// A nonzero return tells libzip to abort the close.
int OnZipCancel(zip_t*, void* data)
{
    return static_cast<TZipState*>(data)->stopped ? 1 : 0;
}

// The deleter for unique_ptr. If the archive leaves scope without a successful close, zip_discard
// drops all changes, so early returns write nothing.
struct TZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Turns the code that zip_open reported through its out parameter into libzip's message text,
// since no archive exists to ask.
std::string OpenErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ZipFailure(const std::string& archivePath, const std::string& reason)
{
    return QT_TRANSLATE_NOOP("ks::EngineTexts", "Zip 文件无法写入: ") + archivePath + "\n" + reason;
}

// Adds every entry as a file source that libzip opens and reads only while
// the archive is closed. Empty on success, else the reason.
std::string AddEntries(zip_t* archive, const std::string& folder, const std::vector<std::string>& entries)
{
    for (const std::string& relative : entries) {
        // Start 0 and length -1 take the whole file. When the add fails, the source is freed here,
        // because the archive takes ownership of a source only on success.
        zip_source_t* source = zip_source_file(archive, (folder + relative).c_str(), 0, -1);
        if (!source)
            return zip_strerror(archive);
        const zip_int64_t index = zip_file_add(archive, relative.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            return zip_strerror(archive);
        }
        // The extension is compared lower-cased, so "PHOTO.JPG" matches ".jpg" and is stored with
        // ZIP_CM_STORE.
        const std::string ext = LowerCase(ExtractFileExt(relative));
        if (std::find(kCompressedExts.begin(), kCompressedExts.end(), ext) != kCompressedExts.end())
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    return {};
}

TExportResult WriteZip(const std::string& archivePath, const std::string& folder,
    const std::vector<std::string>& entries, const TZipProgress& progress)
{
    int openError = 0;
    // ZIP_TRUNCATE starts from an empty archive even when a file already exists at that path.
    std::unique_ptr<zip_t, TZipDiscard> archive(zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (!archive)
        return { false, ZipFailure(archivePath, OpenErrorText(openError)), {} };
    if (std::string reason = AddEntries(archive.get(), folder, entries); !reason.empty())
        return { false, ZipFailure(archivePath, reason), {} }; // discarded: nothing was written yet
    TZipState state { &progress, false };
    zip_register_progress_callback_with_state(archive.get(), 0.01, OnZipProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.get(), OnZipCancel, nullptr, &state);
    // libzip writes into a temporary file beside the archive and renames it
    // into place only when everything was written; a failed or stopped close
    // removes the temporary file, and zip_discard frees what is left.
    if (zip_close(archive.get()) != 0) {
        // When the user stopped the export, the reason given is the cancellation text rather than
        // libzip's error.
        const std::string reason = state.stopped ? std::string(QT_TRANSLATE_NOOP("ks::EngineTexts", "已取消"))
                                                 : std::string(zip_strerror(archive.get()));
        return { false, ZipFailure(archivePath, reason), {} };
    }
    // release gives up ownership so the deleter does not call zip_discard on an archive that
    // zip_close has already freed.
    archive.release(); // closed: freed by zip_close
    return { true, {}, archivePath };
}

} // namespace

std::string ZipFilePath(const TKSTask& task)
{
    // The trailing slash is dropped so that ExtractFilePath returns the parent folder. A
    // destination without a parent gives an empty path, which ExportToZip reports as a failure.
    const std::string parent = ExtractFilePath(ExcludeTrailingSlash(ExportFolder(task.Destination)));
    return parent.empty() ? std::string() : parent + task.ProjectName() + ".zip";
}

std::vector<std::string> ZipEntriesOf(TKSTask& task)
{
    const std::string folder = ExportFolder(task.Destination);
    const TExportQueue queue = ReadExportQueue(
        task.GetDownloadStatePath(), folder, task.SaveFullPath, task.IsPageSaverProject, task.RenameList());
    std::vector<std::string> start;
    for (const TExportFile& file : queue.files)
        start.push_back(file.relativePath);
    start.push_back(kContentsPageName); // the site's own contents page, when it has one
    return ExportEntries(folder, start, ExportOwnFiles(task.ProjectName()));
}

TExportResult ExportToZip(const std::string& projectFile, const TZipProgress& progress)
{
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    if (!task)
        return { false, QT_TRANSLATE_NOOP("ks::EngineTexts", "找不到方案文件: ") + projectFile, {} };
    const std::string archivePath = ZipFilePath(*task);
    if (archivePath.empty())
        return { false, ZipFailure(task->Destination, "no folder above the site folder"), {} };
    std::vector<std::string> entries;
    try {
        entries = ZipEntriesOf(*task);
    } catch (const TFileError& error) {
        return { false, ZipFailure(archivePath, error.what()), {} };
    }
    // An empty entry list fails instead of producing an empty archive.
    if (entries.empty())
        return { false, ZipFailure(archivePath, QT_TRANSLATE_NOOP("ks::EngineTexts", "方案没有已保存的文件")), {} };
    return WriteZip(archivePath, ExportFolder(task->Destination), entries, progress);
}

TExportResult ExportToZip(const TKSTask& task, const TZipProgress& progress)
{
    return ExportToZip(task.FileName, progress);
}

} // namespace ks

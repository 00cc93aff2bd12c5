#include "engine/post_run_passes.h"

#include "content/file_utils.h"
#include "content/html_escape.h"
#include "content/local_naming.h"
#include "content/page_info.h"
#include "content/relink.h"
#include "content/text_utils.h"
#include "engine/app_context.h"
#include "engine/main_thread.h"
#include "engine/project.h"
#include "engine/redirect_bases.h"
#include "engine/version.h"

#include <functional>
#include <memory>
#include <utility>

namespace ks {

namespace {

// Record fields (0-based) the passes read.
constexpr int kStateField = 0;
constexpr int kContentTypeField = 3;
constexpr int kLastModifiedField = 6;
constexpr int kTitleField = 8;
constexpr int kSizeField = 9;

// First line of the file left at a page's own address when the page moved
// to the address it was served from.
constexpr std::string_view kRedirectStubMark = "<!--Kestrow: served from another address-->";

// The project's queue as address/record pairs, read from its queue file. The
// queue loader knows which separator the file uses; a file of the older
// separator read at TAB would find no fields at all.
struct TQueueCopy {
    std::unique_ptr<TKSTask> task;
    std::vector<std::string> lines;
    char separator = kTabSeparator;
};

// A project whose queue file exists, or null.
std::unique_ptr<TKSTask> LoadProjectWithQueue(const std::string& projectFile)
{
    std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    if (!task || !FileExists(task->GetDownloadStatePath()))
        return nullptr;
    return task;
}

TQueueCopy ReadQueue(std::unique_ptr<TKSTask> task)
{
    TQueueCopy copy;
    copy.task = std::move(task);
    if (!copy.task)
        return copy;
    copy.task->LoadDownloadState();
    TKSTask::TQueueLock lock(*copy.task);
    copy.lines = copy.task->DownloadList();
    copy.separator = copy.task->Separator();
    return copy;
}

using TRecordFilter = std::function<bool(int state, const std::string& contentType, const std::string& title)>;

std::vector<TPassPage> PagesOf(TQueueCopy& queue, const TRecordFilter& wanted)
{
    std::vector<TPassPage> pages;
    for (std::size_t line = 0; line + 1 < queue.lines.size(); line += 2) {
        const std::string& record = queue.lines[line + 1];
        const char sep = queue.separator;
        const int state = StrToIntDef(FieldOf(record, sep, kStateField), 0);
        const std::string contentType = FieldOf(record, sep, kContentTypeField);
        std::string title = FieldOf(record, sep, kTitleField);
        if (!wanted(state, contentType, title))
            continue;
        const std::string& address = queue.lines[line];
        std::string file = queue.task->LocalFileOfAddress(address, {});
        if (!FileExists(file))
            continue;
        pages.push_back({ address, std::move(file), FieldOf(record, sep, kLastModifiedField), std::move(title),
            FieldOf(record, sep, kSizeField) });
    }
    return pages;
}

bool IsRelinkRecord(int state, const std::string& contentType, const std::string&)
{
    return state == kItemParsed && (contentType == "text/html" || contentType == "text/css");
}

bool IsPageInfoRecord(int state, const std::string& contentType, const std::string& title)
{
    return (state == kItemSaved || state == kItemParsed) && contentType == "text/html" && !title.empty();
}

std::string MakerNameAndVersion()
{
    // The stored version is written by the desktop program's first start; a
    // copy made only by kestrow-cli would otherwise name no version.
    const std::string version = App().Version();
    return ProductName() + " " + (version.empty() ? ProductVersion() : version);
}

// Ends the progress display however the pass ends.
class TProgressScope {
public:
    explicit TProgressScope(TPassProgress* progress)
        : m_progress(progress)
    {
    }
    ~TProgressScope()
    {
        if (m_progress)
            m_progress->End();
    }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    TPassProgress* m_progress;
};

// The page the server sends a browser on to, offline: what the redirection
// did online.
std::string RedirectStub(const std::string& link)
{
    const std::string target = HtmlEscape(link);
    return std::string(kRedirectStubMark) + "\r\n<html><head><meta http-equiv=\"refresh\" content=\"0; url=" + target
        + "\"></head>\r\n<body><a href=\"" + target + "\">" + target + "</a></body></html>\r\n";
}

// A page served from another address (a redirection within the site, such
// as "dir" to "dir/") holds links relative to that address. Stored under its
// own address in another folder, no rewriting could make those links work
// from there, so the page moves to where the address it was served from is
// stored, is relinked there, and its own file leads on to it.
void RelinkRedirectedPage(
    TKSTask& task, const TPassPage& page, const std::string& servedFrom, const char* contentType, TStoredFiles& stored)
{
    TRenameList& renameList = task.RenameList();
    const TLocalCopy own = LocalCopyOf(page.address, std::as_const(renameList));
    const TLocalCopy served = LocalCopyOf(servedFrom, contentType, renameList);
    const std::string servedFile = LocalFileOf(task.Destination, served, task.SaveFullPath);
    if (servedFile == page.localFile || (own.hostFolder == served.hostFolder && own.folder == served.folder)) {
        RelinkPage(task.Destination, page.localFile, contentType, renameList, servedFrom, stored);
        return;
    }
    std::string body = LoadRawFile(page.localFile);
    if (body.starts_with(kRedirectStubMark))
        return; // moved and relinked by an earlier pass
    SaveTextFileAtomic(servedFile, body);
    stored = TStoredFiles {}; // a file was added: what was known missing may exist now
    RelinkPage(task.Destination, servedFile, contentType, renameList, servedFrom, stored);
    SaveTextFileAtomic(page.localFile, RedirectStub(LocalLinkTo(served, own)));
}

} // namespace

std::vector<TPassPage> RelinkPagesOf(const std::string& projectFile)
{
    TQueueCopy queue = ReadQueue(LoadProjectWithQueue(projectFile));
    return queue.task ? PagesOf(queue, IsRelinkRecord) : std::vector<TPassPage> {};
}

std::vector<TPassPage> PageInfoPagesOf(const std::string& projectFile)
{
    TQueueCopy queue = ReadQueue(LoadProjectWithQueue(projectFile));
    return queue.task ? PagesOf(queue, IsPageInfoRecord) : std::vector<TPassPage> {};
}

void RelinkProject(const std::string& projectFile, TPassProgress* progress)
{
    std::unique_ptr<TKSTask> loaded = LoadProjectWithQueue(projectFile);
    if (!loaded)
        return;
    TProgressScope scope(progress);
    if (progress)
        progress->Begin("放弃方案: " + loaded->ProjectName());
    WaitPumpingFor(20); // the dialog shows before the queue is read
    TQueueCopy queue = ReadQueue(std::move(loaded));
    const std::vector<TPassPage> pages = PagesOf(queue, IsRelinkRecord);
    TKSTask* task = queue.task.get();
    if (progress)
        progress->SetMaximum(static_cast<int>(pages.size()));
    TStoredFiles stored;
    int position = 0;
    for (const TPassPage& page : pages) {
        if (progress && progress->Cancelled())
            break;
        const char* contentType = SameText(ExtractFileExt(page.localFile), ".css") ? "text/css" : "text/html";
        try {
            TKSTask::TQueueLock lock(*task);
            const std::string servedFrom = RedirectedUrlOf(task->FileName, page.address);
            if (servedFrom.empty())
                RelinkPage(task->Destination, page.localFile, contentType, task->RenameList(), page.address, stored);
            else
                RelinkRedirectedPage(*task, page, servedFrom, contentType, stored);
        } catch (const TFileError&) {
            // A page that can no longer be read or written keeps its links.
        }
        ++position;
        if (progress)
            progress->Step(position, "放弃: " + page.localFile);
        ProcessPendingEvents();
    }
}

void InsertPageInfoPass(const std::string& projectFile, TPassProgress* progress)
{
    TQueueCopy queue = ReadQueue(LoadProjectWithQueue(projectFile));
    if (!queue.task)
        return;
    const std::vector<TPassPage> pages = PagesOf(queue, IsPageInfoRecord);
    if (pages.empty())
        return;
    TProgressScope scope(progress);
    if (progress) {
        progress->Begin("页面信息: " + queue.task->ProjectName());
        progress->SetMaximum(static_cast<int>(pages.size()));
    }
    const std::string maker = MakerNameAndVersion();
    const std::string home = HomeAddress();
    int position = 0;
    for (const TPassPage& page : pages) {
        if (progress && progress->Cancelled())
            break;
        try {
            std::string file = page.localFile;
            std::string text = LoadTextFile(file);
            if (text.starts_with(kRedirectStubMark)) {
                // The page itself was moved to where it was served from.
                const std::string servedFrom = RedirectedUrlOf(queue.task->FileName, page.address);
                file = servedFrom.empty() ? std::string() : queue.task->LocalFileOfAddress(servedFrom, "text/html");
                text = FileExists(file) ? LoadTextFile(file) : std::string();
            }
            if (!text.empty()) {
                AddPageInfoBlock(text, page.address, page.title, maker, home, page.lastModified, page.size);
                ProcessPendingEvents();
                SaveTextFileAtomic(file, text);
            }
        } catch (const TFileError&) {
            // A page that cannot be read or written back is skipped.
        }
        ++position;
        if (progress)
            progress->Step(position, page.localFile);
    }
}

} // namespace ks

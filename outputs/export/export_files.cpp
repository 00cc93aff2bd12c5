/*
 * Reads a project's queue file into the list of stored files an export packs. ReadExportQueue
 * loads the lines through a separate TKSTask, so the project's own loader decides the separator,
 * then one of two readers walks them: crawl queues as address/record pairs, page-saver queues as
 * one record per line. Both name each address's local file through TExportQueueBuilder, which
 * strips the destination folder and keeps each existing file once.
 */
#include "outputs/export/export_files.h"

#include "content/file_utils.h"
#include "content/local_naming.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

#include <optional>
#include <unordered_set>

namespace ks {

namespace {

// Fields (0-based) of a page-saver record: status, content type, address,
// description, size, date.
constexpr int kSaverStatusField = 0;
constexpr int kSaverContentTypeField = 1;
constexpr int kSaverAddressField = 2;
constexpr int kSaverDescriptionField = 3;

// The separator applies to crawl records; page-saver records are always split at TAB.
struct TQueueLines {
    std::vector<std::string> lines;
    char separator = kTabSeparator;
};

// The lines of a project's queue file, read by the project's own queue
// loader, which also tells the separator the file was written with.
std::optional<TQueueLines> ReadQueueLines(const std::string& queueFile, bool isPageSaver)
{
    // A fresh task whose FileName derives from the queue file, so LoadDownloadState reads exactly
    // that file.
    TKSTask reader;
    reader.FileName = ChangeFileExt(queueFile, kProjectFileExt);
    reader.IsPageSaverProject = isPageSaver; // its list has lines of its own form
    // A name the task would not derive from its project name, such as one not ending in ".dwn", is
    // never loaded.
    if (reader.GetDownloadStatePath() != queueFile)
        return std::nullopt; // not a queue file's name: nothing the loader would read
    reader.LoadDownloadState();
    TKSTask::TQueueLock lock(reader);
    return TQueueLines { reader.DownloadList(), reader.Separator() };
}

class TExportQueueBuilder {
public:
    TExportQueueBuilder(const std::string& destination, bool saveFullPath, TRenameList& renameList)
        : m_folder(ExportFolder(destination))
        , m_saveFullPath(saveFullPath)
        , m_renameList(renameList)
    {
    }

    std::string RelativeFile(const std::string& address, const std::string& contentType)
    {
        // Named by the same rules as the run's stored files, so the path matches the file on disk;
        // naming with a content type may add entries to renameList.
        std::string file = LocalFileOf(m_folder, UrlBase(address), address, m_saveFullPath, m_renameList, contentType);
        // Paths under the folder become relative: "/sites/site/host/a.htm" gives "host/a.htm".
        if (file.starts_with(m_folder))
            file.erase(0, m_folder.size());
        return file;
    }

    void Add(const std::string& address, const std::string& contentType, std::string title, bool isPage)
    {
        std::string relative = RelativeFile(address, contentType);
        // A finished item whose file was deleted or never written is skipped, as is a second item
        // naming the same file.
        if (relative.empty() || m_listed.contains(relative) || !FileExists(m_folder + relative))
            return;
        m_listed.insert(relative);
        m_queue.files.push_back({ std::move(relative), std::move(title), isPage });
    }

    TExportQueue& Queue() { return m_queue; }

private:
    std::string m_folder;
    bool m_saveFullPath;
    TRenameList& m_renameList;
    std::unordered_set<std::string> m_listed;
    TExportQueue m_queue;
};

void ReadCrawlQueue(const TQueueLines& queue, TExportQueueBuilder& builder)
{
    const std::vector<std::string>& lines = queue.lines;
    if (lines.empty())
        return;
    // The first record's content type names the default topic as it was stored; with a single line
    // there is no record and the type is empty.
    const std::string firstRecord = lines.size() > 1 ? lines[1] : std::string();
    builder.Queue().defaultTopic
        = builder.RelativeFile(lines[0], FieldOf(firstRecord, queue.separator, kFieldContentType));
    for (std::size_t line = 0; line + 1 < lines.size(); line += 2) {
        TKSQItem item;
        ParseItemRecord(lines[line + 1], queue.separator, item);
        // Only items at Saved or later in TItemState's order count as finished.
        if (item.State < TItemState::Saved)
            continue;
        builder.Add(lines[line], item.ContentType, item.Title, item.FileType == "HTML");
    }
}

void ReadPageSaverQueue(const TQueueLines& queue, TExportQueueBuilder& builder)
{
    const std::vector<std::string>& lines = queue.lines;
    if (lines.empty())
        return;
    // The default topic comes from the first record whatever its status, and is not checked for a
    // file on disk.
    builder.Queue().defaultTopic = builder.RelativeFile(
        FieldOf(lines[0], kTabSeparator, kSaverAddressField), FieldOf(lines[0], kTabSeparator, kSaverContentTypeField));
    for (const std::string& record : lines) {
        // A status such as "200" counts; any status not beginning with "2" is skipped.
        if (!FieldOf(record, kTabSeparator, kSaverStatusField).starts_with('2'))
            continue;
        const std::string contentType = FieldOf(record, kTabSeparator, kSaverContentTypeField);
        builder.Add(FieldOf(record, kTabSeparator, kSaverAddressField), contentType,
            FieldOf(record, kTabSeparator, kSaverDescriptionField), contentType == "text/html");
    }
}

} // namespace

std::string ExportFolder(const std::string& destination)
{
    // "C:\sites\site" gives "C:/sites/site/"; the entry walk and the queue builder both strip this
    // prefix.
    return IncludeTrailingSlash(ReplaceCharBy(destination, '\\', "/"));
}

TExportQueue ReadExportQueue(const std::string& queueFile, const std::string& destination, bool saveFullPath,
    bool isPageSaver, TRenameList& renameList)
{
    if (!FileExists(queueFile))
        return {};
    const std::optional<TQueueLines> queue = ReadQueueLines(queueFile, isPageSaver);
    if (!queue)
        return {};
    TExportQueueBuilder builder(destination, saveFullPath, renameList);
    // Set before reading, so an existing queue with no usable entries still reports found with an
    // empty file list.
    builder.Queue().found = true;
    if (isPageSaver)
        ReadPageSaverQueue(*queue, builder);
    else
        ReadCrawlQueue(*queue, builder);
    return std::move(builder.Queue());
}

} // namespace ks

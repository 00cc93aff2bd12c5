/*
 * Builds pages-list rows from a project's queue. While the task runs, StoredPageRows reads the
 * in-memory queue through QueueRowOf; otherwise it reads the queue file, whose lines come in pairs
 * of an address line and a record line. PageSaverPageRows reads a file from the same path that
 * holds one record per line. Each queue candidate passes RowOf, which checks the state and
 * PageListed before asking the task for the local file name. Both lists stop at cap rows.
 */
#include "ui/project_pages/project_page_source.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/queue/queue_row.h"

#include <charconv>

namespace ks {

namespace {

// The whole field must be a number: "12" gives 12, while "", "12x" or an out-of-range value give
// 0.
int NumberOf(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Lines are split at LF and a trailing CR is dropped, so a file with CR LF endings reads the same.
std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines = SplitText(LoadRawFile(path), '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

// The older separator is used only for a record that has no TAB and does hold it; a record with
// neither is read with TAB.
char SeparatorOf(const std::string& record)
{
    return record.find(kTabSeparator) == std::string::npos && record.find(kOldSeparator) != std::string::npos
        ? kOldSeparator
        : kTabSeparator;
}

std::optional<TPageRow> RowOf(TKSTask& task, const TPageCandidate& candidate, const std::string& viewFileTypes)
{
    // The local name is worked out (under the queue's lock) only for a page
    // the list would show.
    if (candidate.state < static_cast<int>(TItemState::Saved)
        || !PageListed(PageExtension(candidate.address), candidate.state, candidate.mimeType, viewFileTypes))
        return std::nullopt;
    const std::string local = task.LocalFileOfAddress(candidate.address, candidate.mimeType);
    return PageRowOf(candidate, local, task.Destination, viewFileTypes);
}

} // namespace

std::optional<TPageRow> QueuePageRow(TKSTask& task, int index, const std::string& viewFileTypes)
{
    const std::optional<TQueueRow> row = QueueRowOf(task, index);
    if (!row)
        return std::nullopt;
    return RowOf(task, { row->address, static_cast<int>(row->state), row->contentType, row->title }, viewFileTypes);
}

std::vector<TPageRow> StoredPageRows(TKSTask& task, int cap, const std::string& viewFileTypes)
{
    std::vector<TPageRow> rows;
    // Keeps a present row and reports whether room is left, so the loops stop as soon as the cap
    // is reached.
    auto add = [&](const std::optional<TPageRow>& row) {
        if (row)
            rows.push_back(*row);
        return static_cast<int>(rows.size()) < cap;
    };
    if (cap <= 0)
        return rows;
    // The running queue is walked in steps of two, index being each pair's address line; the test
    // index + 1 < count leaves out an odd last line.
    if (task.IsRunning()) {
        const int count = task.DownloadListCount();
        for (int index = 0; index + 1 < count; index += 2)
            if (!add(QueuePageRow(task, index, viewFileTypes)))
                break;
        return rows;
    }
    const std::string path = task.GetDownloadStatePath();
    if (!FileExists(path))
        return rows;
    const std::vector<std::string> lines = FileLines(path);
    // The file uses the same pairing: lines[line] is the address and lines[line + 1] its record.
    for (std::size_t line = 0; line + 1 < lines.size(); line += 2) {
        const std::string& record = lines[line + 1];
        const char separator = SeparatorOf(record);
        const int state = NumberOf(FieldOf(record, separator, kFieldState));
        const std::string mime = FieldOf(record, separator, kFieldContentType);
        // Records below Saved, deleted ones and those with non-HTML content are skipped before
        // RowOf asks for a local name.
        if (state < static_cast<int>(TItemState::Saved) || state == static_cast<int>(TItemState::Deleted)
            || mime != "text/html")
            continue;
        if (!add(RowOf(task, { lines[line], state, mime, FieldOf(record, separator, kFieldTitle) }, viewFileTypes)))
            break;
    }
    return rows;
}

std::vector<TPageRow> PageSaverPageRows(TKSTask& task, int cap)
{
    std::vector<TPageRow> rows;
    const std::string path = task.GetDownloadStatePath();
    if (cap <= 0 || !FileExists(path))
        return rows;
    // Fields here are always TAB-separated: field 1 is the content type, 2 the address and 3 the
    // title. Lines without a title are skipped, and no state is checked.
    for (const std::string& line : FileLines(path)) {
        const std::string title = FieldOf(line, kTabSeparator, 3);
        if (title.empty())
            continue;
        const std::string address = FieldOf(line, kTabSeparator, 2);
        const std::string mime = FieldOf(line, kTabSeparator, 1);
        if (mime != "text/html")
            continue;
        const std::string local = task.LocalFileOfAddress(address, mime);
        if (const std::optional<TPageRow> row = StoredPageRow(address, title, local, task.Destination)) {
            rows.push_back(*row);
            // The count is checked only after a row is added, so skipped lines never use up the
            // cap.
            if (static_cast<int>(rows.size()) >= cap)
                break;
        }
    }
    return rows;
}

} // namespace ks

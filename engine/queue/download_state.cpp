// The queue of a project and its file (".dwn"): pairs of lines, an address
// and its record, in the order the addresses were met. Items are never
// removed; a record is replaced in place when its item changes.

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/core/thread_pause_hook.h"
#include "engine/project/project.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace ks {

namespace {

// The lines of a file (CR LF, LF or CR ends; a final line end adds no empty
// line), read in blocks: a large project's queue file runs to tens of
// megabytes, and only its lines are kept, never a second copy of it whole.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw TFileError(std::string("cannot open ").append(path));
    std::vector<std::string> lines;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error)
        lines.reserve(static_cast<std::size_t>(size / 64)); // a guess; grows when short
    std::vector<char> block(1 << 20);
    std::string partial; // the unfinished line at the end of a block
    bool afterCr = false; // the last block ended with CR: a LF next belongs to it
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), file)) {
        const char* at = block.data();
        const char* const end = at + got;
        if (afterCr && at < end && *at == '\n')
            ++at;
        afterCr = false;
        while (at < end) {
            const char* stop = at;
            while (stop < end && *stop != '\n' && *stop != '\r')
                ++stop;
            if (stop == end) {
                partial.append(at, stop);
                break;
            }
            if (partial.empty()) {
                lines.emplace_back(at, stop);
            } else {
                partial.append(at, stop);
                lines.push_back(std::move(partial));
                partial.clear();
            }
            at = stop + 1;
            if (*stop == '\r') {
                if (at < end && *at == '\n')
                    ++at;
                else if (at == end)
                    afterCr = true;
            }
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw TFileError(std::string("cannot read ").append(path));
    if (!partial.empty())
        lines.push_back(std::move(partial));
    return lines;
}

// Older queue files separate their fields with the byte 0xB6. A record of
// today's files holds TABs, and may hold 0xB6 inside a UTF-8 character
// ("ö" is C3 B6), so only a record without any TAB is taken as an old one.
bool IsOldSeparatorRecord(std::string_view record)
{
    return record.find(kOldSeparator) != std::string_view::npos && record.find('\t') == std::string_view::npos;
}

// Addresses are one line each whatever an item holds.
std::string AddressLine(std::string_view url)
{
    std::string line(url);
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
    return line;
}

} // namespace

// --- reading the queue ---

int TKSTask::DownloadListCount() const
{
    TQueueLock lock(*this);
    return static_cast<int>(m_downloadList.size());
}

std::string TKSTask::DownloadLine(int index) const
{
    TQueueLock lock(*this);
    if (index < 0 || static_cast<std::size_t>(index) >= m_downloadList.size())
        return {};
    return m_downloadList[static_cast<std::size_t>(index)];
}

bool TKSTask::DownloadListDirty() const
{
    return m_dirty;
}

void TKSTask::SetDownloadListDirty(bool dirty)
{
    m_dirty = dirty;
}

char TKSTask::Separator() const
{
    TQueueLock lock(*this);
    return m_separator;
}

int TKSTask::IndexOfUrl(std::string_view address) const
{
    TQueueLock lock(*this);
    return m_urlIndex.Find(m_downloadList, address);
}

std::unique_ptr<TKSQItem> TKSTask::ItemAt(int addressLine) const
{
    auto item = std::make_unique<TKSQItem>(const_cast<TKSTask*>(this));
    const auto line = static_cast<std::size_t>(addressLine);
    item->URL = m_downloadList[line];
    ParseItemRecord(line + 1 < m_downloadList.size() ? std::string_view(m_downloadList[line + 1]) : std::string_view(),
        m_separator, *item);
    return item;
}

std::unique_ptr<TKSQItem> TKSTask::LoadItem(int index)
{
    TQueueLock lock(*this);
    if (m_downloadList.empty())
        LoadDownloadStateLocked();
    if (index < 0 || static_cast<std::size_t>(index) >= m_downloadList.size())
        return nullptr;
    return ItemAt(index);
}

// --- writing items ---

int TKSTask::SaveItem(const TKSQItem& item)
{
    TQueueLock lock(*this);
    std::string record = BuildItemRecord(item, m_separator);
    std::string address = AddressLine(item.URL);
    int line = m_urlIndex.Find(m_downloadList, address);
    if (line < 0) {
        line = static_cast<int>(m_downloadList.size());
        m_downloadList.push_back(std::move(address));
        m_downloadList.push_back(std::move(record));
        m_urlIndex.Add(m_downloadList, line);
        NoteCandidate(line);
        (item.IsPage() ? TotalPages : TotalResources) += 1;
    } else {
        StoreRecord(line, std::move(record));
    }
    m_dirty = true;
    Note({ TNote::QueueItemChanged, line, {}, 0, 0 });
    return line;
}

void TKSTask::StoreRecord(int addressLine, std::string record)
{
    const auto at = static_cast<std::size_t>(addressLine) + 1;
    if (at < m_downloadList.size())
        m_downloadList[at] = std::move(record);
    else
        m_downloadList.push_back(std::move(record));
    NoteCandidate(addressLine);
}

void TKSTask::ResetInFlightItems()
{
    TQueueLock lock(*this);
    bool changed = false;
    for (std::size_t line = 0; line + 1 < m_downloadList.size(); line += 2) {
        std::string& record = m_downloadList[line + 1];
        const TItemState state = RecordState(record, m_separator);
        if (state == TItemState::Fetching || state == TItemState::Updating) {
            SetFirstField(record, "0", m_separator);
            NoteCandidate(static_cast<int>(line));
            changed = true;
        }
    }
    // The reset must reach the file, or the items would stay "being
    // fetched" there and no later run would take them again.
    if (changed)
        m_dirty = true;
}

// --- the file ---

void TKSTask::LoadDownloadState()
{
    TQueueLock lock(*this);
    LoadDownloadStateLocked();
}

void TKSTask::LoadDownloadStateLocked()
{
    m_separator = kTabSeparator;
    const std::string path = GetDownloadStatePath();
    if (!FileExists(path))
        return;
    Note({ TNote::ShowStatus, 0, "加载下载文件...", 0, 0 });
    m_downloadList = ReadLines(path);
    if (m_downloadList.size() > 1 && IsOldSeparatorRecord(m_downloadList[1]))
        m_separator = kOldSeparator;
    m_urlIndex.Rebuild(m_downloadList);
    m_pageHint = m_mediaHint = 0;
    ForgetParseLines();
}

void TKSTask::SaveDownloadState()
{
    if (!m_dirty)
        return;
    TEngineThreadsSuspended pause;
    TQueueLock lock(*this);
    if (!m_dirty)
        return;
    std::size_t size = 0;
    for (const std::string& line : m_downloadList)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : m_downloadList) {
        text += line;
        text += "\r\n";
    }
    // Written beside and renamed into place: a crash leaves the old queue or
    // the new one. (No hidden attribute here: the name stays as it is.)
    SaveTextFileAtomic(GetDownloadStatePath(), text);
    if (Status > TProjectStatus::Incomplete && RemainingCount() > 0)
        Status = TProjectStatus::Incomplete;
    m_dirty = false;
    SecondsSinceSave = 0;
    Note({ TNote::PostStatus, 0, "准备就绪", 0, 0 });
}

void TKSTask::RebuildUrlIndex()
{
    TQueueLock lock(*this);
    RebuildUrlIndexLocked();
}

void TKSTask::RebuildUrlIndexLocked()
{
    if (m_downloadList.empty())
        LoadDownloadStateLocked();
    const int lines = static_cast<int>(m_downloadList.size());
    m_urlIndex.Rebuild(m_downloadList);
    // Progress: the position of the last address's record line out of
    // lines - 1. The observer hears it once the work is done, so the steps
    // before the last one would say nothing new.
    if (lines > 0) {
        const int lastRecordLine = std::min(((lines - 1) & ~1) + 1, lines - 1);
        Note({ TNote::ShowStatus, 0, "打开方案...", lastRecordLine, lines - 1 });
    }
    Note({ TNote::ShowStatus, 0, "排序下载队列...", 0, 0 });
}

void TKSTask::ClearQueueLocked()
{
    m_downloadList.clear();
    m_downloadList.shrink_to_fit();
    m_urlIndex.Clear();
    m_pageQueue.clear();
    m_mediaQueue.clear();
    m_parseQueue.clear();
    m_pageHint = m_mediaHint = 0;
    ForgetParseLines();
}

} // namespace ks

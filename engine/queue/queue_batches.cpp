// The three batches the dispatcher and the parse worker draw from. Each holds
// at most 100 items and is refilled only when empty, by one scan of the queue
// from the top that stops at 100 items; items are taken first found, first
// taken. An item keeps its state in the queue until its taker changes it.
//
// A scan does not really start at the top: the page and media batches keep
// a hint, an address line before which no candidate of the batch lies. Every
// record written lowers the hints it qualifies for, and a refill raises its
// hint to the first candidate it found, so a refill of a large, mostly
// finished queue does not walk the finished part again and again, yet takes
// exactly the items a scan from the top would. The parse batch keeps the set
// of its candidates' lines instead: saved pages lie all over the queue.

#include "content/file_types.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/queue/download_queue.h"

namespace ks {

namespace {

// Field n (from 0) of a record, without copying.
std::string_view RecordField(std::string_view record, char sep, int n)
{
    std::size_t start = 0;
    for (int field = 0; field < n; ++field) {
        const std::size_t end = record.find(sep, start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    const std::size_t end = record.find(sep, start);
    return record.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

bool TDownloadQueue::IsCandidate(TBatch batch, int addressLine) const
{
    const auto line = static_cast<std::size_t>(addressLine);
    if (line + 1 >= m_lines.size())
        return false;
    const std::string_view record = m_lines[line + 1];
    if (batch == TBatch::Parse) {
        if (m_lines[line].empty() || record.empty() || RecordState(record, m_separator) != TItemState::Saved)
            return false;
        const std::string_view fileType = RecordField(record, m_separator, kFieldFileType);
        return fileType == kFileTypeHtml
            || (fileType == kFileTypePlugins && SameText(UrlFileExt(m_lines[line]), ".swf"));
    }
    if (record.empty() || RecordState(record, m_separator) != TItemState::Queued)
        return false;
    const bool isPage = RecordField(record, m_separator, kFieldFileType) == kFileTypeHtml;
    if (isPage != (batch == TBatch::Pages))
        return false;
    return RecordFetchMode(record, m_separator) != TFetchMode::Unmarked;
}

void TDownloadQueue::NoteCandidate(int addressLine)
{
    if (IsCandidate(TBatch::Pages, addressLine))
        m_pageHint = std::min(m_pageHint, addressLine);
    if (IsCandidate(TBatch::Media, addressLine))
        m_mediaHint = std::min(m_mediaHint, addressLine);
    if (!m_parseLinesKnown)
        return;
    if (IsCandidate(TBatch::Parse, addressLine))
        m_parseLines.insert(addressLine);
    else
        m_parseLines.erase(addressLine);
}

void TDownloadQueue::RefillParseBatch()
{
    if (!m_parseLinesKnown) {
        const int lines = static_cast<int>(m_lines.size());
        for (int line = 0; line < lines; line += 2) {
            if (IsCandidate(TBatch::Parse, line))
                m_parseLines.insert(m_parseLines.end(), line);
        }
        m_parseLinesKnown = true;
    }
    for (auto line = m_parseLines.begin(); line != m_parseLines.end() && m_parseBatch.size() < kBatchCapacity;) {
        if (!IsCandidate(TBatch::Parse, *line)) {
            line = m_parseLines.erase(line);
            continue;
        }
        m_parseBatch.push_back(ItemAt(*line));
        ++line;
    }
}

std::unique_ptr<TKSQItem> TDownloadQueue::Next(TBatch batch)
{
    auto& queue = batch == TBatch::Pages ? m_pageBatch : batch == TBatch::Media ? m_mediaBatch : m_parseBatch;
    if (queue.empty() && batch == TBatch::Parse) {
        RefillParseBatch();
    } else if (queue.empty()) {
        int& hint = batch == TBatch::Pages ? m_pageHint : m_mediaHint;
        const int lines = static_cast<int>(m_lines.size());
        int first = -1;
        for (int line = hint; line < lines && queue.size() < kBatchCapacity; line += 2) {
            if (!IsCandidate(batch, line))
                continue;
            if (first < 0)
                first = line;
            queue.push_back(ItemAt(line));
        }
        hint = first >= 0 ? first : (lines + 1) & ~1;
    }
    if (queue.empty())
        return nullptr;
    std::unique_ptr<TKSQItem> item = std::move(queue.front());
    queue.pop_front();
    return item;
}

// The hints and the parse lines stay: every record written keeps them
// right, and the dropped items lie at or after them.
void TDownloadQueue::DropBatches()
{
    m_pageBatch.clear();
    m_mediaBatch.clear();
    m_parseBatch.clear();
}

} // namespace ks

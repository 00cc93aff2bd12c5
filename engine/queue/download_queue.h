// engine/queue/download_queue.h — TDownloadQueue, the queue of one project:
// pairs of lines, an address and its record, in the order the addresses were
// met (the ".dwn" file holds them as they are), the index of the addresses,
// the rename list, and the three batches the dispatcher and the parse worker
// draw from.
//
// The project owns its queue and guards it with its queue lock: no member
// here locks, every caller holds TKSTask::TQueueLock. The project keeps the
// counters and tells the observer; the queue only keeps lines.
//
//   TDownloadQueue queue(&task);
//   bool added = false;
//   int line = queue.Put(item, added);     // line 0: address, line 1: its record
//   queue.ItemAt(line)->URL == item.URL
//   queue.Next(TDownloadQueue::TBatch::Pages)   // the first queued page, or null
#pragma once

#include "content/rename_list.h"
#include "engine/queue/queue_item.h"
#include "engine/queue/url_line_index.h"

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// The largest number of items a batch holds.
inline constexpr std::size_t kBatchCapacity = 100;

class TDownloadQueue {
public:
    enum class TBatch { Pages, Media, Parse };

    // Items made by the queue belong to owner.
    explicit TDownloadQueue(TKSTask* owner);
    TDownloadQueue(const TDownloadQueue&) = delete;
    TDownloadQueue& operator=(const TDownloadQueue&) = delete;

    // --- the lines ---
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Empty() const { return m_lines.empty(); }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    char Separator() const { return m_separator; }
    // The address line of address (letters folded), or -1.
    int Find(std::string_view address) const;
    // The item whose address is line addressLine (an even line below LineCount()).
    std::unique_ptr<TKSQItem> ItemAt(int addressLine) const;
    // Writes item's record: in place when its address is queued, else at
    // the end (added true). The item's address line.
    int Put(const TKSQItem& item, bool& added);
    // Items being fetched (1), updated (2) or mapped (7) go back to 0; true
    // when any did.
    bool ResetInFlight();
    TRenameList& RenameList() { return m_renameList; }
    const TRenameList& RenameList() const { return m_renameList; }

    // Changed since the file was last written. Any thread may ask.
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // --- the file ---
    // The lines of the file at path, the separator its records use; the
    // batches start afresh. Throws TFileError when it cannot be read. A file
    // that is not pairs of address and record lines (queue_file_check.h)
    // leaves the queue empty, and what is wrong with it is returned; a page
    // saver's list (checkPairs false) is taken as it is.
    std::optional<std::string> Load(const std::string& path, bool checkPairs = true);
    // Back to today's separator, for a project without a queue file.
    void ResetSeparator() { m_separator = kTabSeparator; }
    // The file's text: every line with CR LF.
    std::string Text() const;
    void RebuildIndex();
    // Empties the lines, the index and the batches (not the rename list).
    void Clear();

    // --- the batches (queue_batches.cpp) ---
    // The next item of a batch, refilled from the queue when empty; null
    // when nothing qualifies.
    std::unique_ptr<TKSQItem> Next(TBatch batch);
    // Empties the three batches, so the next refill reads the records as
    // they are now: for a change made outside the engine's own steps (a
    // user's mark) to an item a batch may hold as a copy.
    void DropBatches();

private:
    void StoreRecord(int addressLine, std::string record);
    void NoteCandidate(int addressLine);
    bool IsCandidate(TBatch batch, int addressLine) const;
    void RefillParseBatch();
    void ForgetParseLines()
    {
        m_parseLines.clear();
        m_parseLinesKnown = false;
    }

    TKSTask* m_owner;
    std::vector<std::string> m_lines; // address line, record line, ...
    TUrlLineIndex m_index;
    TRenameList m_renameList;
    char m_separator = kTabSeparator;
    std::atomic<bool> m_dirty { false };
    std::deque<std::unique_ptr<TKSQItem>> m_pageBatch;
    std::deque<std::unique_ptr<TKSQItem>> m_mediaBatch;
    std::deque<std::unique_ptr<TKSQItem>> m_parseBatch;
    // No candidate of a batch lies before its hint (an address line), so a
    // refill scans from there and finds what a scan from the top would.
    int m_pageHint = 0;
    int m_mediaHint = 0;
    // The address lines of the parse candidates, in queue order, kept by
    // every record written. Saved pages turn up anywhere in the queue and
    // are parsed soon after, so a scan would walk the whole queue per page.
    // Built by one scan when first needed after a load or a clear.
    std::set<int> m_parseLines;
    bool m_parseLinesKnown = false;
};

} // namespace ks

// engine/queue/queue_item.h — TKSQItem, one queued address of a project, and the
// text record it is kept as in the project's queue (the ".dwn" file).
//
// An item is a short-lived copy of one record: made by TKSTask::LoadItem or
// a batch, changed, written back with SaveItem, freed. The queue is the truth.
//
// A record holds eleven fields, each followed by the project's separator
// (TAB; 0xB6 in older files), so a record ends with a separator:
//
//   State, ResultText, FileType, ContentType, Level, Referer, LastModified,
//   FetchMode, Title, Size, FrameFlag
//
//   "5\tHTTP/1.1 200 OK\tHTML\ttext/html\t0\t\t\t1\tHome\t5120\t\t"
//
// Reading tolerates short records: missing texts are empty, missing numbers
// 0, a missing FetchMode 1.
//
// SetState keeps the project's counters in step with the state (a table of
// transitions, see queue_item.cpp); SetFileType moves the item between the
// page and resource totals.
//
//   auto item = task.LoadItem(0);
//   item->SetState(TItemState::Fetching);   // counters and resumed byte counts follow
//   item->SaveItem();                // record written back, observer told
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

class TKSTask;

// Item states. 4 is not a state; 2, 6 and 8 have texts but nothing in the
// engine sets them.
inline constexpr int TItemState::Queued = 0;
inline constexpr int TItemState::Fetching = 1;
inline constexpr int TItemState::Updating = 2;
inline constexpr int TItemState::Error = 3;
inline constexpr int TItemState::Saved = 5;
inline constexpr int TItemState::UpToDate = 6;
inline constexpr int TItemState::Mapping = 7;
inline constexpr int TItemState::Parsing = 8;
inline constexpr int TItemState::Scanned = 9;
inline constexpr int TItemState::Parsed = 10;
inline constexpr int TItemState::Deleted = 11;

// States 5 to 11 are finished.
inline bool IsFinishedState(int state)
{
    return state >= TItemState::Saved && state <= TItemState::Deleted;
}

// FetchMode: 0 never to be fetched, 1 a normal fetch, 2 a conditional
// re-fetch (update).
inline constexpr int TFetchMode::Unmarked = 0;
inline constexpr int TFetchMode::Normal = 1;
inline constexpr int TFetchMode::Conditional = 2;

// Positions of the fields in a record, for code that reads one field of a
// stored record without building an item.
enum TRecordField : int {
    kFieldState = 0,
    kFieldResultText,
    kFieldFileType,
    kFieldContentType,
    kFieldLevel,
    kFieldReferer,
    kFieldLastModified,
    kFieldFetchMode,
    kFieldTitle,
    kFieldSize,
    kFieldFrameFlag,
    kRecordFields
};

inline constexpr char kTabSeparator = '\t';
// The separator of older queue files: the single byte 0xB6, not UTF-8.
inline constexpr char kOldSeparator = static_cast<char>(0xB6);

// The texts the queue shows for a state: "无", "正在下载", ... "未知".
std::string ItemStateText(int state);

class TKSQItem {
public:
    explicit TKSQItem(TKSTask* task = nullptr)
        : Task(task)
    {
    }

    TKSTask* Task; // the owner project; not owned
    std::string URL; // the item's identity (address line)
    std::string BaseDirectory;
    std::string BaseHref;
    std::string Referer;
    std::string LastModified;
    std::string ContentType; // media type of the last transfer, no parameters
    std::string FileType; // "HTML" makes the item a page
    std::string Title;
    int State = TItemState::Queued;
    std::string StateText;
    std::string ResultText;
    int Level = 0;
    int FetchMode = TFetchMode::Unmarked;
    std::int64_t Size = 0; // expected length of the last transfer
    std::int64_t BytesReceived = 0;
    std::int64_t BytesReported = 0;
    std::string FrameFlag; // "Y" when found through a FRAME tag

    bool IsPage() const;

    // Changes State and the project's counters (see the table in the source).
    void SetState(int newState);
    // Changes FileType; a known item moves between TotalPages and TotalResources.
    void SetFileType(const std::string& name);
    // The text of State, also kept in StateText.
    const std::string& GetStateText();
    // Where the item is stored below the project's destination. With a
    // content type the name may differ from the address's and is then
    // recorded in the project's rename list.
    std::string LocalFile() const;
    // Writes the item into the project's queue (appended when its address is
    // new) and returns the index of its address line.
    int SaveItem();
};

// The record line of item with separator sep. Texts are kept on one line and
// in one field: ResultText loses CR, LF and TAB and is trimmed; the other
// texts get a blank for every CR, LF or separator they hold.
std::string BuildItemRecord(const TKSQItem& item, char sep);
// Fills the persisted fields of item from a record line.
void ParseItemRecord(std::string_view record, char sep, TKSQItem& item);
// The state a record begins with (0 for an empty or unreadable one).
int RecordState(std::string_view record, char sep);

} // namespace ks

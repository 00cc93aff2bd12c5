// engine/run/relink_ahead.h — pages relinked while their run still goes on, so
// that the walk after the run has little left to do.
//
// A parsed page whose links lead only to queue items that are settled
// (stored, failed, or never to be fetched) is relinked and given its
// page-information block on a thread of its own, exactly as the walk would
// do it, and its new text is kept in a temporary file beside it: the page
// itself stays as it was stored. The walk puts that text in place instead of
// doing the page again when the page's file is unchanged, its record still
// asks for the same block, and every question the early relinking asked
// (which files exist, where addresses are stored) still gets the same
// answer; the page then comes out byte for byte as the walk would make it
// (but for the time its block names, which is when the block was made).
// Anything else the walk does as always, and the texts it did not use are
// deleted. A crash leaves the temporary files to the next walk's clean-up
// (RemoveLeftoversOfCutWalks in post_run_passes.cpp).
//
//   TRelinkAhead ahead;                         // lives with the engine
//   ahead.Begin(App().ActiveTask());            // start of a run
//   ahead.Offer(page, targetLines);             // a page was parsed
//   ahead.Settled(item);                        // a download ended
//   std::unique_ptr<TRelinkedAhead> done = ahead.Finish();   // stop of the run
//   RelinkProjectWithPageInfo(task.FileName, done.get());
//
// All four are called on the main thread, which alone reads the queue for
// this. The relinking runs on the object's own thread at the lowest
// priority, and only while the run leaves the processors idle (a slow
// server, large pages being fetched): beside a run that keeps them busy, the
// files it writes would slow the run's own. It takes no lock the run's other
// threads wait for but its own hand-over, which the main thread never waits
// on.
#pragma once

#include "content/relink.h"
#include "content/relink_probes.h"
#include "content/rename_list.h"
#include "engine/run/post_run_passes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ks {

class TKSQItem;
class TKSTask;

// The texts made ahead are kept in a folder of their own below the
// destination, apart from the pages being stored (writing beside them would
// slow the run's own writes), and named as temporary files of this process
// (file_utils.h), so a walk after a crash knows them for leftovers.
inline constexpr std::string_view kAheadFolderName = ".kestrow-ahead";
std::string AheadFolderOf(const std::string& destination);
void RemoveAheadFolderIfEmpty(const std::string& destination);

// A page relinked ahead of the walk.
struct TAheadPage {
    std::string address;
    std::string replacement; // its new text, in a temporary file beside it
    bool pageInfo = false; // the text has the block
    std::string title; // what the block was made of
    std::string lastModified;
    std::string size;
    std::int64_t fileSize = 0; // the page's file as it was read
    std::int64_t fileTime = 0; // its modification time, nanoseconds
    TProbeLog probes; // what its relinking asked of the disk
    bool used = false; // put in place by the walk
};

// What a run relinked ahead, by the pages' local files. The walk's threads
// each put distinct pages in place; texts not put in place are deleted when
// this goes.
class TRelinkedAhead {
public:
    // The texts are kept in folder (AheadFolderOf the destination).
    explicit TRelinkedAhead(std::string folder);
    ~TRelinkedAhead();
    TRelinkedAhead(const TRelinkedAhead&) = delete;
    TRelinkedAhead& operator=(const TRelinkedAhead&) = delete;

    // Puts the text made ahead for page in place when it is what the walk
    // would make now (pageInfo: the walk gives the page its block); false
    // when the walk must do the page itself. Throws TFileError.
    bool PutInPlace(const TPassPage& page, bool pageInfo, TStoredFiles& stored, const TRenameList& renameList);
    // Pages made ahead, and those of them the walk put in place.
    std::size_t Count() const { return m_pages.size(); }
    std::size_t UsedCount() const;

private:
    friend class TRelinkAhead;
    std::string m_folder;
    TProbeStrings m_strings; // the probes' texts
    std::unordered_map<std::string, TAheadPage> m_pages;
};

class TRelinkAhead {
public:
    TRelinkAhead() = default;
    ~TRelinkAhead();
    TRelinkAhead(const TRelinkAhead&) = delete;
    TRelinkAhead& operator=(const TRelinkAhead&) = delete;

    // Begins relinking the pages of task as they become ready.
    void Begin(std::shared_ptr<TKSTask> task);
    // A page of the running project was parsed whole (state 10); its links
    // lead to the queue items of these address lines.
    void Offer(const TKSQItem& page, std::vector<int> targetLines);
    // The download of item ended (its record is saved).
    void Settled(const TKSQItem& item);
    // Ends the thread and hands over what it made (null when nothing ran).
    std::unique_ptr<TRelinkedAhead> Finish();

private:
    // A page waiting for the items its links lead to (main thread).
    struct TWaiting {
        std::string address;
        std::vector<int> targetLines; // ascending
        std::size_t settled = 0; // the targets before this one are settled
    };
    // A page ready to be relinked, with what its record said.
    struct TReady {
        TPassPage page;
        bool pageInfo = false;
    };
    void Advance(std::size_t waiting);
    void MakeReady(const std::string& address);
    void HandOver();
    void Run();
    void RelinkReady(const TReady& ready, const TRenameList& names, TStoredFiles& stored);

    // The main thread's.
    std::shared_ptr<TKSTask> m_task;
    std::vector<TWaiting> m_waiting;
    std::unordered_map<int, std::vector<std::size_t>> m_blockedOn; // address line -> waiting pages
    std::vector<TReady> m_ready; // not yet handed to the thread
    std::shared_ptr<const TRenameList> m_names; // the rename list as last copied
    std::uint64_t m_namesGeneration = 0;
    std::chrono::steady_clock::time_point m_namesCopiedAt {};
    bool m_pageInfo = false;
    // What the walk gives every page, set before the thread starts.
    std::string m_destination;
    std::string m_maker;
    std::string m_home;
    TPageInfoCaptions m_captions;

    std::mutex m_mutex; // the hand-over: guards the members up to m_stop
    std::condition_variable m_wake;
    std::vector<TReady> m_handed;
    std::shared_ptr<const TRenameList> m_handedNames;
    bool m_stop = false;
    std::atomic<bool> m_stopping { false }; // m_stop, read between links
    struct TStopped { };

    // The thread's own.
    std::unique_ptr<TRelinkedAhead> m_done;
    bool m_folderMade = false;
    std::thread m_thread;
};

} // namespace ks

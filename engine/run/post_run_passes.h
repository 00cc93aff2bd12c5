// engine/run/post_run_passes.h — the passes over a project's stored pages after
// a run: rewriting their links for offline browsing, and inserting the
// page-information block into each page.
//
// Both load the project afresh from its file and read its queue file (with
// the project's own field separator, TAB or the older 0xB6), so they work
// for the project that just ran and for any other project alike. Each runs
// on the main thread and lets pending events run between pages; progress
// goes to the engine's observer (PassBegin, PassMaximum, PassPosition,
// PassEnd), which may end a pass early through PassCancelled.
//
//   RelinkProject("/docs/我的 Kestrow 方案/site.kprj");
//       // every parsed page (state 10) and style sheet now links to the stored copies
//   InsertPageInfoPass("/docs/我的 Kestrow 方案/site.kprj");
//       // every saved page with a title gets the block at the top of its body
//
// What a walk killed in the middle of replacing a page left beside it (the
// page's new text, never renamed into place) is deleted before the walk
// does that page again.
// A missing project or queue file, or a page missing from the queue's
// pages, is skipped; a page listed but unreadable or unwritable is skipped
// with a Warning in the observer's log naming its file.
// Each file a pass writes is flushed to disk (fdatasync, then its folder)
// before the pass returns; with runFiles, the files of the run that just
// ended, they go there instead, and its caller finishes it.
// A large project's pages are shared between this thread and helper threads
// (one per further core, up to three); the caller's thread alone reports
// progress and runs events.
#pragma once

#include "content/page_info.h"
#include "engine/queue/item_state.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TDurableFiles;
class TRelinkedAhead;
class TRenameList;
class TStoredFiles;

// The pairs a pass works on, in queue order.
struct TPassPage {
    std::string address;
    std::string localFile;
    std::string lastModified; // for the page-information block
    std::string title;
    std::string size; // the size field as the queue file holds it
};

// Parsed pages and style sheets (state 10, content type text/html or
// text/css) whose local file exists.
std::vector<TPassPage> RelinkPagesOf(const std::string& projectFile);
// Saved or parsed pages (state 5 or 10, text/html) with a title whose local
// file exists.
std::vector<TPassPage> PageInfoPagesOf(const std::string& projectFile);

// ahead: pages of the run that just ended, relinked while it went on
// (relink_ahead.h); each is put in place instead of being done again when
// it is still what the walk would make of its page.
void RelinkProject(const std::string& projectFile, TRelinkedAhead* ahead = nullptr, TDurableFiles* runFiles = nullptr);
void InsertPageInfoPass(const std::string& projectFile);
// Both passes in one walk, as a finished run needs them: every page is read
// once, relinked when RelinkProject would relink it, given the block when
// InsertPageInfoPass would, and written once, so the pages come out as the
// two passes one after the other leave them. Progress as RelinkProject's.
void RelinkProjectWithPageInfo(
    const std::string& projectFile, TRelinkedAhead* ahead = nullptr, TDurableFiles* runFiles = nullptr);

// --- what the walk does to one page, for doing it ahead of the walk ---

// The queue records the passes work on.
bool IsRelinkRecord(TItemState state, const std::string& contentType);
bool IsPageInfoRecord(TItemState state, const std::string& contentType, const std::string& title);
// "Kestrow <version>", as the page-information block names its maker.
std::string MakerNameAndVersion();
// The page-information block's captions in the interface's language of
// the moment (the built-in ones where no translation is in use).
TPageInfoCaptions PageInfoCaptionsNow();
// A page's content type as the walk reads it: by its local file's extension.
const char* PassContentType(const std::string& localFile);

// What the walk's pages share: where the project stores, its rename list,
// and the block's maker and home address.
struct TPassText {
    std::string destination;
    const TRenameList& renameList;
    std::string maker;
    std::string home;
    TPageInfoCaptions captions;
};
struct TWalkedText {
    std::string text;
    // The relinked text leads on to where the page was moved (a stub): its
    // block belongs to the moved page, and it has none here.
    bool movedStub = false;
};
// A page's text (as LoadTextFile reads it) relinked (relink) and then given
// its block (pageInfo): what the walk writes for it. betweenLinks, when
// given, runs after each link (RelinkText).
TWalkedText WalkedPageText(std::string text, const TPassPage& page, bool relink, bool pageInfo, const TPassText& pass,
    TStoredFiles& stored, const std::function<void()>& betweenLinks = {});

// Pages up to this size are relinked in memory; larger ones into a
// temporary file beside them, given their block from there.
inline constexpr std::size_t kWalkInMemoryBytes = 8 * 1024 * 1024;
// What the walk does to a page's file: WalkedPageText, written over the
// file (replaced whole, never cut) unless nothing is to be written (no
// relinking, and no block for an empty page). A page of any size is held in
// memory once: one larger than inMemoryBytes is relinked into a temporary
// file as its links are found and given its block from there. True when
// the page is a stub leading on to where it was moved (movedStub). Throws
// TFileError.
bool WalkPageFile(const TPassPage& page, bool relink, bool pageInfo, const TPassText& pass, TStoredFiles& stored,
    std::size_t inMemoryBytes = kWalkInMemoryBytes);
// The block put into a page's text the walk made, written over file.
void WriteWithPageInfoBlock(
    const std::string& file, std::string_view text, const TPassPage& page, const TPassText& pass);

} // namespace ks

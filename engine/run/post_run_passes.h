// engine/run/post_run_passes.h — the passes over a project's stored pages after
// a run: rewriting their links for offline browsing, and inserting the
// page-information block into each page.
//
// Both load the project afresh from its file and read its queue file (with
// the project's own field separator, TAB or the older 0xB6), so they work
// for the project that just ran and for any other project alike. Each runs
// on the main thread and lets pending events run between pages; progress
// goes to an optional TPassProgress (the GUI's progress dialog, the CLI's
// printed lines).
//
//   RelinkProject("/docs/我的 Kestrow 方案/site.kprj", &progress);
//       // every parsed page (state 10) and style sheet now links to the stored copies
//   InsertPageInfoPass("/docs/我的 Kestrow 方案/site.kprj");
//       // every saved page with a title gets the block at the top of its body
//
// A missing project or queue file, or a missing page, is skipped silently.
// A large project's pages are shared between this thread and helper threads
// (one per further core, up to three); the caller's thread alone reports
// progress and runs events.
#pragma once

#include <string>
#include <vector>

namespace ks {

// What a pass tells whoever shows its progress. Called on the main thread.
class TPassProgress {
public:
    virtual ~TPassProgress() = default;
    // The pass starts: caption such as "放弃方案: site".
    virtual void Begin(const std::string& /*caption*/) { }
    // The number of steps, known once the queue was read.
    virtual void SetMaximum(int /*maximum*/) { }
    // Step position (1-based) of the maximum, with a text such as
    // "放弃: /sites/site/host/a.htm" (a dialog shortens the path to fit).
    virtual void Step(int /*position*/, const std::string& /*text*/) { }
    // True when the user asked to stop the pass.
    virtual bool Cancelled() { return false; }
    virtual void End() { }
};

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

void RelinkProject(const std::string& projectFile, TPassProgress* progress = nullptr);
void InsertPageInfoPass(const std::string& projectFile, TPassProgress* progress = nullptr);
// Both passes in one walk, as a finished run needs them: every page is read
// once, relinked when RelinkProject would relink it, given the block when
// InsertPageInfoPass would, and written once, so the pages come out as the
// two passes one after the other leave them. Progress as RelinkProject's.
void RelinkProjectWithPageInfo(const std::string& projectFile, TPassProgress* progress = nullptr);

} // namespace ks

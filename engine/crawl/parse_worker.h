// engine/crawl/parse_worker.h — TThreadParse, the parse worker: it turns the
// stored pages (and Flash movies) of the active project into new queue
// items, and saves the running project every TaskSaveSecs seconds (every
// kQueueSaveSecs while its queue changes).
//
// The thread paces the work and reads the pages. Each turn it takes up to
// ParseBatch waiting pages (0: every page waiting) from the active project,
// reads and walks each (ReadPageLinks) and hands what it found to
// ParseTaken on the main thread (Synchronize), which resolves and admits
// the links unless a mark changed the page meanwhile; then, when the project
// has gone unsaved longer than TaskSaveSecs (kQueueSaveSecs when its queue
// changed meanwhile), it saves it on the main thread. ParserSpeed is the
// share of the main thread's time that parsing may take: after a turn the
// thread leaves the main thread alone long enough for the parsing to have
// been that share (75: parse three quarters of the time; 100: parse
// whenever pages wait), whole even when woken, so the window stays
// responsive while the crawl is limited only by the network. With ParseBatch
// 0 there is no pacing. With nothing waiting it sleeps until woken (Wake())
// or a short time passed. The project is ActiveProject(), taken afresh (and
// kept alive) for each turn; batch, pacing and saving follow SetOptions.
//
//   TThreadParse parser;
//   parser.ActiveProject = [&] { return runningProject; };
//   parser.SetOptions(options);    // and again whenever a setting changes
//   parser.OnNewLinks = [&] { dispatcher.Wake(); };
//   parser.Start(true);            // created paused at start-up
//   parser.Resume();               // start of a run
//   parser.Wake();                 // a page was saved: parse it soon
//   parser.SetPaused(true);        // stop of a run: a page being parsed stays
//                                  // saved (state 5) and is parsed again later
//   parser.Shutdown();             // end: safe on the main thread
//
// ParsePage may also be called directly on the main thread (tests, tools):
//
//   auto item = task.LoadItem(0);  // a saved page (state 5)
//   parser.ParsePage(*item);       // → state 10, admitted links queued (state 0)
//   parser.LinksFound(), parser.NewLinks()
//
// A page is walked with the link parser; each link (except "#..." and
// "mailto:" ones) is made absolute against the page's BASE element or its
// own folder, given a level (frames, inline frames and refresh targets stay
// on their page's level), checked against the queue (letter case ignored)
// and then against admission (engine/admission.h). What a rendered page
// requested while it rendered (TKSTask::TakeRenderedResources) follows its
// links, as pictures of the page.
#pragma once

#include "engine/app/crawl_options.h"
#include "engine/core/engine_thread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TKSQItem;
class TKSTask;

// What a stored page's text says before any queue work: its title, its BASE
// element and its links in page order ("#..." and "mailto:" ones left out),
// each with what the link parser knew of it. Reading this needs nothing of
// the project, so the parse worker does it on its own thread.
//
// The links are kept as places in the page's text, which this holds (its
// BASE element cut out), and made whole one at a time when asked for: a
// page of a million links costs its text and a few bytes a link.
//   TPageLinks page = ReadPageLinks("/d/h/a.htm");   // <a href=" b.htm ">B</a>
//   page.LinkCount() == 1, page.Link(0).link == "b.htm", page.LinkText(0) == "B"
class TPageLinks {
public:
    // One link made whole.
    struct TFound {
        std::string link; // as written, cleaned (LinkAddress)
        bool refreshTarget = false; // read from a URL attribute (a refresh's target)
        bool sourceAttribute = false; // read from a SRC attribute
        bool frameTag = false; // read from a FRAME tag
    };

    std::string file;
    std::string pageExt; // the file's extension in lower case, with its dot
    bool read = false; // false: the file is missing, unreadable or empty
    std::string baseHref; // as written
    std::string title;

    std::size_t LinkCount() const { return m_spots.size(); }
    TFound Link(std::size_t index) const;
    // The link's text in a page (the text after its tag, on one line), in a
    // script, style sheet or movie the page's title.
    std::string LinkText(std::size_t index) const;
    // The bytes of the page's text this holds.
    std::size_t TextSize() const { return m_text.size(); }

private:
    friend TPageLinks ReadPageLinks(const std::string& file);
    // A place in the text in five bytes (a page up to a terabyte).
    using TPacked = std::array<std::uint8_t, 5>;
    struct TSpot {
        TPacked pos; // the link as written: where it begins, and its length
        TPacked length;
        TPacked textBegin; // its text, before it is put on one line
        TPacked textLength;
        std::uint8_t flags = 0;
    };
    // A link found in text (what becomes m_text), linkText a view into it.
    void AddLink(std::string_view text, std::string_view link, std::size_t linkAt, std::string_view linkText,
        std::uint8_t flags);

    std::string m_text;
    // In blocks, never moved as they grow: a page's millionth link costs
    // its own bytes and no copy of the others.
    std::deque<TSpot> m_spots;
    // The few links that do not stand in the text as found, one after
    // another; a spot with kApart has its place here.
    std::string m_apart;
};

// Reads and walks a stored page: posts "加载页: " + file; a ".swf" file is
// read as raw bytes, any other as text lines each ending in CR LF. A file
// that cannot be read is said in the log. Any thread.
TPageLinks ReadPageLinks(const std::string& file);

// The time parsing leaves the main thread alone after it took busy there,
// so that parsing is a ParserSpeed share of the whole; speeds below
// kGentlestParserSpeed count as that speed.
//   ParsePause(75, 3ms) == 1ms, ParsePause(100, 3ms) == 0, ParsePause(0, 1ms) == 9ms
std::chrono::microseconds ParsePause(int parserSpeed, std::chrono::microseconds busy);
inline constexpr int kGentlestParserSpeed = 10;
// Longest wait for a saved page when no wake-up comes.
inline constexpr int kParseIdleWaitMs = 50;
// How often a queue that changed is saved while the project runs: what a
// run killed outright can lose.
inline constexpr int kQueueSaveSecs = 5;

class TThreadParse : public TEngineThread {
public:
    TThreadParse() = default;
    ~TThreadParse() override;

    // Parses one saved page of item.Task (main thread). Ends in state 10,
    // or 3 when the stored file is missing or empty, or stays 5 when the
    // thread is paused or terminated meanwhile.
    void ParsePage(TKSQItem& item);

    // Parses, on the main thread, a page taken off it (NextParseCandidate):
    // the record is read again, and a page whose state or mark changed since
    // it was taken (a mark command ran meanwhile) is left as it now is. True
    // when the page was parsed; the project's PagesParsed counts it. The
    // page's links may have been read already (ReadPageLinks, on another
    // thread); they are read again when the page's file is no longer that.
    bool ParseTaken(const TKSQItem& taken, std::optional<TPageLinks> read = std::nullopt);

    // Counters of the page being (or last) parsed.
    int LinksFound() const { return m_linksFound.load(); }
    int NewLinks() const { return m_newLinks.load(); }

    // Called on the main thread after a parse that queued links (the engine
    // wakes its dispatcher with it). Set before Start(). Wiring between the
    // engine's own threads (TKSEngine, and tests): not a door out of the
    // engine, which is the observer.
    std::function<void()> OnNewLinks;
    // Called on the main thread when a page was parsed whole, with the
    // address lines of the queue its links lead to. Set before Start(), like
    // OnNewLinks.
    std::function<void(const TKSQItem& page, std::vector<int> targetLines)> OnPageParsed;

    // The project whose pages are parsed, asked afresh each turn; none when
    // empty or null. Set before Start().
    std::function<std::shared_ptr<TKSTask>()> ActiveProject;
    // Called on the main thread after the running project was saved (the
    // engine keeps the active-projects list in step). Set before Start().
    std::function<void(const TKSTask& task)> AfterSave;

    // Batch, pacing and save interval. Any thread; the next turn uses them.
    void SetOptions(const TCrawlOptions& options);

    // Terminates the thread and waits for it, letting main-thread work run
    // meanwhile so a turn waiting in Synchronize can finish. Any thread.
    void Shutdown();

protected:
    void Execute() override;

private:
    struct TPageWalk;
    // ParsePage with the page's file read already.
    void ParseReadPage(TKSQItem& item, const TPageLinks& page);
    int ParseTurn(TKSTask& task, int batch);
    void SaveIfDue(TKSTask& task, int taskSaveSecs);
    void PaceTurn(int parsed, const TCrawlOptions& options);
    TCrawlOptions Options() const;
    void PauseFor(std::chrono::microseconds pause);
    void ConsiderLink(TPageWalk& walk, const TPageLinks& page, std::size_t index);
    // A link as found, its text made only when the link may be queued.
    void ConsiderFound(
        TPageWalk& walk, const TPageLinks::TFound& found, const std::function<std::string()>& textOfLink);
    void ConsiderRenderedResources(TPageWalk& walk);
    bool Interrupted() const { return Paused() || Terminated(); }

    std::atomic<int> m_linksFound { 0 };
    std::atomic<int> m_newLinks { 0 };
    std::atomic<bool> m_bodyDone { true };
    // Main-thread time the pages of the current turn took (thread's own).
    std::chrono::microseconds m_turnBusy { 0 };
    // Pause owed but too short to sleep yet (thread's own).
    std::chrono::microseconds m_pauseOwed { 0 };
    mutable std::mutex m_optionsMutex;
    TCrawlOptions m_options; // guarded by m_optionsMutex
    // The wake-ups counted when the current turn began (thread's own).
    unsigned m_turnMark = 0;
};

// The page's BASE folder: a BASE element's HREF (CutBaseElement) resolved
// against baseDirectory, then cut to its folder; empty for an empty href.
//   ResolvedBaseHref("/d/x.htm", "http://h/p/") == "http://h/d/"
std::string ResolvedBaseHref(const std::string& href, std::string_view baseDirectory);
// The same HREF as written, the BASE element cut out of text; empty when
// there is none.
std::string CutBaseElement(std::string& text);

// The folder the page's relative links resolve against when it has no BASE
// element: the folder of the address the page finally came from (after a
// redirect), else of its own address.
std::string PageBaseDirectory(const TKSQItem& item);

// The text of the first TITLE element (letters folded, attributes allowed:
// "<title lang=en>A</title>" is "A") up to the next "</TITLE", without CR,
// LF and TAB, trimmed; empty for an empty element or none.
std::string PageTitle(std::string_view text);

// Queues an admitted link found on parent: state 0, Level parent.Level + 1,
// Referer parent.URL, FetchMode parent's, Title linkText, FrameFlag "Y" when
// the link was read from a FRAME tag. The index of its address line.
int AddFoundItem(const TKSQItem& parent, const std::string& key, const std::string& linkText,
    const std::string& fileType, bool frameTag);

// The result a link keeps when a run with a login session does not fetch it
// because fetching would end the session (content/session_links.h).
inline constexpr std::string_view kSessionEndingResult = "Not fetched: it would end the login session";
// Keeps such a link in the queue, unmarked (never fetched unless the user
// marks it), with kSessionEndingResult, counted in no total. The index of
// its address line.
int AddSessionEndingItem(
    const TKSQItem& parent, const std::string& key, const std::string& linkText, const std::string& fileType);

} // namespace ks

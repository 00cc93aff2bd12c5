#include "engine/crawl/parse_worker.h"

#include "content/attribute_value.h"
#include "content/file_types.h"
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/session_links.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/admission.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/project/project_context.h"
#include "engine/queue/queue_item.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace ks {

namespace {

constexpr int kStatusEveryLinks = 10;
// Pages read ahead of the main thread's admissions: enough to keep it fed,
// few enough that a stop or a busy window never waits long behind them.
constexpr int kPagesAdmittedAtOnce = 4;
// Bytes of page text read ahead of the main thread's admissions, beyond
// which the next page waits until those are admitted.
constexpr std::size_t kTextsReadAhead = 8 * 1024 * 1024;

// Addresses that name their scheme are resolved on their own, never against
// the page's BASE folder.
bool NamesScheme(std::string_view link)
{
    return StartsText(link, "http:") || StartsText(link, "https:") || StartsText(link, "ftp:");
}

bool IsSkippedLink(std::string_view link)
{
    return link.front() == '#' || FindText(link, "mailto:") != std::string_view::npos;
}

std::string NextLinkOf(TKSParser& parser, std::string_view pageExt)
{
    if (pageExt == ".js")
        return parser.NextScriptLink();
    if (pageExt == ".swf")
        return parser.NextFlashLink();
    if (pageExt == ".css")
        return parser.NextStyleLink();
    return parser.NextPageLink();
}

// An address too long to keep is not followed, but said: a link never
// disappears without a word.
void ReportRefusedLink(const std::string& link, const std::string& base, const std::string& page)
{
    if (link.size() + base.size() <= kMaxResolvedUrlLength)
        return; // not an address at all (javascript:, data: …)
    PostLog(TLogLevel::Warning,
        "Address longer than " + std::to_string(kMaxResolvedUrlLength)
            + " characters not followed: " + link.substr(0, 100) + "…",
        page);
}

} // namespace

std::chrono::microseconds ParsePause(int parserSpeed, std::chrono::microseconds busy)
{
    const int share = std::clamp(parserSpeed, kGentlestParserSpeed, 100);
    return busy * (100 - share) / share;
}

// --- the page ---

// What one parse carries from link to link.
struct TThreadParse::TPageWalk {
    TKSQItem& item;
    TKSTask& task;
    std::string pageExt;
    std::string startDir;
    std::vector<int> targetLines; // the address lines of the queue its links lead to
};

TThreadParse::~TThreadParse()
{
    Shutdown();
}

namespace {

// What the link parser knew of a link, kept in a spot's flags.
enum TLinkFlag : std::uint8_t {
    kInAttribute = 1, // AttributeLink: its character references stand for characters
    kRefreshTarget = 2,
    kSourceAttribute = 4,
    kFrameTag = 8,
    kTitleText = 16, // a script's, style sheet's or movie's link: its text is the page's title
    kApart = 32, // the link stands in m_apart, not in the text
};

// The largest text a spot can place.
constexpr std::uint64_t kLargestPlacedText = (std::uint64_t { 1 } << 40) - 1;

std::array<std::uint8_t, 5> Packed(std::size_t value)
{
    std::array<std::uint8_t, 5> packed {};
    for (std::uint8_t& byte : packed) {
        byte = static_cast<std::uint8_t>(value & 0xff);
        value >>= 8;
    }
    return packed;
}

std::size_t Unpacked(const std::array<std::uint8_t, 5>& packed)
{
    std::size_t value = 0;
    for (auto byte = packed.rbegin(); byte != packed.rend(); ++byte)
        value = (value << 8) | *byte;
    return value;
}

} // namespace

void TPageLinks::AddLink(
    std::string_view text, std::string_view link, std::size_t linkAt, std::string_view linkText, std::uint8_t flags)
{
    TSpot spot;
    if (linkAt > text.size() || text.substr(linkAt, link.size()) != link) {
        linkAt = m_apart.size();
        m_apart.append(link);
        flags |= kApart;
    }
    spot.pos = Packed(linkAt);
    spot.length = Packed(link.size());
    // A text of the page is a view into it.
    const std::size_t textAt = linkText.empty() ? 0 : static_cast<std::size_t>(linkText.data() - text.data());
    spot.textBegin = Packed(textAt);
    spot.textLength = Packed(linkText.size());
    spot.flags = flags;
    m_spots.push_back(spot);
}

TPageLinks::TFound TPageLinks::Link(std::size_t index) const
{
    const TSpot& spot = m_spots[index];
    const std::string_view from = spot.flags & kApart ? std::string_view(m_apart) : std::string_view(m_text);
    TFound found;
    found.link = LinkAddress(from.substr(Unpacked(spot.pos), Unpacked(spot.length)), spot.flags & kInAttribute);
    found.refreshTarget = spot.flags & kRefreshTarget;
    found.sourceAttribute = spot.flags & kSourceAttribute;
    found.frameTag = spot.flags & kFrameTag;
    return found;
}

std::string TPageLinks::LinkText(std::size_t index) const
{
    const TSpot& spot = m_spots[index];
    if (spot.flags & kTitleText)
        return title;
    return CleanText(std::string_view(m_text).substr(Unpacked(spot.textBegin), Unpacked(spot.textLength)));
}

TPageLinks ReadPageLinks(const std::string& file)
{
    TPageLinks page;
    page.file = file;
    page.pageExt = LowerCase(ExtractFileExt(file));
    PostStatusText(QT_TRANSLATE_NOOP("ks::EngineTexts", "加载页: ") + file);
    std::string text;
    try {
        // No look for the file first: opening it answers that too (a folder
        // of that name fails to read).
        if (!file.empty())
            text = page.pageExt == ".swf" ? LoadRawFile(file) : LoadTextFile(file);
    } catch (const TFileError& error) {
        // Missing or unreadable: treated as missing, and said.
        PostLog(TLogLevel::Warning, std::string("Cannot read the saved page: ") + error.what(), file);
    }
    if (text.empty())
        return page;
    if (text.size() > kLargestPlacedText) {
        PostLog(TLogLevel::Warning, "The saved page is too large to read for links", file);
        return page;
    }
    page.read = true;
    page.baseHref = CutBaseElement(text);
    page.title = PageTitle(text);

    // The parser walks the page's text where the page keeps it: the links
    // found are places in it.
    TKSParser parser(std::move(text));
    const bool isPageText = page.pageExt != ".js" && page.pageExt != ".swf" && page.pageExt != ".css";
    std::string_view linkText;
    for (;;) {
        const std::string found = NextLinkOf(parser, page.pageExt);
        if (found.empty())
            break;
        if (isPageText)
            linkText = parser.LinkTextSource();
        if (IsSkippedLink(found))
            continue;
        std::uint8_t flags = isPageText ? 0 : kTitleText;
        if (parser.AttributeLink)
            flags |= kInAttribute;
        if (SameText(parser.CurrentAttribute, "URL"))
            flags |= kRefreshTarget;
        if (SameText(parser.CurrentAttribute, "SRC"))
            flags |= kSourceAttribute;
        if (SameText(parser.CurrentTag, "FRAME"))
            flags |= kFrameTag;
        // The parser's positions are 1-based.
        page.AddLink(parser.Document, found, static_cast<std::size_t>(parser.LinkPos - 1), linkText, flags);
    }
    page.m_text = std::move(parser.Document);
    return page;
}

void TThreadParse::ParsePage(TKSQItem& item)
{
    m_linksFound = 0;
    m_newLinks = 0;
    // A stop may have come while this call waited for the main thread.
    if (!item.Task || Interrupted())
        return;
    ParseReadPage(item, ReadPageLinks(item.LocalFile()));
}

void TThreadParse::ParseReadPage(TKSQItem& item, const TPageLinks& page)
{
    m_linksFound = 0;
    m_newLinks = 0;
    if (!item.Task || Interrupted())
        return;
    TKSTask& task = *item.Task;
    if (!page.read) {
        if (item.State != TItemState::Error) {
            item.SetState(TItemState::Error);
            item.SaveItem();
        }
        return;
    }
    item.BaseDirectory = PageBaseDirectory(item);
    item.BaseHref = ResolvedBaseHref(page.baseHref, item.BaseDirectory);
    if (!page.title.empty())
        item.Title = page.title;
    if (item.Level == 0)
        task.StartPageTitle = page.title;

    TPageWalk walk { item, task, page.pageExt, task.GetStartDirectory(), {} };
    bool complete = true;
    for (std::size_t index = 0; index < page.LinkCount(); ++index) {
        if (Interrupted()) {
            complete = false;
            break;
        }
        ++m_linksFound;
        ConsiderLink(walk, page, index);
        if (m_linksFound % kStatusEveryLinks == 0)
            PostStatusText(QT_TRANSLATE_NOOP("ks::EngineTexts", "分析... 链接: ") + IntToStr(m_linksFound)
                + QT_TRANSLATE_NOOP("ks::EngineTexts", "  新链接: ") + IntToStr(m_newLinks));
    }
    // Interrupted by a stop: the page stays saved (5) and is parsed again later.
    if (complete) {
        ConsiderRenderedResources(walk);
        item.SetState(TItemState::Parsed);
        item.SaveItem();
        PostStatusText("");
        if (OnPageParsed)
            OnPageParsed(item, std::move(walk.targetLines));
    }
    if (m_newLinks > 0 && OnNewLinks)
        OnNewLinks();
}

void TThreadParse::ConsiderLink(TPageWalk& walk, const TPageLinks& page, std::size_t index)
{
    ConsiderFound(walk, page.Link(index), [&] { return page.LinkText(index); });
}

void TThreadParse::ConsiderFound(
    TPageWalk& walk, const TPageLinks::TFound& found, const std::function<std::string()>& textOfLink)
{
    const TKSQItem& item = walk.item;
    const std::string& link = found.link;
    // A blank address names the page itself, not its folder.
    if (link.empty())
        return;
    const bool useBaseHref = !item.BaseHref.empty() && !NamesScheme(link);
    const std::string& base = useBaseHref ? item.BaseHref : item.BaseDirectory;
    const std::string absolute = AbsoluteUrl(link, base);
    if (absolute.empty()) {
        ReportRefusedLink(link, base, item.URL);
        return;
    }
    // Most links of a page lead to addresses queued already: the cheap
    // question first.
    const std::string key = UrlWithoutFragment(absolute);
    if (const int line = walk.task.IndexOfUrl(key); line >= 0) {
        walk.targetLines.push_back(line);
        return;
    }
    const std::string type = ProjectContext().FileTypeOfUrl(absolute);

    // Frames, inline frames and refresh targets are part of their page and
    // stay on its level.
    const bool sameLevel = found.refreshTarget || (type == kFileTypeHtml && found.sourceAttribute);
    const int level = sameLevel ? item.Level : item.Level + 1;
    const TAdmissionRules rules { walk.task.Template, walk.task.SkipUrls, walk.task.RequiredUrls };
    // Its text is made only for a link that may be queued.
    const std::string linkText = textOfLink();
    if (!Admit(rules, { walk.pageExt, key, level, type, walk.startDir, linkText }))
        return;
    // Fetching it would log the crawl out: kept, unmarked, with why, unless
    // the user's own filters ask for it.
    if (walk.task.RunCarriesSession && WouldEndSession(key) && !UserFiltersNameSessionEnd(rules, key)) {
        walk.targetLines.push_back(AddSessionEndingItem(item, key, linkText, type));
        PostLog(TLogLevel::Info, std::string(kSessionEndingResult), key);
        return;
    }
    walk.targetLines.push_back(AddFoundItem(item, key, linkText, type, found.frameTag));
    ++m_newLinks;
}

// What the page requested while it was rendered (pictures its scripts put
// in, style sheets, fonts, data) is admitted like any link of the page.
void TThreadParse::ConsiderRenderedResources(TPageWalk& walk)
{
    for (std::string& resource : walk.task.TakeRenderedResources(walk.item.URL)) {
        ++m_linksFound;
        const TPageLinks::TFound found { .link = std::move(resource), .sourceAttribute = true };
        ConsiderFound(walk, found, [&] { return walk.item.Title; });
    }
}

std::string CutBaseElement(std::string& text)
{
    TKSParser parser(std::move(text));
    parser.CurrentTag = "BASE";
    parser.CurrentAttribute = "HREF";
    parser.TagSearchPos = 1;
    const std::string href = parser.FindTagAttribute();
    text = std::move(parser.Document);
    if (href.empty())
        return {};
    if (parser.TagStart > 0 && parser.TagEnd >= parser.TagStart)
        text.erase(static_cast<std::size_t>(parser.TagStart - 1),
            static_cast<std::size_t>(parser.TagEnd - parser.TagStart + 1));
    return href;
}

std::string ResolvedBaseHref(const std::string& href, std::string_view baseDirectory)
{
    return href.empty() ? std::string() : UrlBase(ResolveUrl(href, baseDirectory));
}

std::string PageBaseDirectory(const TKSQItem& item)
{
    if (item.Task) {
        if (std::string redirected = RedirectBaseOf(item.Task->FileName, item.URL); !redirected.empty())
            return redirected;
    }
    return UrlBase(item.URL);
}

std::string PageTitle(std::string_view text)
{
    // The element may carry attributes (<title xmlns:dc="…">, <title lang=en>),
    // so its text begins after the first ">" that closes the opening tag.
    constexpr std::string_view open = "<TITLE";
    for (std::size_t at = FindText(text, open); at != std::string_view::npos; at = FindText(text, open, at + 1)) {
        const std::size_t after = at + open.size();
        if (after >= text.size())
            return {};
        const char next = text[after];
        if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next)))
            continue; // another element, such as <titlebar>
        const std::size_t begin = text.find('>', after);
        if (begin == std::string_view::npos || text[begin - 1] == '/')
            return {};
        const std::size_t end = FindText(text, "</TITLE", begin + 1);
        if (end == std::string_view::npos)
            return {};
        return CleanText(text.substr(begin + 1, end - begin - 1));
    }
    return {};
}

int AddFoundItem(const TKSQItem& parent, const std::string& key, const std::string& linkText,
    const std::string& fileType, bool frameTag)
{
    TKSQItem found(parent.Task);
    found.URL = key;
    found.Title = linkText;
    found.Referer = parent.URL;
    found.FrameFlag = frameTag ? "Y" : "";
    // Stored one below the parent whatever level admitted it.
    found.Level = parent.Level + 1;
    found.SetFileType(fileType);
    found.FetchMode = parent.FetchMode;
    found.State = TItemState::Queued;
    return found.SaveItem();
}

int AddSessionEndingItem(
    const TKSQItem& parent, const std::string& key, const std::string& linkText, const std::string& fileType)
{
    TKSQItem skipped(parent.Task);
    skipped.URL = key;
    skipped.Title = linkText;
    skipped.Referer = parent.URL;
    skipped.Level = parent.Level + 1;
    skipped.FileType = fileType;
    skipped.FetchMode = TFetchMode::Unmarked;
    skipped.State = TItemState::Queued;
    skipped.ResultText = kSessionEndingResult;
    return parent.Task->SaveUncountedItem(skipped);
}

// --- the thread ---

void TThreadParse::Execute()
{
    m_bodyDone.store(false);
    while (!Terminated()) {
        if (!WaitWhilePaused())
            break;
        int parsed = 0;
        // A page saved while this turn looked for pages must not wait for
        // the idle sleep's end.
        m_turnMark = WakeMark();
        const TCrawlOptions options = Options();
        // A copy for the turn: a project replaced meanwhile stays alive until we let go.
        if (const std::shared_ptr<TKSTask> task = ActiveProject ? ActiveProject() : nullptr) {
            parsed = ParseTurn(*task, options.parseBatch);
            SaveIfDue(*task, options.taskSaveSecs);
        }
        PaceTurn(parsed, options);
    }
    m_bodyDone.store(true);
}

bool TThreadParse::ParseTaken(const TKSQItem& taken, std::optional<TPageLinks> read)
{
    if (!taken.Task)
        return false;
    TKSTask& task = *taken.Task;
    std::unique_ptr<TKSQItem> current;
    {
        TKSTask::TQueueLock lock(task);
        current = task.LoadItem(task.IndexOfUrl(taken.URL));
    }
    if (!current || current->State != taken.State || current->FetchMode != taken.FetchMode)
        return false;
    task.PagesParsed += 1;
    m_linksFound = 0;
    m_newLinks = 0;
    if (Interrupted())
        return true;
    // What was read off the main thread stands unless the page is now
    // stored under another name.
    const std::string file = current->LocalFile();
    if (!read || read->file != file) {
        read.reset(); // one page's text in memory at a time
        read = ReadPageLinks(file);
    }
    ParseReadPage(*current, *read);
    return true;
}

namespace {

// The page's record still says what it said when it was taken for parsing.
bool StillWaitsForParse(TKSTask& task, const TKSQItem& taken)
{
    TKSTask::TQueueLock lock(task);
    const std::unique_ptr<TKSQItem> current = task.LoadItem(task.IndexOfUrl(taken.URL));
    return current && current->State == taken.State && current->FetchMode == taken.FetchMode;
}

} // namespace

int TThreadParse::ParseTurn(TKSTask& task, int batch)
{
    int parsed = 0;
    // The next page is read while the main thread admits the links of the
    // last: the two halves of a parse overlap instead of taking turns.
    TMainThreadSteps admissions(kPagesAdmittedAtOnce);
    // The texts of the pages read and not yet admitted (each page keeps its
    // text until then).
    auto waiting = std::make_shared<std::atomic<std::size_t>>(0);
    while ((batch <= 0 || parsed < batch) && !Interrupted()) {
        // Large pages are not read ahead of one another.
        if (waiting->load() > kTextsReadAhead)
            admissions.Drain();
        std::shared_ptr<TKSQItem> item = task.NextParseCandidate();
        if (!item)
            break;
        // The file is read and walked here: the main thread, which every
        // finished transfer waits for, only resolves and admits the links.
        // A page handed out again after its parse (a batch filled while it
        // was being read) is not read again: the main thread leaves it.
        TPageLinks read;
        if (StillWaitsForParse(task, *item))
            read = ReadPageLinks(item->LocalFile());
        const std::size_t size = read.TextSize();
        *waiting += size;
        admissions.Post([this, item, waiting, size, read = std::move(read)]() mutable {
            const auto start = std::chrono::steady_clock::now();
            {
                const struct TAdmitted {
                    std::atomic<std::size_t>& waiting;
                    std::size_t size;
                    ~TAdmitted() { waiting -= size; }
                } admitted { *waiting, size };
                ParseTaken(*item, std::move(read));
            }
            m_turnBusy
                += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        });
        ++parsed;
    }
    admissions.Drain();
    // The last page parsed may have been all the dispatcher waited for to
    // declare the download complete; it need not find out at its next rest.
    if (parsed > 0 && m_newLinks == 0)
        NotifyDispatchers();
    return parsed;
}

namespace {

// The project is saved every TaskSaveSecs; a queue that changed, every few
// seconds, so that a run killed outright loses at most those seconds of
// work. The project file goes with the queue: its counters must match the
// queue a resume reads.
bool SaveDue(TKSTask& task, int taskSaveSecs)
{
    const int unsaved = task.SecondsSinceSave;
    if (unsaved > taskSaveSecs)
        return true;
    return unsaved >= kQueueSaveSecs && task.DownloadStateUnsaved();
}

} // namespace

void TThreadParse::SaveIfDue(TKSTask& task, int taskSaveSecs)
{
    if (Interrupted() || !SaveDue(task, taskSaveSecs))
        return;
    Synchronize([this, &task] {
        if (Interrupted())
            return; // the stop that came meanwhile saves the project itself
        try {
            task.SaveProject();
            if (AfterSave)
                AfterSave(task);
        } catch (const std::exception& error) {
            // Tried again after another TaskSaveSecs rather than every turn;
            // the stop of the run saves (and reports) once more.
            PostLog(TLogLevel::Error, std::string("Cannot save the project: ") + error.what(), task.FileName);
        }
        // Counted afresh also when the queue had not changed and so was not
        // written (which is what resets the count otherwise).
        task.SecondsSinceSave = 0;
    });
}

void TThreadParse::SetOptions(const TCrawlOptions& options)
{
    std::lock_guard lock(m_optionsMutex);
    m_options = options;
}

TCrawlOptions TThreadParse::Options() const
{
    std::lock_guard lock(m_optionsMutex);
    return m_options;
}

void TThreadParse::PaceTurn(int parsed, const TCrawlOptions& options)
{
    const std::chrono::microseconds busy = std::exchange(m_turnBusy, {});
    if (Interrupted())
        return;
    if (parsed == 0) {
        SleepFor(kParseIdleWaitMs, m_turnMark); // until the next saved page wakes us
        return;
    }
    if (options.parseBatch > 0)
        PauseFor(ParsePause(options.parserSpeed, busy));
}

// The whole pause, even when woken: it is what keeps the main thread free.
// Pauses below a millisecond add up until they are worth a sleep.
void TThreadParse::PauseFor(std::chrono::microseconds pause)
{
    using Clock = std::chrono::steady_clock;
    m_pauseOwed += pause;
    if (m_pauseOwed < std::chrono::milliseconds(1))
        return;
    const Clock::time_point until = Clock::now() + std::exchange(m_pauseOwed, {});
    while (!Interrupted()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            break;
        SleepFor(static_cast<int>(left));
    }
}

void TThreadParse::Shutdown()
{
    Terminate();
    // A turn may be waiting in Synchronize for the main thread: let it run.
    WaitPumping([this] { return m_bodyDone.load(); });
    TerminateAndWait();
}

} // namespace ks

#include "engine/crawl/parse_worker.h"

#include "content/attribute_value.h"
#include "content/file_types.h"
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/admission.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <chrono>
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
    page.read = true;
    page.baseHref = CutBaseElement(text);
    page.title = PageTitle(text);

    TKSParser parser(std::move(text));
    const bool isPageText = page.pageExt != ".js" && page.pageExt != ".swf" && page.pageExt != ".css";
    std::string linkText = page.title;
    for (;;) {
        const std::string found = NextLinkOf(parser, page.pageExt);
        if (found.empty())
            break;
        if (isPageText)
            linkText = parser.LinkText();
        if (IsSkippedLink(found))
            continue;
        page.links.push_back(
            { LinkAddress(found, parser.AttributeLink), linkText, parser.CurrentAttribute, parser.CurrentTag });
    }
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
    for (const TPageLinks::TFound& found : page.links) {
        if (Interrupted()) {
            complete = false;
            break;
        }
        ++m_linksFound;
        ConsiderLink(walk, found);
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

void TThreadParse::ConsiderLink(TPageWalk& walk, const TPageLinks::TFound& found)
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
    const std::string type = App().FileTypeOfUrl(absolute);

    // Frames, inline frames and refresh targets are part of their page and
    // stay on its level.
    const bool sameLevel
        = SameText(found.attribute, "URL") || (type == kFileTypeHtml && SameText(found.attribute, "SRC"));
    const int level = sameLevel ? item.Level : item.Level + 1;
    const TAdmissionRules rules { walk.task.Template, walk.task.SkipUrls, walk.task.RequiredUrls };
    if (!Admit(rules, { walk.pageExt, key, level, type, walk.startDir, found.linkText }))
        return;
    walk.targetLines.push_back(AddFoundItem(item, key, found.linkText, type, found.tag));
    ++m_newLinks;
}

// What the page requested while it was rendered (pictures its scripts put
// in, style sheets, fonts, data) is admitted like any link of the page.
void TThreadParse::ConsiderRenderedResources(TPageWalk& walk)
{
    for (std::string& resource : walk.task.TakeRenderedResources(walk.item.URL)) {
        ++m_linksFound;
        ConsiderLink(walk, { std::move(resource), walk.item.Title, "SRC", "IMG" });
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
    const std::string& fileType, std::string_view tag)
{
    TKSQItem found(parent.Task);
    found.URL = key;
    found.Title = linkText;
    found.Referer = parent.URL;
    found.FrameFlag = SameText(tag, "FRAME") ? "Y" : "";
    // Stored one below the parent whatever level admitted it.
    found.Level = parent.Level + 1;
    found.SetFileType(fileType);
    found.FetchMode = parent.FetchMode;
    found.State = TItemState::Queued;
    return found.SaveItem();
}

// --- the thread ---

void TThreadParse::Execute()
{
    m_bodyDone.store(false);
    while (!Terminated()) {
        if (!WaitWhilePaused())
            break;
        int parsed = 0;
        if (HasApp()) {
            // A copy for the turn: a project replaced meanwhile stays alive until we let go.
            if (const std::shared_ptr<TKSTask> task = App().ActiveTask()) {
                parsed = ParseTurn(*task);
                SaveIfDue(*task);
            }
        }
        PaceTurn(parsed);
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
    if (!read || read->file != file)
        read = ReadPageLinks(file);
    ParseReadPage(*current, *read);
    return true;
}

int TThreadParse::ParseTurn(TKSTask& task)
{
    const int batch = App().ParseBatch();
    int parsed = 0;
    // The next page is read while the main thread admits the links of the
    // last: the two halves of a parse overlap instead of taking turns.
    TMainThreadSteps admissions(kPagesAdmittedAtOnce);
    while ((batch <= 0 || parsed < batch) && !Interrupted()) {
        std::shared_ptr<TKSQItem> item = task.NextParseCandidate();
        if (!item)
            break;
        // The file is read and walked here: the main thread, which every
        // finished transfer waits for, only resolves and admits the links.
        admissions.Post([this, item, read = ReadPageLinks(item->LocalFile())]() mutable {
            const auto start = std::chrono::steady_clock::now();
            ParseTaken(*item, std::move(read));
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
bool SaveDue(TKSTask& task)
{
    const int unsaved = task.SecondsSinceSave;
    if (unsaved > App().TaskSaveSecs())
        return true;
    return unsaved >= kQueueSaveSecs && task.DownloadStateUnsaved();
}

} // namespace

void TThreadParse::SaveIfDue(TKSTask& task)
{
    if (Interrupted() || !SaveDue(task))
        return;
    Synchronize([this, &task] {
        if (Interrupted())
            return; // the stop that came meanwhile saves the project itself
        try {
            task.SaveProject();
            App().TrackActiveProject(task);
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

void TThreadParse::PaceTurn(int parsed)
{
    const std::chrono::microseconds busy = std::exchange(m_turnBusy, {});
    if (Interrupted())
        return;
    if (parsed == 0) {
        SleepFor(kParseIdleWaitMs); // until the next saved page wakes us
        return;
    }
    if (HasApp() && App().ParseBatch() > 0)
        PauseFor(ParsePause(App().ParserSpeed(), busy));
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

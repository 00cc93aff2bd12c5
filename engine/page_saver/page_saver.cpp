#include "engine/page_saver/page_saver.h"

#include "content/file_utils.h"
#include "content/local_naming.h"
#include "content/page_info.h"
#include "content/page_resources.h"
#include "content/relink.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/project/project.h"
#include "platform/url_download.h"

#include <QDir>
#include <QTemporaryDir>

#include <QtGlobal>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace ks {
namespace {

// Frames inside frames deeper than this are taken for a loop.
constexpr int kMaxFrameDepth = 8;
constexpr auto kAbortPoll = std::chrono::milliseconds(10);

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The type the saved file is read with when relinked: a sheet by its name.
std::string_view RelinkTypeOf(const std::string& localFile)
{
    return SameText(ExtractFileExt(localFile), ".css") ? kSavedSheetType : kSavedPageType;
}

constexpr std::string_view kUtf8Declaration = "<meta charset=\"utf-8\">";
constexpr std::string_view kTagBlanks = "\t\n\f\r /";

// The end of the tag whose name ends at from: just after its ">" (quoted
// values skipped), or npos.
std::size_t TagEndOf(std::string_view text, std::size_t from)
{
    char quote = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

// A <meta> tag's text (after its name) declares a character set: it has a
// charset attribute or is http-equiv="content-type".
bool DeclaresCharset(std::string_view attributes)
{
    std::size_t at = 0;
    while (at < attributes.size()) {
        at = attributes.find_first_not_of(kTagBlanks, at);
        if (at == std::string_view::npos || attributes[at] == '>')
            return false;
        const std::size_t nameEnd = attributes.find_first_of("\t\n\f\r />=", at);
        const std::string_view name = attributes.substr(at, nameEnd - at);
        at = nameEnd;
        std::string_view value;
        if (at < attributes.size() && attributes[at] == '=') {
            ++at;
            if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
                const std::size_t close = attributes.find(attributes[at], at + 1);
                value = attributes.substr(at + 1, close == std::string_view::npos ? close : close - at - 1);
                at = close == std::string_view::npos ? attributes.size() : close + 1;
            } else {
                const std::size_t valueEnd = attributes.find_first_of("\t\n\f\r >", at);
                value = attributes.substr(at, valueEnd - at);
                at = valueEnd == std::string_view::npos ? attributes.size() : valueEnd;
            }
        }
        if (SameText(name, "charset") || (SameText(name, "http-equiv") && SameText(Trim(value), "content-type")))
            return true;
    }
    return false;
}

// Where a declaration goes when the document has none: just after the
// <head> tag, else the <html> tag, else the doctype, else first.
std::size_t DeclarationPlaceOf(std::string_view document)
{
    for (std::string_view tag : { "<head", "<html", "<!doctype" }) {
        for (std::size_t at = FindText(document, tag); at != std::string_view::npos;
             at = FindText(document, tag, at + 1)) {
            const std::size_t nameEnd = at + tag.size();
            if (nameEnd < document.size() && kTagBlanks.find(document[nameEnd]) == std::string_view::npos
                && document[nameEnd] != '>')
                continue; // <header>, <htmlx> ...
            const std::size_t end = TagEndOf(document, nameEnd);
            if (end != std::string_view::npos)
                return end;
        }
    }
    return 0;
}

// The document as the browser shows it is serialised in UTF-8, whatever
// character set the server's bytes were in: its declarations say UTF-8 so
// the stored copy reads back as it was shown.
std::string WithUtf8Charset(const std::string& document)
{
    std::string result;
    result.reserve(document.size() + kUtf8Declaration.size());
    bool declared = false;
    std::size_t copied = 0;
    for (std::size_t at = FindText(document, "<meta"); at != std::string::npos;
         at = FindText(document, "<meta", at + 1)) {
        const std::size_t nameEnd = at + 5;
        if (nameEnd < document.size() && kTagBlanks.find(document[nameEnd]) == std::string_view::npos)
            continue; // <metadata> ...
        const std::size_t end = TagEndOf(document, nameEnd);
        if (end == std::string::npos)
            break;
        if (!DeclaresCharset(std::string_view(document).substr(nameEnd, end - nameEnd)))
            continue;
        result.append(document, copied, at - copied);
        result += kUtf8Declaration;
        copied = end;
        declared = true;
        at = end - 1;
    }
    result.append(document, copied);
    if (!declared)
        result.insert(DeclarationPlaceOf(result), kUtf8Declaration);
    return result;
}

} // namespace

TPageSaver::TPageSaver(TPageSaverSetup setup)
    : m_setup(std::move(setup))
    , m_temp(std::make_unique<QTemporaryDir>())
{
    if (m_setup.folder.empty() || !QDir::isAbsolutePath(QString::fromStdString(m_setup.folder)))
        throw std::invalid_argument(
            "The folder to save pages into must be an absolute path: \"" + m_setup.folder + "\"");
    m_setup.folder = WithSlash(ToSlashes(m_setup.folder));
}

TPageSaver::~TPageSaver() = default;

void TPageSaver::LoadLists()
{
    const std::string renameFile = m_setup.folder + std::string(kRenameListFileName);
    if (FileExists(renameFile))
        m_renameList.SetText(LoadRawFile(renameFile));
    if (!m_setup.listFile.empty() && FileExists(m_setup.listFile))
        m_savedFiles.SetText(LoadRawFile(m_setup.listFile));
}

void TPageSaver::Abort()
{
    m_abort = true;
}

TPageSaverProgress TPageSaver::Progress() const
{
    std::lock_guard lock(m_progressMutex);
    return m_progress;
}

void TPageSaver::SetStatus(int done, int total, const std::string& address)
{
    std::lock_guard lock(m_progressMutex);
    m_progress.done = done;
    m_progress.total = std::max(total, 1);
    m_progress.statusText = QT_TRANSLATE_NOOP("ks::EngineTexts", "保存: ") + address;
    const long percent = std::lround(100.0 * done / m_progress.total);
    m_progress.progressText = std::to_string(percent) + QT_TRANSLATE_NOOP("ks::EngineTexts", "% 完成");
}

bool IsSaveablePageAddress(std::string_view address)
{
    const std::string scheme = UrlScheme(address);
    return SameText(scheme, "http") || SameText(scheme, "https");
}

TPageSaveOutcome TPageSaver::SavePage(const TPageToSave& page)
{
    // A file of this machine, or any address that is not the web's, is
    // never copied into a project, however it was shown.
    if (!IsSaveablePageAddress(page.address))
        return TPageSaveOutcome::Failed;
    SetStatus(0, 1, page.address);
    const std::string title = page.title.empty() ? page.address : page.title;
    TPageResources resources([this](const std::string& sheet) { return FetchedText(sheet); });
    bool stored = false;
    if (page.shownDocument) {
        const std::string shown = WithUtf8Charset(*page.shownDocument);
        stored = StoreText(page.address, title, shown);
        if (stored)
            resources.AddDocument(shown, page.address);
    } else if (const std::optional<std::string> servedFrom = StorePage(page.address, title)) {
        stored = true;
        AddDocumentOf(page.address, *servedFrom, resources);
    }
    if (!stored) {
        ForgetFetched();
        return m_abort ? TPageSaveOutcome::Cancelled : TPageSaveOutcome::Failed;
    }
    CollectFrames(resources);
    const std::vector<std::string>& list = resources.Resources();
    const int total = static_cast<int>(list.size());
    for (int i = 0; i < total && !m_abort; ++i) {
        SetStatus(i, total, list[i]);
        Store(list[i], {});
        SetStatus(i + 1, total, list[i]);
    }
    ForgetFetched();
    WriteLists();
    return m_abort ? TPageSaveOutcome::Interrupted : TPageSaveOutcome::Saved;
}

// Each frame is stored before the resources, as a page of its own (without
// a title), and its resources join the page's.
void TPageSaver::CollectFrames(TPageResources& resources)
{
    for (int depth = 0; depth < kMaxFrameDepth && !m_abort; ++depth) {
        const std::vector<std::string> frames = resources.TakeFrames();
        if (frames.empty())
            return;
        for (const std::string& frame : frames) {
            if (m_abort)
                return;
            if (const std::optional<std::string> servedFrom = StorePage(frame, {}))
                AddDocumentOf(frame, *servedFrom, resources);
        }
    }
}

const TPageSaver::TFetched& TPageSaver::Fetch(const std::string& address)
{
    if (const auto found = m_fetched.find(address); found != m_fetched.end())
        return found->second;
    TFetched& fetched = m_fetched[address];
    if (m_abort || !m_temp->isValid())
        return fetched;
    // A name of our own: an address never chooses where a temporary file lies.
    fetched.tempFile = m_temp->path().toStdString() + "/" + std::to_string(++m_tempCount) + ".part";
    TUrlDownload download(RequestAddress(address), fetched.tempFile);
    download.SetUserAgent(m_setup.userAgent);
    download.SetOtherHeaders(CookieLineFor(address, m_setup.cookies));
    download.SetMaxBodySize(m_setup.maxFileSize);
    download.SetConnection(m_setup.connection);
    download.Start();
    while (download.Running()) {
        if (m_abort)
            download.Cancel();
        std::this_thread::sleep_for(kAbortPoll);
    }
    download.Wait();
    fetched.ok = download.Succeeded();
    fetched.mimeType = download.MimeType();
    fetched.statusText = download.StatusText();
    fetched.finalUrl = download.FinalURL();
    return fetched;
}

std::optional<std::string> TPageSaver::FetchedText(const std::string& address)
{
    const TFetched& fetched = Fetch(address);
    if (!fetched.ok)
        return std::nullopt;
    try {
        return LoadRawFile(fetched.tempFile);
    } catch (const TFileError&) {
        return std::nullopt;
    }
}

// The text of a fetched page; nothing for a picture, a PDF ... saved as a
// page (they hold no links to follow).
std::optional<std::string> TPageSaver::FetchedPage(const std::string& address)
{
    const TFetched& fetched = Fetch(address);
    const std::string type = fetched.mimeType.empty() ? ContentTypeForFileName(UrlFileName(address)) : fetched.mimeType;
    if (!fetched.mimeType.empty() && !SameText(type, "text/html") && !SameText(type, "application/xhtml+xml"))
        return std::nullopt;
    return FetchedText(address);
}

std::string TPageSaver::LocalFile(const std::string& address, const std::string& contentType)
{
    return LocalFileOf(m_setup.folder, UrlBase(address), address, true, m_renameList, contentType);
}

bool TPageSaver::Store(const std::string& address, const std::string& description)
{
    const TFetched& fetched = Fetch(address);
    if (!fetched.ok)
        return false;
    std::string contentType = fetched.mimeType;
    if (contentType.empty()) {
        const std::string name = UrlFileName(address);
        contentType = ContentTypeForFileName(name.empty() ? "default.htm" : name);
    }
    const std::string localFile = LocalFile(address, contentType);
    if (localFile.empty() || !CopyFileForce(fetched.tempFile, localFile))
        return false;
    AddRecord(address, fetched.statusText, contentType, description, localFile);
    return true;
}

// Stores a page or frame; the address its document was served from (its
// links' address), or nothing when it could not be stored. A document
// served from elsewhere is stored under that address, and its own address
// leads on to it.
std::optional<std::string> TPageSaver::StorePage(const std::string& address, const std::string& description)
{
    const TFetched& fetched = Fetch(address);
    const std::string& servedFrom = fetched.finalUrl;
    if (!fetched.ok || servedFrom.empty() || SameText(servedFrom, address) || !FetchedPage(address)) {
        if (!Store(address, description))
            return std::nullopt;
        return address;
    }
    const std::string contentType(kSavedPageType);
    const std::string servedFile = LocalFile(servedFrom, contentType);
    const std::string ownFile = LocalFile(address, contentType);
    if (servedFile.empty() || ownFile.empty() || servedFile == ownFile || !CopyFileForce(fetched.tempFile, servedFile))
        return Store(address, description) ? std::optional<std::string>(address) : std::nullopt;
    AddRecord(servedFrom, fetched.statusText, contentType, description, servedFile);
    try {
        SaveTextFile(ownFile, RedirectStub(LocalLinkTo(servedFrom, UrlBase(address), m_renameList)));
    } catch (const TFileError&) {
        return servedFrom; // the page is stored; its own address stays online
    }
    AddRecord(address, fetched.statusText, contentType, {}, ownFile);
    return servedFrom;
}

// Collects the resources of a stored page's document: its links belong to
// the address it was served from.
void TPageSaver::AddDocumentOf(const std::string& address, const std::string& servedFrom, TPageResources& resources)
{
    if (std::optional<std::string> text = FetchedPage(address))
        resources.AddDocument(*text, servedFrom);
}

bool TPageSaver::StoreText(const std::string& address, const std::string& description, const std::string& text)
{
    const std::string contentType(kSavedPageType);
    const std::string localFile = LocalFile(address, contentType);
    if (localFile.empty())
        return false;
    try {
        SaveTextFile(localFile, text);
    } catch (const TFileError&) {
        return false;
    }
    // The browser had the page whole: it counts as served.
    AddRecord(address, "200 OK", contentType, description, localFile);
    return true;
}

void TPageSaver::AddRecord(const std::string& address, const std::string& status, const std::string& contentType,
    const std::string& description, const std::string& localFile)
{
    m_savedFiles.Add(
        { status, contentType, address, description, FileSizeText(localFile), FormatFileDate(FileDateOf(localFile)) });
    std::lock_guard lock(m_progressMutex);
    ++m_progress.filesSaved;
    m_progress.bytesSaved += FileSize64(localFile);
}

void TPageSaver::ForgetFetched()
{
    for (const auto& [address, fetched] : m_fetched)
        if (!fetched.tempFile.empty())
            DeleteFileIfExists(fetched.tempFile);
    m_fetched.clear();
}

void TPageSaver::WriteLists()
{
    if (m_renameList.Count() > 0)
        SaveTextFileAtomic(m_setup.folder + std::string(kRenameListFileName), m_renameList.Text());
    if (!m_setup.listFile.empty())
        SaveTextFileAtomic(m_setup.listFile, m_savedFiles.Text());
}

void TPageSaver::Finish(const std::function<bool(int done, int total)>& step)
{
    struct TPage {
        const TSavedFileRecord* record;
        std::string localFile;
    };
    std::vector<TPage> pages;
    for (const TSavedFileRecord& record : m_savedFiles.Records()) {
        if (record.contentType != kSavedPageType && record.contentType != kSavedSheetType)
            continue;
        std::string localFile = LocalFile(record.address, record.contentType);
        if (FileExists(localFile))
            pages.push_back({ &record, std::move(localFile) });
    }
    TStoredFiles stored;
    const int total = static_cast<int>(pages.size());
    for (int i = 0; i < total; ++i) {
        const TPage& page = pages[i];
        try {
            const std::string_view type = RelinkTypeOf(page.localFile);
            std::string text = LoadTextFile(page.localFile);
            // A page leading on to where its address was served from is
            // left as written.
            if (!text.starts_with(kRedirectStubMark)) {
                text = RelinkText(std::move(text), m_setup.folder, type, m_renameList, page.record->address, stored);
                if (m_setup.insertPageInfo && page.record->contentType == kSavedPageType
                    && !page.record->description.empty())
                    AddPageInfoBlock(text, page.record->address, page.record->description, m_setup.nameAndVersion,
                        m_setup.homeAddress, page.record->date, page.record->size, m_setup.pageInfoCaptions);
                ReplaceTextFile(page.localFile, text);
            }
        } catch (const TFileError&) {
            // A page that cannot be read or written back keeps its links as
            // served; the others are still relinked.
        }
        if (step && !step(i + 1, total))
            break;
    }
    // Relinking may have named further files.
    if (m_renameList.Count() > 0)
        SaveTextFileAtomic(m_setup.folder + std::string(kRenameListFileName), m_renameList.Text());
}

} // namespace ks

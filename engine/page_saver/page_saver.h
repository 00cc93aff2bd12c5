// engine/page_saver/page_saver.h — TPageSaver: stores complete web pages in
// one folder: each page, its frames and every resource they use (see
// content/page_resources.h for which, and in which order), under the local
// names of the crawl (full paths: host and path folders), with a record per
// file in the saved-files list; at the end the saved pages and style sheets
// are relinked to the local copies and, when wanted, each page a save
// started from gets its page-information block.
//
//   TPageSaverSetup setup;
//   setup.folder = "/sites/News/";  setup.listFile = "/projects/News.dwn";
//   TPageSaver saver(setup);
//   saver.LoadLists();                                 // extends earlier runs
//   saver.SavePage({"http://h/a.htm", "A", {}});       // on any one thread
//   saver.Finish();                                    // relink, page info
//
// Everything is downloaded afresh with the browser's user agent and cookies
// (the browser keeps no cache the saver could read), one file at a time, on
// the download helper's thread; the body lands in a private temporary
// folder under a name of its own and is copied into place once whole.
//
// A page or frame the server sent from another address (a redirection,
// such as "http://h/dir" to "http://h/dir/") holds links relative to that
// address: its links are resolved against it, the page is stored and
// listed under it, and its own address gets a small page leading on to it
// (listed too), as the crawler does.
//
// Consistency: after each page, cancelled or not, the rename list
// ("renamelist.txt" in the folder) and the saved-files list are written
// atomically, so the lists on disk always name exactly the files saved.
//
// Threads: SavePage and Finish run on one thread at a time (the caller's
// worker); Abort and Progress may be called from any thread meanwhile.
#pragma once

#include "content/cookie_header.h"
#include "content/page_info.h"
#include "content/rename_list.h"
#include "content/saved_files_list.h"
#include "platform/url_download.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTemporaryDir;

namespace ks {

class TPageResources;

struct TPageSaverSetup {
    std::string folder; // where the files go, an absolute path; "/" is added when missing
    std::string listFile; // the saved-files list; empty: kept in memory only
    std::string userAgent; // the browser's; empty sends none
    std::vector<TBrowserCookie> cookies; // the browser's, as they were when the save began
    std::int64_t maxFileSize = 0; // bytes one file may have; 0: no limit
    TDownloadConnection connection; // the proxy and limits the program's settings give
    bool insertPageInfo = false;
    std::string nameAndVersion; // "Kestrow 7.0.0.1"
    std::string homeAddress;
    TPageInfoCaptions pageInfoCaptions; // the block's, in the interface's language
};

struct TPageToSave {
    std::string address;
    std::string title;
    // The document as the browser shows it after its scripts ran (the
    // serialised DOM, in UTF-8); stored instead of the server's bytes when
    // given, its character-set declaration saying UTF-8.
    std::optional<std::string> shownDocument;
};

enum class TPageSaveOutcome {
    Saved, // the page and everything that could be fetched
    Failed, // the page itself could not be fetched: nothing stored
    Cancelled, // stopped by Abort() before the page itself was stored: nothing stored
    Interrupted, // stopped by Abort() after the page itself was stored; what was stored is listed
};

// Only web pages (http, https) are saved.
bool IsSaveablePageAddress(std::string_view address);

// The page's own file was stored (and listed): the page belongs to its
// project, whether or not all its resources followed.
inline bool PageStored(TPageSaveOutcome outcome)
{
    return outcome == TPageSaveOutcome::Saved || outcome == TPageSaveOutcome::Interrupted;
}

// What a progress display shows; a copy.
struct TPageSaverProgress {
    int done = 0; // resources of the page handled
    int total = 1; // resources of the page to handle (at least 1)
    std::string statusText; // "保存: " and the address being saved
    std::string progressText; // "40% 完成"
    int filesSaved = 0; // over the saver's life
    std::int64_t bytesSaved = 0;
};

class TPageSaver {
public:
    // Throws std::invalid_argument when setup.folder is empty or relative:
    // the files would land wherever the program happens to run.
    explicit TPageSaver(TPageSaverSetup setup);
    ~TPageSaver();
    TPageSaver(const TPageSaver&) = delete;
    TPageSaver& operator=(const TPageSaver&) = delete;

    // Reads the folder's renamelist.txt and the list file when they exist,
    // so a later run extends both.
    void LoadLists();
    TPageSaveOutcome SavePage(const TPageToSave& page);
    // Relinks every saved page and style sheet the list names and inserts
    // the page-information blocks. step(done, total) runs after each file;
    // its false stops the pass (what was rewritten stays rewritten).
    void Finish(const std::function<bool(int done, int total)>& step = {});

    // Between pages (not while SavePage runs): the browser's cookies as
    // they are now, for the pages still to come.
    void SetCookies(std::vector<TBrowserCookie> cookies) { m_setup.cookies = std::move(cookies); }

    void Abort();
    bool Aborted() const { return m_abort; }
    TPageSaverProgress Progress() const;

    const TSavedFilesList& SavedFiles() const { return m_savedFiles; }
    const TRenameList& RenameList() const { return m_renameList; }
    const std::string& Folder() const { return m_setup.folder; }

private:
    struct TFetched {
        bool ok = false;
        std::string tempFile;
        std::string mimeType;
        std::string statusText;
        std::string finalUrl; // where it was served from, after redirections
    };

    const TFetched& Fetch(const std::string& address);
    bool Store(const std::string& address, const std::string& description);
    std::optional<std::string> StorePage(const std::string& address, const std::string& description);
    void AddDocumentOf(const std::string& address, const std::string& servedFrom, TPageResources& resources);
    bool StoreText(const std::string& address, const std::string& description, const std::string& text);
    std::string LocalFile(const std::string& address, const std::string& contentType);
    void AddRecord(const std::string& address, const std::string& status, const std::string& contentType,
        const std::string& description, const std::string& localFile);
    void CollectFrames(TPageResources& resources);
    std::optional<std::string> FetchedText(const std::string& address);
    std::optional<std::string> FetchedPage(const std::string& address);
    void WriteLists();
    void ForgetFetched();
    void SetStatus(int done, int total, const std::string& address);

    TPageSaverSetup m_setup;
    std::unique_ptr<QTemporaryDir> m_temp;
    int m_tempCount = 0;
    std::unordered_map<std::string, TFetched> m_fetched; // this page's downloads
    TRenameList m_renameList;
    TSavedFilesList m_savedFiles;
    std::atomic<bool> m_abort { false };

    mutable std::mutex m_progressMutex;
    TPageSaverProgress m_progress; // guarded by m_progressMutex
};

// Content type of a saved file as the relink pass reads it.
inline constexpr std::string_view kSavedPageType = "text/html";
inline constexpr std::string_view kSavedSheetType = "text/css";

} // namespace ks

// engine/app/app_context.h — TKSApp, the one application context: every user
// setting, the fixed folders, the active and the selected project, the list
// of active projects, the templates and the file-type lists.
//
// The front end creates it once, before any window, and frees it last; while
// it lives, App() reaches it from anywhere. Tests make their own with
// temporary folders (tests/support/temp_app.h).
//
//   try {
//       ks::TKSApp app;                      // reads settings, scans templates,
//       ...                                  // loads ftypes.ini, resets stale projects
//   } catch (const ks::TMissingFileTypesError& e) {
//       // show e.what() (GUI: a message box; CLI: stderr), exit non-zero
//   }
//   ks::App().SetConnections(4);             // stored and written at once
//   ks::App().Connections() == 4
//
// Settings live in QSettings("Brelant", "Kestrow 7"), group "Settings"
// (the version values at the top level). Each setter stores the value and
// writes it through at once. Getters may be called from any thread; setters,
// the project slots and the list operations belong to the main thread.
#pragma once

#include "content/file_types.h"
#include "engine/project/project_context.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TKSTask;

// Construction found no file-type file: the program cannot run. what() is
// the message the user is shown.
class TMissingFileTypesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The agent string sent when "User Agent" is empty: a current desktop
// browser's, as a browser on this system would send it.
std::string BrowserUserAgent();
// The program's own identification, sent for the word "Kestrow":
// "Kestrow/7.0 (https://kestrow.org/)".
std::string KestrowUserAgent();
// The agent a stored "User Agent" setting stands for: "" → the browser's,
// "Kestrow" → the program's own, "Anonymous" → none (empty), else itself.
std::string ResolveUserAgent(std::string_view stored);
// Where users are sent when a delivered file is missing.
std::string SupportAddress();

// Also the context every project sees while it lives (TProjectContext).
class TKSApp : public TProjectContext {
public:
    // Reads every setting, creates the projects folder, scans the templates,
    // loads the file types (throws TMissingFileTypesError when there are
    // none) and resets stale projects. Becomes App() while it lives.
    TKSApp();
    ~TKSApp() override;
    TKSApp(const TKSApp&) = delete;
    TKSApp& operator=(const TKSApp&) = delete;

    // --- settings ---
    std::string Version() const override;
    std::string MyWebsitesFolder() const override; // ends with "/"
    std::string ProjectsFolder() const; // ends with "/"
    std::string TemplatesFolder() const; // ends with "/"
    std::string LastCategory() const;
    std::string LastTask() const;
    bool ShowSummaryOnCompletion() const { return m_showSummaryOnCompletion; }
    bool BeepOnCompletion() const { return m_beepOnCompletion; }
    int Connections() const { return m_connections; }
    // The agent to send (empty: none). The stored word is StoredUserAgent().
    std::string UserAgent() const;
    std::string StoredUserAgent() const;
    int Timeout() const { return m_timeout; }
    // Seconds a connection may take to be made; 0 leaves it to Timeout().
    int ConnectTimeout() const { return m_connectTimeout; }
    // Seconds a transfer may go without a byte; 0 leaves it to Timeout(),
    // which stays the longest wait a transfer is ever given.
    int IdleTimeout() const { return m_idleTimeout; }
    // Bytes a second a transfer must keep up: one slower for the idle
    // time-out is ended with that reason (a server dripping its body would
    // otherwise hold a connection for ever). 0: only a transfer with no byte.
    int LowSpeedLimit() const { return m_lowSpeedLimit; }
    // Seconds one transfer may take in all; 0 sets no limit.
    int TransferTimeLimit() const { return m_transferTimeLimit; }
    // A PEM file of further trusted certificate authorities; empty: none.
    std::string CaFile() const;
    // Decoded bytes one downloaded file may have; 0 sets no limit.
    std::int64_t MaxFileSize() const { return m_maxFileSize; }
    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultIdleTimeout = 60;
    static constexpr int kDefaultLowSpeedLimit = 1000;
    // An hour: a gigabyte file (the default size limit) at 300 KB a second.
    static constexpr int kDefaultTransferTimeLimit = 3600;
    static constexpr std::int64_t kDefaultMaxFileSize = std::int64_t { 1 } << 30;
    int Priority() const { return m_priority; }
    bool UseProxy() const { return m_useProxy; }
    std::string ProxyAddress() const;
    std::string ProxyPort() const;
    std::string ProxyUsername() const;
    std::string ProxyPassword() const;
    std::string Language() const;
    int MaxItemsToDisplay() const { return m_maxItemsToDisplay; }
    int TaskSaveSecs() const { return m_taskSaveSecs; }
    bool InsertPageInfo() const { return m_insertPageInfo; }
    std::string FileTypesPath() const;
    int ParserSpeed() const { return m_parserSpeed; }
    int DownloadDelayMS() const { return m_downloadDelayMS; }
    // Pages one turn of the parse worker parses; 0: every page waiting.
    int ParseBatch() const { return m_parseBatch; }
    // The per-server connection limit the connection pool honours.
    int MaxConnectionsPerServer() const { return m_maxConnectionsPerServer; }
    bool GetStartMyKestrow() const;
    // The HTML Help compiler the export runs: a program name looked up on
    // the PATH, or a path. Default "chmcmd".
    std::string HtmlHelpCompiler() const;

    // Start-up state of the main window (not stored).
    bool StartupDone() const { return m_startupDone; }
    void SetStartupDone(bool done) { m_startupDone = done; }
    std::string StartupStatus() const;
    void SetStartupStatus(const std::string& text);

    void SetVersion(const std::string& version); // writes "Vers"
    void SetMyWebsitesFolder(const std::string& path);
    void SetLastCategory(const std::string& name);
    void SetLastTask(const std::string& path);
    void SetShowSummaryOnCompletion(bool on);
    void SetBeepOnCompletion(bool on);
    void SetConnections(int count);
    void SetPriority(int priority);
    void SetConnectTimeout(int seconds);
    void SetIdleTimeout(int seconds);
    void SetLowSpeedLimit(int bytesPerSecond);
    void SetTransferTimeLimit(int seconds);
    void SetCaFile(const std::string& path);
    void SetMaxFileSize(std::int64_t bytes);
    void SetUseProxy(bool on);
    void SetProxyAddress(const std::string& address);
    void SetProxyPort(const std::string& port);
    void SetProxyUsername(const std::string& user);
    void SetProxyPassword(const std::string& password);
    void SetLanguage(const std::string& language);
    void SetUserAgent(const std::string& stored);
    void SetTaskSaveSecs(int seconds);
    void SetParserSpeed(int speed);
    void SetDownloadDelayMS(int ms);
    void SetInsertPageInfo(bool on);
    void SetParseBatch(int pages);
    void SetStartMyKestrow(bool on);
    void SetHtmlHelpCompiler(const std::string& program);
    // For this process only, nothing stored: what a command line's
    // --connections, --delay and --parse-batch change, so that a run that is
    // killed leaves the user's settings as they were.
    void UseConnectionsForThisProcess(int count);
    void UseDownloadDelayMSForThisProcess(int ms);
    void UseParseBatchForThisProcess(int pages);
    void UseLowSpeedLimitForThisProcess(int bytesPerSecond);
    void UseTransferTimeLimitForThisProcess(int seconds);
    void UseCaFileForThisProcess(const std::string& path);

    // --- folders ---
    std::string ReportsFolder() const; // data folder + "Reports/"
    std::string MediaFolder() const override; // data folder + "Media/"

    // --- templates and file types ---
    // "display name=full path", one per template file.
    std::vector<std::string> Templates() const;
    void RescanTemplates();
    std::vector<std::string> FileTypeNames() const;
    std::vector<std::string> FileTypeExtensions() const;
    TFileTypeLists FileTypeLists() const;
    void ReloadFileTypes();
    // The file-type name of an address by the current lists.
    std::string FileTypeOfUrl(std::string_view url) const override;

    // --- project slots (main thread; posts "project changed" when a slot changes) ---
    std::shared_ptr<TKSTask> ActiveTask() const;
    std::shared_ptr<TKSTask> SelectedTask() const;
    void LoadActiveTask(const std::string& path);
    void ReloadActiveTask(const std::string& path);
    void SelectTask(const std::string& path);
    bool IsActiveTask(const TKSTask* task) const;

    // --- active projects (ProjectsFolder + "ActiveProjects.lst") ---
    std::vector<std::string> ActiveProjects() const;
    bool IsActiveProject(const std::string& path) const override;
    // Add when missing / remove when present; the list is saved either way.
    void AddActiveProject(const std::string& path);
    void RemoveActiveProject(const std::string& path);
    // Lists task when it belongs there (TKSTask::BelongsInActiveList), else
    // takes it off. Saving a project leaves the list alone: whoever changes
    // its status or schedule and saves it calls this.
    void TrackActiveProject(const TKSTask& task);
    void SaveActiveProjects();
    std::string ActiveProjectsPath() const;
    // The first listed project whose Next Run has come; empty when none.
    // Projects that no longer load are dropped from the list.
    std::string NextDueProject();
    // Projects left running or "Now" by an earlier run go back to idle.
    void ResetStaleProjects();

private:
    void ReadSettings();
    void ReadUserAgent();
    void LoadFileTypes();
    void SaveActiveProjectsLocked();
    void ReplaceActiveTask(std::shared_ptr<TKSTask> task);

    mutable std::mutex m_mutex; // guards the strings and lists below
    std::string m_version;
    std::string m_dataFolder;
    std::string m_projectsFolder;
    std::string m_myWebsitesFolder;
    std::string m_templatesFolder;
    std::string m_lastCategory;
    std::string m_lastTask;
    std::string m_storedUserAgent;
    std::string m_userAgent;
    std::string m_proxyAddress;
    std::string m_proxyPort;
    std::string m_proxyUsername;
    std::string m_proxyPassword;
    std::string m_language;
    std::string m_fileTypesPath;
    std::string m_startupStatus;
    std::vector<std::string> m_activeProjects;
    std::vector<std::string> m_templates;
    TFileTypeLists m_fileTypes;

    std::atomic<bool> m_showSummaryOnCompletion { true };
    std::atomic<bool> m_beepOnCompletion { true };
    std::atomic<int> m_connections { 3 };
    std::atomic<int> m_timeout { 300 };
    std::atomic<int> m_connectTimeout { kDefaultConnectTimeout };
    std::atomic<int> m_idleTimeout { kDefaultIdleTimeout };
    std::atomic<int> m_lowSpeedLimit { kDefaultLowSpeedLimit };
    std::atomic<int> m_transferTimeLimit { kDefaultTransferTimeLimit };
    std::string m_caFile; // guarded by m_mutex
    std::atomic<std::int64_t> m_maxFileSize { kDefaultMaxFileSize };
    std::atomic<int> m_priority { 5 };
    std::atomic<bool> m_useProxy { false };
    std::atomic<int> m_maxItemsToDisplay { 500 };
    std::atomic<int> m_taskSaveSecs { 300 };
    std::atomic<bool> m_insertPageInfo { true };
    std::atomic<int> m_parserSpeed { 75 };
    std::atomic<int> m_downloadDelayMS { 500 };
    std::atomic<int> m_parseBatch { 1 };
    std::atomic<int> m_maxConnectionsPerServer { 3 };
    std::atomic<bool> m_startupDone { false };

    mutable std::mutex m_slotMutex; // guards the two slots
    std::shared_ptr<TKSTask> m_activeTask;
    std::shared_ptr<TKSTask> m_selectedTask;
};

// The living context. Throws std::logic_error when there is none.
TKSApp& App();
bool HasApp();

} // namespace ks

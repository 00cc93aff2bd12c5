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
//   ks::App().Settings().connections.Set(4); // stored and written at once
//   ks::App().Connections() == 4
//
// Settings live in QSettings("Brelant", "Kestrow 7"), group "Settings"
// (the version values at the top level). Each setter stores the value and
// writes it through at once. Getters may be called from any thread; setters,
// the project slots and the list operations belong to the main thread.
#pragma once

#include "content/file_types.h"
#include "engine/app/user_settings.h"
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
    // Every plain setting, declared once with its default and range.
    TUserSettings& Settings() { return m_settings; }
    const TUserSettings& Settings() const { return m_settings; }

    std::string Version() const override;
    std::string MyWebsitesFolder() const override; // ends with "/"
    std::string ProjectsFolder() const; // ends with "/"
    std::string TemplatesFolder() const; // ends with "/"
    // "General" once an empty name was set in this process.
    std::string LastCategory() const { return m_settings.lastCategory.Value(); }
    std::string LastTask() const { return m_settings.lastTask.Value(); }
    bool ShowSummaryOnCompletion() const { return m_settings.showSummaryOnCompletion.Value(); }
    bool BeepOnCompletion() const { return m_settings.beepOnCompletion.Value(); }
    int Connections() const { return m_settings.connections.Value(); }
    // The agent to send (empty: none). The stored word is StoredUserAgent().
    std::string UserAgent() const { return ResolveUserAgent(StoredUserAgent()); }
    std::string StoredUserAgent() const { return m_settings.userAgent.Value(); }
    int Timeout() const { return m_settings.timeout.Value(); }
    int ConnectTimeout() const { return m_settings.connectTimeout.Value(); }
    int IdleTimeout() const { return m_settings.idleTimeout.Value(); }
    int LowSpeedLimit() const { return m_settings.lowSpeedLimit.Value(); }
    int TransferTimeLimit() const { return m_settings.transferTimeLimit.Value(); }
    std::string CaFile() const { return m_settings.caFile.Value(); }
    std::int64_t MaxFileSize() const { return m_settings.maxFileSize.Value(); }
    int Priority() const { return m_settings.priority.Value(); }
    bool UseProxy() const { return m_settings.useProxy.Value(); }
    std::string ProxyAddress() const { return m_settings.proxyAddress.Value(); }
    std::string ProxyPort() const { return m_settings.proxyPort.Value(); }
    std::string ProxyUsername() const { return m_settings.proxyUsername.Value(); }
    std::string ProxyPassword() const;
    std::string Language() const { return m_settings.language.Value(); }
    int MaxItemsToDisplay() const { return m_settings.maxItemsToDisplay.Value(); }
    int TaskSaveSecs() const { return m_settings.taskSaveSecs.Value(); }
    bool InsertPageInfo() const { return m_settings.insertPageInfo.Value(); }
    std::string FileTypesPath() const;
    int ParserSpeed() const { return m_settings.parserSpeed.Value(); }
    int DownloadDelayMS() const { return m_settings.downloadDelayMS.Value(); }
    int ParseBatch() const { return m_settings.parseBatch.Value(); }
    // The per-server connection limit the connection pool honours.
    int MaxConnectionsPerServer() const { return Connections(); }
    bool GetStartMyKestrow() const { return m_settings.startMyKestrow.Value(); }
    std::string HtmlHelpCompiler() const { return m_settings.htmlHelpCompiler.Value(); }

    // Start-up state of the main window (not stored).
    bool StartupDone() const { return m_startupDone; }
    void SetStartupDone(bool done) { m_startupDone = done; }
    std::string StartupStatus() const;
    void SetStartupStatus(const std::string& text);

    // The settings whose change does more than store the value.
    void SetVersion(const std::string& version); // writes "Vers" at the top level
    // An empty path is the home folder's "My Websites"; stored with a slash.
    void SetMyWebsitesFolder(const std::string& path);
    // An empty name is stored empty (the projects folder itself) and shown
    // as "General" for the rest of this process.
    void SetLastCategory(const std::string& name);
    void SetLastTask(const std::string& path);
    // The active project's page/media balance counts from now on.
    void SetPriority(int priority);
    // Into the keychain when one answers, else into the owner-only store.
    void SetProxyPassword(const std::string& password);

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
    void ReadProxyPassword();
    void LoadFileTypes();
    void SaveActiveProjectsLocked();
    void ReplaceActiveTask(std::shared_ptr<TKSTask> task);

    TUserSettings m_settings;
    mutable std::mutex m_mutex; // guards the strings and lists below
    std::string m_version;
    std::string m_dataFolder;
    std::string m_projectsFolder;
    std::string m_templatesFolder;
    std::string m_proxyPassword;
    std::string m_fileTypesPath;
    std::string m_startupStatus;
    std::vector<std::string> m_activeProjects;
    std::vector<std::string> m_templates;
    TFileTypeLists m_fileTypes;
    std::atomic<bool> m_startupDone { false };

    mutable std::mutex m_slotMutex; // guards the two slots
    std::shared_ptr<TKSTask> m_activeTask;
    std::shared_ptr<TKSTask> m_selectedTask;
};

// The living context. Throws std::logic_error when there is none.
TKSApp& App();
bool HasApp();

} // namespace ks

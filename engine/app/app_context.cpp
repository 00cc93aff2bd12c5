// The application context: construction, the settings and their setters,
// the folders, templates and file types. The projects side is in
// app_projects.cpp.

#include "engine/app/app_context.h"

#include <algorithm>

#include "content/file_utils.h"
#include "content/template_scan.h"
#include "content/text_utils.h"
#include "engine/core/engine_observer.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "platform/app_folders.h"
#include "platform/secret_store.h"
#include "platform/settings.h"

#include <QFile>
#include <QSettings>

namespace ks {

namespace {

std::atomic<TKSApp*> g_app { nullptr };

constexpr char kProxyPasswordSecret[] = "settings/Proxy Password";
constexpr char kProxyPasswordInKeychain[] = "Proxy Password In Keychain";

// Settings are written through at once; a store that cannot be written is
// skipped, as a registry key that cannot be opened was, and the log says
// which setting was not kept (the platform throws; the engine reports).
template <typename T> void WriteThrough(const char* key, const char* name, const T& value)
{
    try {
        WriteSetting(key, name, value);
    } catch (const TSettingsError& error) {
        PostLog(TLogLevel::Warning, std::string("Setting not stored: ") + error.what(), std::string(key) + "\\" + name);
    }
}

std::string Folder(std::string path)
{
    path = ReplaceCharBy(path, '\\', "/");
    return IncludeTrailingSlash(path);
}

// The settings file holds a password in clear: only its owner may read it.
void ProtectSettingsStore()
{
    const QSettings store(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
    QFile::setPermissions(store.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

std::string BrowserUserAgent()
{
    // Firefox ESR on Linux: what a browser on this system sends.
    return "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";
}

std::string KestrowUserAgent()
{
    return "Kestrow/7.0 (" + HomeAddress() + ")";
}

std::string ResolveUserAgent(std::string_view stored)
{
    if (stored.empty())
        return BrowserUserAgent();
    if (stored == "Kestrow")
        return KestrowUserAgent();
    if (stored == "Anonymous")
        return {};
    return std::string(stored);
}

std::string SupportAddress()
{
    return HomeAddress() + "support/";
}

TKSApp& App()
{
    TKSApp* app = g_app.load(std::memory_order_acquire);
    if (!app)
        throw std::logic_error("no application context");
    return *app;
}

bool HasApp()
{
    return g_app.load(std::memory_order_acquire) != nullptr;
}

// --- construction ---

TKSApp::TKSApp()
{
    TKSApp* none = nullptr;
    if (!g_app.compare_exchange_strong(none, this))
        throw std::logic_error("a second application context");
    // Projects read while starting up (the stale ones) already see us.
    InstallProjectContext(this);
    try {
        m_dataFolder = DataFolder();
        ReadSettings();
        ResetStaleProjects();
    } catch (...) {
        InstallProjectContext(nullptr);
        g_app.store(nullptr);
        throw;
    }
}

TKSApp::~TKSApp()
{
    {
        std::lock_guard lock(m_slotMutex);
        m_activeTask.reset();
        m_selectedTask.reset();
    }
    TKSApp* self = this;
    if (g_app.compare_exchange_strong(self, nullptr))
        InstallProjectContext(nullptr);
}

void TKSApp::ReadSettings()
{
    // Dates in the program's files have one fixed form ("mm/dd/yyyy
    // hh:mm:ss") that does not follow the locale, so nothing needs fixing
    // before the settings are read.
    m_version = ReadSetting(kProductKey, "Version", std::string());
    m_version = ReadSetting(kProductKey, "Vers", m_version);

    const std::string documents = DocumentsFolder();
    m_projectsFolder = documents + "我的 Kestrow 方案/";
    ForceFolders(m_projectsFolder);

    m_myWebsitesFolder = ReadSetting(kSettingsKey, "MyWebsitesFolder", std::string());
    if (m_myWebsitesFolder.empty())
        SetMyWebsitesFolder(documents + "我的 Kestrow 站点/");
    else
        m_myWebsitesFolder = Folder(m_myWebsitesFolder);

    m_templatesFolder = m_dataFolder + "Templates/";
    m_templates = ScanTemplates(m_templatesFolder);

    m_showSummaryOnCompletion = ReadSetting(kSettingsKey, "Show Summary On Completion", true);
    m_beepOnCompletion = ReadSetting(kSettingsKey, "Beep On Completion", true);
    m_timeout = ReadSetting(kSettingsKey, "Timeout", 300);
    m_connectTimeout = ReadSetting(kSettingsKey, "Connect Timeout", kDefaultConnectTimeout);
    m_idleTimeout = ReadSetting(kSettingsKey, "Idle Timeout", kDefaultIdleTimeout);
    m_lowSpeedLimit = std::max(ReadSetting(kSettingsKey, "Low Speed Limit", kDefaultLowSpeedLimit), 0);
    m_transferTimeLimit = std::max(ReadSetting(kSettingsKey, "Transfer Time Limit", kDefaultTransferTimeLimit), 0);
    m_caFile = ReadSetting(kSettingsKey, "CA File", std::string());
    m_maxFileSize = ReadSetting(kSettingsKey, "Max File Size", kDefaultMaxFileSize);
    m_priority = ReadSetting(kSettingsKey, "Priority", 5);
    m_useProxy = ReadSetting(kSettingsKey, "Use Proxy", false);
    m_proxyAddress = ReadSetting(kSettingsKey, "Proxy Address", std::string());
    m_proxyPort = ReadSetting(kSettingsKey, "Proxy Port", std::string());
    m_proxyUsername = ReadSetting(kSettingsKey, "Proxy Username", std::string());
    m_proxyPassword = ReadSetting(kSettingsKey, "Proxy Password", std::string());
    if (m_proxyPassword.empty() && ReadSetting(kSettingsKey, kProxyPasswordInKeychain, false))
        m_proxyPassword = ReadSecret(kProxyPasswordSecret).value_or(std::string());
    // Nothing stored: the desktop program follows the system's language.
    m_language = ReadSetting(kSettingsKey, "Language", std::string());
    m_maxItemsToDisplay = ReadSetting(kSettingsKey, "Max Items To Display", 500);
    m_taskSaveSecs = ReadSetting(kSettingsKey, "TaskSaveSecs", 300);
    m_parserSpeed = ReadSetting(kSettingsKey, "ParserSpeed", 75);
    m_downloadDelayMS = ReadSetting(kSettingsKey, "DownloadDelayMS", 500);
    SetConnections(ReadSetting(kSettingsKey, "Connections", 3));

    m_lastCategory = ReadSetting(kSettingsKey, "Last Category", std::string("General"));
    m_lastTask = ReadSetting(kSettingsKey, "Last Task", std::string("General"));

    const std::string listFile = ActiveProjectsPath();
    if (FileExists(listFile)) {
        for (std::string& line : SplitText(LoadTextFile(listFile), '\n')) {
            std::string path = Trim(line);
            if (!path.empty())
                m_activeProjects.push_back(std::move(path));
        }
    }

    ReadUserAgent();
    LoadFileTypes();
    m_insertPageInfo = ReadSetting(kSettingsKey, "InsertPageInfo", true);
    m_parseBatch = ReadSetting(kSettingsKey, "ParseBatch", 1);
}

void TKSApp::ReadUserAgent()
{
    m_storedUserAgent = ReadSetting(kSettingsKey, "User Agent", std::string());
    m_userAgent = ResolveUserAgent(m_storedUserAgent);
}

// The file types the user edits live in the user's config folder; the first
// start copies the delivered file there.
void TKSApp::LoadFileTypes()
{
    const std::string userFile = UserConfigFolder() + std::string(kFileTypesFileName);
    const std::string delivered = m_dataFolder + std::string(kFileTypesFileName);
    std::string path = userFile;
    if (!FileExists(userFile)) {
        if (!FileExists(delivered))
            throw TMissingFileTypesError("Kestrow FTypes.ini 文件丢失。请联系技术支持 - " + SupportAddress());
        if (!CopyFileForce(delivered, userFile))
            path = delivered;
    }
    TFileTypeLists lists = LoadFileTypeLists(path);
    std::lock_guard lock(m_mutex);
    m_fileTypesPath = path;
    m_fileTypes = std::move(lists);
}

// --- settings ---

std::string TKSApp::Version() const
{
    std::lock_guard lock(m_mutex);
    return m_version;
}

std::string TKSApp::MyWebsitesFolder() const
{
    std::lock_guard lock(m_mutex);
    return m_myWebsitesFolder;
}

std::string TKSApp::ProjectsFolder() const
{
    std::lock_guard lock(m_mutex);
    return m_projectsFolder;
}

std::string TKSApp::TemplatesFolder() const
{
    std::lock_guard lock(m_mutex);
    return m_templatesFolder;
}

std::string TKSApp::LastCategory() const
{
    std::lock_guard lock(m_mutex);
    return m_lastCategory;
}

std::string TKSApp::LastTask() const
{
    std::lock_guard lock(m_mutex);
    return m_lastTask;
}

std::string TKSApp::UserAgent() const
{
    std::lock_guard lock(m_mutex);
    return m_userAgent;
}

std::string TKSApp::StoredUserAgent() const
{
    std::lock_guard lock(m_mutex);
    return m_storedUserAgent;
}

std::string TKSApp::ProxyAddress() const
{
    std::lock_guard lock(m_mutex);
    return m_proxyAddress;
}

std::string TKSApp::ProxyPort() const
{
    std::lock_guard lock(m_mutex);
    return m_proxyPort;
}

std::string TKSApp::ProxyUsername() const
{
    std::lock_guard lock(m_mutex);
    return m_proxyUsername;
}

std::string TKSApp::ProxyPassword() const
{
    std::lock_guard lock(m_mutex);
    return m_proxyPassword;
}

std::string TKSApp::Language() const
{
    std::lock_guard lock(m_mutex);
    return m_language;
}

std::string TKSApp::FileTypesPath() const
{
    std::lock_guard lock(m_mutex);
    return m_fileTypesPath;
}

bool TKSApp::GetStartMyKestrow() const
{
    return ReadSetting(kSettingsKey, "Start MyKestrow", true);
}

std::string TKSApp::HtmlHelpCompiler() const
{
    return ReadSetting(kSettingsKey, "HtmlHelpCompiler", std::string("chmcmd"));
}

std::string TKSApp::StartupStatus() const
{
    std::lock_guard lock(m_mutex);
    return m_startupStatus;
}

void TKSApp::SetStartupStatus(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_startupStatus = text;
}

void TKSApp::SetVersion(const std::string& version)
{
    {
        std::lock_guard lock(m_mutex);
        m_version = version;
    }
    WriteThrough(kProductKey, "Vers", version);
}

void TKSApp::SetMyWebsitesFolder(const std::string& path)
{
    const std::string folder = path.empty() ? HomeFolder() + "My Websites/" : Folder(path);
    {
        std::lock_guard lock(m_mutex);
        m_myWebsitesFolder = folder;
    }
    WriteThrough(kSettingsKey, "MyWebsitesFolder", folder);
}

// An empty name means the projects folder itself; the field shows it as
// "General" while the store keeps it empty.
void TKSApp::SetLastCategory(const std::string& name)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastCategory = name.empty() ? "General" : name;
    }
    WriteThrough(kSettingsKey, "Last Category", name);
}

void TKSApp::SetLastTask(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastTask = path.empty() ? "General" : path;
    }
    WriteThrough(kSettingsKey, "Last Task", path);
}

void TKSApp::SetShowSummaryOnCompletion(bool on)
{
    m_showSummaryOnCompletion = on;
    WriteThrough(kSettingsKey, "Show Summary On Completion", on);
}

void TKSApp::SetBeepOnCompletion(bool on)
{
    m_beepOnCompletion = on;
    WriteThrough(kSettingsKey, "Beep On Completion", on);
}

// The per-server limit is the connection pool's own (it reads
// MaxConnectionsPerServer); the pool's size is set by its owner.
void TKSApp::SetConnections(int count)
{
    m_connections = count;
    WriteThrough(kSettingsKey, "Connections", count);
    m_maxConnectionsPerServer = count;
}

void TKSApp::SetPriority(int priority)
{
    m_priority = priority;
    WriteThrough(kSettingsKey, "Priority", priority);
    // The new balance counts from now on.
    if (const std::shared_ptr<TKSTask> task = ActiveTask()) {
        task->PagesDispatched = 0;
        task->MediaDispatched = 0;
    }
}

void TKSApp::SetUseProxy(bool on)
{
    m_useProxy = on;
    WriteThrough(kSettingsKey, "Use Proxy", on);
}

void TKSApp::SetProxyAddress(const std::string& address)
{
    {
        std::lock_guard lock(m_mutex);
        m_proxyAddress = address;
    }
    WriteThrough(kSettingsKey, "Proxy Address", address);
}

void TKSApp::SetProxyPort(const std::string& port)
{
    {
        std::lock_guard lock(m_mutex);
        m_proxyPort = port;
    }
    WriteThrough(kSettingsKey, "Proxy Port", port);
}

void TKSApp::SetProxyUsername(const std::string& user)
{
    {
        std::lock_guard lock(m_mutex);
        m_proxyUsername = user;
    }
    WriteThrough(kSettingsKey, "Proxy Username", user);
}

// The password goes to the keychain when one answers; the store then keeps
// "Proxy Password" empty and notes where it is. Without a keychain it is
// stored in the settings file, which is made readable by its owner only.
void TKSApp::SetProxyPassword(const std::string& password)
{
    {
        std::lock_guard lock(m_mutex);
        m_proxyPassword = password;
    }
    const bool wasInKeychain = ReadSetting(kSettingsKey, kProxyPasswordInKeychain, false);
    if (password.empty()) {
        if (wasInKeychain && DeleteSecret(kProxyPasswordSecret))
            WriteThrough(kSettingsKey, kProxyPasswordInKeychain, false);
        WriteThrough(kSettingsKey, "Proxy Password", std::string());
        return;
    }
    if (WriteSecret(kProxyPasswordSecret, password)) {
        WriteThrough(kSettingsKey, "Proxy Password", std::string());
        WriteThrough(kSettingsKey, kProxyPasswordInKeychain, true);
        return;
    }
    // Private before the password reaches the file (rewrites keep the
    // permissions), and after, for a store that did not exist yet.
    ProtectSettingsStore();
    WriteThrough(kSettingsKey, "Proxy Password", password);
    ProtectSettingsStore();
}

void TKSApp::SetLanguage(const std::string& language)
{
    {
        std::lock_guard lock(m_mutex);
        m_language = language;
    }
    WriteThrough(kSettingsKey, "Language", language);
}

// The stored word takes effect at once: "Anonymous" stops sending an agent
// now, not only after the next start.
void TKSApp::SetUserAgent(const std::string& stored)
{
    {
        std::lock_guard lock(m_mutex);
        m_storedUserAgent = stored;
        m_userAgent = ResolveUserAgent(stored);
    }
    WriteThrough(kSettingsKey, "User Agent", stored);
}

void TKSApp::SetConnectTimeout(int seconds)
{
    m_connectTimeout = seconds;
    WriteThrough(kSettingsKey, "Connect Timeout", seconds);
}

void TKSApp::SetIdleTimeout(int seconds)
{
    m_idleTimeout = seconds;
    WriteThrough(kSettingsKey, "Idle Timeout", seconds);
}

void TKSApp::SetLowSpeedLimit(int bytesPerSecond)
{
    m_lowSpeedLimit = bytesPerSecond;
    WriteThrough(kSettingsKey, "Low Speed Limit", bytesPerSecond);
}

void TKSApp::SetTransferTimeLimit(int seconds)
{
    m_transferTimeLimit = seconds;
    WriteThrough(kSettingsKey, "Transfer Time Limit", seconds);
}

std::string TKSApp::CaFile() const
{
    std::lock_guard lock(m_mutex);
    return m_caFile;
}

void TKSApp::SetCaFile(const std::string& path)
{
    UseCaFileForThisProcess(path);
    WriteThrough(kSettingsKey, "CA File", path);
}

void TKSApp::UseCaFileForThisProcess(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_caFile = path;
}

void TKSApp::SetMaxFileSize(std::int64_t bytes)
{
    m_maxFileSize = bytes;
    WriteThrough(kSettingsKey, "Max File Size", bytes);
}

void TKSApp::SetTaskSaveSecs(int seconds)
{
    m_taskSaveSecs = seconds;
    WriteThrough(kSettingsKey, "TaskSaveSecs", seconds);
}

void TKSApp::SetParserSpeed(int speed)
{
    m_parserSpeed = speed;
    WriteThrough(kSettingsKey, "ParserSpeed", speed);
}

void TKSApp::SetDownloadDelayMS(int ms)
{
    m_downloadDelayMS = ms;
    WriteThrough(kSettingsKey, "DownloadDelayMS", ms);
}

void TKSApp::SetInsertPageInfo(bool on)
{
    m_insertPageInfo = on;
    WriteThrough(kSettingsKey, "InsertPageInfo", on);
}

void TKSApp::SetParseBatch(int pages)
{
    m_parseBatch = pages;
    WriteThrough(kSettingsKey, "ParseBatch", pages);
}

void TKSApp::UseConnectionsForThisProcess(int count)
{
    m_connections = count;
    m_maxConnectionsPerServer = count;
}

void TKSApp::UseDownloadDelayMSForThisProcess(int ms)
{
    m_downloadDelayMS = ms;
}

void TKSApp::UseParseBatchForThisProcess(int pages)
{
    m_parseBatch = pages;
}

void TKSApp::UseLowSpeedLimitForThisProcess(int bytesPerSecond)
{
    m_lowSpeedLimit = bytesPerSecond;
}

void TKSApp::UseTransferTimeLimitForThisProcess(int seconds)
{
    m_transferTimeLimit = seconds;
}

void TKSApp::SetStartMyKestrow(bool on)
{
    WriteThrough(kSettingsKey, "Start MyKestrow", on);
}

void TKSApp::SetHtmlHelpCompiler(const std::string& program)
{
    WriteThrough(kSettingsKey, "HtmlHelpCompiler", program);
}

// --- folders ---

std::string TKSApp::ReportsFolder() const
{
    return m_dataFolder + "Reports/";
}

std::string TKSApp::MediaFolder() const
{
    return m_dataFolder + "Media/";
}

// --- templates and file types ---

std::vector<std::string> TKSApp::Templates() const
{
    std::lock_guard lock(m_mutex);
    return m_templates;
}

void TKSApp::RescanTemplates()
{
    std::vector<std::string> templates = ScanTemplates(TemplatesFolder());
    std::lock_guard lock(m_mutex);
    m_templates = std::move(templates);
}

std::vector<std::string> TKSApp::FileTypeNames() const
{
    std::lock_guard lock(m_mutex);
    return m_fileTypes.FileTypeNames;
}

std::vector<std::string> TKSApp::FileTypeExtensions() const
{
    std::lock_guard lock(m_mutex);
    return m_fileTypes.FileTypeExtensions;
}

TFileTypeLists TKSApp::FileTypeLists() const
{
    std::lock_guard lock(m_mutex);
    return m_fileTypes;
}

void TKSApp::ReloadFileTypes()
{
    TFileTypeLists lists = LoadFileTypeLists(FileTypesPath());
    std::lock_guard lock(m_mutex);
    m_fileTypes = std::move(lists);
}

std::string TKSApp::FileTypeOfUrl(std::string_view url) const
{
    std::lock_guard lock(m_mutex);
    return ks::FileTypeOfUrl(url, m_fileTypes);
}

} // namespace ks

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

constexpr char kProxyPasswordName[] = "Proxy Password";
constexpr char kProxyPasswordSecret[] = "settings/Proxy Password";
constexpr char kVersionName[] = "Vers";
constexpr char kProxyPasswordInKeychain[] = "Proxy Password In Keychain";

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
    m_version = ReadSetting(kProductKey, kVersionName, m_version);

    const std::string documents = DocumentsFolder();
    m_projectsFolder = documents + "我的 Kestrow 方案/";
    ForceFolders(m_projectsFolder);

    m_settings.list.ReloadAll();
    const std::string sites = m_settings.myWebsitesFolder.Value();
    if (sites.empty())
        SetMyWebsitesFolder(documents + "我的 Kestrow 站点/");
    else
        m_settings.myWebsitesFolder.SetForThisProcess(Folder(sites));
    // Written back, so the first start leaves the count in the store.
    m_settings.connections.Set(m_settings.connections.Value());
    ReadProxyPassword();

    m_templatesFolder = m_dataFolder + "Templates/";
    m_templates = ScanTemplates(m_templatesFolder);

    const std::string listFile = ActiveProjectsPath();
    if (FileExists(listFile)) {
        for (std::string& line : SplitText(LoadTextFile(listFile), '\n')) {
            std::string path = Trim(line);
            if (!path.empty())
                m_activeProjects.push_back(std::move(path));
        }
    }
    LoadFileTypes();
}

void TKSApp::ReadProxyPassword()
{
    std::string password = ReadSetting(kSettingsKey, kProxyPasswordName, std::string());
    if (password.empty() && ReadSetting(kSettingsKey, kProxyPasswordInKeychain, false))
        password = ReadSecret(kProxyPasswordSecret).value_or(std::string());
    std::lock_guard lock(m_mutex);
    m_proxyPassword = std::move(password);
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
    return m_settings.myWebsitesFolder.Value();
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

std::string TKSApp::ProxyPassword() const
{
    std::lock_guard lock(m_mutex);
    return m_proxyPassword;
}

std::string TKSApp::FileTypesPath() const
{
    std::lock_guard lock(m_mutex);
    return m_fileTypesPath;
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
    WriteSettingThrough(kProductKey, kVersionName, version);
}

void TKSApp::SetMyWebsitesFolder(const std::string& path)
{
    m_settings.myWebsitesFolder.Set(path.empty() ? HomeFolder() + "My Websites/" : Folder(path));
}

void TKSApp::SetLastCategory(const std::string& name)
{
    m_settings.lastCategory.Set(name);
    if (name.empty())
        m_settings.lastCategory.SetForThisProcess("General");
}

void TKSApp::SetLastTask(const std::string& path)
{
    m_settings.lastTask.Set(path);
    if (path.empty())
        m_settings.lastTask.SetForThisProcess("General");
}

void TKSApp::SetPriority(int priority)
{
    m_settings.priority.Set(priority);
    // The new balance counts from now on.
    if (const std::shared_ptr<TKSTask> task = ActiveTask()) {
        task->PagesDispatched = 0;
        task->MediaDispatched = 0;
    }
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
            WriteSettingThrough(kSettingsKey, kProxyPasswordInKeychain, false);
        WriteSettingThrough(kSettingsKey, kProxyPasswordName, std::string());
        return;
    }
    if (WriteSecret(kProxyPasswordSecret, password)) {
        WriteSettingThrough(kSettingsKey, kProxyPasswordName, std::string());
        WriteSettingThrough(kSettingsKey, kProxyPasswordInKeychain, true);
        return;
    }
    // Private before the password reaches the file (rewrites keep the
    // permissions), and after, for a store that did not exist yet.
    ProtectSettingsStore();
    WriteSettingThrough(kSettingsKey, kProxyPasswordName, password);
    ProtectSettingsStore();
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

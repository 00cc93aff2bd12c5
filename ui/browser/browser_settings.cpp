/*
 * Reads and writes the browser's stored options: the loading flags and connection count in an ini
 * file through TProfileFile, and the tab options in QSettings. The kFlags table pairs each "Page
 * Loading" key with a member pointer into TLoadingOptions, so reading and writing walk the same
 * eight entries. BrowserIniPath makes the user's copy from the data folder the first time it is
 * missing.
 */
#include "ui/browser/browser_settings.h"

#include "content/profile_file.h"
#include "platform/app_folders.h"

#include <QSettings>

#include <filesystem>
#include <system_error>

namespace ks {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLoading = "Page Loading";

struct TFlag {
    const char* key;
    // A pointer to a bool member, so one loop can read or set each field through options.*member.
    bool TLoadingOptions::*member;
};

const TFlag kFlags[] = {
    { "StopPopups", &TLoadingOptions::stopPopups },
    { "StopPopups_PlaySound", &TLoadingOptions::popupSound },
    { "Images", &TLoadingOptions::images },
    { "Video", &TLoadingOptions::video },
    { "Sounds", &TLoadingOptions::sounds },
    { "ActiveX", &TLoadingOptions::activeX },
    { "Java", &TLoadingOptions::java },
    { "Scripts", &TLoadingOptions::scripts },
};

QSettings BrowserSettings()
{
    // Fixed organisation and application names; each tab-option call opens the store anew.
    return QSettings(QStringLiteral("Brelant"), QStringLiteral("Kestrow 7"));
}

} // namespace

std::string BrowserIniPath()
{
    const std::string user = UserConfigFolder() + "browser.ini";
    // The error_code overloads never throw. If creating the folder or copying fails, the user path
    // is returned anyway.
    std::error_code error;
    if (!fs::exists(user, error)) {
        fs::create_directories(UserConfigFolder(), error);
        const std::string delivered = DataFolder() + "browser.ini";
        if (fs::exists(delivered, error))
            fs::copy_file(delivered, user, error);
    }
    return user;
}

std::string MenuIniPath(const char* name)
{
    const std::string user = UserConfigFolder() + name;
    std::error_code error;
    // Falls back to the data-folder path without checking that it exists.
    return fs::exists(user, error) ? user : DataFolder() + name;
}

TLoadingOptions ReadLoadingOptions(const std::string& file)
{
    const TProfileFile ini(file);
    TLoadingOptions options;
    for (const TFlag& flag : kFlags)
        options.*flag.member = ini.ReadBool(kLoading, flag.key, options.*flag.member);
    options.connections = static_cast<int>(ini.ReadInteger("Browser", "Connections", options.connections));
    return options;
}

void WriteLoadingOptions(const std::string& file, const TLoadingOptions& options)
{
    TProfileFile ini(file);
    for (const TFlag& flag : kFlags)
        ini.WriteString(kLoading, flag.key, options.*flag.member ? "1" : "0");
    ini.WriteInteger("Browser", "Connections", options.connections);
    ini.Save();
}

TTabOptions ReadTabOptions()
{
    QSettings settings = BrowserSettings();
    settings.beginGroup(QStringLiteral("Settings/Browser"));
    return { settings.value(QStringLiteral("OpenInNewTab"), false).toBool(),
        settings.value(QStringLiteral("KeepCurrentTabOnTop"), false).toBool() };
}

void WriteTabOptions(const TTabOptions& options)
{
    QSettings settings = BrowserSettings();
    settings.beginGroup(QStringLiteral("Settings/Browser"));
    settings.setValue(QStringLiteral("OpenInNewTab"), options.openInNewTab);
    settings.setValue(QStringLiteral("KeepCurrentTabOnTop"), options.keepCurrentTabOnTop);
}

} // namespace ks

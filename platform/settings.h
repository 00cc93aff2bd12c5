// platform/settings.h — the user's settings store: typed values under
// registry-style key paths, kept with QSettings.
//
// A key path names a store and a group in it ("\" and "/" both separate;
// leading, trailing and doubled separators mean nothing; a first segment
// "HKEY_CURRENT_USER" or "HKCU" is dropped):
//   "\Software\Brelant\Kestrow 7\Settings\Browser"
//        → QSettings("Brelant", "Kestrow 7"), group "Settings/Browser"
//   "\Software\Brelant\Kestrow 7"  → the product's store, top level ("Version", "Vers")
//   "Settings\Browser"             → the product's store, group "Settings/Browser"
//   "\Software\Helpware\Far"       → QSettings("Helpware", "Far"), top level
// So "Software\<organization>\<application>\..." picks that program's store
// (on Linux ~/.config/<organization>/<application>.conf, on Windows that very
// registry key); any other path is a group of the product's store. The
// product's organization and application names match in any letter case.
//
// Values are typed by the default (reading) or the value (writing): int,
// int64, double (also for currency), bool (stored 0/1, as the registry kept
// it; "true"/"false" read too), text (QString or UTF-8 std::string) and
// TDateTime (stored as its day count). A missing value, or one that does not
// read as the type asked for, gives the default. Every write is synced to
// disk at once, replacing the file whole (a failed write leaves the old one);
// a store that cannot be written throws TSettingsError.
//
// Errors leave the platform by the call that failed (a thrown TSettingsError,
// THttpError or TFileError; a result such as TUrlDownload::ErrorText for
// work on a thread of its own), never through a log of the platform's own:
// the platform cannot see the engine, and the engine's caller knows the
// project and address that belong in the engine's log.
//
// Value names and groups keep their letter case, as QSettings does on Linux.
//
//   WriteSetting(kSettingsKey, "Connections", 3);
//   ReadSetting("Settings", "Connections", 1)              == 3
//   ReadSetting(kSettingsKey, "Missing", std::string("x")) == "x"
//   RegistryString("", "\\Software\\Helpware\\Far\\Path")  == the "Path" value of the Far store
//
// Tests point the store at a temporary folder (tests/support/temp_settings.h).
#pragma once

#include "content/date_time.h"

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ks {

class TSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr char kOrganization[] = "Brelant";
inline constexpr char kApplication[] = "Kestrow 7";
// The product's key ("Version", "Vers") and its settings key (every other value).
inline constexpr char kProductKey[] = "\\Software\\Brelant\\Kestrow 7";
inline constexpr char kSettingsKey[] = "\\Software\\Brelant\\Kestrow 7\\Settings";

// Where a key path lives: the store's names and the group inside it.
struct SettingsPlace {
    QString organization;
    QString application;
    QString group;
};
SettingsPlace SettingsPlaceOf(QAnyStringView keyPath);
// root and key joined with one "\" (either may be empty).
QString JoinKeyPath(QAnyStringView root, QAnyStringView key);

int ReadSetting(QAnyStringView key, QAnyStringView name, int fallback);
std::int64_t ReadSetting(QAnyStringView key, QAnyStringView name, std::int64_t fallback);
double ReadSetting(QAnyStringView key, QAnyStringView name, double fallback);
bool ReadSetting(QAnyStringView key, QAnyStringView name, bool fallback);
QString ReadSetting(QAnyStringView key, QAnyStringView name, const QString& fallback);
std::string ReadSetting(QAnyStringView key, QAnyStringView name, const std::string& fallback);
// A text default given as a literal reads as text, not as a bool.
std::string ReadSetting(QAnyStringView key, QAnyStringView name, const char* fallback);
TDateTime ReadSetting(QAnyStringView key, QAnyStringView name, TDateTime fallback);

void WriteSetting(QAnyStringView key, QAnyStringView name, int value);
void WriteSetting(QAnyStringView key, QAnyStringView name, std::int64_t value);
void WriteSetting(QAnyStringView key, QAnyStringView name, double value);
void WriteSetting(QAnyStringView key, QAnyStringView name, bool value);
void WriteSetting(QAnyStringView key, QAnyStringView name, const QString& value);
void WriteSetting(QAnyStringView key, QAnyStringView name, const std::string& value);
void WriteSetting(QAnyStringView key, QAnyStringView name, const char* value);
void WriteSetting(QAnyStringView key, QAnyStringView name, TDateTime value);

// WriteSetting under another root: the value goes to JoinKeyPath(root, key),
// so WriteSettingAt("\\Software\\Helpware", "Far", "Path", p) writes the
// Far store, and an empty root is the same as WriteSetting.
template <typename T> void WriteSettingAt(QAnyStringView root, QAnyStringView key, QAnyStringView name, const T& value)
{
    WriteSetting(JoinKeyPath(root, key), name, value);
}

// path is a key path whose last segment is the value's name (an empty last
// segment names the key's default value, "Default"); root is put before it
// as for WriteSettingAt. Empty when the value is missing.
QString RegistryString(QAnyStringView root, QAnyStringView path);

} // namespace ks

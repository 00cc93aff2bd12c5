/*
 * Checks how registry-style key paths map to a settings store and a group inside it, and how typed
 * values are written to and read back from that store. Each test builds a TempSettings, which
 * gives it a private store file that StoreFile() names and which is removed when the object goes
 * out of scope. Reading a missing value, or one of another type, gives the caller's default. Every
 * write reaches the file at once. A write that cannot complete throws TSettingsError and leaves
 * the old file byte for byte.
 */
#include "platform/settings.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_settings.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <limits>

namespace ks {
namespace {

using test::ReadBytes;
using test::TempSettings;
using test::WriteBytes;

TEST(SettingsPlaceOf, KeyPathsNameAStoreAndAGroup)
{
    // Each case pairs a key path with the organization, application and group it must split into,
    // and name labels a failure. The two segments after Software pick the store, and the rest,
    // joined with '/', is the group. A leading hive name, slash style, empty segments and the
    // letter case of the product's own names make no difference. A path with no Software prefix is
    // taken relative to the product key.
    struct Case {
        const char* name;
        const char* path;
        const char* organization;
        const char* application;
        const char* group;
    } const cases[] = {
        { "settings key", "\\Software\\Brelant\\Kestrow 7\\Settings", "Brelant", "Kestrow 7", "Settings" },
        { "browser key", "\\Software\\Brelant\\Kestrow 7\\Settings\\Browser", "Brelant", "Kestrow 7",
            "Settings/Browser" },
        { "product key is the top level", "\\Software\\Brelant\\Kestrow 7", "Brelant", "Kestrow 7", "" },
        { "product names in any case", "software\\BRELANT\\kestrow 7\\Settings", "Brelant", "Kestrow 7", "Settings" },
        { "hive named first", "HKEY_CURRENT_USER\\Software\\Brelant\\Kestrow 7\\Settings", "Brelant", "Kestrow 7",
            "Settings" },
        { "slashes and stray separators", "/Software//Brelant/Kestrow 7/Settings/FormKestrow/", "Brelant", "Kestrow 7",
            "Settings/FormKestrow" },
        { "relative path is a product group", "Settings\\Browser", "Brelant", "Kestrow 7", "Settings/Browser" },
        { "empty path is the product's top level", "", "Brelant", "Kestrow 7", "" },
        { "another program's store", "\\Software\\Helpware\\Far", "Helpware", "Far", "" },
        { "deeper in another store", "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "Microsoft",
            "Windows", "CurrentVersion/Internet Settings" },
    };
    for (const auto& c : cases) {
        const SettingsPlace place = SettingsPlaceOf(c.path);
        EXPECT_EQ(place.organization, QString::fromUtf8(c.organization)) << c.name;
        EXPECT_EQ(place.application, QString::fromUtf8(c.application)) << c.name;
        EXPECT_EQ(place.group, QString::fromUtf8(c.group)) << c.name;
    }
    // JoinKeyPath puts one backslash between a non-empty base and the tail; with an empty base it
    // gives the tail alone.
    EXPECT_EQ(JoinKeyPath("\\Software\\Helpware", "Far"), QStringLiteral("\\Software\\Helpware\\Far"));
    EXPECT_EQ(JoinKeyPath("", "Settings"), QStringLiteral("Settings"));
}

TEST(Settings, MissingValuesGiveTheirDefaults)
{
    // Nothing is written here, so no store file should appear; the last check depends on that.
    TempSettings settings;
    EXPECT_EQ(ReadSetting(kSettingsKey, "Connections", 3), 3);
    // 1 << 40 does not fit in an int, so this goes through the 64-bit overload and must come back
    // whole.
    EXPECT_EQ(ReadSetting(kSettingsKey, "TotalBytes", std::int64_t { 1 } << 40), std::int64_t { 1 } << 40);
    EXPECT_EQ(ReadSetting(kSettingsKey, "Rate", 2.5), 2.5);
    EXPECT_TRUE(ReadSetting(kSettingsKey, "Start MyKestrow", true));
    EXPECT_EQ(ReadSetting(kSettingsKey, "Language", "Chinese"), "Chinese");
    EXPECT_EQ(ReadSetting(kSettingsKey, "Folder", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ReadSetting(kSettingsKey, "When", TDateTime { 2.0 }).days, 2.0);
    // With an empty base, RegistryString reads a full path whose last segment is the value name.
    // Nothing was written under Helpware\Far, so the result is empty.
    EXPECT_TRUE(RegistryString("", "\\Software\\Helpware\\Far\\Path").isEmpty());
    EXPECT_FALSE(std::filesystem::exists(settings.StoreFile())) << "reading creates no store";
}

TEST(Settings, TypedValuesRoundTrip)
{
    TempSettings settings;
    // These texts could be mistaken for file syntax: separators, quotes, commas that INI readers
    // take for list items, the @Variant( prefix QSettings uses for its own types, a trailing
    // backslash, non-ASCII letters and a line break. Each must come back unchanged.
    const std::string texts[] = {
        "plain",
        "",
        "160,100,70,70,150,",
        "  leading and trailing  ",
        "\"quoted\"",
        "a;b#c=d",
        "@Variant(not really)",
        "C:\\Sites\\My Site\\",
        "我的网站",
        "line1\nline2",
    };
    for (const std::string& text : texts) {
        WriteSetting(kSettingsKey, "Text", text);
        EXPECT_EQ(ReadSetting(kSettingsKey, "Text", std::string("missing")), text) << text;
    }
    // A QString with a comma takes the same path as the std::string texts.
    WriteSetting(kSettingsKey, "Q", QStringLiteral("q, r"));
    EXPECT_EQ(ReadSetting(kSettingsKey, "Q", QString()), QStringLiteral("q, r"));

    const int ints[] = { 0, -1, 16, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() };
    for (int value : ints) {
        WriteSetting(kSettingsKey, "Int", value);
        EXPECT_EQ(ReadSetting(kSettingsKey, "Int", 7), value);
    }
    WriteSetting(kSettingsKey, "Big", std::int64_t { 5'000'000'000 });
    EXPECT_EQ(ReadSetting(kSettingsKey, "Big", std::int64_t { 0 }), 5'000'000'000);
    // 5,000,000,000 is above the int maximum of 2,147,483,647, so the int overload gives its
    // default rather than a cut-down value.
    EXPECT_EQ(ReadSetting(kSettingsKey, "Big", 7), 7) << "too large for an int";

    for (double value : { 0.1, -2.5, 1e300, 12345.678 }) {
        WriteSetting(kSettingsKey, "Double", value);
        EXPECT_EQ(ReadSetting(kSettingsKey, "Double", 0.0), value);
    }
    for (bool value : { true, false }) {
        WriteSetting(kSettingsKey, "Bool", value);
        EXPECT_EQ(ReadSetting(kSettingsKey, "Bool", !value), value);
        // A bool reads back through the int overload as 1 or 0.
        EXPECT_EQ(ReadSetting(kSettingsKey, "Bool", 5), value ? 1 : 0) << "stored as 0/1 like a DWORD";
    }
    // A date and time must round-trip exactly through the store, not just to the nearest second or
    // day.
    const TDateTime when = EncodeDateTime(2004, 6, 19, 22, 22, 17);
    WriteSetting(kSettingsKey, "When", when);
    EXPECT_EQ(ReadSetting(kSettingsKey, "When", TDateTime {}), when);
}

TEST(Settings, ValuesOfAnotherTypeGiveTheDefault)
{
    TempSettings settings;
    // A text that is no number, bool or date sends every typed read to its default. The bool read
    // is tried with both defaults, so "abc" turns into neither true nor false.
    WriteSetting(kSettingsKey, "Word", "abc");
    EXPECT_EQ(ReadSetting(kSettingsKey, "Word", 4), 4);
    EXPECT_EQ(ReadSetting(kSettingsKey, "Word", 1.5), 1.5);
    EXPECT_TRUE(ReadSetting(kSettingsKey, "Word", true));
    EXPECT_FALSE(ReadSetting(kSettingsKey, "Word", false));
    EXPECT_EQ(ReadSetting(kSettingsKey, "Word", TDateTime { 3.0 }).days, 3.0);
    // The bool read accepts the word TRUE in capitals.
    WriteSetting(kSettingsKey, "Yes", "TRUE");
    EXPECT_TRUE(ReadSetting(kSettingsKey, "Yes", false));
}

TEST(Settings, EveryWriteIsOnDiskAtOnce)
{
    TempSettings settings;
    WriteSetting(kSettingsKey, "Connections", 3);
    // A value on the product key itself goes to the [General] section, the section QSettings uses
    // for keys outside any group.
    WriteSetting(kProductKey, "Vers", "7.0.0.1");
    WriteSetting("\\Software\\Brelant\\Kestrow 7\\Settings\\Browser", "OpenInNewTab", true);
    const std::string file = ReadBytes(settings.StoreFile());
    EXPECT_NE(file.find("[Settings]"), std::string::npos) << file;
    EXPECT_NE(file.find("Connections=3"), std::string::npos) << file;
    // A group below Settings is stored inside the [Settings] section, with the subgroup joined to
    // the key name by a backslash.
    EXPECT_NE(file.find("Browser\\OpenInNewTab=1"), std::string::npos) << file;
    EXPECT_NE(file.find("[General]\nVers=7.0.0.1"), std::string::npos) << file;
    // The same value, however the key path is spelt.
    EXPECT_EQ(ReadSetting("Settings", "Connections", 0), 3);
    EXPECT_TRUE(ReadSetting("HKCU/Software/brelant/KESTROW 7/Settings/Browser", "OpenInNewTab", false));
}

TEST(Settings, HandEditedListTextReadsWhole)
{
    TempSettings settings;
    // Written by hand, so the value has no quoting. QSettings reads an unquoted comma list as a
    // string list, and the text read must still be the whole line.
    WriteBytes(settings.StoreFile(), "[Settings]\nframeConnections\\lvSockets=160,100,70,70,150,\n");
    EXPECT_EQ(ReadSetting("\\Software\\Brelant\\Kestrow 7\\Settings\\frameConnections", "lvSockets", ""),
        "160,100,70,70,150,");
}

TEST(Settings, OtherRootsAndRegistryString)
{
    TempSettings settings;
    // The base and the path under it together name Helpware\Far, which gets its own store file
    // apart from the product's.
    WriteSettingAt("\\Software\\Helpware", "Far", "Path", "/usr/bin/chmcmd");
    EXPECT_TRUE(std::filesystem::exists(settings.StoreFile("Helpware", "Far")));
    EXPECT_EQ(RegistryString("", "\\Software\\Helpware\\Far\\Path"), QStringLiteral("/usr/bin/chmcmd"));
    EXPECT_EQ(RegistryString("\\Software\\Helpware", "Far\\Path"), QStringLiteral("/usr/bin/chmcmd"));
    // Path was written only under Helpware\Far, so the same name on the product key is empty.
    EXPECT_TRUE(RegistryString("", "\\Software\\Brelant\\Kestrow 7\\Path").isEmpty());

    WriteSettingAt("", "\\Software\\Brelant\\Kestrow 7", "Version", 7);
    EXPECT_EQ(ReadSetting(kProductKey, "Version", 0), 7);
    // An empty value name is the key's default value; a full path ending in a backslash reads it
    // back.
    WriteSetting("\\Software\\Helpware\\Far", "", "default value");
    EXPECT_EQ(RegistryString("", "\\Software\\Helpware\\Far\\"), QStringLiteral("default value"));
}

TEST(Settings, UnwritableStoreThrows)
{
    TempSettings settings;
    // A file where the organization's folder should be: nothing can be written below it.
    WriteBytes(settings.ConfigFolder() / "Brelant", "not a folder");
    EXPECT_THROW(WriteSetting(kSettingsKey, "Connections", 3), TSettingsError);
    // After the failed write, the value is still missing and the read gives its default.
    EXPECT_EQ(ReadSetting(kSettingsKey, "Connections", 1), 1);
}

// A store that can no longer grow (a nearly full disk) throws, and the file
// keeps every value it had: a failed write never empties it.
TEST(Settings, FailedWriteKeepsTheOldStore)
{
    TempSettings settings;
    WriteSetting(kSettingsKey, "Connections", 3);
    const std::string before = ReadBytes(settings.StoreFile());
    ASSERT_FALSE(before.empty());
    {
        // For as long as limit lives, files may grow only to ten bytes past the current store. A
        // 4000-byte value cannot fit, so the write must throw.
        const test::TFileSizeLimit limit(before.size() + 10);
        EXPECT_THROW(WriteSetting(kSettingsKey, "User Agent", std::string(4000, 'x')), TSettingsError);
    }
    EXPECT_EQ(ReadBytes(settings.StoreFile()), before);
    EXPECT_EQ(ReadSetting(kSettingsKey, "Connections", 1), 3);
    // The folder must hold just the store: no temporary or partial copy may be left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(settings.StoreFile().parent_path()),
                  std::filesystem::directory_iterator()),
        1);
}

TEST(TempSettings, EachTestHasItsOwnStore)
{
    std::filesystem::path first;
    {
        TempSettings settings;
        first = settings.StoreFile();
        WriteSetting(kSettingsKey, "Connections", 9);
        EXPECT_TRUE(std::filesystem::exists(first));
    }
    // Destroying TempSettings removes its folder along with the store.
    EXPECT_FALSE(std::filesystem::exists(first)) << "removed with its folder";
    TempSettings settings;
    EXPECT_EQ(ReadSetting(kSettingsKey, "Connections", 1), 1);
    // A QSettings opened with the product's organization and application names uses the same file
    // as StoreFile(), so code that calls QSettings directly shares the test's store.
    EXPECT_EQ(QSettings(QStringLiteral("Brelant"), QStringLiteral("Kestrow 7")).fileName().toStdString(),
        settings.StoreFile().string());
}

} // namespace
} // namespace ks

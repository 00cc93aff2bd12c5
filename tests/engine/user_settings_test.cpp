// Every user setting, walked generically: its name is its own, its default
// is what a fresh store gives, a value set is what the next start reads, and
// a hand-edited value outside the range is held to it.

#include "engine/app/user_settings.h"

#include "platform/settings.h"
#include "tests/support/temp_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace ks {
namespace {

// Another value of the same type, inside the range.
template <typename T> T OtherValue(const TCachedSetting<T>& setting)
{
    if constexpr (std::is_same_v<T, bool>)
        return !setting.Default();
    else if constexpr (std::is_same_v<T, std::string>)
        return setting.Default() + "/other";
    else
        return setting.Default() < setting.Range().max ? setting.Default() + 1 : setting.Default() - 1;
}

// Checks one setting of type T; false when the setting is not of that type.
template <typename T> bool RoundTrips(TSettingBase* base, TSettingBase* nextStart)
{
    auto* setting = dynamic_cast<TCachedSetting<T>*>(base);
    if (!setting)
        return false;
    const std::string name = setting->Name();
    EXPECT_EQ(setting->Value(), setting->Default()) << name << ": an empty store gives the default";

    const T other = OtherValue(*setting);
    setting->Set(other);
    EXPECT_EQ(setting->Value(), other) << name;
    nextStart->Reload();
    EXPECT_EQ(dynamic_cast<TCachedSetting<T>&>(*nextStart).Value(), other) << name << ": written through";

    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        const TSettingRange<T> range = setting->Range();
        if (range.max < std::numeric_limits<T>::max()) {
            WriteSetting(kSettingsKey, name.c_str(), static_cast<T>(range.max + 1));
            setting->Reload();
            EXPECT_EQ(setting->Value(), range.max) << name << ": held to its range";
        }
        if (range.min > std::numeric_limits<T>::lowest()) {
            WriteSetting(kSettingsKey, name.c_str(), static_cast<T>(range.min - 1));
            setting->Reload();
            EXPECT_EQ(setting->Value(), range.min) << name << ": held to its range";
        }
    }
    return true;
}

TEST(UserSettings, EverySettingHasItsOwnNameItsDefaultAndItsRange)
{
    test::TempSettings store;
    TUserSettings settings;
    settings.list.ReloadAll();
    TUserSettings again;

    const std::vector<TSettingBase*>& all = settings.list.All();
    ASSERT_FALSE(all.empty());
    ASSERT_EQ(all.size(), again.list.All().size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        TSettingBase* setting = all[i];
        TSettingBase* nextStart = again.list.All()[i];
        EXPECT_TRUE(names.insert(setting->Name()).second) << setting->Name() << " is declared twice";
        const bool known = RoundTrips<bool>(setting, nextStart) || RoundTrips<int>(setting, nextStart)
            || RoundTrips<std::int64_t>(setting, nextStart) || RoundTrips<std::string>(setting, nextStart);
        EXPECT_TRUE(known) << setting->Name() << " has a type the store cannot keep";
    }
}

TEST(UserSettings, AChangeIsToldOnceAndOnlyWhenTheValueChanged)
{
    test::TempSettings store;
    TUserSettings settings;
    int told = 0;
    settings.list.SetChangeHandler([&] { ++told; });
    settings.parserSpeed.Set(settings.parserSpeed.Value());
    EXPECT_EQ(told, 0);
    settings.parserSpeed.Set(40);
    settings.downloadDelayMS.SetForThisProcess(0);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(ReadSetting(kSettingsKey, "DownloadDelayMS", -1), -1) << "this process only";
}

} // namespace
} // namespace ks

// engine/app/cached_setting.h — one user setting, declared once: its stored
// name, its type, its default and the range a value is held to. The value is
// read from the settings store when the owner reloads, kept in memory, and
// written through at once when set.
//
//   TSettingList list;
//   TCachedSetting<int> connections { list, "Connections", 3, { 1, 100 } };
//   list.ReloadAll();                 // every setting read from the store
//   connections.Set(4);               // kept and written to "Connections"
//   connections.SetForThisProcess(8); // kept in memory only
//   connections.Value() == 8
//
// A stored value outside the range, or one that does not read as the type,
// is held to the range or gives the default, so a hand-edited settings file
// can never hand the engine a negative count. Value() may be called from any
// thread.
#pragma once

#include "engine/core/engine_observer.h"
#include "platform/settings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace ks {

// What every setting of a list offers its list and a table's walk.
class TSettingBase {
public:
    virtual ~TSettingBase() = default;
    virtual const char* Name() const = 0;
    virtual void Reload() = 0;

protected:
    TSettingBase() = default;
    TSettingBase(const TSettingBase&) = delete;
    TSettingBase& operator=(const TSettingBase&) = delete;
};

// The settings one owner declares, in the order they were declared.
class TSettingList {
public:
    void Add(TSettingBase* setting) { m_settings.push_back(setting); }
    void ReloadAll()
    {
        for (TSettingBase* setting : m_settings)
            setting->Reload();
    }
    const std::vector<TSettingBase*>& All() const { return m_settings; }

    // Told after any setting of the list took a new value, on the thread
    // that set it (the main thread): whoever keeps a value made from the
    // settings makes it afresh. One handler; empty: none.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    void Changed() const
    {
        if (m_onChange)
            m_onChange();
    }

private:
    std::vector<TSettingBase*> m_settings;
    std::function<void()> m_onChange;
};

template <typename T> struct TSettingRange {
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
};

// A value that could not be written stays in memory for this process; the
// log says which setting was not kept (the platform throws, the engine reports).
template <typename T> void WriteSettingThrough(const char* key, const char* name, const T& value)
{
    try {
        WriteSetting(key, name, value);
    } catch (const TSettingsError& error) {
        PostLog(TLogLevel::Warning, std::string("Setting not stored: ") + error.what(), std::string(key) + "\\" + name);
    }
}

template <typename T> class TCachedSetting final : public TSettingBase {
    static constexpr bool kRanged = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

public:
    TCachedSetting(TSettingList& list, const char* name, T fallback, TSettingRange<T> range = {})
        : m_list(list)
        , m_name(name)
        , m_fallback(std::move(fallback))
        , m_range(range)
        , m_value(m_fallback)
    {
        list.Add(this);
    }

    const char* Name() const override { return m_name; }
    const T& Default() const { return m_fallback; }
    TSettingRange<T> Range() const { return m_range; }

    T Value() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Set(T value)
    {
        value = Held(std::move(value));
        SetForThisProcess(value);
        WriteSettingThrough(kSettingsKey, m_name, value);
    }

    // What a command line changes for one run: a run that is killed leaves
    // the user's stored settings as they were.
    void SetForThisProcess(T value)
    {
        value = Held(std::move(value));
        {
            std::lock_guard lock(m_mutex);
            if (m_value == value)
                return;
            m_value = std::move(value);
        }
        m_list.Changed();
    }

    void Reload() override { SetForThisProcess(ReadSetting(kSettingsKey, m_name, m_fallback)); }

private:
    T Held(T value) const
    {
        if constexpr (kRanged)
            return std::clamp(value, m_range.min, m_range.max);
        else
            return value;
    }

    const TSettingList& m_list;
    const char* m_name;
    const T m_fallback;
    const TSettingRange<T> m_range;
    mutable std::mutex m_mutex;
    T m_value;
};

} // namespace ks

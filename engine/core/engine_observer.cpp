/*
 * Routes engine events to one installed observer held in an atomic pointer that falls back to a
 * do-nothing observer, so callers never test for null; the helpers only pack their arguments into
 * the event structs.
 */
#include "engine/core/engine_observer.h"

#include <atomic>

namespace ks {

namespace {

TEngineObserver g_silentObserver;
std::atomic<TEngineObserver*> g_observer { &g_silentObserver };

} // namespace

TEngineObserver& EngineObserver()
{
    // Acquire pairs with the release store in SetEngineObserver, so an observer built before it
    // was installed is seen whole.
    return *g_observer.load(std::memory_order_acquire);
}

void SetEngineObserver(TEngineObserver* observer)
{
    g_observer.store(observer ? observer : &g_silentObserver, std::memory_order_release);
}

void PostProjectChanged()
{
    EngineObserver().ProjectChanged();
}

void PostQueueItemChanged(int index)
{
    EngineObserver().QueueItemChanged(index);
}

void PostStatusText(const std::string& text, int position, int maximum)
{
    EngineObserver().StatusText({ text, position, maximum });
}

void ShowStatusText(const std::string& text, int position, int maximum)
{
    EngineObserver().ShowStatusText({ text, position, maximum });
}

void PostRefreshStats()
{
    EngineObserver().RefreshStats();
}

void PostLog(TLogLevel level, const std::string& text, const std::string& where)
{
    EngineObserver().Log({ level, text, where });
}

const char* LogLevelName(TLogLevel level)
{
    switch (level) {
    case TLogLevel::Debug:
        return "Debug";
    case TLogLevel::Info:
        return "Info";
    case TLogLevel::Warning:
        return "Warning";
    case TLogLevel::Error:
        break;
    }
    // Error and any value outside the enum land here, so every level yields a name.
    return "Error";
}

} // namespace ks

/*
 * Test hook that kills the process at a chosen point of a run. KillAt parses KESTROW_TEST_KILL_AT
 * once into a point and a count, and PassKillPoint counts the passes of that point only, raising
 * SIGKILL on the count-th one.
 */
#include "content/test_kill_point.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

#ifdef KESTROW_NO_TEST_HOOKS

// Programs built without the test suite are the ones users run: no
// environment variable may make them kill themselves.
void PassKillPoint(TKillPoint)
{
}

#else

namespace {

// An empty point never matches any pass, so the default value kills nowhere.
struct TKillAt {
    std::optional<TKillPoint> point;
    long count = 0;
};

std::optional<TKillPoint> PointNamed(std::string_view name)
{
    if (name == "stored")
        return TKillPoint::Stored;
    if (name == "stopping")
        return TKillPoint::Stopping;
    if (name == "replace")
        return TKillPoint::Replace;
    if (name == "walk")
        return TKillPoint::Walk;
    if (name == "walked")
        return TKillPoint::Walked;
    return std::nullopt;
}

TKillAt ParseKillAt(const char* text)
{
    if (text == nullptr)
        return {};
    const std::string_view spec(text);
    // "walk:3" gives Walk and 3; "walk", "walk:", "walk:0" and "walk:3x" all give the empty
    // default.
    const std::size_t colon = spec.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string countText(spec.substr(colon + 1));
    char* end = nullptr;
    const long count = std::strtol(countText.c_str(), &end, 10);
    if (countText.empty() || *end != '\0' || count < 1)
        return {};
    // An unknown name keeps its count but an empty point, so it still kills nowhere.
    return { PointNamed(spec.substr(0, colon)), count };
}

const TKillAt& KillAt()
{
    // A function-local static is initialised once, even when several threads pass a point first.
    static const TKillAt at = ParseKillAt(std::getenv("KESTROW_TEST_KILL_AT"));
    return at;
}

std::atomic<long> g_passes { 0 };

} // namespace

void PassKillPoint(TKillPoint point)
{
    const TKillAt& at = KillAt();
    if (at.point != point)
        return;
    // fetch_add returns the earlier count, so +1 is this pass's number; the atomic gives every
    // pass its own number, so only one pass equals count.
    if (g_passes.fetch_add(1) + 1 == at.count)
        std::raise(SIGKILL);
}

#endif

} // namespace ks

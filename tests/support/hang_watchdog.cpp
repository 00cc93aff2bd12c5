/*
 * Test start and end callbacks, run on the test thread, record the running test's name and
 * deadline under the mutex and wake a watcher thread started by the constructor. The watcher
 * sleeps until that deadline or a change. If a test is still running once the deadline has passed,
 * it flushes output, prints every thread's stack through gdb and ends the process at once. The
 * destructor sets the quit flag, wakes the watcher and joins it.
 */
#include "tests/support/hang_watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace ks::test {
namespace {

// A positive value in the variable wins: "30" gives 30 s. "0", a negative number or text that atoi
// reads as 0 falls back to seconds.
std::chrono::seconds LimitFromEnvironment(int seconds)
{
    if (const char* value = std::getenv("KESTROW_TEST_HANG_SECONDS")) {
        const int parsed = std::atoi(value);
        if (parsed > 0)
            return std::chrono::seconds(parsed);
    }
    return std::chrono::seconds(seconds);
}

void PrintAllStacks()
{
    // gdb runs as a child of this program; a child may trace its parent only when allowed to.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    // gdb attaches to this process and prints every thread's backtrace to stderr; gdb's own error
    // output is discarded.
    const std::string command = "gdb -p " + std::to_string(getpid())
        + " -batch -nx -iex 'set print thread-events off' -ex 'set pagination off' -ex 'thread apply all bt' 1>&2 "
          "2>/dev/null";
    if (std::system(command.c_str()) != 0)
        std::fputs("(no stacks: gdb is missing or may not trace this program)\n", stderr);
}

} // namespace

// The thread starts running Watch inside this initializer, so m_thread must stay declared after
// every field Watch reads.
HangWatchdog::HangWatchdog(int seconds)
    : m_limit(LimitFromEnvironment(seconds))
    , m_thread([this] { Watch(); })
{
}

HangWatchdog::~HangWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void HangWatchdog::OnTestStart(const testing::TestInfo& test)
{
    {
        std::lock_guard lock(m_mutex);
        m_running = std::string(test.test_suite_name()) + "." + test.name();
        // Each test gets the full limit, counted from its own start.
        m_deadline = std::chrono::steady_clock::now() + m_limit;
    }
    m_changed.notify_all();
}

void HangWatchdog::OnTestEnd(const testing::TestInfo&)
{
    {
        std::lock_guard lock(m_mutex);
        m_running.clear();
    }
    m_changed.notify_all();
}

void HangWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (m_running.empty()) {
            m_changed.wait(lock);
            continue;
        }
        // Woken early by the test's end, the next test's start or the quit.
        m_changed.wait_until(lock, m_deadline);
        // The wait may end spuriously, at the test's end, or when the next test's start moved the
        // deadline; only a test still running past its deadline counts as hung.
        if (m_running.empty() || std::chrono::steady_clock::now() < m_deadline)
            continue;
        std::fflush(stdout); // what the test printed comes first
        std::fprintf(stderr, "\n%s has run for %lld s and seems to hang; the stacks of its threads:\n",
            m_running.c_str(), static_cast<long long>(m_limit.count()));
        PrintAllStacks();
        std::fflush(stderr);
        // _Exit skips destructors and exit handlers, which a hung thread could block.
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace ks::test

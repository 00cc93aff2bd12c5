// tests/support/hang_watchdog.h — turns a test that hangs into a failure
// that says where it hangs. A browser engine test that deadlocks inside the
// engine would otherwise be killed by ctest's time-out with no word on what
// it was doing; the watchdog prints every thread's stack (through gdb, when
// it is installed) and ends the program a while before that.
//
//   testing::UnitTest::GetInstance()->listeners().Append(new HangWatchdog(150));
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ks::test {

class HangWatchdog : public testing::EmptyTestEventListener {
public:
    // seconds: how long one test may run when KESTROW_TEST_HANG_SECONDS
    // (set by ctest, below its time-out) does not say.
    explicit HangWatchdog(int seconds);
    ~HangWatchdog() override;

    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;

private:
    void Watch();

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_running; // the test's name, empty between tests
    std::chrono::steady_clock::time_point m_deadline;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace ks::test

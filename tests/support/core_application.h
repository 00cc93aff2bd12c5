// tests/support/core_application.h — for engine tests whose threads hand
// work to the main thread: one QCoreApplication for the whole test program,
// and a wait that keeps that hand-over running.
//
//   KS_TEST_CORE_APPLICATION("crawl_test");      // once, at namespace scope
//   ASSERT_TRUE(test::WaitFor([&] { return task->Status == 7; }));
//
// Header-only: the shared support library links neither Qt nor the engine.
#pragma once

#include "engine/core/main_thread.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace ks::test {

// One application object of kind App for the whole test program.
template <class App> class ApplicationEnvironment : public testing::Environment {
public:
    explicit ApplicationEnvironment(const char* name)
        : m_name(name)
    {
    }
    void SetUp() override
    {
        m_argv[0] = m_name.data();
        m_app = std::make_unique<App>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = { nullptr, nullptr };
    std::unique_ptr<App> m_app;
};

using CoreApplicationEnvironment = ApplicationEnvironment<QCoreApplication>;

// Waits on the main thread until done(), letting synchronised engine steps
// run. The limit only keeps a broken engine from hanging the test program;
// false when it was reached.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace ks::test

#define KS_TEST_CORE_APPLICATION(name)                                                                                 \
    [[maybe_unused]] testing::Environment* const kKsCoreApplication                                                    \
        = testing::AddGlobalTestEnvironment(new ::ks::test::CoreApplicationEnvironment(name))

// tests/support/recording_observer.h — an engine observer that installs itself
// for its lifetime and keeps the run and log events it hears, so a test can
// ask what the engine said.
//
//   test::RecordingObserver observer;
//   ... run the engine ...
//   EXPECT_TRUE(observer.Logged(TLogLevel::Warning, file));
#pragma once

#include "engine/core/engine_observer.h"

#include <mutex>
#include <string>
#include <vector>

namespace ks::test {

class RecordingObserver : public TEngineObserver {
public:
    RecordingObserver() { SetEngineObserver(this); }
    ~RecordingObserver() override { SetEngineObserver(nullptr); }
    RecordingObserver(const RecordingObserver&) = delete;
    RecordingObserver& operator=(const RecordingObserver&) = delete;

    void Log(const TLogEntry& entry) override
    {
        std::lock_guard lock(m_mutex);
        m_logs.push_back(entry);
    }
    void RunStarted(const TRunStarted& run) override
    {
        std::lock_guard lock(m_mutex);
        m_started.push_back(run);
    }
    void RunStopping() override
    {
        std::lock_guard lock(m_mutex);
        ++m_stoppings;
    }
    void RunFinished(const TRunFinished& run) override
    {
        std::lock_guard lock(m_mutex);
        m_finished.push_back(run);
    }

    std::vector<TLogEntry> Logs() const
    {
        std::lock_guard lock(m_mutex);
        return m_logs;
    }
    std::vector<TRunStarted> Started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    int Stoppings() const
    {
        std::lock_guard lock(m_mutex);
        return m_stoppings;
    }
    std::vector<TRunFinished> Finished() const
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }
    // A log line of level whose place is where was heard.
    bool Logged(TLogLevel level, const std::string& where) const
    {
        for (const TLogEntry& entry : Logs())
            if (entry.level == level && entry.where == where)
                return true;
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<TLogEntry> m_logs;
    std::vector<TRunStarted> m_started;
    int m_stoppings = 0;
    std::vector<TRunFinished> m_finished;
};

} // namespace ks::test

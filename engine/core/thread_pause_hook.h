// engine/core/thread_pause_hook.h — the pause of every engine thread around the
// write of a queue file.
//
// While a project's queue file is written, no engine thread may change the
// queue. The project's queue lock already keeps them out; whoever owns the
// engine threads (run control) may also install a TEngineThreadsPause to
// bring its threads to their pause points for the duration. Nothing is
// installed by default.
//
//   class RunControl : public TEngineThreadsPause {
//       void SuspendEngineThreads() override { ... SetPaused(true) and wait ... }
//       void ResumeEngineThreads() override { ... Resume() ... }
//   };
//   SetEngineThreadsPause(&runControl);
//   { TEngineThreadsSuspended pause; /* write */ }
//
// SuspendEngineThreads is called on the saving thread, possibly while it
// holds a project's queue lock: it must not wait for a thread that is
// blocked on that lock (such a thread changes nothing meanwhile anyway).
#pragma once

namespace ks {

class TEngineThreadsPause {
public:
    virtual ~TEngineThreadsPause() = default;
    virtual void SuspendEngineThreads() = 0;
    virtual void ResumeEngineThreads() = 0;
};

// Installs pause (null removes it). Install before the threads start.
void SetEngineThreadsPause(TEngineThreadsPause* pause);

// Suspends the engine threads through the installed pause while it lives.
class TEngineThreadsSuspended {
public:
    TEngineThreadsSuspended();
    ~TEngineThreadsSuspended();
    TEngineThreadsSuspended(const TEngineThreadsSuspended&) = delete;
    TEngineThreadsSuspended& operator=(const TEngineThreadsSuspended&) = delete;

private:
    TEngineThreadsPause* m_pause;
};

} // namespace ks

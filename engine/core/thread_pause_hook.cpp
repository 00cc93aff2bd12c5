/*
 * Holds the installed pause in one atomic pointer, which each TEngineThreadsSuspended reads once
 * when it is built.
 */
#include "engine/core/thread_pause_hook.h"

#include <atomic>

namespace ks {

namespace {
std::atomic<TEngineThreadsPause*> g_pause { nullptr };
} // namespace

void SetEngineThreadsPause(TEngineThreadsPause* pause)
{
    g_pause.store(pause, std::memory_order_release);
}

TEngineThreadsSuspended::TEngineThreadsSuspended()
    : m_pause(g_pause.load(std::memory_order_acquire))
{
    if (m_pause)
        m_pause->SuspendEngineThreads();
}

// Resumes through the pause read at construction, even if another has been installed since.
TEngineThreadsSuspended::~TEngineThreadsSuspended()
{
    if (m_pause)
        m_pause->ResumeEngineThreads();
}

} // namespace ks

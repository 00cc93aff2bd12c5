/*
 * Turns SIGINT and SIGTERM into a flag that the main thread polls; a second signal ends the
 * process at once with 128 plus the first signal's number.
 */
#include "cli/interrupt.h"

#include <csignal>
#include <unistd.h>

namespace ks::cli {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnInterrupt(int signal)
{
    if (g_signal != 0)
        ::_exit(128 + g_signal);
    g_signal = signal;
}

} // namespace

void InstallInterruptHandlers()
{
    struct sigaction action { };
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool InterruptRequested()
{
    return g_signal != 0;
}

int InterruptExitStatus()
{
    // SIGTERM gives 143, and 130 is returned when no signal came.
    return g_signal != 0 ? 128 + g_signal : 130;
}

} // namespace ks::cli

// cli/interrupt.h — Ctrl+C (SIGINT) and SIGTERM as a request to stop.
//
// The first signal only sets a flag, which the main thread polls: the run is
// then stopped as the Pause command stops it (saved, resumable). A second
// signal while that stop is still busy ends the process at once; files are
// written atomically, so nothing is left half-written.
//
//   InstallInterruptHandlers();
//   if (InterruptRequested()) ...    // main thread, polled
//   InterruptExitStatus() == 130     // 128 + the signal's number
#pragma once

namespace ks::cli {

void InstallInterruptHandlers();
bool InterruptRequested();
int InterruptExitStatus();

} // namespace ks::cli

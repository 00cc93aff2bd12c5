// engine/core/main_thread_queue.h — the queue of steps waiting for the main
// thread, kept by the engine rather than in Qt's posted-event list: its lock
// is one ThreadSanitizer can see, so a step handed over by a worker and run
// on the main thread is ordered for the checker as it is for the program.
//
//   QueueForMainThread([] { ... });   // any thread; runs in the main event
//                                     // loop, in the order queued
//
// Qt only carries the wake-up: an empty event to a receiver the application
// object owns, which runs every step queued by then.
#pragma once

#include <functional>

namespace ks {

// Appends job to the queue and wakes the main thread. While no application
// object exists (before the first, or as it is destroyed) the job runs at
// once on the calling thread. Steps still queued when the application object
// goes are dropped unrun, on the main thread.
void QueueForMainThread(std::function<void()> job);

} // namespace ks

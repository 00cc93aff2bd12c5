// engine/run/run_session.h — a run's cookies: taken from the project's session
// as the run starts, shared by all its connections, and the renewed cookies
// kept back in the project's session when it stops (project_session.h).
//
//   OpenRunSession(task);     // task.RunCookies, task.RunCarriesSession
//   ... the run ...
//   SaveRunSession(task);     // the session file holds what the site renewed
#pragma once

namespace ks {

class TKSTask;

// Main thread, before the run's threads go. Says in the log that the run
// uses a session (never what it holds).
void OpenRunSession(TKSTask& task);
// Main thread, once no connection runs. A failure to write is logged; the
// stop goes on.
void SaveRunSession(TKSTask& task);

} // namespace ks

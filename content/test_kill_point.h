// content/test_kill_point.h — a test hook: the process kills itself
// outright (SIGKILL) at a chosen point of a run, so crash-safety tests cut
// a run at the same moment every time instead of guessing it from outside.
//
// The environment variable KESTROW_TEST_KILL_AT="<point>:<count>" names the
// point and how many times it is passed before the kill; it is read once,
// the first time any point is passed. Unset (as always outside tests), a
// point costs the check of one flag and nothing else happens.
//
//   KESTROW_TEST_KILL_AT=walk:3 kestrow-cli run site
//       // dies right after the walk after the run replaced its 3rd page
//
// Points, in the order of a run:
//   stored    a download's body was renamed into place and its item recorded
//   stopping  the stop of a run begins: every transfer ended, nothing of
//             the stop done yet (the project not saved, no page walked)
//   replace   a page's new text is written beside it, not yet renamed
//             over it (ReplaceTextFile, which only the walk after a run
//             uses): a kill in the middle of replacing a page
//   walk      the walk after the run replaced one page (relinked, with its
//             page information)
//   walked    the walk replaced every page; not flushed, the start page
//             not written, the project not saved since
// Anything else (a typo, a missing count) kills nowhere. Built without the
// test suite (KESTROW_BUILD_TESTS off, as scripts/run and scripts/package
// build), the hook does nothing and the variable is never read.
#pragma once

namespace ks {

enum class TKillPoint {
    Stored,
    Stopping,
    Replace,
    Walk,
    Walked,
};

// Raises SIGKILL when KESTROW_TEST_KILL_AT names this point and this is the
// count-th pass; any thread.
void PassKillPoint(TKillPoint point);

} // namespace ks

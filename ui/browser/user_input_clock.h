// ui/browser/user_input_clock.h — whether the user just pressed a key or a
// mouse button anywhere in the program. A stored page's navigation to the
// web is taken for the user's own only then: the browser engine reports a
// script's "location = …" and a click on a link alike.
//
//   WatchUserInput();            // once; the browser frame does it
//   if (UserActedJustNow()) …
#pragma once

namespace ks {

void WatchUserInput();
bool UserActedJustNow();

} // namespace ks

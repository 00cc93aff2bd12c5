// platform/app_folders.h — the fixed folders the program works with.
//
// The data folder holds what the program delivers beside itself (parser.ini,
// ftypes.ini, Templates/, Reports/, Media/, Languages/). It is, in this
// order of preference:
//   1. $KESTROW_DATA_DIR when set and not empty;
//   2. <folder of the executable>/../share/kestrow when it exists (installed);
//   3. the "data" folder of the source tree the executable was built from,
//      found by walking up from the executable's folder (a build folder sits
//      inside or beside the checkout);
//   4. the "data" folder of the checkout the build was configured from, for a
//      build folder elsewhere (compiled in);
//   5. otherwise the installed place of 2, so that a message naming a missing
//      file names where it was expected.
//
// Every folder is returned with a trailing "/".
//
//   DataFolder()      == "/usr/share/kestrow/"       (installed)
//   DocumentsFolder() == "/home/ann/Documents/"
//   HomeFolder()      == "/home/ann/"                (where "My Websites" goes)
#pragma once

#include <string>

namespace ks {

std::string DataFolder();
// True when the executable runs installed: <its folder>/../share/kestrow
// exists. A program run from its build folder is not installed.
bool RunsInstalled();
// The user's documents folder (XDG documents folder; $HOME/Documents by default).
std::string DocumentsFolder();
// The user's home folder: stands in for "the drive of the program file".
std::string HomeFolder();
// The user's own folder for files the program writes that it would keep
// beside itself on other systems (edited ftypes.ini, browser.ini):
// <XDG config folder>/Brelant/Kestrow 7/.
std::string UserConfigFolder();
// Full path of the running executable, or empty when it cannot be told.
std::string ExecutablePath();

} // namespace ks

// ui/main_window/desktop_integration.h — the program made known to the desktop:
// its launcher, the file types of projects (.kprj) and templates (.ktpl),
// and its icon, written for the user on the first start of a new version
// of a program run from its build folder (an installed one has them from
// its install, in the system's folders).
//
//   RegisterFileTypes(App(), DesktopFiles { dataFolder, exePath, XdgDataHome() });
//       // version unchanged: nothing; else ~/.local/share/applications/kestrow.desktop,
//       // mime/packages/kestrow.xml, icons/hicolor/.../kestrow.*, then the
//       // desktop's caches are refreshed and the version stored ("Vers")
//
// `cmake --install` puts the same files in the system's folders.
#pragma once

#include <QString>

namespace ks {

class TKSApp;

struct TDesktopFiles {
    QString dataFolder; // the delivered data, with desktop/ in it; ends with "/"
    QString program; // the launcher's command
    QString dataHome; // the user's data folder ($XDG_DATA_HOME or ~/.local/share)
};

// $XDG_DATA_HOME when set, else ~/.local/share.
QString XdgDataHome();

// True when the files were written (a new version); false when the stored
// version is the program's already, or nothing could be written.
bool RegisterFileTypes(TKSApp& app, const TDesktopFiles& files);

} // namespace ks

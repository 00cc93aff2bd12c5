// ui/browser/copy_site_finder.h — the copy a stored file belongs to: the
// project whose destination folder holds it (the deepest, when folders are
// nested), else the top folder below the sites folder that holds it.
//
//   ProjectFolderHolding("/home/u/My Web Sites/docs/a/b.htm") == "/home/u/My Web Sites/docs/"
//   ProjectFolderHolding("/etc/hostname")                      == ""
#pragma once

#include <QString>

namespace ks {

QString ProjectFolderHolding(const QString& localFile);

} // namespace ks

// outputs/export/export_entries.h — the files an export takes from a site folder:
// the files it starts from, then every file inside the folder that the
// pages and style sheets among them link to, and so on.
//
// A page that moved to the file of the address it was served from leaves a
// file at its own address that leads on to it; following links brings the
// moved page in although the queue does not name its file.
//
// Never a file outside the folder: not by a link that climbs out ("../../x",
// "/etc/x"), not through a symbolic link inside it that points away. Never a
// file named in excluded (relative paths), nothing below "_Reports/", never
// a missing file; each file once, in the order met.
//
//   ExportEntries("/sites/site/", {"host/index.htm"}, {"site.hhp"})
//       == {"host/index.htm", "host/pic.gif", "host/a.htm", ...}
//
// Links are found with the process-wide link-parser rules; relative links
// are read as the relinked pages write them (percent-encoded, "?" and "#"
// ending the path).
#pragma once

#include <string>
#include <vector>

namespace ks {

std::vector<std::string> ExportEntries(
    const std::string& folder, const std::vector<std::string>& start, const std::vector<std::string>& excluded);

// The files an export of projectName writes into its site folder and never
// packs: name.hhp, name.hhc, name.hhk, name.chm, "_errorlog.txt" and
// "legal_notice.htm".
std::vector<std::string> ExportOwnFiles(const std::string& projectName);

} // namespace ks

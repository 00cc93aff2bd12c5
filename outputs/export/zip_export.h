// outputs/export/zip_export.h — exporting a downloaded project as a Zip archive
// beside its site folder, written by the program itself (libzip).
//
// The archive holds the project's stored files under their paths relative to
// the destination folder, so that it unpacks anywhere into a site that
// browses offline: the files of the queue (as the help export lists them),
// the contents page Start.htm when there is one, and every file inside the
// destination that these pages and style sheets link to (ExportEntries: so a
// page that moved to the file of the address it was served from is packed
// beside the file that leads on to it). Never a file outside the destination,
// never the HTML Help export's own files, not the "_Reports" folder.
//
//   ZipFilePath(task) == "/sites/site.zip"           for Destination "/sites/site/"
//   TExportResult r = ExportToZip("/docs/.../site.kprj", [&](double done) {
//       bar.setValue(done * 100);
//       return !cancelled;                             // false stops the export
//   });
//   r.ok  -> r.path == "/sites/site.zip"
//   !r.ok -> r.message (libzip's reason, or the export was stopped); no
//            archive is left half written (an earlier one stays as it was)
//
// Files are read while the archive is written, one at a time, never whole
// in memory. The main thread keeps handling events meanwhile.
#pragma once

#include "outputs/export/export_result.h"

#include <functional>
#include <string>
#include <vector>

namespace ks {

class TKSTask;

// Called with the fraction written (0 to 1); false stops the export.
using TZipProgress = std::function<bool(double fraction)>;

// The parent folder of Destination + project name + ".zip".
std::string ZipFilePath(const TKSTask& task);

// The paths, relative to Destination, that the archive of task holds, in
// the order they are added: the queue's files, then the files they link to.
std::vector<std::string> ZipEntriesOf(TKSTask& task);

// Loads the project afresh from its file and writes its archive.
TExportResult ExportToZip(const std::string& projectFile, const TZipProgress& progress = {});
TExportResult ExportToZip(const TKSTask& task, const TZipProgress& progress = {});

} // namespace ks

// outputs/export/export_result.h — what an export (HTML Help, Zip) tells the command
// that started it.
//
//   TExportResult r = ExportToZip(task);
//   if (!r.ok) show r.message;          // GUI: a message box; CLI: stderr, exit 1
//   else       r.path                   // the written ".chm" or ".zip"
#pragma once

#include <string>

namespace ks {

// Why an export failed, where a caller does more than show the message.
enum class TExportFailure {
    None, // succeeded, or failed for a reason the message says
    HelpCompilerMissing, // the caller may offer the compiler's download page
};

struct TExportResult {
    bool ok = false;
    std::string message; // for the user when !ok
    std::string path; // the file written when ok
    TExportFailure failure = TExportFailure::None;
};

} // namespace ks

// outputs/reports/report_viewer_files.h — the delivered files a report folder gets
// beside its text files: the viewer pages from the data folder's "Reports/"
// and the logo from its "Media/".
//
//   CopyViewerFiles("/sites/site/_Reports/", "project_summary.htm");
//   // -> _Reports/project_summary.htm and _Reports/kslogo.gif, overwritten
#pragma once

#include <string>
#include <string_view>

namespace ks {

// Copies viewerPage and the logo into reportFolder, overwriting. A file that
// cannot be copied is left out: the text files are of use without it.
void CopyViewerFiles(const std::string& reportFolder, std::string_view viewerPage);

// True when file is one of the two viewer pages as the program delivers them
// (same name, same bytes): the only local pages a browser may let read the
// report texts beside them. A copied site's page of the same name is not.
bool IsDeliveredViewerPage(const std::string& file);

} // namespace ks
